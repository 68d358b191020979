#include "host/alerts/CAlert.h"

#include "host/alerts/AlertScript.h"
#include "host/app/InterfaceTheme.h"
#include "host/journal/Journal.h"
#include "host/native/AlertWindow.h"
#include "host/native/NativeWindows.h"
#include "host/events/EventLoop.h"
#include "host/base/MainThread.h"
#include "host/views/HostUI.h"

#include <optional>
#include <vector>

namespace hs {

namespace {

std::string Shown(const PMString& text) { return "\"" + text.GetDisplayString().GetUTF8String() + "\""; }

// The title of the host's alert windows.
constexpr const char* kAlertTitle = "zelhost";
// The bold line above an alert's message: the name the main window shows.
constexpr const char* kAlertHeading = "Zel Host";

// Shows the alert as a modal window when the host is interactive and has a display, and returns the
// button pressed; nothing when there is no window to show.
std::optional<int16> AskInWindow(const std::string& message, const std::vector<std::string>& buttons,
                                 int16 defaultButton, int16 icon) {
  EventLoop* loop = EventLoop::Running();
  // Once a stop signal came, the host is ending: no window opens that nobody may answer.
  if (!loop || !loop->IsInteractive() || loop->StopSignalled()) return std::nullopt;
  HostUI& ui = *HostUI::Running();
  NativeWindows& windows = ui.GetNativeWindows();
  if (!windows.Available()) return std::nullopt;
  // The cancel answer (Escape, the close box) is the last button shown.
  int16 cancel = 1;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    if (!buttons[i].empty()) cancel = static_cast<int16>(i + 1);
  }
  AlertWindow window(windows, kAlertTitle, message, buttons, defaultButton, cancel);
  // The host's brightness, as its other windows show it: light text on a dark interface.
  const InterfaceTheme theme = InterfaceTheme::Current();
  window.SetColours({theme.background, theme.text, theme.content, theme.line});
  // The look of the plug-ins' message boxes: the icon in a column of its own, the name in bold above
  // the message.
  window.SetIcon(icon == CAlert::kErrorIcon     ? AlertWindow::Icon::kError
                 : icon == CAlert::kWarningIcon ? AlertWindow::Icon::kWarning
                 : icon == CAlert::kMessageIcon ? AlertWindow::Icon::kInformation
                                                : AlertWindow::Icon::kNone);
  window.SetHeading(kAlertHeading);
  if (!window.Open(ui.GetOwnerWindow())) return std::nullopt;
  Journal::Write("alert", "window " + std::to_string(window.GetWindow()));
  return window.RunModal(*loop);
}

// A scripted answer when one is queued; otherwise the window's, or the default button.
int16 Answer(const std::string& message, const std::vector<std::string>& buttons, int16 defaultButton, int16 icon) {
  AlertScript* script = AlertScript::Running();
  if (!script) return defaultButton;
  if (script->PendingAnswers() > 0) return script->NextAnswer(defaultButton);
  if (std::optional<int16> answer = AskInWindow(message, buttons, defaultButton, icon)) return *answer;
  return defaultButton;
}

}  // namespace

void CAlert::StartupErrorAlert(const PMString& message) {
  MainThread::Check("CAlert::StartupErrorAlert");
  Journal::Write("alert", "startup-error " + Shown(message));
  AskInWindow(message.GetDisplayString().GetUTF8String(), {"OK"}, 1, kErrorIcon);
}

void CAlert::StartupModalAlert(const PMString& message, int16 a, int16 b, int16 c) {
  MainThread::Check("CAlert::StartupModalAlert");
  Journal::Write("alert", "startup-modal " + Shown(message) + " (" + std::to_string(a) + ", " + std::to_string(b) +
                              ", " + std::to_string(c) + ")");
  AskInWindow(message.GetDisplayString().GetUTF8String(), {"OK"}, 1, kMessageIcon);
}

int16 CAlert::ModalAlert(const PMString& message, const PMString& button1, const PMString& button2,
                         const PMString& button3, int16 defaultButton, int16 icon) {
  MainThread::Check("CAlert::ModalAlert");
  const std::vector<std::string> buttons = {button1.GetDisplayString().GetUTF8String(),
                                            button2.GetDisplayString().GetUTF8String(),
                                            button3.GetDisplayString().GetUTF8String()};
  const int16 answer = Answer(message.GetDisplayString().GetUTF8String(), buttons, defaultButton, icon);
  Journal::Write("alert", "modal " + Shown(message) + " [" + Shown(button1) + ", " + Shown(button2) + ", " +
                              Shown(button3) + "] default " + std::to_string(defaultButton) + " icon " +
                              std::to_string(icon) + " -> " + std::to_string(answer));
  return answer;
}

}  // namespace hs
