#include "InDesignModel/Core/VyDocBlackBoxXferBytes.h"

#include "commonZi/VyRecordSerializer.h"
#include "host/base/HostConstants.h"
#include "host/blackbox/IBlackBoxData.h"
#include "host/database/IDataBase.h"
#include "host/objects/InterfacePtr.h"
#include "host/streams/IPMStream.h"

namespace
{

std::vector<std::uint8_t> LoadBlock(const hs::UIDRef& document, hs::uint32 key)
{
    hs::InterfacePtr<hs::IBlackBoxData> data(document, hs::IID_IBLACKBOXDATA);
    if (!data)
        return {};
    const hs::BlackBoxKey blackBoxKey(key);
    return VyRecordSerializer::LoadRecord(
        [&data, blackBoxKey](void* buffer, std::int64_t capacity) {
            return static_cast<std::int64_t>(data->Read(blackBoxKey, buffer, static_cast<hs::int32>(capacity)));
        },
        data->GetDataLength(blackBoxKey), "a document's record block");
}

} // namespace

VyDocBlackBoxXferBytes::VyDocBlackBoxXferBytes(const hs::UIDRef& document, hs::uint32 key)
    : VyRecordXferBytes(LoadBlock(document, key))
{
}

void VyDocBlackBoxXferBytes::StoreStream(hs::IPMStream* stream, const hs::UIDRef& document, hs::uint32 key)
{
    hs::InterfacePtr<hs::IBlackBoxData> data(document, hs::IID_IBLACKBOXDATA);
    if (!data || stream == nullptr)
        return;
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeStream(stream, bytes))
        return;
    hs::IDataBase* database = document.GetDataBase();
    database->BeginTransaction();
    data->Remove(hs::BlackBoxKey(key));
    data->Write(hs::BlackBoxKey(key), bytes.data(), static_cast<hs::int32>(bytes.size()));
    database->EndTransaction();
}
