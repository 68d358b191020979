#pragma once
// How the model plug-in shows the errors that the server call path reports.

#include "session/ZelErrorReporter.h"

/**
    The model plug-in's back end of the session layer's error reporting, registered at load. In
    engine mode nobody is there to read a dialog: each report becomes one ERROR log line (a server
    error as its error-type name and number, its text and every detail; a transport failure as its
    SOAP fault text) and nothing is ever opened. In client mode each report raises a host error
    alert with the same text, a server error's led by what failed and what to do about it. The mode is read once, at load, and ZelModelAlerts decides with it.
    Never throws.
*/
class ZelModelErrorReporter final : public ZelErrorReporter
{
public:
    explicit ZelModelErrorReporter(bool engineMode) : engineMode_(engineMode) {}

    void ShowSoapFault(struct soap* context, const std::wstring& additionalText = {}) override;
    void ShowServerErrors(const SoapCommand& command) override;

    // The text of a server error report: "ERR_NAME (code): text" then "; code: text" per detail.
    static std::string DescribeServerErrors(const SoapCommand& command);
    // What a person reads: the code's message and the server's text, what to do about the code
    // (GetErrorAdvice) when there is advice, and last DescribeServerErrors.
    static std::string DescribeServerErrorsForUser(const SoapCommand& command);

private:
    void Show(const std::string& text) const;

    bool engineMode_;
};
