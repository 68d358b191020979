#include "host/alerts/CAlert.h"

#include "host/alerts/AlertScript.h"
#include "host/journal/Journal.h"
#include "host/runtime/Host.h"
#include "host/runtime/MainThread.h"

namespace hs {

namespace {

std::string Shown(const PMString& text) { return "\"" + text.GetDisplayString().GetUTF8String() + "\""; }

}  // namespace

void CAlert::StartupErrorAlert(const PMString& message) {
  MainThread::Check("CAlert::StartupErrorAlert");
  Journal::Write("alert", "startup-error " + Shown(message));
}

void CAlert::StartupModalAlert(const PMString& message, int16 a, int16 b, int16 c) {
  MainThread::Check("CAlert::StartupModalAlert");
  Journal::Write("alert", "startup-modal " + Shown(message) + " (" + std::to_string(a) + ", " + std::to_string(b) +
                              ", " + std::to_string(c) + ")");
}

int16 CAlert::ModalAlert(const PMString& message, const PMString& button1, const PMString& button2,
                         const PMString& button3, int16 defaultButton, int16 icon) {
  MainThread::Check("CAlert::ModalAlert");
  Host* host = Host::Get();
  int16 answer = host ? host->GetAlerts().NextAnswer(defaultButton) : defaultButton;
  Journal::Write("alert", "modal " + Shown(message) + " [" + Shown(button1) + ", " + Shown(button2) + ", " +
                              Shown(button3) + "] default " + std::to_string(defaultButton) + " icon " +
                              std::to_string(icon) + " -> " + std::to_string(answer));
  return answer;
}

}  // namespace hs
