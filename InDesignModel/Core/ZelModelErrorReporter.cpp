/*
 * Turns a failed SOAP call or a server's error answer into one text and hands it to
 * ZelModelAlerts. Both public show methods first check that there is an error, build the text for
 * the current mode and end in Show, which passes the stored mode on so that the configuration is
 * not read again. The plain technical description closes the longer client text, so both modes
 * carry the same details.
 */
#include "InDesignModel/Core/ZelModelErrorReporter.h"

#include <stdsoap2.h>

#include "InDesignModel/Core/ZelModelAlerts.h"
#include "common/SCErrorAdvice.h"
#include "common/SCErrorTypes.h"
#include "common/VyLogger.h"
#include "common/VyTextUtils.h"
#include "common/VyTranslations.h"
#include "soap/Commands/SoapCommand.h"

std::string ZelModelErrorReporter::DescribeServerErrors(const SoapCommand& command)
{
    // Code 7 with the text "locked" and one detail 12 "page 3" gives the type name followed by "
    // (7): locked; 12: page 3".
    std::string text = std::string(GetErrorTypeName(command.GetErrorCode())) + " (" +
                       std::to_string(command.GetErrorCode()) + "): " + Utf16ToUtf8Lossy(command.GetErrorText());
    for (int entry = 0; entry < command.GetInfoCount(); ++entry)
        text += "; " + std::to_string(command.GetInfoCode(entry)) + ": " + Utf16ToUtf8Lossy(command.GetInfoText(entry));
    return text;
}

void ZelModelErrorReporter::ShowSoapFault(struct soap* context, const std::wstring& additionalText)
{
    if (context == nullptr || context->error == SOAP_OK)
        return;
    try {
        std::string text = DescribeSoapFault(context, additionalText);
        // A person reads what failed and what to do before the fault's own words.
        if (!engineMode_)
            text = TranslateUtf8(std::string(SCErrorMessages[ERR_SOAP]).c_str()) + "\n\n" +
                   TranslateUtf8(GetErrorAdvice(ERR_SOAP)) + "\n\n" + text;
        Show(text);
    } catch (...) {
        VyLogger::GetInstance().Log(VyLogLevel::kError, "a SOAP fault could not be described");
    }
}

std::string ZelModelErrorReporter::DescribeServerErrorsForUser(const SoapCommand& command)
{
    const int code = command.GetErrorCode();
    std::string text;
    // The code indexes SCErrorMessages, so it must lie between 1 and ERR_ULTIMO - 1; for another
    // code the text starts with the server's own words.
    if (code >= 1 && code < ERR_ULTIMO)
        text = TranslateUtf8(std::string(SCErrorMessages[static_cast<std::size_t>(code)]).c_str());
    const std::string serverText = Utf16ToUtf8Lossy(command.GetErrorText());
    if (!serverText.empty())
        text += (text.empty() ? "" : "\n") + serverText;
    // Null means there is no advice for this code, and the paragraph is left out.
    if (const char* advice = GetErrorAdvice(code))
        text += "\n\n" + TranslateUtf8(advice);
    return text + "\n\n" + DescribeServerErrors(command);
}

void ZelModelErrorReporter::ShowServerErrors(const SoapCommand& command)
{
    if (!command.HasError())
        return;
    try {
        // The engine's log line names the error; a person reads what failed and what to do first.
        Show(engineMode_ ? DescribeServerErrors(command) : DescribeServerErrorsForUser(command));
    } catch (...) {
        VyLogger::GetInstance().Log(VyLogLevel::kError, "a server error could not be described");
    }
}

void ZelModelErrorReporter::Show(const std::string& text) const
{
    hs::PMString message{std::string_view(text)};
    // The text is fully composed by now, so the host must not look it up as a translation key.
    message.SetTranslatable(hs::kFalse);
    ZelModelAlerts::Raise(ZelModelAlerts::Kind::Error, message, engineMode_);
}
