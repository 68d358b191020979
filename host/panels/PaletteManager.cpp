/*
 * Opens, resizes and closes palettes and dialogs whose widget trees are built from the definitions
 * of loaded plug-ins. Opening makes the window object, builds the tree, creates the native window
 * and stores the panel in panels_ before the views hear WindowChanged. Close takes the panel out
 * of that list first, then detaches and releases its parts. Native close requests arrive through
 * CloseSink and either close a palette or cancel the modal dialog.
 */
#include "host/panels/PaletteManager.h"

#include "host/dialogs/DialogManager.h"
#include "host/journal/Journal.h"
#include "host/native/NativeWindows.h"
#include "host/objects/ObjectModel.h"
#include "host/panels/IControlView.h"
#include "host/panels/IPaletteWindow.h"
#include "host/panels/IPanelControlData.h"
#include "host/plugins/PlugInManager.h"
#include "host/plugins/PlugInResources.h"
#include "host/journal/PlugInCall.h"
#include "host/views/HostUI.h"
#include "host/views/RectText.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace hs {

namespace {

// Calls the function on the view and every widget below it, parents first.
void ForEachView(IControlView* view, const std::function<void(IControlView*)>& call) {
  if (!view) return;
  call(view);
  InterfacePtr<IPanelControlData> children(view, IID_IPANELCONTROLDATA);
  // A view without control data is a leaf: children is null and the loop does not start.
  for (int32 i = 0; children && i < children->Length(); ++i) ForEachView(children->GetWidget(i), call);
}

// Makes the widget and its children; null when the view cannot be made.
InterfacePtr<IControlView> Build(const WidgetDefinition& definition, IPMUnknown* parent) {
  InterfacePtr<IControlView> view(CreateObject2<IControlView>(definition.viewClass));
  if (!view) {
    Journal::Write("panel", "no view of class " + ToHex(definition.viewClass) + " for widget " + ToHex(definition.id));
    return view;
  }
  view->SetWidgetID(definition.id);
  // The parent pointer is not counted, so parents holding their children make no reference cycle.
  // It is set before SetFrame, so a plug-in's override can already query its parents.
  view->SetParent(parent);
  CallPlugIn("IControlView::SetFrame", [&] { view->SetFrame(definition.frame, kFalse); });
  InterfacePtr<IPanelControlData> children(view, IID_IPANELCONTROLDATA);
  for (const WidgetDefinition& childDefinition : definition.children) {
    InterfacePtr<IControlView> child = Build(childDefinition, view);
    // A child that could not be made is skipped and its siblings are still built. If this view has
    // no control data, the child's holder releases it here.
    if (child && children) children->AddWidget(child);
  }
  return view;
}

void WindowChanged(IControlView* root) {
  ForEachView(root, [](IControlView* view) { CallPlugIn("IControlView::WindowChanged", [&] { view->WindowChanged(); }); });
}

// Rounds to the nearest pixel, halves away from zero: 199.5 becomes 200.
int32 Pixels(PMReal value) { return static_cast<int32>(std::lround(value)); }

}  // namespace

PaletteManager::PaletteManager() = default;

PaletteManager::~PaletteManager() = default;

std::vector<std::string> PaletteManager::GetPanelNames() const {
  std::vector<std::string> names;
  for (const PlugInManager::Module& module : PlugInManager::Running()->GetModules()) {
    if (module.state != PlugInManager::State::kLoaded || !module.resources) continue;
    for (const PanelDefinition& panel : module.resources->panels) names.push_back(panel.name);
  }
  return names;
}

const PanelDefinition* PaletteManager::FindDefinition(const std::string& name, bool dialog) const {
  for (const PlugInManager::Module& module : PlugInManager::Running()->GetModules()) {
    if (module.state != PlugInManager::State::kLoaded || !module.resources) continue;
    const auto& list = dialog ? module.resources->dialogs : module.resources->panels;
    auto it = std::find_if(list.begin(), list.end(), [&](const PanelDefinition& p) { return p.name == name; });
    // The pointer leads into the module's own resources, so it is good only while those stay in
    // place. When two modules use the same name, the earlier one wins.
    if (it != list.end()) return &*it;
  }
  return nullptr;
}

PaletteManager::PanelId PaletteManager::Open(const std::string& name) { return OpenPanel(name, false); }

PaletteManager::PanelId PaletteManager::OpenDialog(const std::string& name) { return OpenPanel(name, true); }

