#pragma once
// The host's alerts.

#include "host/base/HostTypes.h"
#include "host/base/PMString.h"

namespace hs {

// Alerts are journaled with the text shown (translated when the string is translatable) and,
// for modal ones, the answer given. A modal alert takes the next scripted answer when one is queued
// (see AlertScript); otherwise an interactive host with a display shows it as a modal window
// (AlertWindow: Return for the default button, Escape and the close box for the last button) and
// waits for the user while its main loop keeps dispatching ("alert: window <id>" once mapped).
// Headless, without a display, or once a stop signal came (the host is ending), none ever blocks:
// the default button answers. The start-up alerts show as one-button windows on an interactive host.
class CAlert {
public:
  enum AlertIcon : int16 { kNoIcon = 0, kErrorIcon = 1, kWarningIcon = 2, kMessageIcon = 3 };

  // An error at start-up ("alert: startup-error ...").
  static void StartupErrorAlert(const PMString& message);
  // A single-button alert at start-up ("alert: startup-modal ...").
  static void StartupModalAlert(const PMString& message, int16 a, int16 b, int16 c);
  // A modal alert with up to three buttons (empty texts are absent buttons); returns the 1-based
  // number of the button chosen.
  static int16 ModalAlert(const PMString& message, const PMString& button1, const PMString& button2,
                          const PMString& button3, int16 defaultButton, int16 icon);
};

}  // namespace hs
