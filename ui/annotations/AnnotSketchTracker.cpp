// The tracker of the free-hand sketch tool.

#include "commonZi/Annotations/VyAnnotBezier.h"
#include "commonZi/Annotations/VyAnnotLayer.h"
#include "host/framework/ModuleRegistrations.h"
#include "ui/annotations/AnnotAuthor.h"
#include "ui/annotations/AnnotToolIDs.h"
#include "ui/annotations/AnnotTracker.h"
#include "ui/annotations/VyAnnotDefaultValues.h"

#include <cmath>

namespace
{

/** Draws a stroke from the press: each update adds the pointer's point; a press point shifted by
    the space bar moves the whole stroke. A stroke without a move above the threshold is dropped. */
class AnnotSketchTracker final : public AnnotTracker
{
public:
    explicit AnnotSketchTracker(hs::IPMUnknown* boss) : AnnotTracker(boss) {}

protected:
    // Builds the stroke in pasteboard coordinates. The call at the press, with both points equal,
    // creates it and goes on to add that point; a later call either adds a point or shifts the
    // stroke, never both.
    void TrackTo(const hs::PMPoint& start, const hs::PMPoint& current) override
    {
        if (!stroke_)
        {
            stroke_ = std::make_unique<VyAnnotBezier>(start.x, start.y);
            const VyAnnotDefaultValues& defaults = VyAnnotDefaultValues::GetInstance();
            stroke_->SetColour(defaults.GetLineColour());
            stroke_->SetLineWidth(defaults.GetLineWidth());
            lastStart_ = start;
            shapes_ = {stroke_.get()};
        }
        // The base sends the press point through a matrix and its inverse at each update, so it
        // can come back with rounding noise; without the tolerance that would count as a shift and
        // the pointer's point would be lost.
        if (std::abs(start.x - lastStart_.x) <= kTolerance && std::abs(start.y - lastStart_.y) <= kTolerance)
        {
            stroke_->AddPoint(current.x, current.y);
            return;
        }
        stroke_->MoveBy(start.x - lastStart_.x, start.y - lastStart_.y);
        lastStart_ = start;
    }

    void ReleaseAt(const hs::PMPoint& start, const hs::PMPoint&) override
    {
        if (!stroke_)
            return;
        if (!IsMoved())
        {
            Drop();
            return;
        }
        // Here start is an inner point and lastStart_ the same point on the pasteboard, so their
        // difference carries the whole stroke into the spread's coordinates: pasteboard (100, 250)
        // and inner (100, 50) move it by (0, -200).
        stroke_->MoveBy(start.x - lastStart_.x, start.y - lastStart_.y);
        StampAuthor(*stroke_);
        stroke_->Touch();
    }

    void Commit() override
    {
        VyAnnotLayer* layer = Layer();
        if (!stroke_ || layer == nullptr)
            return;
        shapes_.clear();
        AddNewShape(*layer, std::move(stroke_));
    }

    std::vector<VyAnnotShape*> GetTrackedShapes() override { return shapes_; }

    bool CanBeginTracking() override { return MayCreateShapes(); }

    void AbortChanges() override { Drop(); }

private:
    static constexpr double kTolerance = 1e-8;

    // The borrowed pointers go before their owner, so shapes_ never names a destroyed stroke.
    void Drop()
    {
        shapes_.clear();
        stroke_.reset();
    }

    std::unique_ptr<VyAnnotBezier> stroke_;
    hs::PMPoint lastStart_;
    std::vector<VyAnnotShape*> shapes_;
};

} // namespace

HS_REGISTER_IMPLEMENTATION(AnnotSketchTracker, kAnnotSketchTrackerImpl);