PaletteManager::PanelId PaletteManager::OpenPanel(const std::string& name, bool dialog) {
  if (PanelId open = FindOpen(name)) return open;
  const PanelDefinition* definition = FindDefinition(name, dialog);
  const char* what = dialog ? "dialog" : "panel";
  if (!definition) {
    Journal::Write("panel", std::string("no ") + what + " \"" + name + "\"");
    return 0;
  }
  Panel panel;
  // The ID is taken before the steps that can fail, so a failed open uses up a number: if 3 fails,
  // the next attempt gets 4. Counting starts at 1, which leaves 0 to mean no panel.
  panel.id = nextId_++;
  panel.name = name;
  panel.dialog = dialog;
  panel.window.reset(CreateObject(kPaletteWindowBoss, IID_IPARENTWINDOW));
  if (!panel.window) return 0;
  InterfacePtr<IPaletteWindow>(panel.window, IID_IWINDOWDATA)->SetPanel(panel.id);
  panel.root = Build(definition->root, panel.window);
  // Returning here releases the window object through its holder; no native window exists yet that
  // would need destroying.
  if (!panel.root) return 0;
  // Host dialogs are top-level windows of their own as well; headless there is no native window.
  NativeWindows& natives = HostUI::Running()->GetNativeWindows();
  const PMRect frame = definition->root.frame;
  const int32 width = Pixels(frame.Width()), height = Pixels(frame.Height());
  // Dialogs never ask for a placement. An empty answer selects the CreatePalette call without a
  // position.
  const auto at = !dialog && placement_ ? placement_(name, width, height) : std::nullopt;
  panel.nativeWindow = at ? natives.CreatePalette(width, height, name.c_str(), at->first, at->second)
                          : natives.CreatePalette(width, height, name.c_str());
  Journal::Write("panel", std::string("open ") + what + " \"" + name + "\"" + (panel.nativeWindow ? " with a native window" : ""));
  // The native window's only events are the window manager's close requests.
  if (panel.nativeWindow) natives.Listen(panel.nativeWindow, &closeSink_);
  // Stored before the views are told, so a view that looks up its panel from WindowChanged finds
  // it. The local panel is moved from and must not be used after this.
  panels_.push_back(std::move(panel));
  IControlView* root = panels_.back().root.get();
  WindowChanged(root);
  return panels_.back().id;
}

bool PaletteManager::Resize(PanelId id, PMReal width, PMReal height) {
  Panel* panel = Find(id);
  if (!panel) return false;
  // Copying the holder adds a reference, which keeps the root view alive during the plug-in calls
  // below.
  InterfacePtr<IControlView> root = panel->root;
  // The allowed size starts as the proposal, so a view that changes nothing accepts it. If 300 x
  // 200 is proposed and the view raises the width to 320, the frame becomes (0, 0, 320, 200).
  PMReal allowedWidth = width, allowedHeight = height;
  CallPlugIn("IControlView::ConstrainSize", [&] { root->ConstrainSize(allowedWidth, allowedHeight); });
  Journal::Write("panel", "constrain \"" + panel->name + "\" " + NumberText(width) + " x " + NumberText(height) + " -> " +
                              NumberText(allowedWidth) + " x " + NumberText(allowedHeight));
  HostUI::Running()->GetNativeWindows().ResizePalette(panel->nativeWindow, Pixels(allowedWidth), Pixels(allowedHeight));
  const PMRect frame{0, 0, allowedWidth, allowedHeight};
  CallPlugIn("IControlView::SetFrame", [&] { root->SetFrame(frame, kTrue); });
  // The panel's children fill it.
  InterfacePtr<IPanelControlData> children(root, IID_IPANELCONTROLDATA);
  for (int32 i = 0; children && i < children->Length(); ++i) {
    // GetWidget adds no reference, so the child is queried for one; adopting the bare pointer
    // would release a reference the panel owns.
    InterfacePtr<IControlView> child(children->GetWidget(i), IID_ICONTROLVIEW);
    if (child) CallPlugIn("IControlView::SetFrame", [&] { child->SetFrame(frame, kTrue); });
  }
  return true;
}

void PaletteManager::Close(PanelId id) {
  auto it = std::find_if(panels_.begin(), panels_.end(), [id](const Panel& p) { return p.id == id; });
  if (it == panels_.end()) return;
  // The panel leaves the list before plug-in code runs, so a nested Close with the same ID finds
  // nothing and returns. The local keeps the views and the window object alive until the end.
  Panel panel = std::move(*it);
  panels_.erase(it);
  // Out of the window: views find no parent window any more.
  panel.root->SetParent(nullptr);
  // Cutting the root's link is enough here: a view further down still climbs its parents, but
  // stops at the root.
  WindowChanged(panel.root);
  InterfacePtr<IPaletteWindow>(panel.window, IID_IWINDOWDATA)->SetPanel(0);
  HostUI::Running()->GetNativeWindows().Destroy(panel.nativeWindow);
  // Views a plug-in still holds stay valid but detached from the tree.
  std::vector<IControlView*> views;
  // The views are collected first because the loops below cut the links that ForEachView follows.
  ForEachView(panel.root, [&](IControlView* view) { views.push_back(view); });
  // Parent links are cleared before any widget is released. They are not counted, so a view that a
  // plug-in still holds would otherwise point at a parent that may be gone.
  for (IControlView* view : views) {
    InterfacePtr<IPanelControlData> children(view, IID_IPANELCONTROLDATA);
    for (int32 i = 0; children && i < children->Length(); ++i) children->GetWidget(i)->SetParent(nullptr);
  }
  // Runs backwards so that children let go of their own widgets before their parent releases them.
  // For root, A, A1, B the order is B, A1, A, root; going forwards, root could destroy A while the
  // list still names it.
  for (auto rit = views.rbegin(); rit != views.rend(); ++rit) {
    InterfacePtr<IPanelControlData> children(*rit, IID_IPANELCONTROLDATA);
    if (children) children->ReleaseAll();
  }
  Journal::Write("panel", std::string("close ") + (panel.dialog ? "dialog" : "panel") + " \"" + panel.name + "\"");
}

