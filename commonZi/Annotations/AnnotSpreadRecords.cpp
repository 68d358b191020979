/*
 * Passes spread layers through a serializer as a counted list of UID and layer; on reading, lookUp
 * decides which existing layer takes each record.
 */
#include "commonZi/Annotations/AnnotSpreadRecords.h"

#include "common/VySerializer.h"
#include "commonZi/Annotations/VyAnnotLayer.h"

namespace {

// A UID and an empty layer (version, no shapes, no deleted shapes).
constexpr std::uint32_t kMinRecordBytes = 16;

} // namespace

bool WriteAnnotSpreadRecords(VySerializer& out, const std::vector<AnnotSpreadLayer>& spreads)
{
    if (!out.WriteUInt32(static_cast<std::uint32_t>(spreads.size())))
        return false;
    for (const AnnotSpreadLayer& spread : spreads) {
        if (!out.WriteUInt32(spread.uid) || spread.layer == nullptr || !spread.layer->Write(out))
            return false;
    }
    return true;
}

bool ReadAnnotSpreadRecords(VySerializer& in,
                            const std::function<VyAnnotLayer*(std::uint32_t uid)>& lookUp)
{
    std::uint32_t count = 0;
    // Dividing the remaining bytes avoids a product that could overflow: 40 bytes left allow 40 /
    // 16 = 2 records, so a count of 3 is refused before any layer changes.
    if (!in.ReadUInt32(&count) || count > in.GetRemaining() / kMinRecordBytes)
        return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t uid = 0;
        if (!in.ReadUInt32(&uid))
            return false;
        // Records carry no length, so without a layer to read this one there is no way to step to
        // the next.
        VyAnnotLayer* layer = lookUp(uid);
        if (layer == nullptr)
            return true;
        if (!layer->Read(in))
            return false;
    }
    return true;
}
