/*
 * Owns the managers of the interactive side for as long as it lives and hands them out by
 * reference; a global pointer leads other code to the running instance. A changed interface
 * setting goes into the running HostSettings, then the palettes are asked to repaint and the
 * observer runs.
 */
#include "host/views/HostUI.h"
#include "host/views/ViewDamage.h"

#include "host/actions/Actions.h"
#include "host/dialogs/DialogManager.h"
#include "host/drawing/DrawEvents.h"
#include "host/dragdrop/DropTargets.h"
#include "host/events/HostEvents.h"
#include "host/native/NativeWindows.h"
#include "host/panels/PaletteManager.h"
#include "host/plugins/PlugInResources.h"
#include "host/base/HostSettings.h"
#include "host/base/HostSettings.h"
#include "host/views/HostStatus.h"
#include "host/tools/Gestures.h"
#include "host/views/ILayoutControlData.h"
#include "host/views/LayoutViews.h"
#include "host/views/ViewIDs.h"

namespace hs {

HostUI::HostUI()
    : natives_(std::make_unique<NativeWindows>()),
      views_(std::make_unique<LayoutViews>()),
      palettes_(std::make_unique<PaletteManager>()),
      dialogs_(std::make_unique<DialogManager>()),
      actions_(std::make_unique<Actions>()),
      events_(std::make_unique<HostEvents>()),
      drawing_(std::make_unique<DrawEvents>()),
      drops_(std::make_unique<DropTargets>()),
      gestures_(std::make_unique<Gestures>()),
      status_(std::make_unique<HostStatus>()),
      damage_(std::make_unique<ViewDamage>()) {}

// Defaulted here, where the managers' types are complete, as unique_ptr needs to delete them.
// Members are destroyed in reverse order of declaration, so natives_ goes last.
HostUI::~HostUI() = default;

void HostUI::SetInterfaceColor(int32 colorNumber, uint16 red, uint16 green, uint16 blue) {
  // Stored first, so that the repaint and the observer find the new value.
  HostSettings::Running()->interfaceColors[colorNumber] = {red, green, blue};
  palettes_->RequestRepaint();
  if (interfaceObserver_) interfaceObserver_();
}

void HostUI::SetInterfaceScaling(int32 scaling) {
  HostSettings::Running()->interfaceScaling = scaling;
  palettes_->RequestRepaint();
  if (interfaceObserver_) interfaceObserver_();
}

void HostUI::Close() {
  // Clears the registries, then the palettes, then the views. The managers stay alive, so
  // references from the getters remain valid afterwards.
  actions_->Clear();
  events_->Clear();
  drawing_->Clear();
  drops_->Clear();
  gestures_->Clear();
  palettes_->CloseAll();
  views_->Clear();
}

void AddViewResources(PlugInResources& r) {
  r.bosses.push_back({kLayoutViewBoss, {{IID_ILAYOUTCONTROLDATA, kLayoutControlDataImpl}}});
  r.bosses.push_back({kSetCurrentSpreadCmdBoss, {{IID_ICOMMAND, kSetCurrentSpreadCmdImpl}}});
  // One implementation serves both interfaces of this boss.
  r.bosses.push_back({kPaletteWindowBoss, {{IID_IPARENTWINDOW, kWindowDataImpl}, {IID_IWINDOWDATA, kWindowDataImpl}}});
  r.bosses.push_back({kDragDropControllerBoss, {{IID_IDRAGDROPCONTROLLER, kDragDropControllerImpl}}});
  r.addIns.push_back({kUtilsBoss, {{IID_ILAYOUTVIEWUTILS, kLayoutViewUtilsImpl}}});
  r.addIns.push_back({kApplicationBoss, {{IID_IPALETTESERVICES, kPaletteServicesImpl}}});
}

namespace {
// Not owned, and the destructor does not reset it: SetRunning(nullptr) must come before the
// instance is destroyed.
HostUI* gRunningHostUI = nullptr;
}  // namespace

HostUI* HostUI::Running() { return gRunningHostUI; }

void HostUI::SetRunning(HostUI* running) { gRunningHostUI = running; }

}  // namespace hs
