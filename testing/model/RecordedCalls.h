#pragma once
// The call log of the recording fakes of the model interfaces.

#include "host/base/HostTypes.h"

#include <set>
#include <string>
#include <vector>

namespace hs {
class PMString;
class UIDRef;
class WideString;
}  // namespace hs

/** One call: the operation's name and its arguments as text. */
struct RecordedCall {
    std::string name;
    std::vector<std::string> arguments;

    bool operator==(const RecordedCall&) const = default;
};

/**
    The log every recording fake keeps: each call appended in order with its arguments as text; an
    operation named to ThrowOn throws after it is recorded.
    Numbers and bools are written as C++ literals, texts as UTF-8, a UIDRef as "uid:<n>", pointers
    and out or opaque records by address ("0x..." or "null"). Const operations record as well.
*/
class RecordedCalls
{
public:
    const std::vector<RecordedCall>& Calls() const { return calls_; }
    /** The names of the calls in order. */
    std::vector<std::string> Names() const;
    void Clear() { calls_.clear(); }
    /** Every later call of the operation throws std::runtime_error once it is recorded. */
    void ThrowOn(std::string name) { throwing_.insert(std::move(name)); }

protected:
    void Record(std::string name, std::vector<std::string> arguments = {}) const;

    static std::string ArgumentText(hs::int32 value);
    static std::string ArgumentText(hs::int16 value);
    static std::string ArgumentText(bool value);
    static std::string ArgumentText(double value);
    static std::string ArgumentText(const std::wstring& value);
    static std::string ArgumentText(const hs::PMString& value);
    static std::string ArgumentText(const hs::WideString& value);
    static std::string ArgumentText(const hs::UIDRef& value);
    static std::string ArgumentText(const void* value);

private:
    mutable std::vector<RecordedCall> calls_;
    std::set<std::string> throwing_;
};
