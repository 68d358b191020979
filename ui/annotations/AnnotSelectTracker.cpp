// The tracker of the annotation select tool.

#include "commonZi/Annotations/VyAnnotLayer.h"
#include "commonZi/Annotations/VyAnnotPlaceData.h"
#include "commonZi/Annotations/VyAnnotSelectShape.h"
#include "commonZi/Annotations/VyAnnotTextShape.h"
#include "host/framework/ModuleRegistrations.h"
#include "ui/annotations/AnnotAuthor.h"
#include "ui/annotations/AnnotBox.h"
#include "ui/annotations/AnnotToolIDs.h"
#include "ui/annotations/AnnotTracker.h"

#include <algorithm>
#include <map>

namespace
{

// Compares addresses, not contents: two shapes with equal geometry are still different entries.
bool Contains(const std::vector<VyAnnotShape*>& shapes, const VyAnnotShape* shape)
{
    return std::find(shapes.begin(), shapes.end(), shape) != shapes.end();
}

// One shape the user may not change blocks the whole list, while an empty list passes.
bool AllModifiable(const std::vector<VyAnnotShape*>& shapes)
{
    return std::all_of(shapes.begin(), shapes.end(), [](const VyAnnotShape* shape) { return CanModify(*shape); });
}

/** The host cursor of a handle: edges and corners their resize cursors, others the base. */
hs::int32 CursorOfHandle(int handle)
{
    // Handles share a cursor in pairs that add up to 9, such as 2 and 7. Handle 0, set when
    // nothing was hit, and the body handle 9 take the default.
    switch (handle)
    {
    case 2:
    case 7:
        return 277;
    case 4:
    case 5:
        return 278;
    case 3:
    case 6:
        return 279;
    case 1:
    case 8:
        return 280;
    default:
        return 309;
    }
}

/**
    Selects, moves and resizes shapes of the layer, or selects by a rubber band. A shape moved or
    resized is taken out of the layer for the drag (only the sprite draws it) and put back on top
    at the release; an aborted drag puts it back where it was, as it was.
*/
class AnnotSelectTracker final : public AnnotTracker
{
public:
    explicit AnnotSelectTracker(hs::IPMUnknown* boss) : AnnotTracker(boss) {}

protected:
    void TrackTo(const hs::PMPoint& start, const hs::PMPoint& current) override
    {
        // The first call only decides what the press is about, a band or shapes; movement is
        // applied from the second call on.
        if (!started_)
        {
            started_ = true;
            Start(start, current);
            return;
        }
        if (band_)
        {
            PlaceBand(AnnotBox(start, current));
            return;
        }
        // Until the pointer has really moved the layer stays untouched, so a plain click takes no
        // shape out and changes no drawing order.
        if (!IsMoved())
            return;
        if (firstUpdate_)
        {
            firstUpdate_ = false;
            TakeOut();
        }
        const double dx = current.x - start.x;
        const double dy = current.y - start.y;
        for (VyAnnotShape* shape : working_)
        {
            // Works on a copy of the place at the press and adds the whole distance from the
            // start, so steps don't pile up. With a press at x 100 and a shape at pasteboard x 40,
            // the pointer at 130 puts it at 70 and then at 135 puts it at 75, not 105.
            VyAnnotPlaceData place = places_[shape];
            const hs::PMPoint position = ToPasteboard({place.position.GetX(), place.position.GetY()});
            if (handle_ == kBodyHandle)
            {
                shape->SetPosition(position.x + dx, position.y + dy);
                continue;
            }
            // Only the copy gets the pasteboard position; places_ keeps the inner one that an
            // aborted drag needs.
            place.position.Set(position.x, position.y);
            shape->ResizeByHandle(dx, dy, handle_, place);
        }
    }

    void ReleaseAt(const hs::PMPoint&, const hs::PMPoint&) override
    {
        // Shapes that were merely clicked are not touched.
        if (!band_ && IsMoved())
            for (VyAnnotShape* shape : working_)
                shape->Touch();
        if (band_)
        {
            // The band was tracked in pasteboard coordinates, but SelectTouched compares it with
            // shapes of the layer, so it must be converted before Commit.
            const hs::PMPoint inner = ToInner({band_->GetX(), band_->GetY()});
            band_->SetPosition(inner.x, inner.y);
        }
        else if (dragging_)
            for (VyAnnotShape* shape : working_)
            {
                // Undoes the conversion made in TakeOut. The dragging_ test matters: shapes never
                // taken out still have inner coordinates, and converting them would displace them.
                const hs::PMPoint inner = ToInner({shape->GetX(), shape->GetY()});
                shape->SetPosition(inner.x, inner.y);
            }
    }

