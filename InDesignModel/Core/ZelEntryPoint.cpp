#include "InDesignModel/Core/ZelEntryPoint.h"

#include "common/VyLogger.h"

#include <string>

void LogEscapedException(const char* operation) noexcept
{
    try {
        try {
            throw;
        } catch (const std::exception& exception) {
            VyLogger::GetInstance().LogCString(VyLogLevel::kError, std::string(operation) + " failed: {}", exception.what());
        } catch (...) {
            VyLogger::GetInstance().LogCString(VyLogLevel::kError, std::string(operation) + " failed: {}", "unknown exception");
        }
    } catch (...) {
        // Building the message ran out of memory; nothing more can be said.
    }
}