void PaletteManager::CloseSink::OnNativeEvent(const NativeEvent& event) {
  if (event.kind == NativeEvent::Kind::kClose) owner_.CloseRequested(event.window);
}

void PaletteManager::CloseRequested(uint64 nativeWindow) {
  auto it = std::find_if(panels_.begin(), panels_.end(),
                         [nativeWindow](const Panel& p) { return p.nativeWindow == nativeWindow; });
  if (it == panels_.end()) return;
  // Copied because Close erases the entry, and the observer needs the name afterwards.
  const std::string name = it->name;
  if (it->dialog) {
    // A modal dialog is cancelled by its runner, which then closes it; only the innermost one
    // (the dialog opened last) can be.
    DialogManager& dialogs = HostUI::Running()->GetDialogs();
    // OpenPanel appends, so the first dialog from the back is the newest. With dialogs 4 and 6
    // open, a request for 4 is journaled and ignored.
    auto last = std::find_if(panels_.rbegin(), panels_.rend(), [](const Panel& p) { return p.dialog; });
    const bool modal = dialogs.IsModal() && last != panels_.rend() && last->id == it->id;
    Journal::Write("panel",
                   "close requested for dialog \"" + name + "\"" + (modal ? "" : ": not the modal one, ignored"));
    if (modal) dialogs.EndModal(false);
    return;
  }
  Journal::Write("panel", "close requested for panel \"" + name + "\"");
  Close(it->id);
  // Told after Close, so the observer no longer finds the palette among the open panels.
  if (closeObserver_) closeObserver_(name);
}

// Closes the newest panel first and looks at the list afresh on each round, so panels that go away
// during a close do no harm.
void PaletteManager::CloseAll() {
  while (!panels_.empty()) Close(panels_.back().id);
}

PaletteManager::PanelId PaletteManager::FindOpen(const std::string& name) const {
  for (const Panel& panel : panels_) {
    if (panel.name == name) return panel.id;
  }
  return 0;
}

std::vector<PaletteManager::PanelId> PaletteManager::GetOpenPanels() const {
  std::vector<PanelId> ids;
  for (const Panel& panel : panels_) ids.push_back(panel.id);
  return ids;
}

IControlView* PaletteManager::GetRoot(PanelId id) const {
  const Panel* panel = Find(id);
  return panel ? panel->root.get() : nullptr;
}

PaletteManager::PanelId PaletteManager::FindPanelOf(const IControlView* view) const {
  // QueryParentFor returns a counted reference, which the holder adopts. A null or detached view
  // gives 0.
  InterfacePtr<IPaletteWindow> window(static_cast<IPaletteWindow*>(view ? view->QueryParentFor(IID_IWINDOWDATA) : nullptr));
  return window ? window->GetPanel() : 0;
}

uint64 PaletteManager::GetNativeWindow(PanelId id) const {
  const Panel* panel = Find(id);
  return panel ? panel->nativeWindow : 0;
}

bool PaletteManager::SetKeyFocus(WidgetID panelWidget, WidgetID widget) {
  for (const Panel& panel : panels_) {
    IControlView* holder = nullptr;
    if (panel.root->GetWidgetID() == panelWidget) {
      holder = panel.root;
    } else if (InterfacePtr<IPanelControlData> children(panel.root, IID_IPANELCONTROLDATA); children) {
      holder = children->FindWidget(panelWidget, 9999);
    }
    // A null holder gives null control data, so a panel without the panel widget is passed over
    // and the search goes on.
    InterfacePtr<IPanelControlData> holderChildren(holder, IID_IPANELCONTROLDATA);
    if (!holderChildren || !holderChildren->FindWidget(widget, 9999)) continue;
    Journal::Write("panel", "focus " + ToHex(widget) + " in " + ToHex(panelWidget));
    return true;
  }
  return false;
}

void PaletteManager::RequestRepaint() {
  for (const Panel& panel : panels_) {
    if (!panel.dialog) Journal::Write("panel", "repaint \"" + panel.name + "\"");
  }
}

// The pointer leads into panels_ and is invalid once a panel is added or removed.
PaletteManager::Panel* PaletteManager::Find(PanelId id) {
  auto it = std::find_if(panels_.begin(), panels_.end(), [id](const Panel& p) { return p.id == id; });
  return it == panels_.end() ? nullptr : &*it;
}

const PaletteManager::Panel* PaletteManager::Find(PanelId id) const {
  // Casting const away is harmless because the other overload only searches.
  return const_cast<PaletteManager*>(this)->Find(id);
}

}  // namespace hs
