/*
 * Supplies the toy palette, dialog and drag source that the panel and dialog tests drive. The
 * constructor fills resource tables that tie class IDs to implementation IDs and lay out the
 * widget trees, and the registrations at the end of the unnamed namespace tie those implementation
 * IDs to the classes here. The view and controller write their steps to the journal under "test",
 * where the tests compare them line by line, so changing a text or the order of calls breaks
 * expectations. The drag source takes its answers from one shared set of flags that tests change
 * between drags.
 */
#include "PanelTestPlugIn.h"

#include "../toys/ToyViewSteps.h"

#include "host/dialogs/CDialogController.h"
#include "host/dialogs/IDialog.h"
#include "host/dragdrop/CDragDropSource.h"
#include "host/dragdrop/IDataExchangeHandler.h"
#include "host/dragdrop/IDragDropController.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/journal/Journal.h"
#include "host/native/NativeWindows.h"
#include "host/objects/InterfacePtr.h"
#include "host/panels/IPaletteServices.h"
#include "host/panels/IPanelControlData.h"
#include "host/panels/PalettePanelView.h"
#include "host/session/IApplication.h"
#include "host/session/ISession.h"
#include "host/views/RectText.h"

#include <cmath>
#include <stdexcept>

namespace paneltest {

namespace {

constexpr ClassID kToyPanelClass{0x7E7001};
constexpr ClassID kToyViewClass{0x7E7002};
constexpr ClassID kToyDialogClass{0x7E7003};
constexpr ClassID kToyGroupClass{0x7E7004};
constexpr ClassID kToyPlainViewClass{0x7E7005};
// Tests expect this number in the journal as 0x7E7006, the handler found for the toy flavour.
constexpr ClassID kToyHandlerClass{0x7E7006};
constexpr ImplementationID kToyPanelViewImpl{0x7E7011};
constexpr ImplementationID kToyViewImpl{0x7E7012};
constexpr ImplementationID kToyDragSourceImpl{0x7E7013};
constexpr ImplementationID kToyControllerImpl{0x7E7014};

// The kind "test" keeps the plug-in's lines apart from the host's own, such as "panel" and "drag".
void Note(const std::string& text) { Journal::Write("test", text); }

using ToyPanelView = toy::FirstChildPanelView;

class ToyView final : public DVControlView {
public:
  explicit ToyView(IPMUnknown* boss) : DVControlView(boss) {}

  // Width and height come in as the proposal and go out as the answer. Both are computed from the
  // truncated integers, so 250.9 x 99.2 becomes 189 x 59.
  void ConstrainSize(PMReal& width, PMReal& height) override {
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    Note("hook " + std::to_string(w) + " x " + std::to_string(h));
    width = w - 61;
    height = h - 40;
  }

  // Tries each stage in turn and writes one line for the first that fails, or the attach window's
  // client rectangle if all succeed.
  void WindowChanged() override {
    InterfacePtr<IPMUnknown> parent(QueryParentFor(IID_IPARENTWINDOW));
    // Must come before the window search: a view cut loose from its panel reports "detached", not
    // a missing window.
    if (!parent) {
      Note("detached");
      return;
    }
    const toy::PaletteWindows windows = toy::FindPaletteWindows(this);
    if (!windows.palette) {
      Note("no native window");
      return;
    }
    const uint64 attach = windows.attach;
    PMRect client;
    // A zero handle is caught first, so the rectangle is asked for just when there is a window.
    if (!attach || !NativeClientRect(attach, client)) {
      Note("no attach window");
      return;
    }
    Note("attach " + RectText(client));
  }
};

class ToyDragSource final : public CDragDropSource {
public:
  explicit ToyDragSource(IPMUnknown* boss) : CDragDropSource(boss) {}

  bool16 IsDragStart(const DragStart&) override {
    // Checked before starts, so the exception comes whatever the other flags say.
    if (DragBehaviour().throws) throw std::runtime_error("toy source broke");
    return DragBehaviour().starts;
  }
  SysRgn DoMakeDragOutlineRegion(const DragStart& event) override {
    // With the flag off the base class draws the outline, which the tests see as the view's frame.
    if (!DragBehaviour().outline) return CDragDropSource::DoMakeDragOutlineRegion(event);
    // Two rectangles with a gap from x = 30 to 40, so the journal shows whether both parts of the
    // region arrive.
    SysRgn region = NewRectRegion(PMRect{10, 10, 30, 20});
    AddRectToRegion(region, PMRect{40, 10, 60, 20});
    return region;
  }
  // Without a handler for the flavour it returns false before touching the drag. Otherwise the
  // content goes into the handler, which becomes the drag's source, and the flavour is attached to
  // the item number AddDragItem returned, so the item must be added first.
  bool16 AddDragContent(IDragDropController* controller) override {
    InterfacePtr<IDataExchangeHandler> handler(controller->QueryHandler(kToyFlavor));
    if (!handler) return kFalse;
    handler->Clear();
    handler->AddContent("toy asset 42");
    controller->SetSourceHandler(handler);
    const uint32 item = controller->AddDragItem(1);
    controller->AddFlavor(kToyFlavor, item);
    return kTrue;
  }
};

class ToyController final : public CDialogController {
public:
  explicit ToyController(IPMUnknown* boss) : CDialogController(boss) {}

