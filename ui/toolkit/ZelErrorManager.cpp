/*
 * Decides whether, on which thread and in what words an error reaches the user. Server errors and
 * SOAP faults are reduced to a code, a text and details and end in ShowError, which either calls
 * RunDialog or queues a ZelAsyncError for the message thread. RunDialog compares the report with
 * the previous one before it opens a dialog, then keeps the closing time and action count for the
 * next comparison. The queue is shared between threads under pendingMutex_ and the action counter
 * is atomic; the repeat state has no lock and belongs to the message thread.
 */
#include "ui/toolkit/ZelErrorManager.h"

#include "ui/toolkit/VyUserActionWatcher.h"

#include "common/SCErrorAdvice.h"
#include "common/SCErrorTypes.h"
#include "common/VyBaseException.h"
#include "common/VyException.h"
#include "common/VyLogger.h"
#include "common/VyTextUtils.h"
#include "common/VyTranslations.h"
#include "host/journal/Journal.h"
#include "soap/Commands/SoapCommand.h"
#include "ui/toolkit/ConvertMacRomanToWide.h"
#include "ui/toolkit/VyMessageBoxes.h"
#include "ui/toolkit/ZelAsyncError.h"
#include "ui/toolkit/ZelErrorDialog.h"

#include <fmt/format.h>
#include <fmt/xchar.h>
#include <stdsoap2.h>

#include <juce_events/juce_events.h>

#include <algorithm>
#include <atomic>
#include <string>

namespace
{

// The user's actions noted so far (NoteUserAction).
std::atomic<unsigned long long> userActions{0};

// A fault text of the context as wide text, or the translated placeholder when there is none.
std::wstring FaultPart(const char* text, const wchar_t* placeholder)
{
    if (text == nullptr || *text == '\0')
        return Translate(placeholder);
    return ConvertMacRomanToWide(text);
}

// The gSOAP fault accessors return the address of a string pointer, so both the address and the
// string behind it can be null.
const char* TextAt(const char** address)
{
    return address != nullptr ? *address : nullptr;
}

// The text on one line for the host's journal: line breaks and backslashes escaped, in quotes.
std::string JournalQuoted(const std::wstring& text)
{
    std::string quoted = "\"";
    // Working byte by byte cannot split a character: in UTF-8 the bytes of a multi-byte character
    // are all above the ASCII range, so none equals a quote, a backslash or a line break.
    for (const char c : Utf16ToUtf8Lossy(text))
    {
        if (c == '\n')
            quoted += "\\n";
        else if (c == '"' || c == '\\')
            quoted += std::string("\\") + c;
        else
            quoted += c;
    }
    return quoted + "\"";
}

std::wstring FormatFault(const std::wstring& prefix, int number, const std::wstring& code, const std::wstring& subcode,
                         const std::wstring& reason, const std::wstring& detail)
{
    static constexpr const wchar_t* kFormat = L"{}{:d} fault: {} [{}]\n\"{}\"\nDetail: {}\n";
    const std::wstring translated = Translate(kFormat);
    // The arguments are held by reference in args, so store must be a named variable that lives
    // through both vformat calls.
    const auto store = fmt::make_wformat_args(prefix, number, code, subcode, reason, detail);
    const fmt::wformat_args args(store);
    try
    {
        return fmt::vformat(fmt::wstring_view(translated), args);
    }
    catch (const fmt::format_error&)
    {
        // A translation that is no valid format falls back to the original.
        return fmt::vformat(fmt::wstring_view(kFormat), args);
    }
}
} // namespace

ZelErrorManager& ZelErrorManager::GetInstance()
{
    // A local static is initialised once even when several threads make the first call together.
    static ZelErrorManager instance;
    return instance;
}

ZelErrorManager::ZelErrorManager() = default;

ZelErrorManager::~ZelErrorManager()
{
    std::vector<std::unique_ptr<ZelAsyncError>> left;
    {
        std::lock_guard lock(pendingMutex_);
        // The errors are moved out under the lock and destroyed when left goes out of scope, after
        // the mutex is released.
        left.swap(pending_);
    }
    // Deleting an AsyncUpdater cancels its update; the errors still waiting are not shown.
}

void ZelErrorManager::LogException(const VyException& exception)
{
    VyLogger& logger = VyLogger::GetInstance();
    if (logger.GetLevel() > VyLogLevel::kError)
        return;
    // Building the report can itself throw; a fixed line is then logged in its place.
    try
    {
        const int code = exception.GetCode().value_or(ERR_ERROR_INTERNO);
        logger.Log(VyLogLevel::kError, fmt::format("Exception: {}({}) Desc: {}", GetErrorTypeName(code), code,
                                            VyBaseException::GetReport(exception)));
    }
    catch (...)
    {
        logger.Log(VyLogLevel::kError, "an exception could not be described");
    }
}

