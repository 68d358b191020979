#pragma once
// One SOAP connection to the content server, set up from the client configuration.

#include <string>
#include <string_view>

#include "session/ServerConnectionSetup.h"
#include "soapKelSSvrProxy.h"

namespace ZelServerAccess
{

/**
    The generated server proxy with its endpoint, transfer modes, time-outs, size bound, attachment
    streams and TLS set up at construction (SetUpConnection). Everything a call receives lives in the
    proxy's context until ReleaseReceived or destruction. Used by one thread at a time; not copyable.
*/
class KelSSvrProxyConnect : public KelSSvrProxy
{
public:
    explicit KelSSvrProxyConnect(bool secure);
    // As above with the runtime's input and output modes (chunked transfer is always added).
    KelSSvrProxyConnect(bool secure, soap_mode inputMode, soap_mode outputMode);
    ~KelSSvrProxyConnect() override;

    KelSSvrProxyConnect(const KelSSvrProxyConnect&) = delete;
    KelSSvrProxyConnect& operator=(const KelSSvrProxyConnect&) = delete;

    // Stores the URL as the endpoint (UTF-8, at most 255 bytes).
    void SetEndpoint(const std::wstring& url);
    // Rebuilds the endpoint from the stored host and port for the scheme; TLS is not set up again.
    void UseScheme(bool secure);
    // Whether a connection starts on HTTPS: every HOST.Scheme but "http".
    static bool StartsSecure();
    // With HOST.Scheme "auto", probes the server with testConnection over the verified HTTPS
    // endpoint. When that fails before the server showed any certificate (a plain HTTP answer to
    // the handshake, a reset, no server at all), switches to plain HTTP with one WARN line: "the
    // server did not answer over HTTPS; using plain HTTP for <scope>: <the probe's fault>". When a
    // certificate was seen (not trusted, wrong host name) or TLS could not be set up, it stays on
    // HTTPS and logs "not falling back to plain HTTP: <DescribeFailure>" at ERROR. Other schemes
    // never fall back: nothing happens. The probe is bounded as a server call is (HOST.CallTimeout)
    // and ended by the shut-down like one; a probe so ended keeps HTTPS with one WARN line. What
    // the probe received is released.
    void ProbeAutoScheme(std::string_view scope);
    // Why the last call over this connection failed, naming host, port and cause
    // (DescribeConnectionFailure); read it before ReleaseReceived.
    std::string DescribeFailure();
    // Frees everything received so far (answers, faults, the header) and closes the socket; after
    // a large answer the freed memory is given back to the system.
    void ReleaseReceived();

    const std::wstring& GetHost() const { return host_; }
    int GetPort() const { return port_; }
    bool IsSecure() const { return secure_; }
    // False when TLS was asked for and could not be set up; calls then fail.
    bool IsTlsReady() const { return tlsReady_; }

private:
    char endpoint_[kEndpointBufferSize] = {};
    std::wstring host_;
    int port_ = 0;
    bool secure_ = false;
    bool tlsReady_ = true;
};

} // namespace ZelServerAccess
