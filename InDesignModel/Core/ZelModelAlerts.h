#pragma once
// The one place where the model plug-in raises host alerts, or logs them when no one can answer.

#include "host/base/PMString.h"

/**
    Decides how an alert of the model plug-in reaches the user. Every alert becomes one ERROR log
    line with the text as it would be shown (translated when the string is translatable); outside
    engine mode the host's alert of the given kind follows. In engine mode there is no user, and a
    modal alert would stop the host: the log line is all. So it is once the process is stopping
    (ZelServerCall::Stopping: a stop signal or the shut-down came), whatever the network does. No other code of the model plug-in calls
    the host's alert functions. Main thread (the host's alerts are); never throws.
*/
class ZelModelAlerts
{
public:
    enum class Kind {
        // The host's start-up error alert.
        StartupError,
        // The host's single-button start-up modal alert (error icon, one button).
        StartupModal,
        // A modal error alert with an "OK" button.
        Error,
    };

    /** Reads the engine mode from the client configuration ("ZelENGINE.EngineMode"). */
    static void Raise(Kind kind, const hs::PMString& message);
    /** For callers that read the engine mode once and keep it. */
    static void Raise(Kind kind, const hs::PMString& message, bool engineMode);
};