std::wstring ZelErrorManager::FormatErrorMessage(int code, const std::wstring& extra)
{
    // This keeps the index into SCErrorMessages in range. Code 0, negative codes and ERR_ULTIMO
    // itself give the extra text unchanged, which may be empty.
    if (code < 1 || code >= ERR_ULTIMO)
        return extra;
    // A failed exchange with the server is told in the user's words, not the protocol's.
    const std::string messageId(code == ERR_SOAP ? "The connection to the server failed."
                                                 : SCErrorMessages[static_cast<std::size_t>(code)]);
    std::wstring message = Utf8ToUtf16(TranslateUtf8(messageId.c_str()));
    if (!extra.empty())
        message += L"\n" + extra;
    return message;
}

std::optional<std::wstring> ZelErrorManager::FormatFaultText(struct soap* context, const std::wstring& additionalText)
{
    std::wstring text;
    if (context == nullptr || (context->state != SOAP_INIT && context->state != SOAP_COPY))
    {
        text = Translate(L"Error: soap structure not initialized.");
    }
    else
    {
        // Without an error the additional text is dropped too, and ShowSoapFaultWithText then
        // shows nothing.
        if (context->error == SOAP_OK)
            return std::nullopt;
        const char** code = soap_faultcode(context);
        if (TextAt(code) == nullptr || *TextAt(code) == '\0')
        {
            // gSOAP derives the fault from context->error here, so the code is fetched again and
            // the reason is read only afterwards. This writes to the context, so no other thread
            // may be using it.
            soap_set_fault(context);
            code = soap_faultcode(context);
        }
        const char* codeText = TextAt(code);
        const std::wstring faultCode = codeText != nullptr ? ConvertMacRomanToWide(codeText) : std::wstring();
        // Subcodes exist only in SOAP 1.2 (version 2); otherwise the placeholder is used.
        const std::wstring subcode =
            FaultPart(context->version == 2 ? TextAt(soap_faultsubcode(context)) : nullptr, L"no subcode");
        const std::wstring reason = FaultPart(TextAt(soap_faultstring(context)), L"[no reason]");
        const std::wstring detail = FaultPart(TextAt(soap_faultdetail(context)), L"[no detail]");
        // Version 0 names no SOAP version, so the error number stands in its place: error 28
        // begins "Error 28 fault:" untranslated, while version 2 begins "SOAP 1.2 fault:".
        if (context->version == 0)
            text = FormatFault(Translate(L"Error "), context->error, faultCode, subcode, reason, detail);
        else
            text = FormatFault(L"SOAP 1.", context->version, faultCode, subcode, reason, detail);
    }
    if (!additionalText.empty())
        text += Translate(L"Additional Information: \n") + additionalText;
    return text;
}

void ZelErrorManager::ShowError(int code, const std::wstring& text, const std::vector<ZelErrorInfo>& details)
{
    // The log keeps the code and the details, whether or not the user opens them.
    ZelErrorReporter::ShowError(code, text, details);
    try
    {
        const std::wstring message = FormatErrorMessage(code, text);
        if (juce::MessageManager::existsAndIsCurrentThread())
        {
            RunDialog(code, message, details);
            return;
        }
        auto error = std::make_unique<ZelAsyncError>(*this, code, message, details);
        ZelAsyncError* posted = error.get();
        {
            std::lock_guard lock(pendingMutex_);
            // Stored before it is triggered, because Finished looks the error up in pending_.
            // Triggered first, it could finish before it was in the list and then stay there.
            pending_.push_back(std::move(error));
        }
        posted->triggerAsyncUpdate();
    }
    catch (...)
    {
        // Not shown; the line above has logged it.
    }
}

void ZelErrorManager::ShowServerErrors(const SoapCommand& command)
{
    if (!command.HasError())
        return;
    // When the response has no information entries this stays empty, and the dialog hides its
    // "More Info" button.
    std::vector<ZelErrorInfo> details;
    for (int entry = 0; entry < command.GetInfoCount(); ++entry)
        details.emplace_back(command.GetInfoCode(entry), command.GetInfoText(entry));
    ShowError(command.GetErrorCode(), command.GetErrorText(), details);
}

void ZelErrorManager::ShowSoapFault(struct soap* context, const std::wstring& additionalText)
{
    ShowSoapFaultWithText(context, additionalText);
}

