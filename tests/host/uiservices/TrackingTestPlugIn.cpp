/*
 * Supplies a toy creation tool whose drags stretch a rectangle, and notes each step in the journal
 * for the tests to read. The register ties the tool to its tracker for the layout widget, so a
 * press there starts the tracker. The tracker makes a sprite on a non-marking context of the view
 * and hands it the rectangle through an area interface on the sprite's boss. The sprite reads that
 * area whenever it is asked for bounds or drawn, so the area must be set before the sprite is told
 * of a change.
 */
#include "TrackingTestPlugIn.h"

#include "host/base/HostConstants.h"
#include "host/drawing/IGraphicsPort.h"
#include "host/framework/CServiceProvider.h"
#include "host/tracking/CSprite.h"
#include "host/tools/CTool.h"
#include "host/tools/CTracker.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/journal/Journal.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/tools/ITracker.h"
#include "host/tracking/ISnapTo.h"
#include "host/tracking/ISprite.h"
#include "host/tracking/ViewGraphicsContext.h"
#include "host/views/RectText.h"

#include <cmath>
#include <memory>
#include <string>

namespace trackingtest {

namespace {

constexpr ClassID kToyTrackerClass{0x7E2902};
constexpr ClassID kToySpriteClass{0x7E2903};
constexpr ClassID kToyRegisterClass{0x7E2904};
constexpr ImplementationID kToyNoteToolImpl{0x7E2911};
constexpr ImplementationID kToyTrackerImpl{0x7E2912};
constexpr ImplementationID kToySpriteImpl{0x7E2913};
constexpr ImplementationID kToySpriteAreaImpl{0x7E2914};
constexpr ImplementationID kToyRegisterImpl{0x7E2915};
constexpr ImplementationID kToyRegisterProviderImpl{0x7E2916};
constexpr PMIID IID_ITOYSPRITEAREA{0x7E2920};
constexpr uint32 kNoneCode = 0x6E6F6E65;  // 'none'
// Slightly above 3, so that a move of exactly 3 pixels stays within even if converting to the
// pasteboard and back leaves a tiny rounding error.
constexpr PMReal kThreshold = 3.00000001;
constexpr int32 kBaseCursor = 309;

void Note(const std::string& text) { Journal::Write("test", text); }
std::string Where(const PMPoint& p) { return "(" + NumberText(p.x) + ", " + NumberText(p.y) + ")"; }

class ToyNoteTool final : public CTool {
public:
  explicit ToyNoteTool(IPMUnknown* boss) : CTool(boss, kCreationToolType) {}
  void Init() override {
    // A key, not the shown name; it must match the entry in the plug-in's strings, which gives
    // "Toy Note".
    SetName(PMString("0x7E2900kToyNoteToolKey"));
    InitWidget(kToyNoteToolWidget);
  }
  uint32 GetToolCode() const override { return kNoneCode; }
};

// The rectangle the sprite strokes, on the sprite's boss.
class IToySpriteArea : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ITOYSPRITEAREA;
  virtual void SetArea(const PMRect& area) = 0;
  virtual PMRect GetArea() const = 0;
};

// Empty until the tracker's first update beyond the threshold.
class ToySpriteArea final : public CPMUnknown<IToySpriteArea> {
public:
  explicit ToySpriteArea(IPMUnknown* boss) : CPMUnknown(boss) {}
  void SetArea(const PMRect& area) override { area_ = area; }
  PMRect GetArea() const override { return area_; }

private:
  PMRect area_;
};

class ToySprite final : public CSprite {
public:
  explicit ToySprite(IPMUnknown* boss) : CSprite(boss) {}
  PMRect GetBounds() override { return Area(); }
  void Draw(IGraphicsPort* port) override {
    // The base draws the handles and restores the port; the outline follows on top.
    CSprite::Draw(port);
    const PMRect area = Area();
    // Pasteboard coordinates; the context's port converts them to window pixels.
    port->StrokeRect(area.left, area.top, area.right, area.bottom);
  }

private:
  PMRect Area() const {
    InterfacePtr<IToySpriteArea> area(this, IID_ITOYSPRITEAREA);
    // Without the area interface the sprite has empty bounds instead of failing.
    return area ? area->GetArea() : PMRect();
  }
};

class ToyTracker final : public CTracker {
public:
  explicit ToyTracker(IPMUnknown* boss) : CTracker(boss) {}

