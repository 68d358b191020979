/*
 * Runs a drag on the annotation layer from press to release and leaves the shape itself to the
 * derived tracker. Begin fixes the spread, its matrices and the drawing area, which every later
 * step relies on. Continue filters pointer moves, updates the shapes through TrackTo and shows
 * them in a sprite. FinishTracking tracks the last point, has ReleaseAt convert to inner
 * coordinates and then calls Commit. The tracking_ flag makes moves, ends and aborts outside a
 * drag do nothing.
 */
#include "ui/annotations/AnnotTracker.h"

#include "InDesignModel/Interfaces/IVyAnnotDataPersist.h"
#include "commonZi/Annotations/VyAnnotLayer.h"
#include "commonZi/Annotations/VyAnnotShape.h"
#include "host/base/UIDList.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/database/IDataBase.h"
#include "host/layout/IGeometry.h"
#include "host/layout/ISpreadList.h"
#include "host/layout/ITransform.h"
#include "host/objects/ObjectModel.h"
#include "host/objects/UtilsBoss.h"
#include "host/scrap/IScrapUtils.h"
#include "host/selection/ISelectionManager.h"
#include "host/tracking/ISnapTo.h"
#include "host/views/ILayoutViewUtils.h"
#include "host/views/ViewIDs.h"
#include "ui/annotations/AnnotGuard.h"
#include "ui/annotations/AnnotToolIDs.h"
#include "ui/annotations/IVyAnnotShapeData.h"
#include "ui/annotations/IsAnnotLayerShown.h"
#include "ui/annotations/ZelAnnotPanel.h"
#include "ui/session/VyLocalLoginUtils.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr double kAreaInset = 6;
// A difference of exactly 3 window pixels, even with slight rounding noise, does not count as a
// move.
constexpr double kMoveThreshold = 3.00000001;
constexpr hs::int32 kBaseCursor = 309;

// Null when the spread has no annotation data.
VyAnnotLayer* LayerOf(const hs::UIDRef& spread)
{
    const hs::InterfacePtr<IVyAnnotDataPersist> data(spread, IVyAnnotDataPersist::kDefaultIID);
    return data ? data->GetAnnotLayer() : nullptr;
}

void DeselectHostPageItems()
{
    const hs::InterfacePtr<hs::IScrapUtils> scrap(hs::UtilsBoss::QueryUtils<hs::IScrapUtils>());
    const hs::InterfacePtr<hs::ISelectionManager> selection(
        scrap ? static_cast<hs::ISelectionManager*>(scrap->QueryActiveSelection()) : nullptr);
    if (selection)
        selection->DeselectAll();
}

} // namespace

AnnotTracker::~AnnotTracker()
{
    // In a destructor the virtual call reaches this class's EraseFeedback, not an override in a
    // derived tracker.
    AnnotGuardedCall("annotation tracker end", [this] { EraseFeedback(); });
}

void AnnotTracker::SetupTracker(hs::ILayoutControlData* view, hs::ISnapTo* snap)
{
    AnnotGuardedCall("annotation tracker setup", [&] {
        CTracker::SetupTracker(view, snap);
        if (snap)
            snap->SetSnapping(hs::kFalse);
    });
}

hs::bool16 AnnotTracker::BeginTracking(const hs::PMPoint& point)
{
    return AnnotGuarded("annotation tracking begin", hs::kFalse, [&] { return Begin(point) ? hs::kTrue : hs::kFalse; });
}

void AnnotTracker::ContinueTracking(const hs::PMPoint& point, hs::bool16 mouseMoved)
{
    AnnotGuardedCall("annotation tracking", [&] { Continue(point, mouseMoved != hs::kFalse); });
}

void AnnotTracker::EndTracking(const hs::PMPoint& point)
{
    AnnotGuardedCall("annotation tracking end", [&] {
        if (!tracking_)
            return;
        // Cleared first, so a further end or abort finds no drag to finish.
        tracking_ = false;
        // The sprite only borrows the shapes, and the release may destroy them or hand them to the
        // layer, so its list is emptied beforehand.
        SetSpriteShapes({});
        FinishTracking(point);
        EraseFeedback();
    });
}

void AnnotTracker::AbortTracking()
{
    AnnotGuardedCall("annotation tracking abort", [this] {
        if (!tracking_)
            return;
        tracking_ = false;
        SetSpriteShapes({});
        AbortChanges();
        EraseFeedback();
    });
}

void AnnotTracker::AutoScroll(const hs::PMPoint& windowPoint)
{
    AnnotGuardedCall("annotation auto-scroll", [&] {
        CTracker::AutoScroll(windowPoint);
        if (sprite_)
        {
            sprite_->BoundsChanged();
            sprite_->Scroll();
        }
    });
}

