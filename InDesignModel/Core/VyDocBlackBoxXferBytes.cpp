/*
 * Moves a document's raw record block between its black-box data and a byte stream: construction
 * loads it, StoreStream writes it back.
 */
#include "InDesignModel/Core/VyDocBlackBoxXferBytes.h"

#include "common/VyLogger.h"
#include "commonZi/VyRecordSerializer.h"
#include "host/base/HostConstants.h"
#include "host/blackbox/IBlackBoxData.h"
#include "host/objects/InterfacePtr.h"
#include "host/streams/IPMStream.h"

VyDocBlackBoxXferBytes::VyDocBlackBoxXferBytes(const hs::UIDRef& document, hs::uint32 key)
    : VyRecordXferBytes(VyRecordSerializer::LoadBlackBox(document, key))
{
}

bool VyDocBlackBoxXferBytes::StoreStream(hs::IPMStream* stream, const hs::UIDRef& document, hs::uint32 key)
{
    hs::InterfacePtr<hs::IBlackBoxData> data(document, hs::IID_IBLACKBOXDATA);
    if (!data || stream == nullptr) {
        LogErrorCString("no record stored: {}", "the document has no black-box data or no stream was given");
        return false;
    }
    std::vector<std::uint8_t> bytes;
    // The stream is read to its end before the transaction opens, so a failed read leaves the old
    // block in place.
    if (!ReadWholeStream(stream, bytes))
        return false;
    VyRecordSerializer::Transaction transaction(document);
    // Removal and write share the transaction above, so they belong to one change.
    data->Remove(hs::BlackBoxKey(key));
    data->Write(hs::BlackBoxKey(key), bytes.data(), static_cast<hs::int32>(bytes.size()));
    return true;
}