void ZelErrorManager::ShowSoapFault(struct soap* context)
{
    ShowSoapFaultWithText(context, {});
}

void ZelErrorManager::ShowSoapFaultWithText(struct soap* context, const std::wstring& additionalText)
{
    std::optional<std::wstring> text;
    try
    {
        text = FormatFaultText(context, additionalText);
    }
    catch (...)
    {
        VyLogger::GetInstance().Log(VyLogLevel::kError, "a SOAP fault could not be described");
        return;
    }
    // The user reads what failed (the code's text); the fault's own words are the details.
    if (text)
        ShowError(ERR_SOAP, {}, {ZelErrorInfo(ERR_SOAP, *text)});
}

std::size_t ZelErrorManager::GetPendingCount() const
{
    // Other threads may be adding errors. An error counts until Finished removes it.
    std::lock_guard lock(pendingMutex_);
    return pending_.size();
}

void ZelErrorManager::SetRepeatWindow(std::chrono::milliseconds window)
{
    // With a window of zero a repeat after closing is shown at once, but one that arrives while
    // the dialog is open is still dropped.
    repeatWindow_ = window;
}

void ZelErrorManager::NoteUserAction()
{
    // Relaxed order is enough, as only the count matters and no other data is passed along with
    // it.
    userActions.fetch_add(1, std::memory_order_relaxed);
}

void ZelErrorManager::RunDialog(int code, const std::wstring& message, const std::vector<ZelErrorInfo>& details)
{
    Report report{code, message, {}};
    for (const ZelErrorInfo& detail : details)
        report.details.emplace_back(detail.GetCode(), detail.GetText());
    // The greatest time point marks an open dialog. In that state a repeat is dropped whatever the
    // user has done since.
    const bool open = lastClosed_ == std::chrono::steady_clock::time_point::max();
    const bool actedSince = userActions.load(std::memory_order_relaxed) != actionsAtClose_;
    // If the dialog closed at 10 s, the same report at 12 s is dropped without a user action (2 s
    // is less than 3 s); at 13 s it is shown, since the window's end is excluded.
    const bool justClosed = std::chrono::steady_clock::now() - lastClosed_ < repeatWindow_ && !actedSince;
    if (lastDialog_ && *lastDialog_ == report && (open || justClosed))
    {
        VyLogger::GetInstance().Log(VyLogLevel::kInfo,
                                    fmt::format("error {}({}) not shown again: the same dialog was just closed",
                                                GetErrorTypeName(code), code));
        return;
    }
    // While the dialog is open (an error from another thread arrives inside its modal loop) the same
    // one counts as just closed; the click or key that closes it is no new action.
    lastDialog_ = std::move(report);
    // Set before the modal loop starts, because reports handled inside that loop enter this method
    // again and must find the dialog marked as open.
    lastClosed_ = std::chrono::steady_clock::time_point::max();
    // Runs on both the normal and the failing path. If the open mark stayed behind after an
    // exception, the same report would be held back until a different one replaced it.
    const auto closed = [this] {
        lastClosed_ = std::chrono::steady_clock::now();
        actionsAtClose_ = userActions.load(std::memory_order_relaxed);
        // A press from now on lets the same report show again within the repeat window.
        VyUserActionWatcher::Arm(repeatWindow_);
    };
    // Null means there is no advice for the code; the dialog then gets an empty text and leaves
    // that paragraph out.
    const char* advice = GetErrorAdvice(code);
    try
    {
        // The host's record of what the user was shown: the code and the dialog's message.
        hs::Journal::Write("error", fmt::format("dialog {}({}) {}", GetErrorTypeName(code), code, JournalQuoted(message)));
        ZelErrorDialog dialog(code, message, details, advice != nullptr ? Utf8ToUtf16(TranslateUtf8(advice)) : std::wstring());
        RunModalDialog(dialog, Translate(L"Zel Error"), false);
    }
    catch (...)
    {
        closed();
        throw;
    }
    closed();
}

void ZelErrorManager::Finished(ZelAsyncError* error)
{
    // Declared outside the locked block, so the error is destroyed after the mutex is released.
    // The caller must not use the error once this returns.
    std::unique_ptr<ZelAsyncError> done;
    {
        std::lock_guard lock(pendingMutex_);
        const auto found = std::find_if(pending_.begin(), pending_.end(),
                                        [error](const std::unique_ptr<ZelAsyncError>& p) { return p.get() == error; });
        if (found == pending_.end())
            return;
        done = std::move(*found);
        pending_.erase(found);
    }
}
