/*
 * Supplies the classes of a toy plug-in and the tables that tie them to bosses, services, actions,
 * a tool and a panel. The registration lines give each class an implementation id, and the
 * plug-in's constructor puts those ids into boss definitions, through which the host creates the
 * objects. When the host calls them, several classes write what they were asked to the journal,
 * where tests read it back. The handler counter and the draw behaviour are shared by the whole
 * process, and constructing the plug-in resets both.
 */
#include "UIServicesTestPlugIn.h"

#include "host/actions/ActionStateList.h"
#include "host/actions/ISuppressedUI.h"
#include "host/drawing/DrawEventData.h"
#include "host/drawing/IDrawEventHandler.h"
#include "host/drawing/IGraphicsPort.h"
#include "host/drawing/IPDFDrawUtils.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/objects/UtilsBoss.h"
#include "host/dragdrop/IDataExchangeHandler.h"
#include "host/dragdrop/IDragDropController.h"
#include "host/actions/CActionComponent.h"
#include "host/dragdrop/CDataExchangeHandlerFor.h"
#include "host/dragdrop/CDragDropTargetFlavorHelper.h"
#include "host/dragdrop/CDragDropSource.h"
#include "host/layout/LayoutIDs.h"
#include "host/layout/items/IGraphicFrameData.h"
#include "host/panels/IPanelControlData.h"
#include "host/framework/CEventHandler.h"
#include "host/framework/CServiceProvider.h"
#include "host/tools/ITracker.h"
#include "host/tools/CTool.h"
#include "host/tracking/CSprite.h"
#include "host/tools/CTracker.h"
#include "host/tracking/ISprite.h"
#include "host/tracking/ViewGraphicsContext.h"
#include "host/views/RectText.h"
#include "host/events/IEventDispatcher.h"
#include "host/session/IApplication.h"
#include "host/session/ISession.h"
#include "host/base/HostConstants.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/journal/Journal.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/panels/IControlView.h"
#include "host/session/IActiveContext.h"

#include <algorithm>
#include <memory>
#include <string>

namespace uiservicestest {

namespace {

constexpr ClassID kToyComponentClass{0x7E2301};
constexpr ClassID kToySuppressedUIClass{0x7E2302};
// Class, implementation, action and widget ids are different types, so a number may occur once in
// each: 0x7E2311 is this implementation and also an action. Within one type it must stay unique.
constexpr ImplementationID kToyComponentImpl{0x7E2311};
constexpr ImplementationID kToySuppressedUIImpl{0x7E2312};
constexpr ImplementationID kToySuppressedUIProviderImpl{0x7E2313};
constexpr ImplementationID kToyEventHandlerImpl{0x7E2314};
constexpr ClassID kToyDrawHandlerClass{0x7E2304};
constexpr ImplementationID kToyDrawHandlerImpl{0x7E2315};
constexpr ImplementationID kToyDrawProviderImpl{0x7E2316};
constexpr ClassID kAssetPanelClass{0x7E2305};
constexpr ClassID kAssetViewClass{0x7E2306};
constexpr ClassID kAssetHandlerClass{0x7E2307};
constexpr ClassID kAssetDropHelperClass{0x7E2308};
constexpr ImplementationID kAssetDragSourceImpl{0x7E2317};
constexpr ImplementationID kAssetHandlerImpl{0x7E2318};
constexpr ImplementationID kAssetScrapDataImpl{0x7E2319};
constexpr ImplementationID kAssetDropHelperImpl{0x7E231A};
constexpr ImplementationID kAssetDropProviderImpl{0x7E231B};
constexpr PMIID IID_ITOYSCRAPDATA{0x7E2320};
constexpr WidgetID kAssetPanelWidget{0x7E2330};
constexpr WidgetID kAssetViewWidget{0x7E2331};
constexpr ImplementationID kToySelectToolImpl{0x7E231C};
constexpr ClassID kToyTrackerClass{0x7E230A};
constexpr ClassID kToyTrackerRegisterClass{0x7E230B};
constexpr ImplementationID kToyTrackerImpl{0x7E231D};
constexpr ImplementationID kToyTrackerRegisterImpl{0x7E231E};
constexpr ImplementationID kToyTrackerProviderImpl{0x7E231F};
constexpr ClassID kToySpriteClass{0x7E230C};
constexpr ImplementationID kToySpriteImpl{0x7E2321};

// Tests compare the whole "test" list in order, so an added or reworded note makes their
// ElementsAre checks fail.
void Note(const std::string& text) { Journal::Write("test", text); }

// A provider of one service.
template <uint32 Service>
class ProviderOf final : public CServiceProvider {
public:
  explicit ProviderOf(IPMUnknown* boss) : CServiceProvider(boss) {}
  // Each alias built from this template is a type of its own, which lets every service have its
  // own implementation id.
  ServiceID GetServiceID() override { return ServiceID(Service); }
};

class ToyComponent final : public CActionComponent {
public:
  explicit ToyComponent(IPMUnknown* boss) : CActionComponent(boss) {}