    void Commit() override
    {
        VyAnnotLayer* layer = Layer();
        if (layer == nullptr)
            return;
        // The old selection is invalidated before DeselectAll, while the layer can still list it.
        for (VyAnnotShape* shape : layer->GetSelectedShapes())
            Invalidate(shape);
        layer->DeselectAll();
        if (band_)
            SelectTouched(*layer);
        else
        {
            if (dragging_)
            {
                // Ownership returns to the layer here. The objects keep their addresses when the
                // unique_ptr moves, so the pointers in working_ stay valid for the selection
                // below.
                for (std::unique_ptr<VyAnnotShape>& shape : taken_)
                {
                    shape->Normalize();
                    layer->AddShape(std::move(shape));
                }
                taken_.clear();
                MarkDocumentModified();
            }
            else if (!IsShiftDown())
                working_ = hit_ ? std::vector<VyAnnotShape*>{hit_} : std::vector<VyAnnotShape*>();
            // After a click without Shift this is the hit shape alone, even if several were
            // selected; with Shift it is the list Start extended or shortened.
            for (VyAnnotShape* shape : working_)
            {
                layer->SelectShape(shape);
                Invalidate(shape);
            }
        }
        ShowInPanel(layer->GetSelectedShapes(), false);
    }

    // Stays false without a layer, when a shape in the list may not be modified, and after a Shift
    // press that drops a shape from the selection.
    bool CanContinue() override { return allowed_; }

    std::vector<VyAnnotShape*> GetTrackedShapes() override { return band_ ? bandList_ : working_; }

    void UpdateCursor() override
    {
        SetCursor(CursorOfHandle(handle_) + (IsAlternateCursor() ? hs::kAlternateCursorOffset : 0));
    }

    void AbortChanges() override
    {
        VyAnnotLayer* layer = Layer();
        // The list points at the band without owning it, so both go together.
        bandList_.clear();
        band_.reset();
        if (layer == nullptr)
            return;
        // Without a drag the layer still holds its shapes as they were, and there is nothing to
        // put back.
        if (dragging_)
            PutBack(*layer);
        ShowInPanel(layer->GetSelectedShapes(), false);
    }

private:
    // With this handle a drag moves every shape in working_; with another it resizes.
    static constexpr int kBodyHandle = 9;

    void Start(const hs::PMPoint& start, const hs::PMPoint& current)
    {
        VyAnnotLayer* layer = Layer();
        if (layer == nullptr)
            return;
        const hs::PMPoint inner = ToInner(start);
        // Fills handle_ as well, which later decides between moving and resizing and picks the
        // cursor.
        hit_ = layer->HitTest(inner.x, inner.y, handle_);
        working_ = layer->GetSelectedShapes();
        if (hit_ == nullptr)
        {
            handle_ = 0;
            working_.clear();
            const VyAnnotRect box = AnnotBox(start, current);
            // The band starts in pasteboard coordinates, unlike the hit test, which needs inner
            // ones.
            band_ = std::make_unique<VyAnnotSelectShape>(box.x, box.y, box.width, box.height);
            bandList_ = {band_.get()};
            allowed_ = true;
            return;
        }
        if (!IsShiftDown())
        {
            // Pressing a shape that is already selected keeps the whole selection, so that it can
            // be dragged together; pressing another replaces it.
            if (!Contains(working_, hit_))
                working_ = {hit_};
            allowed_ = AllModifiable(working_);
        }
        else if (Contains(working_, hit_))
        {
            // Shift on a selected shape takes it out of the list, and no drag may follow. The
            // erase is valid because Contains has just found the shape.
            working_.erase(std::find(working_.begin(), working_.end(), hit_));
            allowed_ = false;
        }
        else
        {
            working_.push_back(hit_);
            allowed_ = AllModifiable(working_);
        }
        if (!allowed_)
            return;
        // Recorded in inner coordinates before anything moves; TrackTo computes from these places
        // and Restore returns to them.
        for (VyAnnotShape* shape : working_)
        {
            VyAnnotPlaceData place;
            shape->GetBounds(place.bounds.x, place.bounds.y, place.bounds.width, place.bounds.height);
            place.position.Set(shape->GetX(), shape->GetY());
            places_[shape] = place;
        }
        // What an aborted drag restores.
        layer->GetShapes(order_);
        selectedAtPress_ = layer->GetSelectedShapes();
    }

    void PlaceBand(const VyAnnotRect& box)
    {
        band_->SetPosition(box.x, box.y);
        band_->SetWidth(box.width);
        band_->SetHeight(box.height);
    }

