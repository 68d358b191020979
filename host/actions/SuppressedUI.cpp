/*
 * Turns each suppression question into a call on the registered providers and combines their
 * answers into one. The public functions differ only in the method they call and the text they
 * journal; AskProviders holds the shared loop. The overloads taking widget IDs first build
 * temporary controls, then ask the same question through the pointer overloads.
 */
#include "host/actions/SuppressedUI.h"

#include "host/actions/ISuppressedUI.h"
#include "host/journal/Journal.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/panels/IControlView.h"
#include "host/journal/PlugInCall.h"
#include "host/services/ServiceRegistry.h"

#include <string>

namespace hs::suppressed {

namespace {

// Stops at the first yes: if the second of three providers says yes, the third is not called. One
// journal line covers the whole question. Without a service registry the answer is no and nothing
// is journaled.
template <class Call>
bool AskProviders(const char* question, const std::string& about, Call&& call) {
  ServiceRegistry* services = ServiceRegistry::Running();
  if (!services) return false;
  bool answer = false;
  for (IPMUnknown* provider : services->FindProviders(kSuppressedUIService)) {
    InterfacePtr<ISuppressedUI> ui(provider, IID_ISUPPRESSEDUI);
    // A provider that lacks the interface has no say and is passed over.
    if (!ui) continue;
    CallPlugIn(std::string("ISuppressedUI::") + question, [&] { answer = call(*ui) != kFalse; });
    if (answer) break;
  }
  Journal::Write("suppressed", std::string(question) + " " + about + ": " + (answer ? "yes" : "no"));
  return answer;
}

// A null control is only named here; the question still goes to the providers with the null
// pointer.
std::string ControlWidgetText(const IControlView* control) { return control ? ToHex(control->GetWidgetID()) : "none"; }

// A host-made control with the widget ID, under a parent control with the parent's ID.
template <class Question>
bool AskAboutPair(WidgetID widget, WidgetID parent, Question&& question) {
  InterfacePtr<IControlView> child(CreateObject2<IControlView>(kProbeControlBoss));
  // A parent ID of 0 creates no holder, so the child is asked about without a parent.
  InterfacePtr<IControlView> holder(parent.Get() ? CreateObject2<IControlView>(kProbeControlBoss) : nullptr);
  if (!child) return false;
  child->SetWidgetID(widget);
  if (holder) {
    holder->SetWidgetID(parent);
    child->SetParent(holder);
  }
  const bool answer = question(child.get());
  // The holder is declared after the child and so released first; unlinking here keeps the child
  // from pointing at a parent that may be gone.
  child->SetParent(nullptr);
  return answer;
}

}  // namespace

bool CheckControl(const IControlView* control) {
  return AskProviders("CheckControl", ControlWidgetText(control), [&](ISuppressedUI& ui) { return ui.CheckControl(control); });
}
bool CheckControlAlt(const IControlView* control) {
  return AskProviders("CheckControlAlt", ControlWidgetText(control), [&](ISuppressedUI& ui) { return ui.CheckControlAlt(control); });
}
bool CheckDragDropControl(const IControlView* control) {
  // The providers' kind argument is fixed at 0 for this question.
  return AskProviders("CheckDragDropControl", ControlWidgetText(control),
             [&](ISuppressedUI& ui) { return ui.CheckDragDropControl(control, 0); });
}
bool CheckAction(ActionID action) {
  return AskProviders("CheckAction", ToHex(action), [&](ISuppressedUI& ui) { return ui.CheckAction(action); });
}
bool CheckActionAlt(ActionID action) {
  return AskProviders("CheckActionAlt", ToHex(action), [&](ISuppressedUI& ui) { return ui.CheckActionAlt(action); });
}
bool CheckMenuPath(const PMString& path) {
  return AskProviders("CheckMenuPath", "\"" + path.GetUTF8String() + "\"", [&](ISuppressedUI& ui) { return ui.CheckMenuPath(path); });
}

// The lambda passes a pointer, which selects the overload that asks the providers and not this one
// again.
bool CheckControl(WidgetID widget, WidgetID parent) {
  return AskAboutPair(widget, parent, [](const IControlView* c) { return CheckControl(c); });
}
bool CheckControlAlt(WidgetID widget, WidgetID parent) {
  return AskAboutPair(widget, parent, [](const IControlView* c) { return CheckControlAlt(c); });
}
bool CheckDragDropControl(WidgetID widget, WidgetID parent) {
  return AskAboutPair(widget, parent, [](const IControlView* c) { return CheckDragDropControl(c); });
}

}  // namespace hs::suppressed
