#pragma once
// The annotation shapes of one spread: drawing order, selection and deleted shapes.

#include "common/VySerializable.h"

#include <cstdint>
#include <memory>
#include <vector>

class IVyAnnotDataPersist;
class VyAnnotShape;
class VyDrawContext;

/**
    One spread's annotations, embedded in the spread's persistent interface (its owner, which may
    be null). The layer owns its shapes, kept in drawing order (the last on top), and the shapes
    deleted from the selection, which stay and are stored with the layer; the selection is a list
    of the layer's shapes and owns nothing. Every change of the shape or deleted lists, and every
    change a shape reports, first calls the owner's MarkDirty, so that the host keeps the state
    before the change for undo, redo and a step rolled back; selecting does not.

    The host frees and rebuilds layers underneath whoever shows their shapes (a page deleted, an
    undo that reads a layer back): whoever holds a layer's shapes across a step the user can take
    watches the layer, which tells it before a shape leaves its drawing list and before the layer
    itself goes.

    Stored form, little-endian: int32 1, int32 S, S shape records, int32 D, then D times the int32
    kind followed by the shape record (which starts with the kind again). The selection is not
    stored. Read appends to the lists (ReplaceContents moves a layer read apart into place); it stops
    at the first shape that fails or whose kind is not 1 or 2 (logging one warning naming the kind)
    and keeps the shapes read before. A count that is negative or cannot fit the remaining bytes
    reads nothing.

    The model plug-in creates the layer and the user-interface plug-in edits it, so the class keeps
    no static data. Not copyable; main thread only.
*/
class VyAnnotLayer : public VySerializable
{
public:
    static constexpr std::int32_t kVersion = 1;

    /** Told before shapes leave the layer's drawing list (destroyed, handed out by RemoveShape or
        moved to the deleted shapes) and before the layer is destroyed. While it is told, a watcher
        may add or remove watchers but must not change the layer. */
    class Watcher
    {
    public:
        /** The shape, still whole, is about to leave the layer's shapes. */
        virtual void ShapeLeaving(VyAnnotLayer& layer, VyAnnotShape& shape) = 0;
        /** The layer is being destroyed, its shapes with it; it has already forgotten the watcher. */
        virtual void LayerGoing(VyAnnotLayer& layer) = 0;

    protected:
        ~Watcher() = default;
    };

    explicit VyAnnotLayer(IVyAnnotDataPersist* owner);
    VyAnnotLayer(const VyAnnotLayer&) = delete;
    VyAnnotLayer& operator=(const VyAnnotLayer&) = delete;

    bool Write(VySerializer& out) const override;
    bool Read(VySerializer& in) override;
    /** Tells the watchers, then deletes the shapes and the deleted shapes. */
    ~VyAnnotLayer() override;
    /** Every shape in drawing order, then DrawSelection. */
    virtual void Draw(VyDrawContext& context);
    /** The selection frame of every selected shape. */
    virtual void DrawSelection(VyDrawContext& context);

    /** Takes the shape, puts it on top and becomes its owner. */
    void AddShape(std::unique_ptr<VyAnnotShape> shape);
    /** Flags the shape and adds it to the selection once. */
    void SelectShape(VyAnnotShape* shape);
    void DeselectAll();
    void Deselect(VyAnnotShape* shape);
    /** Deselects the shape and hands it back without its owner; null (after deselecting) when it is
        not one of the layer's shapes. */
    std::unique_ptr<VyAnnotShape> RemoveShape(VyAnnotShape* shape);
    /** Moves the selected shapes to the deleted shapes, unselected. */
    void DeleteSelected();
    /** Deletes the shapes whose author id is neither 0 nor authorId. */
    void DeleteShapesOfOthers(std::int32_t authorId);
    /** Deletes every shape and deleted shape and empties the three lists. */
    void Clear();
    /** Deletes what the layer holds and takes the shapes and deleted shapes of the other layer,
        which is left empty; nothing stays selected. */
    void ReplaceContents(VyAnnotLayer& other);
    /** Appends the shapes in drawing order. */
    void GetShapes(std::vector<VyAnnotShape*>& shapes) const;
    void GetDeletedShapes(std::vector<VyAnnotShape*>& shapes) const;
    std::vector<VyAnnotShape*> GetSelectedShapes() const { return selected_; }
    /** The topmost shape hit, with its handle; null when none is. */
    VyAnnotShape* HitTest(double x, double y, int& handle) const;

    IVyAnnotDataPersist* GetOwner() const { return owner_; }
    /** Tells the owner that the layer is about to change. */
    void MarkDirty();

    /** Adds the watcher (not owned) once. */
    void AddWatcher(Watcher* watcher);
    void RemoveWatcher(Watcher* watcher);

private:
    bool ReadShape(VySerializer& in, std::unique_ptr<VyAnnotShape>& shape) const;
    /** Reads a shape count and checks it against the bytes left at bytesEach. */
    static bool ReadCount(VySerializer& in, std::uint32_t bytesEach, std::int32_t& count);
    /** Tells the watchers that the shape is about to leave the drawing list. */
    void Leaving(VyAnnotShape& shape);

    std::vector<std::unique_ptr<VyAnnotShape>> shapes_;
    std::vector<VyAnnotShape*> selected_;
    std::vector<std::unique_ptr<VyAnnotShape>> deleted_;
    IVyAnnotDataPersist* owner_;
    std::vector<Watcher*> watchers_;
};