  // Walks the list by index and sets only the ids it knows. An id without a branch keeps the state
  // it came in with, whether that was preset or the host's default.
  void RefreshActionStates(IActiveContext* context, ActionStateList* list, IPMUnknown* widget,
                           IPMUnknown* view) override {
    for (int32 i = 0; i < list->Length(); ++i) {
      const uint32 id = list->GetNthAction(i).Get();
      if (id == kHostSharedActionID.Get()) {
        InterfacePtr<IActionComponent> host(CreateObject2<IActionComponent>(kHostActionComponentBoss));
        // The whole list is passed on, not just entry i, so the host's component also sees the
        // neighbouring actions.
        if (host) host->RefreshActionStates(context, list, widget, view);
      } else if (id == 0x7E2310) {
        list->SetNthActionState(i, kActionDisabled);
      } else if (id == 0x7E2311) {
        // The name is a string key; the table filled in the plug-in's constructor turns it into
        // "Hide Toy Marks".
        list->SetNthActionName(i, PMString("0x7E2300kToyCheckedKey"));
        list->SetNthActionState(i, kActionEnabledChecked);
      } else if (id == 0x7E2312) {
        list->SetNthActionState(i, kActionEnabled);
      }
    }
  }
  void PerformAction(IActiveContext* context, ActionID action, IPMUnknown*, IPMUnknown*) override {
    // A missing context and a context without a document both end as a null pointer, and so give
    // the same "without a document" note.
    InterfacePtr<IPMUnknown> document(context ? context->GetContextDocument() : nullptr, IID_IBOSS);
    Note("perform " + ToHex(action) + (document ? " with a document" : " without a document"));
  }
};

// Gives an empty id both for a null control and for one that has no parent, so callers can compare
// the result without further checks.
WidgetID ParentWidget(const IControlView* control) {
  InterfacePtr<IControlView> parent(control ? static_cast<IControlView*>(control->QueryParentFor(IID_ICONTROLVIEW)) : nullptr);
  return parent ? parent->GetWidgetID() : WidgetID();
}

class ToySuppressedUI final : public CPMUnknown<ISuppressedUI> {
public:
  explicit ToySuppressedUI(IPMUnknown* boss) : CPMUnknown(boss) {}

  bool16 CheckControl(const IControlView* control) override {
    // The mask drops the low byte, so any parent from 0x186200 to 0x1862FF matches: 0x186225 &
    // 0xFFFF00 is 0x186200. Parent 0x4096 gives 0x4000 and an empty id matches nothing.
    return (ParentWidget(control).Get() & 0xFFFF00) == 0x186200 ? kTrue : kFalse;
  }
  // The other variants say no throughout, so a "yes" in a test can come only from the questions
  // answered here by id or path.
  bool16 CheckControlAlt(const IControlView*) override { return kFalse; }
  bool16 CheckDragDropControl(const IControlView* control, int32) override {
    // Asks the control itself rather than its parent, so the null check has to come first.
    return control && control->GetWidgetID().Get() == 0x1835 ? kTrue : kFalse;
  }
  bool16 CheckAction(ActionID action) override { return action == kToySuppressedAction ? kTrue : kFalse; }
  bool16 CheckActionAlt(ActionID) override { return kFalse; }
  bool16 CheckOther() override { return kFalse; }
  void OtherNotification() override {}
  bool16 CheckMenuPath(const PMString& path) override {
    // The first test needs the complete path with the same case; the second accepts the popup's
    // name anywhere in the path, so all entries below that popup are covered.
    return path.IsEqual(PMString("Main:&Type:&Font"), kTrue) || path.Contains(PMString("CharPanelPopup"), 0) ? kTrue
                                                                                                           : kFalse;
  }
};

using ToySuppressedUIProvider = ProviderOf<kSuppressedUIService.Get()>;
// Consumes Backspace key-downs; notes every question with its boss's order of creation.
class ToyEventHandler final : public CEventHandler {
public:
  // Counting starts at 1. The select tool's boss carries this implementation too, so a handler
  // created there also takes a number.
  explicit ToyEventHandler(IPMUnknown* boss) : CEventHandler(boss), number_(++made_) {}

