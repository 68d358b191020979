/*
 * Borrows a pooled connection for the lifetime of a call object and sends one command at a time
 * over it, turning each outcome into either a response or a readable failure on the command.
 * Execute prepares request and header on the calling thread, then runs the exchange under a guard,
 * directly or through the installed waiter. When a limit or the shut-down ended the exchange,
 * GiveUp first puts its own fault on the connection, so the failure text and the error reporter
 * both draw on that fault.
 */
#include "session/ZelServerCall.h"

#include "session/ProxyPool.h"
#include "session/ZelCallWaiter.h"
#include "session/ZelErrorReporter.h"
#include "session/ZelClientConfig.h"
#include "session/ZelLoginData.h"
#include "session/detail/CallGuard.h"
#include "session/detail/AttachmentStreams.h"
#include "soap/Commands/SoapCommand.h"
#include "soapH.h"

#include <exception>
#include <optional>
#include <string>

#include "common/VyTextUtils.h"

namespace
{

const char* const kClientVersion = "6.1.16";

// The fault text of a call without an answer, with its detail: what the caller reports as the cause.
std::wstring DescribeCallFailure(struct soap* connection) noexcept
{
    // Building and converting the text can throw, which must not leave a noexcept function; the
    // handler falls back to a fixed sentence.
    try {
        const char* reason = soap_fault_string(connection);
        const char* detail = soap_fault_detail(connection);
        std::string text = reason != nullptr ? reason : "";
        // Joins the two parts only when both hold text: "Timeout" and "read" give "Timeout: read",
        // while a detail alone stands without the colon.
        if (detail != nullptr && *detail != '\0')
            text += (text.empty() ? "" : ": ") + std::string(detail);
        // The runtime leaves an ended connection without fault text: name how far the answer came.
        if (text.empty() && connection->error == SOAP_EOF)
            text = connection->count == 0
                       ? std::string("the server closed the connection without answering")
                       : "download cut after " + std::to_string(connection->count) + " bytes";
        // Last resort when neither a fault nor an ended connection supplied words, so that the
        // caller never gets an empty reason.
        if (text.empty())
            text = "no answer from the server (transport error " + std::to_string(connection->error) + ")";
        return Utf8ToUtf16(text);
    } catch (...) {
        return L"no answer from the server";
    }
}

} // namespace

// If Acquire throws, the destructor does not run, so nothing is released that was not acquired.
ZelServerCall::ZelServerCall() : connection_(ZelServerAccess::ProxyPool::GetInstance().Acquire()) {}

ZelServerCall::~ZelServerCall()
{
    ZelServerAccess::ProxyPool::GetInstance().Release(connection_);
}

void ZelServerCall::EndWaitingCalls(int seconds) noexcept
{
    // The limit is set before the waiting calls are ended, so that a call starting between the two
    // steps already falls under it.
    ZelServerAccess::detail::CallGuard::LimitCallTime(seconds);
    ZelServerAccess::detail::CallGuard::AbandonWaitingCalls();
}

bool ZelServerCall::Stopping() noexcept
{
    return ZelServerAccess::detail::CallGuard::Stopping();
}

// The first matching branch wins, so an answer that broke a size bound is reported as such even if
// the deadline has passed too. The last branch assumes the shut-down: a new condition for calling
// this from Execute needs its own branch here, or it would be reported as one.
void ZelServerCall::GiveUp(const ZelServerAccess::detail::CallGuard& guard, const SoapCommand& command)
{
    ZelServerAccess::detail::RemoveReceivedFiles(*connection_);
    std::string reason = ZelServerAccess::DescribeEndpoint(connection_->GetHost(), connection_->GetPort());
    const std::optional<std::string> oversize = ZelServerAccess::DescribeOversizeAnswer(*connection_, reason);
    if (connection_->error == SOAP_OCCURS)
        reason = "the answer from " + reason + " to \"" + Utf16ToUtf8Lossy(command.GetCommandName()) + "\" (command "
                 + std::to_string(command.GetCommandType()) + ") holds a list of more than "
                 + std::to_string(connection_->maxoccurs) + " items, more than HOST.MaxResponseItems allows";
    else if (guard.TooMuchText())
        reason = "the answer from " + reason + " holds texts that would take more than "
                 + std::to_string(guard.TextBudget()) + " bytes of memory, more than HOST.MaxResponseBytes allows: "
                 + std::to_string(connection_->count) + " bytes had come when it was cut off";
    else if (guard.TooManyElements())
        reason = "the answer from " + reason + " holds more than " + std::to_string(guard.ElementBudget())
                 + " elements, more than HOST.MaxResponseBytes allows: " + std::to_string(connection_->count)
                 + " bytes had come when it was cut off";
    else if (oversize)
        reason = *oversize;
    else if (guard.Expired())
        reason = "no complete answer from " + reason + " within " + std::to_string(guard.GetTimeoutSeconds())
                 + " s (HOST.CallTimeout)";
    else
        reason = "the call to " + reason + " was ended by the shut-down";
    // The reason is complete by now, because it reads the error, the item limit and the byte count
    // from the connection. The fault is set after the release so that its text is not among what
    // is given back.
    connection_->ReleaseReceived();
    soap_receiver_fault(connection_, reason.c_str(), nullptr);
}

