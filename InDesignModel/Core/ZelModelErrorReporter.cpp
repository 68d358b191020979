#include "InDesignModel/Core/ZelModelErrorReporter.h"

#include <stdsoap2.h>

#include "InDesignModel/Core/ZelModelAlerts.h"
#include "common/SCErrorTypes.h"
#include "common/VyLogger.h"
#include "common/VyTextUtils.h"
#include "soap/Commands/SoapCommand.h"

std::string ZelModelErrorReporter::DescribeServerErrors(const SoapCommand& command)
{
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
        Show(DescribeSoapFault(context, additionalText));
    } catch (...) {
        VyLogger::GetInstance().Log(VyLogLevel::kError, "a SOAP fault could not be described");
    }
}

void ZelModelErrorReporter::ShowServerErrors(const SoapCommand& command)
{
    if (!command.HasError())
        return;
    try {
        Show(DescribeServerErrors(command));
    } catch (...) {
        VyLogger::GetInstance().Log(VyLogLevel::kError, "a server error could not be described");
    }
}

void ZelModelErrorReporter::Show(const std::string& text) const
{
    hs::PMString message{std::string_view(text)};
    message.SetTranslatable(hs::kFalse);
    ZelModelAlerts::Raise(ZelModelAlerts::Kind::Error, message, engineMode_);
}
