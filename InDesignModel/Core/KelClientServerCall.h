#pragma once
// The proxy of the local client service, which hands the model plug-in the user's session.

#include <string>

#include "soapKelClientServerProxy.h"

/**
    A KelClientServerProxy whose endpoint is "http://127.0.0.1:<HOST.LocalPort2>": the local client
    service is reached on loopback only, in plain HTTP as that peer speaks, never at HOST.Host.
    Connect, send and receive time-outs of a few seconds keep the start-up on the main thread from
    hanging on a peer that accepts and stays silent. Used once, on the main thread; not copyable.
*/
class KelClientServerCall final : public KelClientServerProxy
{
public:
    // Seconds allowed to connect, and to send or receive, before the call fails.
    static constexpr int kTimeoutSeconds = 5;

    KelClientServerCall();
    ~KelClientServerCall() override;

    KelClientServerCall(const KelClientServerCall&) = delete;
    KelClientServerCall& operator=(const KelClientServerCall&) = delete;

    const std::string& GetEndpoint() const { return endpoint_; }

private:
    std::string endpoint_;
};
