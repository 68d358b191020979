#include "InDesignModel/Core/KelSSvrModelService.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>

#include "InDesignModel/Core/ZelCheckinMessage.h"
#include "InDesignModel/Core/ZelKillUserMessage.h"
#include "session/ZelCheckinMessageData.h"

namespace
{
// The descriptor and the TLS session belong to the connection the service was copied from: ending
// them is its owner's. The runtime calls this where it would shut the connection down, free the
// TLS session and close the descriptor.
int LeaveConnectionToItsOwner(struct soap*)
{
    return SOAP_OK;
}
} // namespace

KelSSvrModelService::KelSSvrModelService(const struct soap& connection) : KelSSvrService(connection)
{
    fclose = &LeaveConnectionToItsOwner;
    receive_ = connection.frecv == &ReceiveRequest ? static_cast<const KelSSvrModelService&>(connection).receive_
                                                   : connection.frecv;
    frecv = &ReceiveRequest;
#ifdef WITH_OPENSSL
    // A copied context starts without a TLS session; the connection's one carries the requests.
    ssl = connection.ssl;
    bio = connection.bio;
#endif
}

KelSSvrModelService::~KelSSvrModelService()
{
    Release();
}

void KelSSvrModelService::Release()
{
    socket = SOAP_INVALID_SOCKET;
    master = SOAP_INVALID_SOCKET;
#ifdef WITH_OPENSSL
    ssl = nullptr;
    bio = nullptr;
#endif
}

int KelSSvrModelService::dispatch()
{
    const int result = KelSSvrService::dispatch();
    awaitingRequest_ = true;
    return result;
}

std::size_t KelSSvrModelService::ReceiveRequest(struct soap* context, char* buffer, std::size_t length)
{
    auto* service = static_cast<KelSSvrModelService*>(context);
    if (!service->awaitingRequest_)
        return service->receive_(context, buffer, length);
    service->WaitForRequest();
    const std::size_t received = service->receive_(context, buffer, length);
    // Empty lines before a request (the end of the previous message) do not start it.
    const auto endOfLine = [](char c) { return c == '\r' || c == '\n'; };
    service->awaitingRequest_ = received > 0 && std::all_of(buffer, buffer + received, endOfLine);
    return received;
}

void KelSSvrModelService::WaitForRequest() const
{
#ifdef WITH_OPENSSL
    // Bytes the TLS session has already taken off the connection are there at once.
    if (ssl != nullptr && SSL_pending(ssl) > 0)
        return;
#endif
    pollfd waiting{socket, POLLIN, 0};
    // Until the server sends, hangs up, keep-alive finds it gone, or Stop or Kill shut the
    // connection down; the receive that follows reports which.
    while (::poll(&waiting, 1, -1) < 0 && errno == EINTR)
        continue;
}

KelSSvrService* KelSSvrModelService::copy()
{
    return new KelSSvrModelService(static_cast<const struct soap&>(*this));
}

int KelSSvrModelService::ExecCommand(vys__CRequest*, nskel__ExecCommandResponse&)
{
    return kNotHandled;
}

int KelSSvrModelService::SendCommand(vys__CRequest*, nskel__SendCommandResponse&)
{
    return kNotHandled;
}

int KelSSvrModelService::BeginCommand(vys__CRequest*, nskel__BeginCommandResponse&)
{
    return kNotHandled;
}

int KelSSvrModelService::GetCommandStatus(vys__CStatusRequest*, nskel__GetCommandStatusResponse&)
{
    return kNotHandled;
}

int KelSSvrModelService::GetCommandResponse(vys__CResponseRequest*, nskel__ExecCommandResponse&)
{
    return kNotHandled;
}

int KelSSvrModelService::Command(nskel__Command_Request*, nskel__Response&)
{
    return kNotHandled;
}

int KelSSvrModelService::Control(int, int, nskel__ControlResponse&)
{
    return kNotHandled;
}

int KelSSvrModelService::DownloadZelUpdate(int, nskel__DownloadUpdateRes&)
{
    return kNotHandled;
}

int KelSSvrModelService::clientConnect(int, nskel__clientConnectResponse&)
{
    return kNotHandled;
}

int KelSSvrModelService::messageReady(nskel__messageReadyResponse*)
{
    return kNotHandled;
}

int KelSSvrModelService::messageCheckin(int servDocId, nskel__messageCheckinResponse*)
{
    ZelCheckinMessageData message;
    message.documentId = servDocId;
    ZelCheckinMessage::GetInstance().Push(message);
    return SOAP_OK;
}

int KelSSvrModelService::notifyPublicity(int, bool, nskel__notifyPublicityResponse*)
{
    return kNotHandled;
}

int KelSSvrModelService::notifyKillUser(int userId, nskel__notifyKillUserResponse*)
{
    return ZelKillUserMessage::GetInstance().NotifyKillUser(userId);
}

int KelSSvrModelService::testConnection(nskel__testConnectionResponse& result)
{
    result.value = 1;
    return SOAP_OK;
}