bool AnnotTracker::Begin(const hs::PMPoint& point)
{
    hs::ILayoutControlData* view = GetView();
    if (view == nullptr || !IsAnnotLayerShown() || !CanBeginTracking())
        return false;
    const hs::UIDRef document = view->GetDocument();
    const hs::InterfacePtr<hs::ISpreadList> spreads(document, hs::ISpreadList::kDefaultIID);
    const hs::UID spread = spreads ? spreads->GetSpreadAt(point) : hs::kInvalidUID;
    if (spread == hs::kInvalidUID)
        return false;
    if (spread != view->GetSpread())
        ChangeSpread(spread);

    // From here the state belongs to the new press; a moved_ left from an earlier drag would let a
    // plain click create a shape.
    moved_ = false;
    DeselectHostPageItems();
    database_ = document.GetDataBase();
    spread_ = spread;
    const hs::UIDRef spreadRef(database_, spread_);
    const hs::InterfacePtr<hs::ITransform> transform(spreadRef, hs::ITransform::kDefaultIID);
    const hs::InterfacePtr<hs::IGeometry> geometry(spreadRef, hs::IGeometry::kDefaultIID);
    if (!transform || !geometry)
        return false;
    innerToPasteboard_ = transform->GetInnerToPasteboardMatrix();
    // Both matrices are kept for the whole drag, so every point is converted by the same spread's
    // placement.
    pasteboardToInner_ = innerToPasteboard_.Inverse();
    const hs::PMRect bounds = geometry->GetPathBoundingBox();
    area_ = {bounds.left + kAreaInset, bounds.top + kAreaInset, bounds.right - kAreaInset, bounds.bottom - kAreaInset};

    // Constrain needs the matrices and area_ set above. The window point and last_ keep the
    // unclamped pointer, so the threshold and the space-bar shift measure real pointer travel.
    start_ = Constrain(point);
    startWindow_ = PasteboardToWindow(point);
    last_ = point;
    shift_ = IsShiftDown();
    option_ = IsOptionDown();

    // The sprite is created on this context, so the context comes first and EraseFeedback releases
    // it last.
    context_ = std::make_unique<NonMarkingAGMGraphicsContext>(view);
    sprite_ = hs::InterfacePtr<hs::ISprite>(hs::CreateObject2<hs::ISprite>(kAnnotSpriteBoss));
    if (sprite_)
        sprite_->Create(context_.get());
    tracking_ = true;
    // Lets the tracker create its shape at the press; nothing is shown until Continue accepts a
    // move.
    TrackTo(start_, start_);
    NotifyHost(TrackingNotice::kBegan);
    drawn_ = false;
    return true;
}

void AnnotTracker::ChangeSpread(hs::UID spread)
{
    hs::ILayoutControlData* view = GetView();
    // The selection on the spread being left is cleared, and the areas of its shapes are redrawn
    // first, while the selected list still names them.
    if (VyAnnotLayer* current = LayerOf(view->GetSpreadRef()))
    {
        for (VyAnnotShape* shape : current->GetSelectedShapes())
        {
            // The current spread's matrix places the shapes until the spread changes.
            const hs::InterfacePtr<hs::ITransform> transform(view->GetSpreadRef(), hs::ITransform::kDefaultIID);
            double x = 0, y = 0, width = 0, height = 0;
            shape->GetBoundsWithMargin(x, y, width, height);
            if (transform)
                view->InvalidateRect(
                    transform->GetInnerToPasteboardMatrix().Transform(hs::PMRect{x, y, x + width + 1, y + height + 1}));
        }
        current->DeselectAll();
    }
    const hs::InterfacePtr<hs::ICommand> command(hs::CmdUtils::CreateCommand(hs::kSetCurrentSpreadCmdBoss));
    if (!command)
        return;
    command->SetItemList(hs::UIDList(hs::UIDRef(view->GetDocument().GetDataBase(), spread)));
    hs::CmdUtils::ProcessCommand(command);
}

void AnnotTracker::Continue(const hs::PMPoint& point, bool mouseMoved)
{
    if (!tracking_ || !CanContinue())
        return;
    // A modifier key pressed or let go counts as an update even when the pointer rests.
    const bool modifiersChanged = IsShiftDown() != shift_ || IsOptionDown() != option_;
    if (!mouseMoved && !modifiersChanged)
        return;
    const hs::PMPoint window = PasteboardToWindow(point);
    // Measured from the press each time: from (200, 200), (203, 201) is ignored and (204, 200)
    // accepted. A return close to the press is ignored too, but moved_ stays true and the release
    // still tracks its final point.
    if (std::abs(window.x - startWindow_.x) <= kMoveThreshold && std::abs(window.y - startWindow_.y) <= kMoveThreshold)
        return;
    moved_ = true;
    shift_ = IsShiftDown();
    option_ = IsOptionDown();
    // The press point follows the pointer's travel since the last accepted update: from (100, 100)
    // to (110, 95) it shifts by (10, -5).
    if (IsSpaceDown())
        start_ = {start_.x + (point.x - last_.x), start_.y + (point.y - last_.y)};
    last_ = point;
    // A shifted press point stops at the edge of the drawing area, while the pointer's own point
    // is clamped separately.
    start_ = Constrain(start_);
    const hs::PMPoint current = Constrain(point);

    // The old picture is hidden before TrackTo changes the shapes it was drawn from; the new
    // bounds are announced before it is shown again.
    if (drawn_ && sprite_)
        sprite_->Hide();
    NotifyHost(TrackingNotice::kMoved);
    TrackTo(start_, current);
    SetSpriteShapes(GetTrackedShapes());
    if (sprite_)
    {
        sprite_->BoundsChanged();
        sprite_->Show();
    }
    UpdateCursor();
    drawn_ = true;
}

