#pragma once
// The user-interface plug-in's local listener: serves the mkel requests of local callers.

#include <atomic>
#include <memory>
#include <string>

#include "soapKelMiniSSvrService.h"

/**
    The local listener. `Start` binds a loopback port and runs an accept loop on a thread of its
    own; every accepted connection is served on a copy of this service in a further thread, so a
    request that waits for the host's main thread holds up only its own connection. The operations
    run on those copies: `Command` answers with what the request's `Execute` returns (the handler
    registered for the request class, KelMiniRequestHandlers) and with a Sender fault when
    "mkel:Command" carries no request; `InicioCliente` answers the empty "mkel:dummy";
    `LoginInDesignUserID` answers the logged-in user's id (0 while the model plug-in has not
    attached its session data) with empty lists.

    Only the loopback interface is served: the host "localhost" or an IPv4 loopback address binds
    127.0.0.1, "::1" binds ::1, and any other host makes `Start` fail. A client that asks for it
    keeps its connection for up to 100 requests. Each connection has the send and receive
    time-outs of HOST.IOTimeout, and a client that hangs up mid-answer cannot raise SIGPIPE.

    At most HOST.MaxConnections connections are served at once; further ones wait in the backlog.
    A connection stops counting once its last answer is going out, or once its peer has hung up
    while it waited for a next request (found when every place is taken), so a client that
    connects again does not wait for the old connection's thread to end.

    Accept failures with a system error back off, pausing longer after each failure in a row (at
    most a second); the 8th in a row is reported once (ZelErrorReporter and the log) with the reason
    in `GetErrorText`, and the loop goes on accepting: the first success afterwards clears the
    reason and resets the count.

    `Start` and `Stop` run on the host's main thread, never on a listener thread. `Stop` wakes the
    accept, stops the token that handlers wait on, shuts the open connections down and joins every
    thread the listener made, so handlers must honour the token. The destructor stops a listener
    that is still running. Not copyable.
*/
class KelMiniSSvrImpl : public KelMiniSSvrService {
public:
    // No thread, no socket until Start.
    KelMiniSSvrImpl(std::string host, int port, int backlog);
    ~KelMiniSSvrImpl() override;

    KelMiniSSvrImpl(const KelMiniSSvrImpl&) = delete;
    KelMiniSSvrImpl& operator=(const KelMiniSSvrImpl&) = delete;

    // Starts the listener thread and waits up to 10 seconds until it listens. False, with no
    // thread left running and the reason in GetErrorText, when the host is not a loopback host,
    // binding fails or the thread does not report in time. Call once.
    bool Start();
    void Stop();
    // Why the listener does not serve: the failed start, or accepts that keep failing; empty while
    // it serves.
    std::wstring GetErrorText() const;
    // The port listened on (the one chosen by the system when the port given was 0); 0 before a
    // successful start.
    int GetBoundPort() const;

    // A service on a copy of this context that serves one accepted connection for this listener.
    KelMiniSSvrService* copy() override;
    int Command(mkel__Command_Request* command, mkel__Response& result) override;
    int InicioCliente(mkel__dummy* result) override;
    int LoginInDesignUserID(mkel__LoginInDesignUserID_Response& result) override;

private:
    class Listener;

    // A connection's copy of the listener's context; the context's user pointer names the
    // listener it serves for.
    explicit KelMiniSSvrImpl(const struct soap& context);

    static int CloseConnectionSocket(struct soap* context, SOAP_SOCKET socket);
    static int AnswerGoingOut(struct soap* context);
    static int WaitForNextRequest(struct soap* context);
    static size_t ReceiveRequest(struct soap* context, char* buffer, size_t length);

    void Listen();
    void AcceptConnections();
    void ServeConnection();

    // The listening object's state; null on a connection's copy.
    std::unique_ptr<Listener> listener_;

    // A connection's copy: where its exchange is (shared with its slot, see Listener), and the
    // hooks its own hooks pass on to.
    std::shared_ptr<std::atomic<int>> phase_;
    bool waitingForRequest_ = true;
    int (*nextServeLoop_)(struct soap*) = nullptr;
    size_t (*nextReceive_)(struct soap*, char*, size_t) = nullptr;
};