bool ZelServerCall::Execute(SoapCommand& command, SoapUserContext* context, bool report)
{
    // Session and user are written at every run, so a command executed again after a new login
    // carries the new ids.
    vys__CRequest* request = command.CompleteRequest();
    const ZelLoginData& loginData = ZelLoginData::GetInstance();
    request->mIdSesion = loginData.GetSessionId();
    request->mIdUsuario = loginData.GetUserId();
    request->SetClientVersion(kClientVersion);
    // The answer replaces the context's header (or removes it): set it afresh for every request.
    connection_->soap_header(static_cast<unsigned int>(loginData.GetSessionId()), true,
                             static_cast<unsigned int>(loginData.GetUserId()));
    // Set at every run, also to null, so that a pooled connection does not keep the context of an
    // earlier call.
    connection_->user = context;

    // Both locals are captured by reference in the exchange, so a waiter must not return from Wait
    // before the exchange has finished.
    nskel__ExecCommandResponse answer;
    bool answered = false;
    // The exchange keeps what the call guards (its deadline, the files the answer writes, the TLS
    // handshake's record) on the thread that runs it; a waiter may run it on another.
    const auto exchange = [&] {
        ZelServerAccess::detail::ForgetReceivedFiles(*connection_);
        ZelServerAccess::ResetTlsHandshakeRecord();
        ZelServerAccess::detail::CallGuard guard(*connection_, ZelClientConfig::GetInstance().GetCallTimeout());
        // Clears the failure of an earlier run, which would otherwise remain on a command that now
        // succeeds.
        command.SetCallFailure({});
        answered = connection_->ExecCommand(request, answer) == SOAP_OK;
        if (answered)
            return;
        // The oversize description serves only as a test here, hence the empty endpoint; GiveUp
        // builds the real text. GiveUp must run before DescribeCallFailure below, which then
        // returns the new fault, such as "no complete answer from … within 60 s
        // (HOST.CallTimeout)" for a limit of 60.
        if (guard.Expired() || guard.Abandoned() || guard.TooManyElements() || guard.TooMuchText() ||
            connection_->error == SOAP_OCCURS ||
            ZelServerAccess::DescribeOversizeAnswer(*connection_, std::string()))
            GiveUp(guard, command);
        // A stalled answer reads to the runtime as one cut short: say that nothing came.
        if (guard.ReadTimedOut() && !guard.Expired() && !guard.Abandoned())
            command.SetCallFailure(Utf8ToUtf16(
                "no data from " + ZelServerAccess::DescribeEndpoint(connection_->GetHost(), connection_->GetPort()) +
                " for " + std::to_string(guard.GetReadTimeoutSeconds()) + " s (HOST.IOTimeout), after " +
                std::to_string(connection_->count) + " bytes of the answer"));
        else
            command.SetCallFailure(DescribeCallFailure(connection_));
    };
    if (ZelCallWaiter* waiter = ZelCallWaiter::Get())
        waiter->Wait(exchange);
    else
        exchange();
    // The fault is still on the connection at this point, so it is reported before the call gives
    // the connection back.
    if (!answered) {
        if (report)
            ZelErrorReporter::Get().ShowSoapFault(connection_);
        return false;
    }
    // HasError judges the response, so the response is handed over first, and it stays readable on
    // the command when false is returned.
    command.SetResponse(answer.data);
    if (!command.HasError())
        return true;
    if (report)
        ZelErrorReporter::Get().ShowServerErrors(command);
    return false;
}
