#pragma once
// A module's say on which of the host's controls, actions and menus are suppressed.

#include "host/actions/ActionIDs.h"
#include "host/base/PMString.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

class IControlView;

// Every provider of the suppressed-UI service is asked; true from any of them suppresses the
// element. A control's widget ID is IControlView::GetWidgetID, its parent control the one
// QueryParentFor(IID_ICONTROLVIEW) answers.
class ISuppressedUI : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ISUPPRESSEDUI;

  virtual bool16 CheckControl(const IControlView* control) = 0;                       // slot 3
  virtual bool16 CheckControlAlt(const IControlView* control) = 0;                    // slot 4
  virtual bool16 CheckDragDropControl(const IControlView* control, int32 kind) = 0;   // slot 5
  virtual bool16 CheckAction(ActionID action) = 0;                                    // slot 6
  virtual bool16 CheckActionAlt(ActionID action) = 0;                                 // slot 7
  virtual bool16 CheckMenuPath(const PMString& path) = 0;                             // slots 8 and 9
  // Two further entries the host calls for its own bookkeeping; the stand-in never calls them.
  virtual bool16 CheckOther() = 0;                                                    // slot 10
  virtual void OtherNotification() = 0;                                               // slot 11
};

}  // namespace hs
