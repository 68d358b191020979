#pragma once
// The host's questions to the suppressed-UI providers.

#include "host/base/HostIDs.h"
#include "host/base/PMString.h"

namespace hs {

class IControlView;

// Each question goes to every provider of the suppressed-UI service in registration order and is
// answered true as soon as one provider answers true (journaled "suppressed" with the answer).
namespace suppressed {

bool CheckControl(const IControlView* control);
bool CheckControlAlt(const IControlView* control);
bool CheckDragDropControl(const IControlView* control);
bool CheckAction(ActionID action);
bool CheckActionAlt(ActionID action);
bool CheckMenuPath(const PMString& path);

// Test API: the question for a control with the widget ID whose parent control has the parent
// widget ID (0: no parent), asked about host-made controls.
bool CheckControl(WidgetID widget, WidgetID parent);
bool CheckControlAlt(WidgetID widget, WidgetID parent);
bool CheckDragDropControl(WidgetID widget, WidgetID parent);

}  // namespace suppressed

}  // namespace hs
