/*
 * Holds a spread's shapes in three lists: shapes_ and deleted_ own them, while selected_ only
 * points at them. Methods that change the owning lists call MarkDirty first; those that take
 * shapes out of shapes_ then call Leaving while the shapes are still whole, and drop the
 * selection's pointers before any shape is destroyed or handed out. Keep that order when adding an
 * operation, or watchers and selected_ are left with dangling pointers. Read rebuilds shapes
 * through ReadShape and gives each one this layer as its owner.
 */
#include "commonZi/Annotations/VyAnnotLayer.h"

#include "InDesignModel/Interfaces/IVyAnnotDataPersist.h"
#include "common/VyLogger.h"
#include "common/VySerializer.h"
#include "commonZi/Annotations/VyAnnotShape.h"

#include <algorithm>
#include <string>

namespace {

// The shortest shape record: a version-1 base record with empty strings (96 bytes) and an empty
// stroke's version and count.
constexpr std::uint32_t kMinShapeBytes = 104;

// Compares addresses, not contents; &*each gives a plain pointer for owning and raw entries alike,
// so one search serves shapes_ and selected_.
template <typename List>
auto Find(List& list, const VyAnnotShape* shape)
{
    return std::find_if(list.begin(), list.end(),
                        [shape](const auto& each) { return &*each == shape; });
}

} // namespace

VyAnnotLayer::VyAnnotLayer(IVyAnnotDataPersist* owner) : owner_(owner) {}

VyAnnotLayer::~VyAnnotLayer()
{
    // The list is emptied before anyone is told, so a watcher that calls RemoveWatcher from
    // LayerGoing cannot disturb this loop. The shapes still exist here, since members are
    // destroyed after the body.
    const std::vector<Watcher*> watchers = std::move(watchers_);
    watchers_.clear();
    for (Watcher* watcher : watchers)
        watcher->LayerGoing(*this);
}

bool VyAnnotLayer::Write(VySerializer& out) const
{
    if (!out.WriteInt32(kVersion) || !out.WriteInt32(static_cast<std::int32_t>(shapes_.size())))
        return false;
    for (const auto& shape : shapes_) {
        if (!shape->Write(out))
            return false;
    }
    if (!out.WriteInt32(static_cast<std::int32_t>(deleted_.size())))
        return false;
    for (const auto& shape : deleted_) {
        if (!out.WriteInt32(shape->GetKind()) || !shape->Write(out))
            return false;
    }
    return true;
}

bool VyAnnotLayer::Read(VySerializer& in)
{
    std::int32_t version = 0;
    std::int32_t count = 0;
    if (!in.ReadInt32(&version) || !ReadCount(in, kMinShapeBytes, count))
        return false;
    for (std::int32_t i = 0; i < count; ++i) {
        std::unique_ptr<VyAnnotShape> shape;
        if (!ReadShape(in, shape))
            return false;
        AddShape(std::move(shape));
    }
    // Each deleted shape has an extra kind in front of its record, hence 4 more bytes: at least
    // 108 each.
    if (!ReadCount(in, kMinShapeBytes + 4, count))
        return false;
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t kind = 0;
        std::unique_ptr<VyAnnotShape> shape;
        // The leading kind is only consumed; ReadShape creates the shape from the kind inside the
        // record.
        if (!in.ReadInt32(&kind) || !ReadShape(in, shape))
            return false;
        MarkDirty();
        shape->SetOwner(this);
        deleted_.push_back(std::move(shape));
    }
    return true;
}

bool VyAnnotLayer::ReadShape(VySerializer& in, std::unique_ptr<VyAnnotShape>& shape) const
{
    std::int32_t kind = 0;
    if (!in.ReadInt32(&kind))
        return false;
    // The kind is only peeked at to choose the class; stepping back lets the shape's own Read
    // start at the beginning of its record.
    in.UnreadInt32();
    shape = VyAnnotShape::Create(kind);
    if (!shape) {
        VyLogger::GetInstance().LogString(VyLogLevel::kWarn, "annotation layer: unknown shape kind {}",
                                          std::to_string(kind));
        return false;
    }
    return shape->Read(in);
}

bool VyAnnotLayer::ReadCount(VySerializer& in, std::uint32_t bytesEach, std::int32_t& count)
{
    // The sign is tested before the cast, which would turn -1 into 4294967295. With 1000 bytes
    // left and 104 each, at most 9 shapes are accepted.
    return in.ReadInt32(&count) && count >= 0 &&
           static_cast<std::uint32_t>(count) <= in.GetRemaining() / bytesEach;
}

void VyAnnotLayer::Draw(VyDrawContext& context)
{
    for (const auto& shape : shapes_)
        shape->Draw(context);
    // Drawn last so that no shape covers a selection frame.
    DrawSelection(context);
}

void VyAnnotLayer::DrawSelection(VyDrawContext& context)
{
    for (VyAnnotShape* shape : selected_)
        shape->DrawSelection(context);
}

void VyAnnotLayer::AddShape(std::unique_ptr<VyAnnotShape> shape)
{
    if (!shape)
        return;
    MarkDirty();
    shape->SetOwner(this);
    shapes_.push_back(std::move(shape));
}

void VyAnnotLayer::SelectShape(VyAnnotShape* shape)
{
    if (shape == nullptr)
        return;
    shape->SetSelected(true);
    if (Find(selected_, shape) == selected_.end())
        selected_.push_back(shape);
}

void VyAnnotLayer::DeselectAll()
{
    // Clears the flag on shapes that carry it without being in selected_, too.
    for (const auto& shape : shapes_)
        shape->SetSelected(false);
    for (VyAnnotShape* shape : selected_)
        shape->SetSelected(false);
    selected_.clear();
}