void AnnotTracker::FinishTracking(const hs::PMPoint& point)
{
    const hs::PMPoint end = Constrain(point);
    NotifyHost(TrackingNotice::kEnded);
    const hs::InterfacePtr<hs::ILayoutViewUtils> views(hs::UtilsBoss::QueryUtils<hs::ILayoutViewUtils>());
    const hs::InterfacePtr<hs::ILayoutControlData> front(views ? views->QueryFrontView() : nullptr);
    // Without an annotation layer on the front view's spread nothing is released or committed.
    if (!front || !LayerOf(front->GetSpreadRef()))
        return;
    // Brings the shapes to the final point in pasteboard coordinates, even if Continue ignored it;
    // ReleaseAt then gets the same two points as inner ones.
    TrackTo(start_, end);
    ReleaseAt(ToInner(start_), ToInner(end));
    Commit();
}

void AnnotTracker::EraseFeedback()
{
    if (sprite_)
    {
        sprite_->Destroy();
        sprite_ = hs::InterfacePtr<hs::ISprite>();
    }
    context_.reset();
    drawn_ = false;
}

void AnnotTracker::UpdateCursor()
{
    SetCursor(kBaseCursor);
}

// Goes by the spread of the press, not the view's current one; null before the first press.
VyAnnotLayer* AnnotTracker::Layer() const
{
    return database_ ? LayerOf(hs::UIDRef(database_, spread_)) : nullptr;
}

hs::PMPoint AnnotTracker::Constrain(const hs::PMPoint& point) const
{
    const hs::PMPoint inner = ToInner(point);
    // With an area from 6 to 594, an inner x of 598 becomes 594. On a spread 10 wide the limits
    // would be 6 and 4, which std::clamp does not allow; the max raises the upper one to 6.
    const hs::PMPoint clamped{std::clamp<double>(inner.x, area_.left, std::max<double>(area_.left, area_.right)),
                              std::clamp<double>(inner.y, area_.top, std::max<double>(area_.top, area_.bottom))};
    return ToPasteboard(clamped);
}

// Uses the matrix of the press, so the shape must already be in inner coordinates.
void AnnotTracker::Invalidate(VyAnnotShape* shape) const
{
    hs::ILayoutControlData* view = GetView();
    if (shape == nullptr || view == nullptr)
        return;
    double x = 0, y = 0, width = 0, height = 0;
    shape->GetBoundsWithMargin(x, y, width, height);
    view->InvalidateRect(innerToPasteboard_.Transform(hs::PMRect{x, y, x + width + 1, y + height + 1}));
}

void AnnotTracker::MarkDocumentModified() const
{
    if (database_)
        database_->SetModified(true);
}

void AnnotTracker::AddNewShape(VyAnnotLayer& layer, std::unique_ptr<VyAnnotShape> shape) const
{
    // The pointer outlives the move of its owner, since the layer now holds the shape.
    VyAnnotShape* added = shape.get();
    layer.AddShape(std::move(shape));
    added->SetSpreadUID(static_cast<std::int32_t>(spread_));
    MarkDocumentModified();
    Invalidate(added);
}

bool AnnotTracker::MayCreateShapes()
{
    const VyLocalLoginUtils& login = VyLocalLoginUtils::GetInstance();
    return !login.IsLocalMode() || login.IsLoggedIn();
}

void AnnotTracker::ShowInPanel(const std::vector<VyAnnotShape*>& shapes, bool focus)
{
    if (ZelAnnotPanel* panel = ZelAnnotPanel::GetCurrent())
        panel->SetShapes(shapes, focus);
}

// Passes borrowed pointers to the sprite, which reads them for its bounds and its drawing; they
// must be withdrawn before the shapes go.
void AnnotTracker::SetSpriteShapes(const std::vector<VyAnnotShape*>& shapes)
{
    const hs::InterfacePtr<IVyAnnotShapeData> data(sprite_, IVyAnnotShapeData::kDefaultIID);
    if (data)
        data->SetShapes(shapes);
}