  void SetupTracker(ILayoutControlData* view, ISnapTo* snap) override {
    CTracker::SetupTracker(view, snap);
    // Snapping goes off after the base's setup. The view may come without a snap object, hence the
    // check.
    if (snap) snap->SetSnapping(kFalse);
  }
  bool16 BeginTracking(const PMPoint& point) override {
    press_ = point;
    // The press is kept in both systems: pasteboard for the rectangle, window pixels for the
    // threshold.
    pressWindow_ = PasteboardToWindow(point);
    context_ = std::make_unique<ViewGraphicsContext>(GetView(), kFalse);
    sprite_ = InterfacePtr<ISprite>(CreateObject2<ISprite>(kToySpriteClass));
    // On failure tracking is refused before the host is notified or a begin is noted.
    if (!sprite_ || !sprite_->Create(context_.get())) return kFalse;
    NotifyHost(TrackingNotice::kBegan);
    Note("begin " + Where(point));
    return kTrue;
  }
  void ContinueTracking(const PMPoint& point, bool16) override {
    const PMPoint window = PasteboardToWindow(point);
    // Either axis alone can pass the threshold: at zoom 2, window (103, 103) is 3 and 3 away and
    // stays within, (100, 104) is 4 away and updates. The distance is always taken from the press,
    // so coming back close to it leaves the last shape standing.
    if (std::abs(window.x - pressWindow_.x) <= kThreshold && std::abs(window.y - pressWindow_.y) <= kThreshold) {
      Note("within " + Where(point));
      return;
    }
    Note("update " + Where(point));
    InterfacePtr<IToySpriteArea> area(sprite_, IID_ITOYSPRITEAREA);
    // Orders the corners so that a drag up or to the left still gives a proper rectangle: press
    // (60, 70) and point (60, 68) give top 68 and bottom 70.
    area->SetArea({std::min(press_.x, point.x), std::min(press_.y, point.y), std::max(press_.x, point.x),
                   std::max(press_.y, point.y)});
    NotifyHost(TrackingNotice::kMoved);
    // Must follow SetArea, since the sprite takes its new bounds from there.
    sprite_->BoundsChanged();
    sprite_->Show();
    SetCursor(kBaseCursor + (IsAlternateCursor() ? kAlternateCursorOffset : 0));
  }
  void AutoScroll(const PMPoint& windowPoint) override {
    // The base goes first, so that the sprite is adjusted to the view as it leaves it.
    CTracker::AutoScroll(windowPoint);
    sprite_->BoundsChanged();
    sprite_->Scroll();
  }
  // The release point is only noted; the rectangle keeps the last move's size.
  void EndTracking(const PMPoint& point) override {
    NotifyHost(TrackingNotice::kEnded);
    sprite_->Destroy();
    Note("end " + Where(point));
  }
  // Removes the sprite like a normal end, but sends the host no ended notice.
  void AbortTracking() override {
    sprite_->Destroy();
    Note("abort");
  }

private:
  PMPoint press_;
  PMPoint pressWindow_;
  // Declared before sprite_, which got a raw pointer to it, so the sprite is released first.
  std::unique_ptr<ViewGraphicsContext> context_;
  InterfacePtr<ISprite> sprite_;
};

class ToyRegister final : public CPMUnknown<ITrackerRegister> {
public:
  explicit ToyRegister(IPMUnknown* boss) : CPMUnknown(boss) {}
  void Register(ITrackerRegistry* registry) override {
    // The tracker is chosen by widget and tool together.
    registry->RegisterTracker(kLayoutWidgetClass, kToyNoteToolClass, kToyTrackerClass);
  }
};

class ToyRegisterProvider final : public CServiceProvider {
public:
  explicit ToyRegisterProvider(IPMUnknown* boss) : CServiceProvider(boss) {}
  // This answer marks the boss as a tracker register, for which the host then uses its other
  // interface.
  ServiceID GetServiceID() override { return kTrackerRegisterService; }
};

HS_REGISTER_IMPLEMENTATION(ToyNoteTool, kToyNoteToolImpl);
HS_REGISTER_IMPLEMENTATION(ToyTracker, kToyTrackerImpl);
HS_REGISTER_IMPLEMENTATION(ToySprite, kToySpriteImpl);
HS_REGISTER_IMPLEMENTATION(ToySpriteArea, kToySpriteAreaImpl);
HS_REGISTER_IMPLEMENTATION(ToyRegister, kToyRegisterImpl);
HS_REGISTER_IMPLEMENTATION(ToyRegisterProvider, kToyRegisterProviderImpl);

}  // namespace

// The plug-in is given the address of resources_, whose contents are filled in here, before a test
// loads it.
TrackingTestPlugIn::TrackingTestPlugIn() : plugin_(&resources_) {
  resources_.id = PluginID(0x7E2900);
  resources_.name = "tracking-test";
  // The sprite's boss carries the area beside the sprite; without that entry the tracker's query
  // for it would find nothing to set.
  resources_.bosses = {
      {kToyNoteToolClass, {{IID_ITOOL, kToyNoteToolImpl}}},
      {kToyTrackerClass, {{IID_ITRACKER, kToyTrackerImpl}}},
      {kToySpriteClass, {{IID_ISPRITE, kToySpriteImpl}, {IID_ITOYSPRITEAREA, kToySpriteAreaImpl}}},
      {kToyRegisterClass,
       {{IID_IK2SERVICEPROVIDER, kToyRegisterProviderImpl}, {IID_ITRACKERREGISTER, kToyRegisterImpl}}},
  };
  resources_.tools = {{kToyNoteToolClass, kDefaultToolType, 0}};
  resources_.serviceProviders = {{kToyRegisterClass}};
  resources_.strings = {{"0x7E2900kToyNoteToolKey", "Toy Note"}};
}

}  // namespace trackingtest
