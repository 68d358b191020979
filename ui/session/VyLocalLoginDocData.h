#pragma once
// The local users and passwords kept in one document.

#include "common/VySerializable.h"
#include "host/base/UIDRef.h"

#include <map>
#include <string>

/**
    The user/password pairs of the local login as one document stores them: a black-box record under
    the key 0xC1A0A (version 1) holding a count and that many (user name, password) wide-string pairs
    in ascending name order. Constructing reads the document's record when it has one; destroying
    writes it back when SetPairs changed the pairs. Lives for one operation on the main thread.

    The passwords are the document format's, shared with other clients: they are never logged and
    never put into messages.
*/
class VyLocalLoginDocData final : public VySerializable
{
public:
    using Pairs = std::map<std::wstring, std::wstring>;

    static constexpr unsigned kBlackBoxKey = 0xC1A0A;
    static constexpr int kVersion = 1;

    explicit VyLocalLoginDocData(const hs::UIDRef& document);
    /** Writes the record when the pairs were set; a failed store is one ERROR line without the
        pairs, never an exception. */
    ~VyLocalLoginDocData() override;

    VyLocalLoginDocData(const VyLocalLoginDocData&) = delete;
    VyLocalLoginDocData& operator=(const VyLocalLoginDocData&) = delete;

    /** Copies every pair into the map; a name already there takes the document's password. */
    void CopyPairsTo(Pairs& target) const;
    /** Replaces all pairs and marks the data modified. */
    void SetPairs(Pairs pairs);
    const Pairs& GetPairs() const { return pairs_; }

    /** The count, then the pairs in order; false at the first value that cannot be written. */
    bool Write(VySerializer& out) const override;
    /** The count (read as int32: a negative count reads no entries), then entries until the first
        that cannot be read; nothing is reserved from the count. False only when the count is
        missing. A repeated name keeps its later password. */
    bool Read(VySerializer& in) override;

private:
    bool modified_ = false;
    hs::UIDRef document_;
    Pairs pairs_;
};