  void InitializeDialogFields() override {
    Note("initialize");
    // Starting text, which a scripted answer replaces before validation; the "invalid" row sets it
    // to empty.
    SetTextControlData(kToyNameField, "initial");
  }
  // Returns the widget at fault, or a default WidgetID when the dialog may be applied.
  WidgetID ValidateDialogFields() override {
    Note("validate");
    return GetTextControlData(kToyNameField).empty() ? kToyNameField : WidgetID();
  }
  void ApplyDialogFields() override { Note("apply \"" + GetTextControlData(kToyNameField) + "\""); }
  void ResetDialogFields() override { Note("reset"); }
  // Checks that the widget tree is still intact during the close. Dialog and panel data sit on the
  // same boss as this controller, so they are reached by interface query, and the view looked for
  // lies a level deeper, inside the group.
  void ClosingDialog() override {
    InterfacePtr<IDialog> dialog(this, IID_IDIALOG);
    InterfacePtr<IPanelControlData> panel(dialog, IID_IPANELCONTROLDATA);
    IControlView* view = panel ? panel->FindWidget(kToyDialogViewWidget, 9999) : nullptr;
    Note(std::string("closing, ") + (view ? "found " + ToHex(view->GetWidgetID()) : "not found"));
  }
};

// The boss tables name implementations by ID alone; an ID used there needs its class registered
// here or by the host.
HS_REGISTER_IMPLEMENTATION(ToyPanelView, kToyPanelViewImpl);
HS_REGISTER_IMPLEMENTATION(ToyView, kToyViewImpl);
HS_REGISTER_IMPLEMENTATION(ToyDragSource, kToyDragSourceImpl);
HS_REGISTER_IMPLEMENTATION(ToyController, kToyControllerImpl);

}  // namespace

ToyDragBehaviour& DragBehaviour() {
  // Created on first use and shared by the tests and the drag source. It outlives each fixture, so
  // flags would carry over if nothing reset them.
  static ToyDragBehaviour behaviour;
  return behaviour;
}

// plugin_ gets the address of resources_ while the tables are still empty; they are filled here,
// before a test can pass the plug-in to the host. The flags go back to their defaults so that each
// test starts alike.
PanelTestPlugIn::PanelTestPlugIn() : plugin_(&resources_) {
  DragBehaviour() = ToyDragBehaviour();
  resources_.id = PluginID(0x7E7000);
  resources_.name = "panel-test";
  // Each boss lists its interfaces with their implementations, mixing the toy classes with the
  // host's stock ones. The toy view's boss carries the drag source too, and the dialog's boss its
  // controller.
  resources_.bosses = {
      {kToyPanelClass, {{IID_ICONTROLVIEW, kToyPanelViewImpl}, {IID_IPANELCONTROLDATA, kPanelControlDataImpl}}},
      {kToyViewClass, {{IID_ICONTROLVIEW, kToyViewImpl}, {IID_IDRAGDROPSOURCE, kToyDragSourceImpl}}},
      {kToyDialogClass,
       {{IID_ICONTROLVIEW, kDefaultPanelViewImpl},
        {IID_IPANELCONTROLDATA, kPanelControlDataImpl},
        {IID_IDIALOG, kDialogImpl},
        {IID_IDIALOGCONTROLLER, kToyControllerImpl}}},
      {kToyGroupClass, {{IID_ICONTROLVIEW, kDefaultPanelViewImpl}, {IID_IPANELCONTROLDATA, kPanelControlDataImpl}}},
      {kToyPlainViewClass, {{IID_ICONTROLVIEW, kDefaultControlViewImpl}}},
      {kToyHandlerClass, {{IID_IDATAEXCHANGEHANDLER, kDataExchangeHandlerImpl}}},
  };
  // Panel and child start with the same 200 x 100 frame, which is the outline the base drag source
  // reports.
  resources_.panels = {{"Toy Palette",
                        {kToyPanelClass, kToyPanelWidget, {0, 0, 200, 100}, {{kToyViewClass, kToyViewWidget, {0, 0, 200, 100}, {}}}}}};
  resources_.dialogs = {
      {"Toy Dialog",
       {kToyDialogClass,
        kToyDialogWidget,
        {0, 0, 300, 200},
        {{kToyGroupClass, kToyGroupWidget, {0, 0, 300, 200}, {{kToyPlainViewClass, kToyDialogViewWidget, {0, 0, 300, 200}, {}}}}}}}};
  // Lets the drag source's QueryHandler find the toy handler by flavour.
  resources_.dataExchangeHandlers = {{kToyFlavor, kToyHandlerClass}};
}

}  // namespace paneltest
