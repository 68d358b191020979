#pragma once
// The base of the annotation trackers.

#include "host/tools/CTracker.h"
#include "host/geometry/PMMatrix.h"
#include "host/objects/InterfacePtr.h"
#include "host/tracking/ISprite.h"
#include "ui/annotations/NonMarkingAGMGraphicsContext.h"

#include <memory>
#include <vector>

class VyAnnotLayer;
class VyAnnotShape;

/**
    One press-drag-release on the annotation layer of the spread under the pointer. The press
    begins only with the annotation layer shown and CanBeginTracking; it makes the pressed spread
    current, deselects the host's page items and clamps the press point into the spread's bounds
    inset by 6. Moves update the tracked shapes once the pointer is more than 3.00000001 window
    pixels from the press in x or y (the space bar drags the press point along); the release
    converts the shapes to the spread's inner coordinates and commits them. Points are pasteboard
    points unless named inner. Trackers never snap. No exception leaves a host entry point.
*/
class AnnotTracker : public hs::CTracker
{
public:
    explicit AnnotTracker(hs::IPMUnknown* boss) : CTracker(boss) {}
    ~AnnotTracker() override;

    void SetupTracker(hs::ILayoutControlData* view, hs::ISnapTo* snap) override;
    hs::bool16 BeginTracking(const hs::PMPoint& point) override;
    void ContinueTracking(const hs::PMPoint& point, hs::bool16 mouseMoved) override;
    void EndTracking(const hs::PMPoint& point) override;
    void AbortTracking() override;
    void AutoScroll(const hs::PMPoint& windowPoint) override;

protected:
    /** Updates the tracked shapes (pasteboard points). */
    virtual void TrackTo(const hs::PMPoint& start, const hs::PMPoint& current) = 0;
    /** Once, at the release (inner points). */
    virtual void ReleaseAt(const hs::PMPoint& start, const hs::PMPoint& end) = 0;
    /** Hides and destroys the sprite. */
    virtual void EraseFeedback();
    /** The release sequence. */
    virtual void FinishTracking(const hs::PMPoint& end);
    virtual bool CanContinue() { return true; }
    /** Hands the result to the layer. */
    virtual void Commit() = 0;
    virtual std::vector<VyAnnotShape*> GetTrackedShapes() = 0;
    virtual void UpdateCursor();
    virtual bool CanBeginTracking() { return true; }
    /** The gesture was cancelled: undo what the drag did to the layer. */
    virtual void AbortChanges() {}

    /** The annotated spread's layer; null when it has none. */
    VyAnnotLayer* Layer() const;
    bool IsMoved() const { return moved_; }
    hs::PMPoint ToInner(const hs::PMPoint& point) const { return pasteboardToInner_.Transform(point); }
    hs::PMPoint ToPasteboard(const hs::PMPoint& point) const { return innerToPasteboard_.Transform(point); }
    /** Redraws the area of a shape in inner coordinates: its bounds with margin, one point larger. */
    void Invalidate(VyAnnotShape* shape) const;
    void MarkDocumentModified() const;
    /** Hands a new shape to the layer: on top, with the spread's UID; the document is marked
        modified and the shape's area redrawn. */
    void AddNewShape(VyAnnotLayer& layer, std::unique_ptr<VyAnnotShape> shape) const;
    /** Outside local mode always; in local mode with a local user logged in. */
    static bool MayCreateShapes();
    /** Gives the shapes to the annotation panel, when it exists. */
    static void ShowInPanel(const std::vector<VyAnnotShape*>& shapes, bool focus);

private:
    bool Begin(const hs::PMPoint& point);
    void Continue(const hs::PMPoint& point, bool mouseMoved);
    /** Into the drawing area, through inner coordinates. */
    hs::PMPoint Constrain(const hs::PMPoint& point) const;
    void ChangeSpread(hs::UID spread);
    void SetSpriteShapes(const std::vector<VyAnnotShape*>& shapes);

    hs::IDataBase* database_ = nullptr;
    hs::UID spread_ = hs::kInvalidUID;
    hs::PMMatrix innerToPasteboard_;
    hs::PMMatrix pasteboardToInner_;
    hs::PMRect area_;
    hs::PMPoint start_;
    hs::PMPoint startWindow_;
    hs::PMPoint last_;
    bool shift_ = false;
    bool option_ = false;
    bool drawn_ = false;
    bool moved_ = false;
    bool tracking_ = false;
    std::unique_ptr<NonMarkingAGMGraphicsContext> context_;
    hs::InterfacePtr<hs::ISprite> sprite_;
};