  // Notes the key before deciding, so keys that are passed on show up as well as consumed ones.
  // Returning kTrue ends the search for a handler.
  bool16 KeyDown(const KeyEvent& event) override {
    Note("handler " + std::to_string(number_) + " KeyDown " + ToHex(static_cast<uint32>(event.key)));
    return event.key == kBackspaceKey ? kTrue : kFalse;
  }

  // Public so that the plug-in's constructor can set it back to 0; otherwise the numbers would
  // depend on which tests ran earlier.
  static int made_;

private:
  int number_;
};
int ToyEventHandler::made_ = 0;

class ToyDrawHandler final : public CPMUnknown<IDrawEventHandler> {
public:
  explicit ToyDrawHandler(IPMUnknown* boss) : CPMUnknown(boss) {}

  // Takes 21 messages: the 24 ids from 10500 to 10523 without 10515, 10516 and 10517.
  void RegisterMessages(IDrawEventDispatcher* dispatcher) override {
    for (uint32 m = 10500; m <= 10523; ++m) {
      if (m < 10515 || m > 10517) dispatcher->RegisterHandler(DrawMessageID(m), this, 1);
    }
  }
  void UnRegisterMessages(IDrawEventDispatcher* dispatcher) override {
    for (uint32 m = 10500; m <= 10523; ++m) dispatcher->UnRegisterHandler(DrawMessageID(m), this);
  }
  // Notes every message with its object first, then does the extra work for two of them, and last
  // gives the answer chosen in DrawBehaviour. The note is therefore written even where the answer
  // is true.
  bool16 HandleDrawEvent(DrawMessageID message, DrawEventData* data) override {
    Note(std::to_string(message.Get()) + " " + std::to_string(data->object.GetUID()));
    if (message == kDrawSpreadMessage) {
      InterfacePtr<IPDFDrawUtils> pdf(UtilsBoss::QueryUtils<IPDFDrawUtils>());
      // Written once per spread to show how the host describes the drawing: the flags, whether the
      // target prints and whether a PDF is being drawn. Missing PDF utilities count as 0.
      Note("flags " + ToHex(data->flags) + " printing " + std::to_string(data->graphics->target->IsPrinting()) +
           " pdf " + std::to_string(pdf && pdf->IsDrawingPDF()));
    }
    // Zero flags mean drawing on screen. Printing and PDF drawing carry other flags, so there the
    // frame appears only with everyMode.
    if (message == kEndPageMessage && (data->flags == 0 || DrawBehaviour().everyMode)) {
      // Bounds are in the spread's coordinates, so on a spread of two 612-wide pages the second
      // frame starts at x 612 and does not cover the first.
      const PMRect page = layout::BoundsInSpread(data->object.GetDataBase(), data->object.GetUID());
      IGraphicsPort* port = data->graphics->port;
      // The save and restore around the frame keep its colour, opacity and line width out of
      // whatever is drawn next.
      port->GSave();
      port->SetRGBColor(1, 0, 0);
      port->SetOpacity(1, kTrue);
      port->SetLineWidth(5);
      // Insetting by half the line width keeps the whole stroke on the page: with the left edge at
      // 0 the line's centre is at 2.5 and it covers 0 to 5.
      port->StrokeRect(page.Left() + 2.5, page.Top() + 2.5, page.Right() - 2.5, page.Bottom() - 2.5);
      port->GRestore();
    }
    // The default 0 equals none of the registered messages, so the handler answers false unless a
    // test picks a message.
    return message.Get() == DrawBehaviour().answerTrueAt ? kTrue : kFalse;
  }
};

using ToyDrawProvider = ProviderOf<kDrawEventHandlerService.Get()>;
// The asset id a drag carries, on the flavour's handler boss.
class IToyScrapData : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ITOYSCRAPDATA;
  virtual void SetBinaryId(int32 id) = 0;
  virtual int32 GetBinaryId() const = 0;
};

// Sits on the same boss as the asset flavour's handler, so both ends of a drag find it by querying
// the handler they are given.
class ToyScrapData final : public CPMUnknown<IToyScrapData> {
public:
  explicit ToyScrapData(IPMUnknown* boss) : CPMUnknown(boss) {}
  void SetBinaryId(int32 id) override { id_ = id; }
  int32 GetBinaryId() const override { return id_; }

private:
  // Stays 0 until a drag source writes it; a note of "dropped 0" would mean that the id did not
  // come across.
  int32 id_ = 0;
};

using AssetHandler = CDataExchangeHandlerFor<kAssetFlavor>;

class AssetDragSource final : public CDragDropSource {
public:
  explicit AssetDragSource(IPMUnknown* boss) : CDragDropSource(boss) {}

