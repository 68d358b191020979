#pragma once
// The one path by which server commands reach the content server.

class SoapCommand;
class SoapUserContext;

namespace ZelServerAccess
{
class KelSSvrProxyConnect;
namespace detail
{
class CallGuard;
}
}

/**
    Runs server commands on a connection taken from the process-wide pool for the call's lifetime.
    Create it before the command, run the command with Execute, and read every result before the
    call goes out of scope: the command's response lives in the connection's context, which is
    released (or deleted) when the call gives the connection back.

    Any thread may create calls; each call is used by the thread that created it. Not copyable.
*/
class ZelServerCall
{
public:
    ZelServerCall();
    ~ZelServerCall();

    ZelServerCall(const ZelServerCall&) = delete;
    ZelServerCall& operator=(const ZelServerCall&) = delete;

    /**
        Completes the command's request, stamps the logged-in session and user (0 and 0 without a
        login) and the client version "6.1.16", sets the SOAP header (session, compressed answer,
        user) and sends the request with ExecCommand; `context` names the folder for received files
        (may be null). True when the server answered without an error list.

        On an answer the command gets the response, also when it carries an error list (false: code
        and text are readable from the command). On a transport error, HTTP error or fault the
        command gets no response. With `report` set, an error list goes to the error reporter's
        ShowServerErrors and a failed call to its ShowSoapFault; without it nothing is reported.

        The whole call may take HOST.CallTimeout seconds (0: no limit) besides the time-out of each
        read; a call past it, or one ended by the shut-down (detail::CallGuard), fails with a
        receiver fault that says so, and the files its answer had written are removed. So does an
        answer beyond its bounds (HOST.MaxResponseBytes, HOST.MaxResponseItems): the fault names
        the bound, and the command when a list of the answer held more items than allowed. What
        such an answer took is given back to the system.
    */
    bool Execute(SoapCommand& command, SoapUserContext* context = nullptr, bool report = true);

    /** Ends every call waiting for the server at once (they fail as ended by the shut-down) and
        limits every later call to `seconds` in all. Async-signal-safe. */
    static void EndWaitingCalls(int seconds) noexcept;
    /** Whether EndWaitingCalls has run: the process is stopping, and nothing should begin a new
        session with the server (a re-login). Async-signal-safe. */
    static bool Stopping() noexcept;

    // The connection this call holds; valid until the call is destroyed.
    ZelServerAccess::KelSSvrProxyConnect& GetConnection() const { return *connection_; }

private:
    // Removes what the given-up answer wrote and leaves a fault naming the reason.
    void GiveUp(const ZelServerAccess::detail::CallGuard& guard, const SoapCommand& command);

    ZelServerAccess::KelSSvrProxyConnect* connection_;
};
