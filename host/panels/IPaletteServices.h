#pragma once
// The panel services of the application.

#include "host/objects/IPMUnknown.h"
#include "host/views/ViewIDs.h"

#include <string>

namespace hs {

class IControlView;

// On the application boss.
class IPaletteServices : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IPALETTESERVICES;

  // The host's panel list: every panel of the loaded plug-ins.
  virtual int32 GetPanelCount() const = 0;
  virtual std::string GetNthPanelName(int32 index) const = 0;
  // Opens (or finds open) / closes the palette of that name; 0 / false when there is none.
  virtual int32 OpenPanel(const std::string& name) = 0;
  virtual bool16 ClosePanel(const std::string& name) = 0;
  // The open palette that contains the view; 0 when none.
  virtual int32 GetPaletteOf(const IControlView* view) const = 0;
  // The palette's native window; 0 without one (no display).
  virtual uint64 GetPaletteNativeWindow(int32 palette) const = 0;
  // Gives the keyboard focus to the widget inside the panel widget (journaled); false when no
  // open panel holds both.
  virtual bool16 SetKeyFocus(WidgetID panelWidget, WidgetID widget) = 0;
  // Runs the host dialog of that name modally: 1 OK, 0 cancel, -1 no such dialog.
  virtual int32 RunModalDialog(const std::string& name) = 0;
};

}  // namespace hs
