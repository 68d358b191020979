/*
 * Keeps the fields shared by the annotation shapes, moves them to and from a serializer, and
 * supplies neutral defaults for operations a kind may override. Loading peeks at the kind, builds
 * the matching class and lets it read the record from its start. Setters call WillChange before
 * they assign, so the owner layer is told while the old state is still there. Write and Read must
 * list the fields in the same order, since the record has no field tags.
 */
#include "commonZi/Annotations/VyAnnotShape.h"

#include "common/VySerializer.h"
#include "commonZi/Annotations/VyAnnotBezier.h"
#include "commonZi/Annotations/VyAnnotLayer.h"
#include "commonZi/Annotations/VyAnnotTextShape.h"
#include "commonZi/Annotations/VyDrawContext.h"

#include <algorithm>
#include <chrono>

namespace {

VyAnnotShape::Clock gClock = nullptr;

std::int64_t Now()
{
    if (gClock != nullptr)
        return gClock();
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Version 1 stores a time as uint32, widened without sign extension.
bool ReadTime(VySerializer& in, std::uint32_t version, std::int64_t& seconds)
{
    if (version != 1)
        return in.ReadInt64(&seconds);
    std::uint32_t narrow = 0;
    if (!in.ReadUInt32(&narrow))
        return false;
    // Zero extension keeps large values positive: 0xFFFFFFFF becomes 4294967295, not -1.
    seconds = static_cast<std::int64_t>(narrow);
    return true;
}

} // namespace

void VyAnnotShape::SetClock(Clock clock)
{
    gClock = clock;
}

std::unique_ptr<VyAnnotShape> VyAnnotShape::Create(std::int32_t kind)
{
    switch (kind) {
    case kTextKind:
        return std::make_unique<VyAnnotTextShape>(0, 0, 0, 0);
    case kBezierKind:
        return std::make_unique<VyAnnotBezier>(0, 0);
    default:
        return nullptr;
    }
}

std::unique_ptr<VyAnnotShape> VyAnnotShape::CreateFromSerializer(VySerializer& in)
{
    std::int32_t kind = 0;
    if (!in.ReadInt32(&kind))
        return nullptr;
    // Read expects the kind at the front of the record, so the peeked value has to go back before
    // the shape reads.
    in.UnreadInt32();
    std::unique_ptr<VyAnnotShape> shape = Create(kind);
    if (!shape || !shape->Read(in))
        return nullptr;
    return shape;
}

VyAnnotShape::VyAnnotShape(std::int32_t kind, double x, double y) : x_(x), y_(y), kind_(kind) {}

bool VyAnnotShape::Write(VySerializer& out) const
{
    return out.WriteInt32(kind_) && out.WriteUInt32(kRecordVersion) && out.WriteInt32(reserved1_) &&
           out.WriteInt32(spreadUID_) && out.WriteInt32(reserved2_) && out.WriteInt32(authorId_) &&
           out.WriteWString(authorName_) && out.WriteInt64(created_) && out.WriteInt64(modified_) &&
           out.WriteDouble(x_) && out.WriteDouble(y_) && WriteColour(out, colour_) &&
           out.WriteDouble(lineWidth_) && out.WriteWString(authorPassword_);
}

bool VyAnnotShape::Read(VySerializer& in)
{
    std::int32_t storedKind = 0;
    std::uint32_t version = 0;
    // The chain stops at the first failure and keeps the fields read so far, so a failed Read
    // leaves the shape partly filled. The version has to come before the times because ReadTime
    // picks their width from it.
    return in.ReadInt32(&storedKind) && in.ReadUInt32(&version) && in.ReadInt32(&reserved1_) &&
           in.ReadInt32(&spreadUID_) && in.ReadInt32(&reserved2_) && in.ReadInt32(&authorId_) &&
           in.ReadWString(authorName_) && ReadTime(in, version, created_) &&
           ReadTime(in, version, modified_) && in.ReadDouble(&x_) && in.ReadDouble(&y_) &&
           ReadColour(in, colour_) && in.ReadDouble(&lineWidth_) && in.ReadWString(authorPassword_);
}

void VyAnnotShape::Draw(VyDrawContext&) {}

void VyAnnotShape::DrawSelection(VyDrawContext& context)
{
    double x = 0, y = 0, width = 0, height = 0;
    // GetBounds is virtual, so a derived shape gets a frame around its own extent without
    // overriding this method.
    GetBounds(x, y, width, height);
    DrawFrame(context, x, y, width, height);
}

bool VyAnnotShape::HitTest(double, double, int& handle)
{
    handle = 0;
    return false;
}

void VyAnnotShape::Normalize() {}

void VyAnnotShape::GetBoundsWithMargin(double& x, double& y, double& width, double& height)
{
    x = y = width = height = 0;
}

void VyAnnotShape::GetBounds(double& x, double& y, double& width, double& height)
{
    x = y = width = height = 0;
}

void VyAnnotShape::MoveBy(double, double) {}

void VyAnnotShape::SetPosition(double x, double y)
{
    // One notice covers both coordinates; SetX followed by SetY would send two.
    WillChange();
    x_ = x;
    y_ = y;
}

void VyAnnotShape::ResizeByHandle(double, double, int, const VyAnnotPlaceData&) {}

void VyAnnotShape::SetLineWidth(double width)
{
    WillChange();
    lineWidth_ = width;
}

void VyAnnotShape::SetX(double x)
{
    WillChange();
    x_ = x;
}

void VyAnnotShape::SetY(double y)
{
    WillChange();
    y_ = y;
}

void VyAnnotShape::SetColour(double red, double green, double blue, double alpha)
{
    SetColour(VyAnnotColour{red, green, blue, alpha});
}

void VyAnnotShape::SetColour(const VyAnnotColour& colour)
{
    WillChange();
    colour_ = colour;
}

void VyAnnotShape::SetSpreadUID(std::int32_t uid)
{
    WillChange();
    spreadUID_ = uid;
}

void VyAnnotShape::SetAuthor(std::int32_t authorId, const std::wstring& authorName,
                             const std::wstring& authorPassword)
{
    WillChange();
    authorId_ = authorId;
    authorName_ = authorName;
    authorPassword_ = authorPassword;
}

void VyAnnotShape::SetCreated(std::int64_t seconds)
{
    WillChange();
    created_ = seconds;
}

void VyAnnotShape::SetModified(std::int64_t seconds)
{
    WillChange();
    modified_ = seconds;
}

void VyAnnotShape::Touch()
{
    WillChange();
    modified_ = Now();
    // Zero stands for a creation time not yet set. A first Touch at 1000 gives both times 1000;
    // one at 2000 then moves only the modified time.
    if (created_ == 0)
        created_ = modified_;
}

void VyAnnotShape::WillChange()
{
    // A shape without a layer changes without notice. The pointer is not owned, so it must be
    // reset with SetOwner before the layer is destroyed if the shape lives on.
    if (owner_ != nullptr)
        owner_->MarkDirty();
}

void VyAnnotShape::DrawFrame(VyDrawContext& context, double x, double y, double width,
                             double height)
{
    context.SetRGBColour(0, 0, 1);
    context.SetLineWidth(0);
    // StrokeRect takes the opposite corner, not the size.
    context.StrokeRect(x, y, x + width, y + height);
}

bool VyAnnotShape::WriteColour(VySerializer& out, const VyAnnotColour& colour)
{
    return out.WriteDouble(colour.red) && out.WriteDouble(colour.green) &&
           out.WriteDouble(colour.blue) && out.WriteDouble(colour.alpha);
}

bool VyAnnotShape::ReadColour(VySerializer& in, VyAnnotColour& colour)
{
    return in.ReadDouble(&colour.red) && in.ReadDouble(&colour.green) &&
           in.ReadDouble(&colour.blue) && in.ReadDouble(&colour.alpha);
}

void VyAnnotShape::WidenByMargin(double& x, double& y, double& width, double& height) const
{
    // With a line width of 2 the larger value is 6, so half is 3 and a 100 by 50 box at (10, 10)
    // becomes 106 by 56 at (7, 7).
    const double half = std::max(lineWidth_, 6.0) / 2;
    x -= half;
    y -= half;
    width += 2 * half;
    height += 2 * half;
}
