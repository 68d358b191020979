/*
 * Writes one connection state to the log and then to three fields of the host's status line. An
 * exception on the way ends the report there, and the caller goes on.
 */
#include "InDesignModel/Core/ZelConnectionState.h"

#include "common/VyLogger.h"
#include "common/VyTextUtils.h"
#include "host/views/HostStatus.h"

void ReportConnectionState(ZelConnectionState state, const std::wstring& statusText, const std::wstring& server,
                           const std::wstring& user) noexcept
{
    try {
        const bool session = state == ZelConnectionState::Session;
        const std::string text = Utf16ToUtf8Lossy(statusText);
        VyLogger::GetInstance().Log(session ? VyLogLevel::kInfo : VyLogLevel::kWarn, text);
        hs::SetHostStatus(hs::StatusField::kServer, Utf16ToUtf8Lossy(server));
        // Standalone clears the user field even when a name was passed, while the server is shown
        // as given.
        hs::SetHostStatus(hs::StatusField::kUser, session ? Utf16ToUtf8Lossy(user) : std::string());
        hs::SetHostStatus(hs::StatusField::kConnection, session ? std::string("Online") : text);
    } catch (...) {
        // The conversion may fail to allocate; the report is not worth a failed start-up.
    }
}