  // Any gesture counts as a drag, so tests need no particular distance or timing.
  bool16 IsDragStart(const DragStart&) override { return kTrue; }
  // Writes the asset id into the handler before making it the source handler and offering the
  // flavour. If the handler or its scrap data is missing it returns kFalse with nothing added to
  // the drag.
  bool16 AddDragContent(IDragDropController* controller) override {
    InterfacePtr<IDataExchangeHandler> handler(controller->QueryHandler(kAssetFlavor));
    InterfacePtr<IToyScrapData> scrap(handler, IID_ITOYSCRAPDATA);
    if (!scrap) return kFalse;
    // A fixed, recognisable value: PerformDrop notes it again, which shows that the data made the
    // whole way.
    scrap->SetBinaryId(77);
    controller->SetSourceHandler(handler);
    // The inner call runs first and creates the drag item to which the flavour is then attached.
    controller->AddFlavor(kAssetFlavor, controller->AddDragItem(1));
    return kTrue;
  }
};

class AssetDropHelper final : public CDragDropTargetFlavorHelper {
public:
  explicit AssetDropHelper(IPMUnknown* boss) : CDragDropTargetFlavorHelper(boss) {}

  // Refuses step by step: no drag or a foreign flavour, a target without frame data, a frame that
  // is not graphic, and a frame that already has content. Only an empty graphic frame is left to
  // accept.
  DragTargetResponse AcceptsDrag(IPMUnknown* target, IDragDropController* drag) override {
    if (!drag || !drag->HasFlavor(kAssetFlavor)) return DragTargetResponse::WontAccept();
    InterfacePtr<IGraphicFrameData> frame(target, IID_IGRAPHICFRAMEDATA);
    if (!frame || !frame->IsGraphicFrame() || frame->GetContentUID() != kInvalidUID) {
      return DragTargetResponse::WontAccept();
    }
    return DragTargetResponse::Accept(kAssetFlavor);
  }
  ErrorCode PerformDrop(IPMUnknown* target, IDragDropController* controller, int32 action) override {
    // The order matters: the data is brought in only for a real drop action, and it must have come
    // in before the target handler is read below.
    if (action != kDropAction || controller->InternalizeDragData(kAssetFlavor) != kSuccess) return kFailure;
    // Reads the target's handler, not the one the source filled, so the noted id has passed
    // through the exchange.
    InterfacePtr<IDataExchangeHandler> handler(controller->QueryTargetHandler());
    InterfacePtr<IToyScrapData> scrap(handler, IID_ITOYSCRAPDATA);
    if (!scrap) return kFailure;
    Note("dropped " + std::to_string(scrap->GetBinaryId()) + " on " + std::to_string(GetUID(target)));
    return kSuccess;
  }
};

using AssetDropProvider = ProviderOf<kDragDropTargetHelperService.Get()>;
// Holds its key handler in the application's dispatcher from Select to Deselect; added_ records
// whether it is there, so every addition is matched by one removal.
class ToySelectTool final : public CTool {
public:
  explicit ToySelectTool(IPMUnknown* boss) : CTool(boss) {}

