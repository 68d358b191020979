/*
 * Aims the generated SOAP proxy at the configured loopback port and bounds its waits.
 */
#include "InDesignModel/Core/KelClientServerCall.h"

#include <sys/socket.h>

#include <fmt/format.h>

#include "session/ZelClientConfig.h"

KelClientServerCall::KelClientServerCall()
    : endpoint_(fmt::format("http://127.0.0.1:{:d}", ZelClientConfig::GetInstance().GetLocalPort2()))
{
    // Points into endpoint_, which must stay unchanged while the proxy uses it.
    soap_endpoint = endpoint_.c_str();
    socket_flags = MSG_NOSIGNAL;
    connect_timeout = kTimeoutSeconds;
    send_timeout = kTimeoutSeconds;
    recv_timeout = kTimeoutSeconds;
}

KelClientServerCall::~KelClientServerCall() = default;
