#include "InDesignModel/Core/VyAnnotDataPersist.h"

#include "InDesignModel/Core/ZelEntryPoint.h"
#include "InDesignModel/Core/ZelModelIDs.h"
#include "common/VyLogger.h"
#include "common/VyMemSerializer.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/streams/IPMStream.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

HS_REGISTER_PERSISTENT_IMPLEMENTATION(VyAnnotDataPersist, kVyAnnotDataPersistImpl);

namespace {

// The payload is read in pieces of this size, so that a damaged count allocates nothing it
// cannot fill.
constexpr hs::int32 kPieceBytes = 64 * 1024;

// Restores the flag when the read ends, however it ends.
class ReadingScope
{
public:
    explicit ReadingScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~ReadingScope() { flag_ = false; }
    ReadingScope(const ReadingScope&) = delete;
    ReadingScope& operator=(const ReadingScope&) = delete;

private:
    bool& flag_;
};

} // namespace

VyAnnotDataPersist::VyAnnotDataPersist(hs::IPMUnknown* boss) : CPMUnknown(boss), layer_(this) {}

void VyAnnotDataPersist::MarkDirty()
{
    if (!reading_)
        PreDirty();
}

void VyAnnotDataPersist::ReadWrite(hs::IPMStream* stream, hs::ImplementationID)
{
    GuardEntryPoint("annotation layer ReadWrite", [&] {
        if (!stream)
            return;
        if (stream->IsReading()) {
            const ReadingScope scope(reading_);
            Read(*stream);
        } else {
            Write(*stream);
        }
    });
}

void VyAnnotDataPersist::Read(hs::IPMStream& stream)
{
    hs::uchar prefix[8] = {};
    if (stream.XferByte(prefix, 8) != 8)
        return;
    hs::int32 length = 0;
    std::memcpy(&length, prefix + 4, 4);
    if (length == 0)
        return;
    // Any count the writer can give is read back; the payload grows piece by piece as its bytes
    // arrive, so a damaged count holds no more memory than the stream really has.
    if (length < 0) {
        VyLogger::GetInstance().LogString(VyLogLevel::kError, "annotation layer: stored length {} is not usable",
                                          std::to_string(length));
        return;
    }
    std::vector<hs::uchar> payload;
    for (hs::int32 left = length; left > 0;) {
        const hs::int32 piece = std::min(left, kPieceBytes);
        const std::size_t at = payload.size();
        payload.resize(at + static_cast<std::size_t>(piece));
        const hs::int32 got = std::max<hs::int32>(stream.XferByte(payload.data() + at, piece), 0);
        payload.resize(at + static_cast<std::size_t>(std::min(got, piece)));
        if (got < piece)
            break;
        left -= piece;
    }
    layer_.Clear();
    VyMemSerializer in(payload.data(), payload.size(), VySerializer::kModeRead);
    layer_.Read(in);
}

void VyAnnotDataPersist::Write(hs::IPMStream& stream) const
{
    VyMemSerializer out(nullptr, 0, VySerializer::kModeWrite);
    layer_.Write(out);
    hs::int32 version = kVersion;
    if (out.GetSize() > static_cast<std::uint64_t>(std::numeric_limits<hs::int32>::max())) {
        // The stored count is an int32: such a layer cannot be stored, and a cut one would not read.
        VyLogger::GetInstance().LogString(
            VyLogLevel::kError, "annotation layer: {} bytes are too many to store; the spread's annotations are not saved",
            std::to_string(out.GetSize()));
        hs::int32 none = 0;
        stream.XferInt32(version);
        stream.XferInt32(none);
        return;
    }
    hs::int32 length = static_cast<hs::int32>(out.GetSize());
    stream.XferInt32(version);
    stream.XferInt32(length);
    if (length > 0)
        stream.XferByte(const_cast<hs::uchar*>(out.GetData()), length);
}
