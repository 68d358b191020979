#include "UIServicesTestPlugIn.h"

#include "host/actions/ActionStateList.h"
#include "host/actions/ISuppressedUI.h"
#include "host/drawing/DrawEventData.h"
#include "host/drawing/IDrawEventHandler.h"
#include "host/drawing/IGraphicsPort.h"
#include "host/drawing/IPDFDrawUtils.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/objects/UtilsBoss.h"
#include "host/framework/CActionComponent.h"
#include "host/framework/CEventHandler.h"
#include "host/framework/CServiceProvider.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/journal/Journal.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/panels/IControlView.h"
#include "host/session/IActiveContext.h"

#include <string>

namespace uiservicestest {

namespace {

constexpr ClassID kToyComponentClass{0x7E2301};
constexpr ClassID kToySuppressedUIClass{0x7E2302};
constexpr ImplementationID kToyComponentImpl{0x7E2311};
constexpr ImplementationID kToySuppressedUIImpl{0x7E2312};
constexpr ImplementationID kToySuppressedUIProviderImpl{0x7E2313};
constexpr ImplementationID kToyEventHandlerImpl{0x7E2314};
constexpr ClassID kToyDrawHandlerClass{0x7E2304};
constexpr ImplementationID kToyDrawHandlerImpl{0x7E2315};
constexpr ImplementationID kToyDrawProviderImpl{0x7E2316};

void Note(const std::string& text) { Journal::Write("test", text); }

class ToyComponent final : public CActionComponent {
public:
  explicit ToyComponent(IPMUnknown* boss) : CActionComponent(boss) {}

  void RefreshActionStates(IActiveContext* context, ActionStateList* list, IPMUnknown* widget,
                           IPMUnknown* view) override {
    for (int32 i = 0; i < list->Length(); ++i) {
      const uint32 id = list->GetNthAction(i).Get();
      if (id == kHostSharedActionID.Get()) {
        InterfacePtr<IActionComponent> host(CreateObject2<IActionComponent>(kHostActionComponentBoss));
        if (host) host->RefreshActionStates(context, list, widget, view);
      } else if (id == 0x7E2310) {
        list->SetNthActionState(i, kActionDisabled);
      } else if (id == 0x7E2311) {
        list->SetNthActionName(i, PMString("0x7E2300kToyCheckedKey"));
        list->SetNthActionState(i, kActionEnabledChecked);
      } else if (id == 0x7E2312) {
        list->SetNthActionState(i, kActionEnabled);
      }
    }
  }
  void PerformAction(IActiveContext* context, ActionID action, IPMUnknown*, IPMUnknown*) override {
    InterfacePtr<IPMUnknown> document(context ? context->GetContextDocument() : nullptr, IID_IBOSS);
    Note("perform " + ToHex(action) + (document ? " with a document" : " without a document"));
  }
};

WidgetID ParentWidget(const IControlView* control) {
  InterfacePtr<IControlView> parent(control ? static_cast<IControlView*>(control->QueryParentFor(IID_ICONTROLVIEW)) : nullptr);
  return parent ? parent->GetWidgetID() : WidgetID();
}

class ToySuppressedUI final : public CPMUnknown<ISuppressedUI> {
public:
  explicit ToySuppressedUI(IPMUnknown* boss) : CPMUnknown(boss) {}

  bool16 CheckControl(const IControlView* control) override {
    return (ParentWidget(control).Get() & 0xFFFF00) == 0x186200 ? kTrue : kFalse;
  }
  bool16 CheckControlAlt(const IControlView*) override { return kFalse; }
  bool16 CheckDragDropControl(const IControlView* control, int32) override {
    return control && control->GetWidgetID().Get() == 0x1835 ? kTrue : kFalse;
  }
  bool16 CheckAction(ActionID action) override { return action == kToySuppressedAction ? kTrue : kFalse; }
  bool16 CheckActionAlt(ActionID) override { return kFalse; }
  bool16 CheckMenuPath(const PMString& path) override {
    return path.IsEqual(PMString("Main:&Type:&Font"), kTrue) || path.Contains(PMString("CharPanelPopup"), 0) ? kTrue
                                                                                                           : kFalse;
  }
};

class ToySuppressedUIProvider final : public CServiceProvider {
public:
  explicit ToySuppressedUIProvider(IPMUnknown* boss) : CServiceProvider(boss) {}
  ServiceID GetServiceID() override { return kSuppressedUIService; }
};

// Consumes Backspace key-downs; notes every question with its boss's order of creation.
class ToyEventHandler final : public CEventHandler {
public:
  explicit ToyEventHandler(IPMUnknown* boss) : CEventHandler(boss), number_(++made_) {}

