#include "InDesignModel/Core/VyPageBlackBoxXferBytes.h"

#include "InDesignModel/Interfaces/IVyPageData.h"
#include "commonZi/VyRecordSerializer.h"
#include "host/database/IDataBase.h"
#include "host/objects/InterfacePtr.h"
#include "host/streams/IPMStream.h"

namespace
{

std::vector<std::uint8_t> LoadBlob(const hs::UIDRef& page)
{
    hs::InterfacePtr<IVyPageData> blob(page, IVyPageData::kDefaultIID);
    if (!blob)
        return {};
    return VyRecordSerializer::LoadRecord(
        [&blob](void* buffer, std::int64_t capacity) {
            return static_cast<std::int64_t>(blob->GetData(buffer, static_cast<hs::int32>(capacity)));
        },
        -1, "a page's record blob");
}

} // namespace

VyPageBlackBoxXferBytes::VyPageBlackBoxXferBytes(const hs::UIDRef& page) : VyRecordXferBytes(LoadBlob(page)) {}

void VyPageBlackBoxXferBytes::StoreStream(hs::IPMStream* stream, const hs::UIDRef& page)
{
    hs::InterfacePtr<IVyPageData> blob(page, IVyPageData::kDefaultIID);
    if (!blob || stream == nullptr)
        return;
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeStream(stream, bytes))
        return;
    hs::IDataBase* database = page.GetDataBase();
    database->BeginTransaction();
    blob->SetData(bytes.data(), static_cast<hs::int32>(bytes.size()));
    database->EndTransaction();
}
