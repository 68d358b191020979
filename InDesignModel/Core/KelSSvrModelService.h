#pragma once
// The model plug-in's side of the reverse channel: the server's requests served on its connection.

#include <cstddef>

#include "soapKelSSvrService.h"

/**
    Serves the server's requests on the server client's kept connection, built on a copy of that
    connection's context. Three operations are handled: testConnection answers 1, messageCheckin
    queues the document id for the main thread, notifyKillUser kills the session when it names the
    signed-in user. Every other operation of the service answers the fault 12, and an unknown
    element gets 13 from dispatch; a fault closes the connection. The receive time-out of the
    connection applies while a request is read, not while the service waits for the next one:
    that wait ends only when the server sends, the connection breaks (TCP keep-alive finds a server
    that has gone) or the connection is shut down.

    The copy shares the connection's descriptor (and TLS session) but never closes them: Release
    hands them back to their owner before the service is destroyed. Used on the reverse-channel
    thread only; not copyable (copy() makes a fresh service on a copy of the context).
*/
class KelSSvrModelService final : public KelSSvrService
{
public:
    // The answer of the operations the model does not handle.
    static constexpr int kNotHandled = 12;

    explicit KelSSvrModelService(const struct soap& connection);
    ~KelSSvrModelService() override;

    KelSSvrModelService(const KelSSvrModelService&) = delete;
    KelSSvrModelService& operator=(const KelSSvrModelService&) = delete;

    // Forgets the shared descriptor and TLS session, leaving them to the connection they came from.
    void Release();

    KelSSvrService* copy() override;
    int dispatch() override;

    int ExecCommand(vys__CRequest* command, nskel__ExecCommandResponse& result) override;
    int SendCommand(vys__CRequest* command, nskel__SendCommandResponse& result) override;
    int BeginCommand(vys__CRequest* command, nskel__BeginCommandResponse& result) override;
    int GetCommandStatus(vys__CStatusRequest* commandInfo, nskel__GetCommandStatusResponse& result) override;
    int GetCommandResponse(vys__CResponseRequest* command, nskel__ExecCommandResponse& result) override;
    int Command(nskel__Command_Request* command, nskel__Response& result) override;
    int Control(int cmd, int value, nskel__ControlResponse& result) override;
    int DownloadZelUpdate(int typeApp, nskel__DownloadUpdateRes& result) override;
    int clientConnect(int sessionId, nskel__clientConnectResponse& result) override;
    int messageReady(nskel__messageReadyResponse* result) override;
    int messageCheckin(int servDocId, nskel__messageCheckinResponse* result) override;
    int notifyPublicity(int servInstPubID, bool resetNotify, nskel__notifyPublicityResponse* result) override;
    int notifyKillUser(int userId, nskel__notifyKillUserResponse* result) override;
    int testConnection(nskel__testConnectionResponse& result) override;

private:
    // The runtime's receive callback: waits without limit for the first bytes of a request, then
    // receives as the connection does.
    static std::size_t ReceiveRequest(struct soap* context, char* buffer, std::size_t length);
    void WaitForRequest() const;

    std::size_t (*receive_)(struct soap*, char*, std::size_t) = nullptr;
    bool awaitingRequest_ = true;
};