    /** Takes the working selection out of the layer, placed in pasteboard coordinates. */
    void TakeOut()
    {
        VyAnnotLayer* layer = Layer();
        // A resize acts on one shape only. With three selected and handle 5 grabbed, the list
        // shrinks to the hit shape, the other two stay in the layer, and Commit selects just that
        // one.
        if (working_.size() >= 2 && hit_ != nullptr && handle_ != kBodyHandle)
            working_ = {hit_};
        for (VyAnnotShape* shape : working_)
        {
            // Must come before the position changes below, while the shape still stands at its old
            // place.
            Invalidate(shape);
            if (layer != nullptr)
                if (std::unique_ptr<VyAnnotShape> taken = layer->RemoveShape(shape))
                    taken_.push_back(std::move(taken));
            const VyAnnotPlaceData& place = places_[shape];
            const hs::PMPoint position = ToPasteboard({place.position.GetX(), place.position.GetY()});
            shape->SetPosition(position.x, position.y);
        }
        dragging_ = true;
    }

    /** Every shape of the layer whose bounds meet the band's (edges included) becomes selected. */
    void SelectTouched(VyAnnotLayer& layer)
    {
        double bx = 0, by = 0, bw = 0, bh = 0;
        band_->GetBounds(bx, by, bw, bh);
        std::vector<VyAnnotShape*> shapes;
        layer.GetShapes(shapes);
        for (VyAnnotShape* shape : shapes)
        {
            double x = 0, y = 0, width = 0, height = 0;
            shape->GetBounds(x, y, width, height);
            // Two ranges meet when each starts no later than the other ends. A band from x 10 to
            // 30 selects a shape starting at 30 but not one at 31, and a band of zero size works
            // as a point.
            if (x <= bx + bw && bx <= x + width && y <= by + bh && by <= y + height)
            {
                layer.SelectShape(shape);
                Invalidate(shape);
            }
        }
    }

    /** The shapes taken out go back at their places in the drawing order with the geometry they
        had at the press; the selection is the press's again. */
    void PutBack(VyAnnotLayer& layer)
    {
        // Empties the layer and fills it again, because AddShape puts a shape on top. With order
        // A, B, C and B dragged, the layer holds A, C and the pool B, A, C; adding by order_ gives
        // A, B, C again.
        std::vector<VyAnnotShape*> current;
        layer.GetShapes(current);
        std::vector<std::unique_ptr<VyAnnotShape>> pool = std::move(taken_);
        taken_.clear();
        for (VyAnnotShape* shape : current)
            if (std::unique_ptr<VyAnnotShape> removed = layer.RemoveShape(shape))
                pool.push_back(std::move(removed));
        // After a resize narrowed the list, places_ still knows the shapes left alone; the
        // working_ test skips them.
        for (std::unique_ptr<VyAnnotShape>& shape : pool)
            if (const auto place = places_.find(shape.get()); place != places_.end() && Contains(working_, shape.get()))
                Restore(*shape, place->second);
        // Entries already handed over are null and are skipped; a null wanted shape adds whatever
        // remains.
        const auto addInOrder = [&pool, &layer](VyAnnotShape* wanted) {
            for (std::unique_ptr<VyAnnotShape>& shape : pool)
                if (shape && (wanted == nullptr || shape.get() == wanted))
                    layer.AddShape(std::move(shape));
        };
        for (VyAnnotShape* shape : order_)
            addInOrder(shape);
        // Shapes that order_ doesn't list end up on top instead of being destroyed with the pool.
        addInOrder(nullptr);
        for (VyAnnotShape* shape : selectedAtPress_)
            layer.SelectShape(shape);
        for (VyAnnotShape* shape : working_)
            Invalidate(shape);
        dragging_ = false;
    }

    static void Restore(VyAnnotShape& shape, const VyAnnotPlaceData& place)
    {
        if (auto* note = dynamic_cast<VyAnnotTextShape*>(&shape))
        {
            note->SetWidth(place.bounds.width);
            note->SetHeight(place.bounds.height);
        }
        shape.SetPosition(place.position.GetX(), place.position.GetY());
    }

    // Set in Start when the press hit no shape; its presence is what marks a rubber-band drag in
    // the other methods.
    std::unique_ptr<VyAnnotSelectShape> band_;
    std::vector<VyAnnotShape*> bandList_;
    // Non-owning: the shapes belong to the layer, or to taken_ during a drag.
    std::vector<VyAnnotShape*> working_;
    std::map<VyAnnotShape*, VyAnnotPlaceData> places_;
    // Owns the dragged shapes from TakeOut until Commit or PutBack returns them to the layer.
    std::vector<std::unique_ptr<VyAnnotShape>> taken_;
    std::vector<VyAnnotShape*> order_;
    std::vector<VyAnnotShape*> selectedAtPress_;
    VyAnnotShape* hit_ = nullptr;
    int handle_ = 0;
    bool started_ = false;
    bool firstUpdate_ = true;
    // True once TakeOut has run: the shapes are then out of the layer and in pasteboard
    // coordinates.
    bool dragging_ = false;
    bool allowed_ = false;
};

} // namespace

HS_REGISTER_IMPLEMENTATION(AnnotSelectTracker, kAnnotSelectTrackerImpl);
