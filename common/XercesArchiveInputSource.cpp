/*
 * Hands the parser a fresh stream over the named archive entry on each request.
 */
#include "common/XercesArchiveInputSource.h"

#include "common/XercesArchiveInputStream.h"

#include <utility>

XercesArchiveInputSource::XercesArchiveInputSource(std::wstring archivePath, std::wstring entryName,
                                                   XERCES_CPP_NAMESPACE::MemoryManager* manager)
    : InputSource(manager)
    , archivePath_(std::move(archivePath))
    , entryName_(std::move(entryName))
{
}

XERCES_CPP_NAMESPACE::BinInputStream* XercesArchiveInputSource::makeStream() const
{
    auto* stream = new (getMemoryManager()) XercesArchiveInputStream(archivePath_, entryName_);
    if (stream->IsReady())
        return stream;
    // A stream that is not ready would deliver no bytes and look like an empty entry, so null is
    // returned instead.
    delete stream;
    return nullptr;
}
