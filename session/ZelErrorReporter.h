#pragma once
// Where the session layer reports the errors that the user should see.

#include "session/ZelErrorInfo.h"

#include <string>
#include <vector>

class SoapCommand;
struct soap;

/**
    The error reporting of the layers below the user interface: they report through `Get()`, and
    the user interface's error manager registers itself at load so that reports become error
    dialogs. Until one registers (and in the model plug-in) the default reporter writes each report
    to the log at ERROR.

    Reports may come from any thread; an implementation copies what it needs before it returns and
    never throws. `Register` may be called from any thread, but a reporter must stay alive until no
    thread can still be reporting through it: unregister it only after the threads that report
    (the local listener, server calls) have stopped.
*/
class ZelErrorReporter
{
public:
    virtual ~ZelErrorReporter() = default;

    // When the context holds an error, reports its fault (SOAP version or error number, code,
    // subcode, reason, detail) followed, when given, by the additional text. Does nothing when the
    // context holds no error.
    virtual void ShowSoapFault(struct soap* context, const std::wstring& additionalText = {}) = 0;
    // When the command's response carries an error list, reports its error (GetErrorCode,
    // GetErrorText) with every (code, text) pair of the information list as a detail. Does nothing
    // otherwise. The default writes the report to the log at ERROR.
    virtual void ShowServerErrors(const SoapCommand& command);
    // Reports an error of the code (a value of SCErrorTypes, or 0) with the text and its details.
    // The default writes one log line at ERROR: the code's name and number, the text and each
    // detail's code and text.
    virtual void ShowError(int code, const std::wstring& text, const std::vector<ZelErrorInfo>& details);

    // The text of a fault report: the context's fault as FormatSoapFault writes it, then the
    // additional text. Raises what the text conversion raises.
    static std::string DescribeSoapFault(struct soap* context, const std::wstring& additionalText);

    // The registered reporter, else the logging default.
    static ZelErrorReporter& Get();
    // Makes the reporter the one `Get` returns; null restores the default. Not owned.
    static void Register(ZelErrorReporter* reporter);
};
