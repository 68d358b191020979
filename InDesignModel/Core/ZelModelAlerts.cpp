#include "InDesignModel/Core/ZelModelAlerts.h"

#include "common/VyLogger.h"
#include "host/alerts/CAlert.h"
#include "session/ZelClientConfig.h"
#include "session/ZelServerCall.h"

void ZelModelAlerts::Raise(Kind kind, const hs::PMString& message)
{
    bool engineMode = false;
    try {
        engineMode = ZelClientConfig::GetInstance().GetEngineMode();
    } catch (...) {
        // An unreadable configuration is reported where it is first read; no mode is known, and
        // a log line alone is the answer that can never hang the host.
        engineMode = true;
    }
    Raise(kind, message, engineMode);
}

void ZelModelAlerts::Raise(Kind kind, const hs::PMString& message, bool engineMode)
{
    try {
        VyLogger::GetInstance().Log(VyLogLevel::kError, message.GetDisplayString().GetUTF8String());
        // A stopping process has no window left to answer from (the main window may be gone): the
        // shut-down's own failures, such as calls to a server that is down, are log lines only.
        if (engineMode || ZelServerCall::Stopping())
            return;
        switch (kind) {
        case Kind::StartupError:
            hs::CAlert::StartupErrorAlert(message);
            return;
        case Kind::StartupModal:
            hs::CAlert::StartupModalAlert(message, 0, 1, 3);
            return;
        case Kind::Error:
            hs::CAlert::ModalAlert(message, "OK", "", "", 1, hs::CAlert::kErrorIcon);
            return;
        }
    } catch (...) {
        VyLogger::GetInstance().Log(VyLogLevel::kError, "an alert could not be shown");
    }
}
