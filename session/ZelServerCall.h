#pragma once
// The one path by which server commands reach the content server.

class SoapCommand;
class SoapUserContext;

namespace ZelServerAccess
{
class KelSSvrProxyConnect;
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
    */
    bool Execute(SoapCommand& command, SoapUserContext* context = nullptr, bool report = true);

    // The connection this call holds; valid until the call is destroyed.
    ZelServerAccess::KelSSvrProxyConnect& GetConnection() const { return *connection_; }

private:
    ZelServerAccess::KelSSvrProxyConnect* connection_;
};
