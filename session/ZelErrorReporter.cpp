// The error reporter in use, and the default that writes reports to the log.

#include "session/ZelErrorReporter.h"

#include <atomic>
#include <sstream>

#include <stdsoap2.h>

#include "common/SCErrorTypes.h"
#include "common/VyLogger.h"
#include "common/VyTextUtils.h"
#include "soap/Commands/SoapCommand.h"

namespace {


class LoggingErrorReporter final : public ZelErrorReporter
{
public:
    void ShowSoapFault(struct soap* context, const std::wstring& additionalText) override
    {
        if (context == nullptr || context->error == SOAP_OK)
            return;
        // Formatting and text conversion may throw, but a reporter must not, so a failure here is
        // replaced by a fixed line that needs neither.
        try {
            VyLogger::GetInstance().Log(VyLogLevel::kError, DescribeSoapFault(context, additionalText));
        } catch (...) {
            VyLogger::GetInstance().Log(VyLogLevel::kError, "a SOAP fault could not be described");
        }
    }
};

LoggingErrorReporter gLoggingReporter;

std::string DescribeServerErrors(const SoapCommand& command)
{
    // Code 12 with text "locked" and one detail (7, "by user") gives "server error 12: locked; 7:
    // by user".
    std::string text = "server error " + std::to_string(command.GetErrorCode()) + ": " +
                       Utf16ToUtf8Lossy(command.GetErrorText());
    // One log line: the details follow the error, separated by semicolons.
    for (int entry = 0; entry < command.GetInfoCount(); ++entry)
        text += "; " + std::to_string(command.GetInfoCode(entry)) + ": " + Utf16ToUtf8Lossy(command.GetInfoText(entry));
    return text;
}

std::string DescribeError(int code, const std::wstring& text, const std::vector<ZelErrorInfo>& details)
{
    std::string line = std::string("error ") + GetErrorTypeName(code) + "(" + std::to_string(code) +
                       "): " + Utf16ToUtf8Lossy(text);
    for (const ZelErrorInfo& detail : details)
        line += "; " + std::to_string(detail.GetCode()) + ": " + Utf16ToUtf8Lossy(detail.GetText());
    return line;
}

// Null stands for the logging default. The constant initialiser sets it before any dynamic
// initialisation runs, so a reporter registered while the program loads is not overwritten
// afterwards.
std::atomic<ZelErrorReporter*> gRegistered{nullptr};

} // namespace

void ZelErrorReporter::ShowServerErrors(const SoapCommand& command)
{
    // A command without an error leaves no log line, so callers can pass it without testing first.
    if (!command.HasError())
        return;
    try {
        VyLogger::GetInstance().Log(VyLogLevel::kError, DescribeServerErrors(command));
    } catch (...) {
        VyLogger::GetInstance().Log(VyLogLevel::kError, "a server error could not be described");
    }
}

void ZelErrorReporter::ShowError(int code, const std::wstring& text, const std::vector<ZelErrorInfo>& details)
{
    try {
        VyLogger::GetInstance().Log(VyLogLevel::kError, DescribeError(code, text, details));
    } catch (...) {
        VyLogger::GetInstance().Log(VyLogLevel::kError, "an error could not be described");
    }
}

std::string ZelErrorReporter::DescribeSoapFault(struct soap* context, const std::wstring& additionalText)
{
    std::ostringstream text;
    FormatSoapFault(context, text);
    // The additional text follows the fault directly, with no separator added; a caller that wants
    // one puts it at the start of its text.
    if (!additionalText.empty())
        text << Utf16ToUtf8Lossy(additionalText);
    return text.str();
}

ZelErrorReporter& ZelErrorReporter::Get()
{
    // Loaded once, so the null test and the dereference use the same pointer even if Register
    // stores null in between. Acquire pairs with the release store in Register: a thread that sees
    // the pointer also sees the reporter's construction.
    ZelErrorReporter* registered = gRegistered.load(std::memory_order_acquire);
    return registered != nullptr ? *registered : gLoggingReporter;
}

void ZelErrorReporter::Register(ZelErrorReporter* reporter)
{
    // Swaps the pointer without waiting; a thread that already called Get may still be using the
    // previous reporter.
    gRegistered.store(reporter, std::memory_order_release);
}
