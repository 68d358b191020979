#pragma once
// What the model plug-in tells the user about its connection to the content server.

#include <string>

/** The client's connection as the user sees it: a server session, or standalone (no server). */
enum class ZelConnectionState { Session, Standalone };

/**
    Reports the client's connection state once start-up has decided it: `statusText` is the line
    for the host's status line (who is connected where, or why the client runs standalone) and is
    written to the model plug-in's log as one line, INFO for a session and WARN for standalone.
    The host's status line gets the server and user (when given) and the connection: "Online" for
    a session, the status text for standalone. Main thread; never throws.
*/
void ReportConnectionState(ZelConnectionState state, const std::wstring& statusText, const std::wstring& server = {},
                           const std::wstring& user = {}) noexcept;
