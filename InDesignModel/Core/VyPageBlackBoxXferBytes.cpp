/*
 * Links a page's record blob to host streams in both directions. Construction loads the blob and
 * hands its bytes to the base stream; StoreStream goes the other way.
 */
#include "InDesignModel/Core/VyPageBlackBoxXferBytes.h"

#include "InDesignModel/Interfaces/IVyPageData.h"
#include "common/VyLogger.h"
#include "commonZi/VyRecordSerializer.h"
#include "host/objects/InterfacePtr.h"
#include "host/streams/IPMStream.h"

namespace
{

std::vector<std::uint8_t> LoadPageBlob(const hs::UIDRef& page)
{
    hs::InterfacePtr<IVyPageData> blob(page, IVyPageData::kDefaultIID);
    if (!blob)
        return {};
    return VyRecordSerializer::LoadBlob(*blob, "a page's record blob");
}

} // namespace

VyPageBlackBoxXferBytes::VyPageBlackBoxXferBytes(const hs::UIDRef& page) : VyRecordXferBytes(LoadPageBlob(page)) {}

bool VyPageBlackBoxXferBytes::StoreStream(hs::IPMStream* stream, const hs::UIDRef& page)
{
    hs::InterfacePtr<IVyPageData> blob(page, IVyPageData::kDefaultIID);
    if (!blob || stream == nullptr) {
        LogErrorCString("no record stored: {}", "the page has no record blob or no stream was given");
        return false;
    }
    // The stream is read completely into memory before the blob is touched, so a failed read
    // leaves the page's stored record as it was.
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeStream(stream, bytes))
        return false;
    VyRecordSerializer::StoreBlob(page, *blob, bytes);
    return true;
}
