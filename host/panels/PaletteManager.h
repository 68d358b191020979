#pragma once
// The open palettes and dialogs of the host.

#include "host/base/HostIDs.h"
#include "host/base/HostTypes.h"
#include "host/base/PMRect.h"
#include "host/native/NativeEvent.h"
#include "host/objects/InterfacePtr.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace hs {

class IControlView;
struct PanelDefinition;

// Palettes open and close from the host's panel list, which offers every panel of the loaded
// plug-ins' tables; dialogs open by name from the dialog entries. An open panel is its widget tree
// (each widget a view made from its class, the children held by their panel's control data), a
// window object that answers the parent-window interface, and, with a display, a native top-level
// window holding two child windows (the second is where plug-ins attach their toolkit windows).
// The window manager's close button on a palette closes it as Close does (then tells the close
// observer, which the main window uses to update its Window menu and the remembered palettes); on
// the window of a modal dialog it cancels the dialog. What the host does is journaled under
// "panel". Every call into plug-in code is guarded. Main thread only.
class PaletteManager {
public:
  using PanelId = int32;

  PaletteManager();
  ~PaletteManager();
  PaletteManager(const PaletteManager&) = delete;
  PaletteManager& operator=(const PaletteManager&) = delete;

  // The panel list: every panel of the loaded plug-ins, in load order.
  std::vector<std::string> GetPanelNames() const;
  // Opens the panel (or dialog) of that name: builds its widgets, gives it its window and tells
  // every view (WindowChanged); 0 when there is no such panel or its root view cannot be made.
  // An open panel opens again as the same panel.
  PanelId Open(const std::string& name);
  PanelId OpenDialog(const std::string& name);
  // The size negotiation: the root view's ConstrainSize turns the proposal into the allowed size,
  // the native window takes it, then the root and its children get their frames.
  bool Resize(PanelId panel, PMReal width, PMReal height);
  // Detaches every view from the window (WindowChanged), drops the native window and releases
  // the widgets; interfaces a plug-in still holds stay valid until its last release.
  void Close(PanelId panel);
  void CloseAll();
  // Called with the palette's name after the window manager's close button closed it; empty for
  // none.
  void SetCloseObserver(std::function<void(const std::string&)> observer) { closeObserver_ = std::move(observer); }
  // Where a palette's native window goes when it opens, given its name and size in pixels (screen
  // pixels of its top left corner); without one, or when it answers nothing, at (0, 0). The window
  // is mapped there before its panel is built, which may take a while (server calls).
  using Placement = std::function<std::optional<std::pair<int32, int32>>(const std::string&, int32, int32)>;
  void SetPlacement(Placement placement) { placement_ = std::move(placement); }

  bool IsOpen(PanelId panel) const { return Find(panel) != nullptr; }
  PanelId FindOpen(const std::string& name) const;
  std::vector<PanelId> GetOpenPanels() const;
  // The root view of the open panel; no reference added.
  IControlView* GetRoot(PanelId panel) const;
  // The open panel whose widgets hold the view; 0 when none.
  PanelId FindPanelOf(const IControlView* view) const;
  // The panel's native window; 0 without a display.
  uint64 GetNativeWindow(PanelId panel) const;
  // The widget of that ID in the panel whose root has the panel widget ID gets the keyboard
  // focus (journaled); false when no open panel has both.
  bool SetKeyFocus(WidgetID panelWidget, WidgetID widget);
  // Journals a repaint request for every open palette (not the dialogs), e.g. after the interface
  // colour or scale changed.
  void RequestRepaint();

private:
  struct Panel {
    PanelId id = 0;
    std::string name;
    bool dialog = false;
    InterfacePtr<IControlView> root;
    InterfacePtr<IPMUnknown> window;
    uint64 nativeWindow = 0;
  };
  // Receives the close requests of the panels' native windows.
  class CloseSink : public NativeEventSink {
  public:
    explicit CloseSink(PaletteManager& owner) : owner_(owner) {}
    void OnNativeEvent(const NativeEvent& event) override;

  private:
    PaletteManager& owner_;
  };
  void CloseRequested(uint64 nativeWindow);
  const PanelDefinition* FindDefinition(const std::string& name, bool dialog) const;
  PanelId OpenPanel(const std::string& name, bool dialog);
  Panel* Find(PanelId panel);
  const Panel* Find(PanelId panel) const;

  std::vector<Panel> panels_;
  PanelId nextId_ = 1;
  CloseSink closeSink_{*this};
  std::function<void(const std::string&)> closeObserver_;
  Placement placement_;
};

}  // namespace hs