  void Select() override {
    // A repeated Select must not add the handler twice, because Deselect removes it only once.
    if (added_) return;
    // The handler is another interface on this tool's own boss, so it lives as long as the tool
    // does.
    InterfacePtr<IEventHandler> handler(this, IID_IEVENTHANDLER);
    if (IEventDispatcher* dispatcher = Dispatcher(); dispatcher && handler) {
      dispatcher->AddEventHandler(handler);
      // Set only after the handler has really been added; with no dispatcher or handler, a later
      // Select tries again and Deselect has nothing to undo.
      added_ = true;
    }
  }
  void Deselect() override {
    if (!added_) return;
    InterfacePtr<IEventHandler> handler(this, IID_IEVENTHANDLER);
    if (IEventDispatcher* dispatcher = Dispatcher()) dispatcher->RemoveEventHandler(handler);
    // Cleared even when no dispatcher was found, so the next Select starts afresh.
    added_ = false;
  }

private:
  static IEventDispatcher* Dispatcher() {
    InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
    InterfacePtr<IEventDispatcher> dispatcher(application, IID_IEVENTDISPATCHER);
    return dispatcher.get();  // the application holds it
  }
  bool added_ = false;
};

std::string Where(const PMPoint& p) { return "(" + NumberText(p.x) + ", " + NumberText(p.y) + ")"; }

// The toy tracker's feedback: a green rectangle from the press to the pointer (pasteboard points).
class ToySprite final : public CSprite {
public:
  explicit ToySprite(IPMUnknown* boss) : CSprite(boss) {}
  // Reports what the tracker last stored in area, so area must be set before the sprite is told
  // that its bounds changed.
  PMRect GetBounds() override { return area; }
  void Draw(IGraphicsPort* port) override {
    // The base class draws first, which puts the green rectangle on top of its output.
    CSprite::Draw(port);
    port->GSave();
    port->SetRGBColor(0, 0.6, 0);
    port->SetLineWidth(0);
    port->StrokeRect(area.left, area.top, area.right, area.bottom);
    port->GRestore();
  }
  // Public because the tracker writes it directly; it is in pasteboard points, like the tracker's
  // own points.
  PMRect area;
};

// One drag runs from BeginTracking through any number of ContinueTracking calls to either
// EndTracking or AbortTracking. The first builds the context and the sprite, and both endings take
// them down through Erase, so nothing is left for the next drag.
class ToyTracker final : public CTracker {
public:
  explicit ToyTracker(IPMUnknown* boss) : CTracker(boss) {}

  bool16 BeginTracking(const PMPoint& point) override {
    Note("begin " + Where(point));
    SetCursor(277);
    start_ = point;
    // The tracker owns the context and the sprite gets only a raw pointer to it, so the context
    // has to outlive the sprite.
    context_ = std::make_unique<ViewGraphicsContext>(GetView(), kFalse);
    sprite_ = InterfacePtr<ISprite>(CreateObject2<ISprite>(kToySpriteClass));
    // Without a sprite the tracking still goes on; the calls are noted but no feedback is shown.
    if (sprite_) sprite_->Create(context_.get());
    return kTrue;
  }
  void ContinueTracking(const PMPoint& point, bool16 moved) override {
    Note("continue " + Where(point) + (moved ? " moved" : " still") + (IsShiftDown() ? " shift" : ""));
    // A call without movement is noted and then leaves the rectangle as it was.
    if (!sprite_ || !moved) return;
    // Taking minimum and maximum keeps the rectangle upright whichever way the pointer goes: a
    // press at (100, 80) dragged to (40, 120) gives left 40, top 80, right 100, bottom 120. The
    // cast relies on kToySpriteClass being bound to ToySprite in the boss table.
    static_cast<ToySprite*>(sprite_.get())->area = PMRect{std::min(start_.x, point.x), std::min(start_.y, point.y),
                                                          std::max(start_.x, point.x), std::max(start_.y, point.y)};
    // Comes after area is set, since the sprite answers GetBounds from it, and before Show, so
    // that the sprite appears at its new place.
    sprite_->BoundsChanged();
    sprite_->Show();
  }
  void EndTracking(const PMPoint& point) override {
    Note("end " + Where(point));
    Erase();
  }
  void AbortTracking() override {
    Note("abort");
    Erase();
  }

private:
  // The sprite is destroyed and released before its context goes, as it was created on that
  // context. A second call finds both empty and does nothing.
  void Erase() {
    if (sprite_) sprite_->Destroy();
    sprite_ = InterfacePtr<ISprite>();
    context_.reset();
  }

