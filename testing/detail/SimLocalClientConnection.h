#pragma once
// The generated ckel service as the simulated local client service runs it on each connection.

#include "soapKelClientServerService.h"

class SimLocalClientService;

/**
    One context of the simulated local client service: the service keeps one to configure, and
    every accepted connection is served by a copy of it. GetDatosSesion asks the owner how to
    answer (and journals the call there). Used by one thread at a time.
*/
class SimLocalClientConnection : public KelClientServerService
{
public:
    explicit SimLocalClientConnection(SimLocalClientService& owner);
    SimLocalClientConnection(const SimLocalClientConnection& other);
    ~SimLocalClientConnection() override;
    SimLocalClientConnection& operator=(const SimLocalClientConnection&) = delete;

    KelClientServerService* copy() override;
    int GetDatosSesion(ckel__DatosSesion_Response& result) override;

    int connectionNumber = 0;

private:
    static int CloseSocket(struct soap* context, SOAP_SOCKET socket);

    SimLocalClientService& owner_;
};