void VyAnnotLayer::Deselect(VyAnnotShape* shape)
{
    if (shape == nullptr)
        return;
    if (auto found = Find(selected_, shape); found != selected_.end())
        selected_.erase(found);
    shape->SetSelected(false);
}

std::unique_ptr<VyAnnotShape> VyAnnotLayer::RemoveShape(VyAnnotShape* shape)
{
    // Done before the search, so selected_ keeps no pointer to a shape whose ownership is about to
    // leave the layer.
    Deselect(shape);
    auto found = Find(shapes_, shape);
    if (shape == nullptr || found == shapes_.end())
        return nullptr;
    MarkDirty();
    Leaving(*shape);
    std::unique_ptr<VyAnnotShape> removed = std::move(*found);
    shapes_.erase(found);
    removed->SetOwner(nullptr);
    return removed;
}

void VyAnnotLayer::DeleteSelected()
{
    MarkDirty();
    const std::vector<VyAnnotShape*> selected = selected_;
    // Watchers hear of every shape before the first one moves, so they see the drawing list
    // complete.
    for (VyAnnotShape* shape : selected)
        if (Find(shapes_, shape) != shapes_.end())
            Leaving(*shape);
    // Shapes join deleted_ in the order they were selected, not in drawing order, and keep this
    // layer as their owner.
    for (VyAnnotShape* shape : selected_) {
        shape->SetSelected(false);
        if (auto found = Find(shapes_, shape); found != shapes_.end()) {
            deleted_.push_back(std::move(*found));
            shapes_.erase(found);
        }
    }
    selected_.clear();
}

void VyAnnotLayer::DeleteShapesOfOthers(std::int32_t authorId)
{
    // Author 0 belongs to nobody and is kept: with authorId 7, shapes by 0 and 7 stay and one by 9
    // goes. With authorId 0, every shape that has an author goes.
    const auto byOther = [authorId](const VyAnnotShape& shape) {
        return shape.GetAuthorId() != 0 && shape.GetAuthorId() != authorId;
    };
    MarkDirty();
    std::vector<VyAnnotShape*> others;
    for (const auto& shape : shapes_) {
        if (byOther(*shape))
            others.push_back(shape.get());
    }
    // Telling and deselecting need live shapes, and the erase below destroys them; they do not go
    // to deleted_.
    for (VyAnnotShape* shape : others) {
        Leaving(*shape);
        Deselect(shape);
    }
    std::erase_if(shapes_, [&byOther](const auto& shape) { return byOther(*shape); });
}

void VyAnnotLayer::Clear()
{
    MarkDirty();
    // Only shapes in the drawing list are announced; the deleted ones were announced when they
    // left it.
    std::vector<VyAnnotShape*> shapes;
    GetShapes(shapes);
    for (VyAnnotShape* shape : shapes)
        Leaving(*shape);
    selected_.clear();
    shapes_.clear();
    deleted_.clear();
}

void VyAnnotLayer::ReplaceContents(VyAnnotLayer& other)
{
    // Without this, the layer would announce and deselect its own shapes and then empty itself.
    if (&other == this)
        return;
    other.MarkDirty();
    MarkDirty();
    std::vector<VyAnnotShape*> shapes;
    GetShapes(shapes);
    for (VyAnnotShape* shape : shapes)
        Leaving(*shape);
    shapes.clear();
    other.GetShapes(shapes);
    for (VyAnnotShape* shape : shapes)
        other.Leaving(*shape);
    // Both selections must go before the move: this layer's shapes are destroyed by it, and the
    // other layer would go on pointing at shapes it no longer owns.
    DeselectAll();
    other.DeselectAll();
    shapes_ = std::move(other.shapes_);
    deleted_ = std::move(other.deleted_);
    other.shapes_.clear();
    other.deleted_.clear();
    // Until the owner is reset, a change to a moved shape would be reported to the layer it came
    // from.
    for (const auto& shape : shapes_)
        shape->SetOwner(this);
    for (const auto& shape : deleted_)
        shape->SetOwner(this);
}

void VyAnnotLayer::GetShapes(std::vector<VyAnnotShape*>& shapes) const
{
    for (const auto& shape : shapes_)
        shapes.push_back(shape.get());
}

void VyAnnotLayer::GetDeletedShapes(std::vector<VyAnnotShape*>& shapes) const
{
    for (const auto& shape : deleted_)
        shapes.push_back(shape.get());
}

VyAnnotShape* VyAnnotLayer::HitTest(double x, double y, int& handle) const
{
    // Runs backwards because the last shape is drawn on top and should be hit first.
    for (auto it = shapes_.rbegin(); it != shapes_.rend(); ++it) {
        if ((*it)->HitTest(x, y, handle))
            return it->get();
    }
    handle = 0;
    return nullptr;
}

void VyAnnotLayer::MarkDirty()
{
    if (owner_ != nullptr)
        owner_->MarkDirty();
}

void VyAnnotLayer::AddWatcher(Watcher* watcher)
{
    if (watcher != nullptr && std::find(watchers_.begin(), watchers_.end(), watcher) == watchers_.end())
        watchers_.push_back(watcher);
}

void VyAnnotLayer::RemoveWatcher(Watcher* watcher)
{
    // Removing a watcher that is not in the list, or null, does nothing.
    std::erase(watchers_, watcher);
}

void VyAnnotLayer::Leaving(VyAnnotShape& shape)
{
    // A watcher told may remove itself or others: each is told only while it still watches.
    const std::vector<Watcher*> watchers = watchers_;
    // A watcher added during this loop is not in the copy and first hears of the next shape.
    for (Watcher* watcher : watchers) {
        if (std::find(watchers_.begin(), watchers_.end(), watcher) != watchers_.end())
            watcher->ShapeLeaving(*this, shape);
    }
}