  PMPoint start_;
  std::unique_ptr<ViewGraphicsContext> context_;
  InterfacePtr<ISprite> sprite_;
};

class ToyTrackerRegister final : public CPMUnknown<ITrackerRegister> {
public:
  explicit ToyTrackerRegister(IPMUnknown* boss) : CPMUnknown(boss) {}
  void Register(ITrackerRegistry* registry) override {
    // The tracker is chosen by the pair of widget class and tool class, so it serves the toy
    // select tool in the layout widget and no other tool.
    registry->RegisterTracker(kLayoutWidgetClass, kToySelectToolClass, kToyTrackerClass);
  }
};

using ToyTrackerProvider = ProviderOf<kTrackerRegisterService.Get()>;
// Every id in these lines appears again in the boss tables of the constructor below; a new class
// needs an entry in both places.
HS_REGISTER_IMPLEMENTATION(ToyTracker, kToyTrackerImpl);
HS_REGISTER_IMPLEMENTATION(ToySprite, kToySpriteImpl);
HS_REGISTER_IMPLEMENTATION(ToyTrackerRegister, kToyTrackerRegisterImpl);
HS_REGISTER_IMPLEMENTATION(ToyTrackerProvider, kToyTrackerProviderImpl);
HS_REGISTER_IMPLEMENTATION(ToySelectTool, kToySelectToolImpl);
HS_REGISTER_IMPLEMENTATION(ToyScrapData, kAssetScrapDataImpl);
HS_REGISTER_IMPLEMENTATION(AssetHandler, kAssetHandlerImpl);
HS_REGISTER_IMPLEMENTATION(AssetDragSource, kAssetDragSourceImpl);
HS_REGISTER_IMPLEMENTATION(AssetDropHelper, kAssetDropHelperImpl);
HS_REGISTER_IMPLEMENTATION(AssetDropProvider, kAssetDropProviderImpl);
HS_REGISTER_IMPLEMENTATION(ToyDrawHandler, kToyDrawHandlerImpl);
HS_REGISTER_IMPLEMENTATION(ToyDrawProvider, kToyDrawProviderImpl);
HS_REGISTER_IMPLEMENTATION(ToyComponent, kToyComponentImpl);
HS_REGISTER_IMPLEMENTATION(ToySuppressedUI, kToySuppressedUIImpl);
HS_REGISTER_IMPLEMENTATION(ToySuppressedUIProvider, kToySuppressedUIProviderImpl);
HS_REGISTER_IMPLEMENTATION(ToyEventHandler, kToyEventHandlerImpl);

}  // namespace

// Returned by reference to one object built on first use, so a change made by a test is what the
// draw handler reads at its next message.
ToyDrawBehaviour& DrawBehaviour() {
  static ToyDrawBehaviour behaviour;
  return behaviour;
}

