/*
 * Runs the simulated local client service's side of one gSOAP connection, where the owner's mode
 * decides whether the session call gets data, a fault, non-HTTP bytes or silence.
 */
#include "testing/detail/SimLocalClientConnection.h"

#include <sys/socket.h>
#include <unistd.h>

#include <string_view>

#include "testing/SimLocalClientService.h"

namespace {

// Neither a status line nor headers: no HTTP client can read an answer out of it.
constexpr std::string_view kNotHttp = "this is no HTTP answer\x01\x02\r\n\r\n";

} // namespace

SimLocalClientConnection::SimLocalClientConnection(SimLocalClientService& owner) : owner_(owner)
{
    fclosesocket = &CloseSocket;
    // Writing to a socket the client has closed then fails with an error instead of raising
    // SIGPIPE, which would end the process.
    socket_flags = MSG_NOSIGNAL;
    // A stuck client must not hold a connection thread for ever; Stop also shuts sockets down.
    recv_timeout = 60;
    send_timeout = 60;
}

// The connection number is not copied: a copy starts at 0 until it is given its own.
SimLocalClientConnection::SimLocalClientConnection(const SimLocalClientConnection& other)
    : KelClientServerService(other), owner_(other.owner_)
{
}

SimLocalClientConnection::~SimLocalClientConnection() = default;

KelClientServerService* SimLocalClientConnection::copy()
{
    return new SimLocalClientConnection(*this);
}

int SimLocalClientConnection::CloseSocket(struct soap* context, SOAP_SOCKET socket)
{
    // Forget comes before close, because a closed descriptor's number can be reused at once by a
    // new connection, whose entry a late Forget would hit.
    static_cast<SimLocalClientConnection*>(context)->owner_.threads_.Forget(socket);
    return ::close(socket) == 0 ? SOAP_OK : SOAP_EOF;
}

int SimLocalClientConnection::GetDatosSesion(ckel__DatosSesion_Response& result)
{
    switch (owner_.Record(connectionNumber)) {
    case SimLocalClientService::Mode::Answer: {
        const SimSessionData answer = owner_.Answer();
        result.m_nSesionID = answer.sessionId;
        result.m_nIDUsuario = answer.userId;
        result.m_sUsuario = answer.userName;
        result.m_nActionCheckin = answer.checkinAction;
        return SOAP_OK;
    }
    case SimLocalClientService::Mode::Fault:
        return soap_receiverfault("the local client service has no session to hand out", nullptr);
    case SimLocalClientService::Mode::MalformedHttp:
        (void)fsend(this, kNotHttp.data(), kNotHttp.size());
        break;
    case SimLocalClientService::Mode::Silent:
        owner_.Hold();
        break;
    }
    keep_alive = 0;
    soap_force_closesock(this);
    // SOAP_STOP tells gSOAP that the reply is already dealt with, so it sends neither response nor
    // fault.
    return error = SOAP_STOP;
}
