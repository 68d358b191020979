#pragma once
// The interactive side of the host: views, palettes, dialogs and native windows.

#include "host/base/HostTypes.h"

#include <functional>
#include <memory>

namespace hs {

class Actions;
class DialogManager;
class DrawEvents;
class DropTargets;
class Gestures;
class HostEvents;
class LayoutViews;
class NativeWindows;
class HostStatus;
class PaletteManager;
class ViewDamage;
struct PlugInResources;

class HostUI {
public:
  // The running host's user interface, or null while no host runs; the host sets it for its lifetime.
  static HostUI* Running();
  static void SetRunning(HostUI* running);

  HostUI();
  ~HostUI();
  HostUI(const HostUI&) = delete;
  HostUI& operator=(const HostUI&) = delete;

  LayoutViews& GetViews() { return *views_; }
  PaletteManager& GetPalettes() { return *palettes_; }
  DialogManager& GetDialogs() { return *dialogs_; }
  NativeWindows& GetNativeWindows() { return *natives_; }
  Actions& GetActions() { return *actions_; }
  HostEvents& GetEvents() { return *events_; }
  DrawEvents& GetDrawing() { return *drawing_; }
  DropTargets& GetDropTargets() { return *drops_; }
  Gestures& GetGestures() { return *gestures_; }
  HostStatus& GetStatus() { return *status_; }
  // Repaints what commands change in the views on the screen (the command processor's watcher).
  ViewDamage& GetViewDamage() { return *damage_; }

  // Test API: change an interface colour (16-bit components) or the interface-scaling value while
  // the host runs; each change asks the open palettes to repaint (journaled).
  void SetInterfaceColor(int32 colorNumber, uint16 red, uint16 green, uint16 blue);
  void SetInterfaceScaling(int32 scaling);
  // The host's own windows follow the interface colours: the callback runs after each change
  // (an empty function removes it).
  void SetInterfaceObserver(std::function<void()> observer) { interfaceObserver_ = std::move(observer); }

  // Closes the palettes and releases the views (the session is closing).
  void Close();

  // The window the host's alerts and progress windows are transient for and centred on (the main
  // window); 0 for none: they are then centred on the screen.
  void SetOwnerWindow(uint64 window) { ownerWindow_ = window; }
  uint64 GetOwnerWindow() const { return ownerWindow_; }

private:
  std::unique_ptr<NativeWindows> natives_;
  std::unique_ptr<LayoutViews> views_;
  std::unique_ptr<PaletteManager> palettes_;
  std::unique_ptr<DialogManager> dialogs_;
  std::unique_ptr<Actions> actions_;
  std::unique_ptr<HostEvents> events_;
  std::unique_ptr<DrawEvents> drawing_;
  std::unique_ptr<DropTargets> drops_;
  std::unique_ptr<Gestures> gestures_;
  std::unique_ptr<HostStatus> status_;
  std::unique_ptr<ViewDamage> damage_;
  std::function<void()> interfaceObserver_;
  uint64 ownerWindow_ = 0;
};

// The host's bosses and add-ins of this side.
void AddViewResources(PlugInResources& resources);

}  // namespace hs