// The plug-in object receives the address of the tables while they are still empty; the body fills
// them, which is complete by the time a test can load the plug-in.
UIServicesTestPlugIn::UIServicesTestPlugIn() : plugin_(&resources_) {
  ToyEventHandler::made_ = 0;
  // Keeps an answer or mode set by one test, even one that failed midway, from changing the next.
  DrawBehaviour() = ToyDrawBehaviour();
  resources_.id = PluginID(0x7E2300);
  resources_.name = "ui-services-test";
  resources_.bosses = {
      {kToyComponentClass, {{IID_IACTIONCOMPONENT, kToyComponentImpl}}},
      {kToySuppressedUIClass,
       {{IID_IK2SERVICEPROVIDER, kToySuppressedUIProviderImpl}, {IID_ISUPPRESSEDUI, kToySuppressedUIImpl}}},
      {kToyEventHandlerClass, {{IID_IEVENTHANDLER, kToyEventHandlerImpl}}},
      {kToyDrawHandlerClass, {{IID_IK2SERVICEPROVIDER, kToyDrawProviderImpl}, {IID_IDRAWEVENTHANDLER, kToyDrawHandlerImpl}}},
  };
  resources_.bosses.push_back(
      {kAssetPanelClass, {{IID_ICONTROLVIEW, kDefaultPanelViewImpl}, {IID_IPANELCONTROLDATA, kPanelControlDataImpl}}});
  // The drag source is an interface of the view's boss, so a drag beginning in the palette's view
  // finds it there.
  resources_.bosses.push_back(
      {kAssetViewClass, {{IID_ICONTROLVIEW, kDefaultControlViewImpl}, {IID_IDRAGDROPSOURCE, kAssetDragSourceImpl}}});
  resources_.bosses.push_back(
      {kAssetHandlerClass, {{IID_IDATAEXCHANGEHANDLER, kAssetHandlerImpl}, {IID_ITOYSCRAPDATA, kAssetScrapDataImpl}}});
  resources_.bosses.push_back({kAssetDropHelperClass,
                               {{IID_IK2SERVICEPROVIDER, kAssetDropProviderImpl},
                                {IID_IDRAGDROPTARGETFLAVORHELPER, kAssetDropHelperImpl}}});
  // Tool and key handler share one boss, which is what lets Select query the handler from the
  // tool.
  resources_.bosses.push_back(
      {kToySelectToolClass, {{IID_ITOOL, kToySelectToolImpl}, {IID_IEVENTHANDLER, kToyEventHandlerImpl}}});
  resources_.tools = {{kToySelectToolClass, kDefaultToolType, 0}};
  resources_.bosses.push_back({kToyTrackerClass, {{IID_ITRACKER, kToyTrackerImpl}}});
  resources_.bosses.push_back({kToySpriteClass, {{IID_ISPRITE, kToySpriteImpl}}});
  resources_.bosses.push_back({kToyTrackerRegisterClass,
                               {{IID_IK2SERVICEPROVIDER, kToyTrackerProviderImpl},
                                {IID_ITRACKERREGISTER, kToyTrackerRegisterImpl}}});
  // Lists exactly the four bosses that carry a service provider interface; through these entries
  // the host can look them up by service.
  resources_.serviceProviders = {
      {kToySuppressedUIClass}, {kToyDrawHandlerClass}, {kAssetDropHelperClass}, {kToyTrackerRegisterClass}};
  // The view has the same bounds as its panel, so any point in the 200 by 100 palette lies on the
  // drag source's view.
  resources_.panels = {{"Asset Palette",
                        {kAssetPanelClass, kAssetPanelWidget, {0, 0, 200, 100}, {{kAssetViewClass, kAssetViewWidget, {0, 0, 200, 100}, {}}}}}};
  // Connects the flavour to the boss holding the scrap data; both the drag source and the drop
  // helper depend on this when they query IToyScrapData.
  resources_.dataExchangeHandlers = {{kAssetFlavor, kAssetHandlerClass}};
  for (uint32 id = 0x7E2310; id <= 0x7E2314; ++id) resources_.actions.push_back({ActionID(id), "toy", kToyComponentClass});
  // Registered to the toy component like the others, so that suppression alone can keep calls away
  // from it.
  resources_.actions.push_back({kToySuppressedAction, "toy suppressed", kToyComponentClass});
  resources_.actions.push_back({kToyDocumentAction, "toy document", kToyComponentClass, "", 0, "",
                                ActionEnabling::kWithFrontDocument});
  // A host action given to the toy component, which is why its refresh arrives there first and has
  // to be forwarded.
  resources_.actions.push_back({kHostSharedActionID, "host shared", kToyComponentClass});
  resources_.strings = {{"0x7E2300kToyCheckedKey", "Hide Toy Marks"}};
}

}  // namespace uiservicestest
