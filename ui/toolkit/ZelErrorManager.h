#pragma once
// Shows the errors of the program to the user and writes exceptions to the log.

#include "session/ZelErrorInfo.h"
#include "session/ZelErrorReporter.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class SoapCommand;
class ZelAsyncError;
struct VyException;
struct soap;

/**
    The user interface's error reporter: server errors, SOAP faults and errors of the program become
    the modal error dialog (ZelErrorDialog) titled "Zel Error". The plug-in registers the one
    instance with ZelErrorReporter::Register at load, so the layers below report through it.

    Any thread may report. On the message thread the dialog runs at once (through the modal
    service) and the call returns when it is closed. On another thread the message is formatted and
    translated there, and a ZelAsyncError takes it to the message thread, which shows it later; the
    call returns at once. The manager owns the errors still waiting: each is deleted after its dialog,
    and those still waiting when the manager is destroyed are deleted then (not shown). Never throws.

    One user action often makes several server calls, and when the server cannot be reached each of
    them fails the same way. The dialog the user has just closed is therefore not shown again when
    the same report (code, message and every detail) comes within the repeat window after it closed
    (3 s) and the user has done nothing since (NoteUserAction): the repeat is only logged. A report
    that differs in anything, or one that follows a new action of the user (a retry), is shown.

    Under the message the dialog says what the user can do about the code (GetErrorAdvice). Each
    dialog shown is written to the running host's journal as it is shown (kind "error": `dialog`,
    the code's name and number, the message in quotes with its line breaks escaped).
*/
class ZelErrorManager : public ZelErrorReporter
{
public:
    /** The one instance, built on first use. */
    static ZelErrorManager& GetInstance();

    ZelErrorManager();
    ~ZelErrorManager() override;

    ZelErrorManager(const ZelErrorManager&) = delete;
    ZelErrorManager& operator=(const ZelErrorManager&) = delete;

    /** One ERROR line "Exception: ERR_SOAP(7) Desc: <report>" (code 36 when the exception has none);
        nothing shown. Nothing is formatted when ERROR is below the logger's threshold. */
    static void LogException(const VyException& exception);

    /** For codes 1 to 69 the code's server message translated, then "\n" and the extra text when
        there is one; for other codes the extra text alone. */
    static std::wstring FormatErrorMessage(int code, const std::wstring& extra);

    /** The text of a fault report of the context followed by the additional text; none when the
        context holds no error. A missing or uninitialised context gives the "not initialized" text. */
    static std::optional<std::wstring> FormatFaultText(struct soap* context, const std::wstring& additionalText);

    /** Shows the code's message with the text and the details. */
    void ShowError(int code, const std::wstring& text, const std::vector<ZelErrorInfo>& details) override;
    /** The response's first error with its information list as details; nothing without errors. */
    void ShowServerErrors(const SoapCommand& command) override;
    /** ShowSoapFaultWithText with the additional text. */
    void ShowSoapFault(struct soap* context, const std::wstring& additionalText) override;
    void ShowSoapFault(struct soap* context);
    /** The context's fault (FormatFaultText) as an error of code 7; nothing when it holds none. */
    void ShowSoapFaultWithText(struct soap* context, const std::wstring& additionalText);

    /** Errors handed to the message thread and not yet shown. */
    std::size_t GetPendingCount() const;

    /** How long after a dialog closed the same error is not shown again (3 s unless set). */
    void SetRepeatWindow(std::chrono::milliseconds window);

    /** Notes that the user acted (pressed a button of the pointer in a window of the plug-in, chose
        a menu entry): a repeat of the error just shown is shown again after it. Any thread. */
    static void NoteUserAction();

private:
    friend class ZelAsyncError;
    /** Called by a pending error after its dialog: removes and deletes it. Message thread. */
    void Finished(ZelAsyncError* error);
    /** Runs the dialog unless it repeats the one just closed. Message thread. */
    void RunDialog(int code, const std::wstring& message, const std::vector<ZelErrorInfo>& details);

    mutable std::mutex pendingMutex_;
    std::vector<std::unique_ptr<ZelAsyncError>> pending_;

    // One report as the dialog shows it.
    struct Report
    {
        int code = 0;
        std::wstring message;
        std::vector<std::pair<int, std::wstring>> details;
        bool operator==(const Report&) const = default;
    };

    // The last dialog shown, when it closed (the latest time while it is open) and the user's
    // actions counted then. Message thread.
    std::chrono::milliseconds repeatWindow_{3000};
    std::optional<Report> lastDialog_;
    std::chrono::steady_clock::time_point lastClosed_{};
    unsigned long long actionsAtClose_ = 0;
};
