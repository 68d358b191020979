#pragma once
// The common steps of the record-stream script properties of documents and pages.

#include "host/base/HostTypes.h"

#include <functional>

namespace hs {
class IPMStream;
class IScriptRequestData;
}

/**
    Answers a get or set of a binary-stream property over a stored record: a get appends what the
    stream over the record holds; a set reads the request's value as a stream and hands it to store,
    which answers whether it stored it. Results: the reading's error unchanged when the value is
    not a stream, 1 when store refused or the request is neither get nor set, else 0.
*/
class ZelRecordStreamProperty
{
public:
    static hs::ErrorCode Access(hs::IScriptRequestData& request, const std::function<void(hs::IScriptRequestData&)>& get,
                                const std::function<bool(hs::IPMStream*)>& store);
};