  bool16 KeyDown(const KeyEvent& event) override {
    Note("handler " + std::to_string(number_) + " KeyDown " + ToHex(static_cast<uint32>(event.key)));
    return event.key == kBackspaceKey ? kTrue : kFalse;
  }

  static int made_;

private:
  int number_;
};
int ToyEventHandler::made_ = 0;

class ToyDrawHandler final : public CPMUnknown<IDrawEventHandler> {
public:
  explicit ToyDrawHandler(IPMUnknown* boss) : CPMUnknown(boss) {}

  void RegisterMessages(IDrawEventDispatcher* dispatcher) override {
    for (uint32 m = 10500; m <= 10523; ++m) {
      if (m < 10515 || m > 10517) dispatcher->RegisterHandler(DrawMessageID(m), this, 1);
    }
  }
  void UnRegisterMessages(IDrawEventDispatcher* dispatcher) override {
    for (uint32 m = 10500; m <= 10523; ++m) dispatcher->UnRegisterHandler(DrawMessageID(m), this);
  }
  bool16 HandleDrawEvent(DrawMessageID message, DrawEventData* data) override {
    Note(std::to_string(message.Get()) + " " + std::to_string(data->object.GetUID()));
    if (message == kDrawSpreadMessage) {
      InterfacePtr<IPDFDrawUtils> pdf(UtilsBoss::QueryUtils<IPDFDrawUtils>());
      Note("flags " + ToHex(data->flags) + " printing " + std::to_string(data->graphics->target->IsPrinting()) +
           " pdf " + std::to_string(pdf && pdf->IsDrawingPDF()));
    }
    if (message == kEndPageMessage && data->flags == 0) {
      const PMRect page = layout::BoundsInSpread(data->object.GetDataBase(), data->object.GetUID());
      IGraphicsPort* port = data->graphics->port;
      port->GSave();
      port->SetRGBColor(1, 0, 0);
      port->SetOpacity(1, kTrue);
      port->SetLineWidth(5);
      port->StrokeRect(page.Left() + 2.5, page.Top() + 2.5, page.Right() - 2.5, page.Bottom() - 2.5);
      port->GRestore();
    }
    return message.Get() == DrawBehaviour().answerTrueAt ? kTrue : kFalse;
  }
};

class ToyDrawProvider final : public CServiceProvider {
public:
  explicit ToyDrawProvider(IPMUnknown* boss) : CServiceProvider(boss) {}
  ServiceID GetServiceID() override { return kDrawEventHandlerService; }
};

HS_REGISTER_IMPLEMENTATION(ToyDrawHandler, kToyDrawHandlerImpl);
HS_REGISTER_IMPLEMENTATION(ToyDrawProvider, kToyDrawProviderImpl);
HS_REGISTER_IMPLEMENTATION(ToyComponent, kToyComponentImpl);
HS_REGISTER_IMPLEMENTATION(ToySuppressedUI, kToySuppressedUIImpl);
HS_REGISTER_IMPLEMENTATION(ToySuppressedUIProvider, kToySuppressedUIProviderImpl);
HS_REGISTER_IMPLEMENTATION(ToyEventHandler, kToyEventHandlerImpl);

}  // namespace

ToyDrawBehaviour& DrawBehaviour() {
  static ToyDrawBehaviour behaviour;
  return behaviour;
}

UIServicesTestPlugIn::UIServicesTestPlugIn() : plugin_(&resources_) {
  ToyEventHandler::made_ = 0;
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
  resources_.serviceProviders = {{kToySuppressedUIClass}, {kToyDrawHandlerClass}};
  for (uint32 id = 0x7E2310; id <= 0x7E2314; ++id) resources_.actions.push_back({ActionID(id), "toy", kToyComponentClass});
  resources_.actions.push_back({kToySuppressedAction, "toy suppressed", kToyComponentClass});
  resources_.actions.push_back({kHostSharedActionID, "host shared", kToyComponentClass});
  resources_.strings = {{"0x7E2300kToyCheckedKey", "Hide Toy Marks"}};
}

}  // namespace uiservicestest
