#include "InDesignModel/Core/ZelConnectionState.h"

#include "common/VyLogger.h"
#include "common/VyTextUtils.h"

void ReportConnectionState(ZelConnectionState state, const std::wstring& statusText) noexcept
{
    try {
        const int level = state == ZelConnectionState::Session ? VyLogLevel::kInfo : VyLogLevel::kWarn;
        VyLogger::GetInstance().Log(level, Utf16ToUtf8Lossy(statusText));
    } catch (...) {
        // The conversion may fail to allocate; the report is not worth a failed start-up.
    }
}
