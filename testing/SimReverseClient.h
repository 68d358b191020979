#pragma once
// Sends SOAP requests as a client over a connection that a server accepted.

#include <chrono>
#include <string>

#include <stdsoap2.h>

/**
    Lets a generated proxy (KelSSvrProxy, ZelIDEngineProxy, ...) send its requests over a connection
    that the simulated server accepted and served, with the roles reversed: the proxy's connect
    callback hands back the accepted socket instead of opening one, and its close callback only
    marks the connection as ended. The socket (and a TLS session on it) stays owned by the serving
    side, which closes it after this object is gone.

    Use: construct the proxy fresh (input and output modes as the accepted context's, e.g.
    `KelSSvrProxy proxy(accepted.imode, accepted.omode)`), attach it here, call its operations with
    `Endpoint()` as the endpoint, and pass each result to `Finish`. Requests carry keep-alive, so
    the peer's serve loop keeps the connection between them. Once the connection ended (the peer
    closed it, sent a fault or a `Connection: close`, or an I/O error broke it) no more requests go
    out: the connect callback fails with SOAP_TCP_ERROR.

    The proxy's `user` field is taken. The destructor detaches the proxy (its socket and TLS
    session set invalid, the connect callback failing from then on) without closing anything; the
    proxy must outlive this object. One thread at a time. Not copyable.
*/
class SimReverseClient
{
public:
    /** The outcome of one request. */
    struct Result
    {
        int error = 0;            // the runtime's result of the call
        int faultCode = 0;        // the peer's code read from the fault (FaultCodeFromText); 0 without a fault
        std::string faultText;    // the fault's reason text, empty without a fault
        bool peerClosed = false;  // the peer closed the connection after (or instead of) answering
    };

    // `accepted` is the context that served the connection (time-outs, TLS session), `socket` its
    // socket; `proxy` is a fresh proxy context.
    SimReverseClient(struct soap& proxy, const struct soap& accepted, SOAP_SOCKET socket);
    ~SimReverseClient();
    SimReverseClient(const SimReverseClient&) = delete;
    SimReverseClient& operator=(const SimReverseClient&) = delete;

    // "http://<peer address>:<peer port>" (or https on a TLS connection), for the request line.
    const char* Endpoint() const { return endpoint_.c_str(); }
    // The outcome of a call that returned `result`. When the call did not leave the connection
    // open, waits up to `closeWait` for the peer to close it.
    Result Finish(int result, std::chrono::milliseconds closeWait = std::chrono::seconds(2));
    // False once the connection ended (see above).
    bool IsOpen() const { return open_; }
    // Waits up to `timeout` for the peer to close the connection, reading nothing; true when it
    // did (or the connection is broken). Data the peer sends unasked does not count as a close.
    bool WaitForPeerClose(std::chrono::milliseconds timeout);
    // The peer's code behind a fault's reason text: an empty reason 12 (SOAP_FAULT: what the
    // runtime sends for a handler that returned it), the runtime's text for an unknown method 13
    // (SOAP_NO_METHOD), "Error <n>" n; 0 for any other text.
    static int FaultCodeFromText(const std::string& text);

private:
    static SOAP_SOCKET Open(struct soap* context, const char* endpoint, const char* host, int port);
    static int Close(struct soap* context);

    struct soap& proxy_;
    SOAP_SOCKET socket_;
    SSL* ssl_;
    BIO* bio_;
    std::string endpoint_;
    bool open_ = true;
    bool handedOut_ = false;
};
