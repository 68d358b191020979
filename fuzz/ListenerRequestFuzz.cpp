// Requests to the local listener and to the engine's listener: the whole HTTP request read by the
// request guard and the generated service, as each listener serves a connection (the guard set up
// as the listener sets it up), up to the request's handler and the answer.
// Input: one byte naming the listener, then the bytes the connection delivers.

#include "FuzzProcess.h"
#include "session/ZelRequestGuard.h"
#include "soapKelMiniSSvrService.h"
#include "soapZelIDEngineService.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{

const char* gRequest = nullptr;
std::size_t gRequestSize = 0;
std::size_t gRequestRead = 0;

std::size_t ReceiveRequest(struct soap*, char* buffer, std::size_t length)
{
    const std::size_t count = std::min(length, gRequestSize - gRequestRead);
    std::memcpy(buffer, gRequest + gRequestRead, count);
    gRequestRead += count;
    return count;
}

int SendNowhere(struct soap*, const char*, std::size_t) { return SOAP_OK; }

// The local listener runs the request's own Execute (no handler is registered here: the answer
// carries the "no handler" error).
class LocalListener : public KelMiniSSvrService
{
public:
    int Command(mkel__Command_Request* command, mkel__Response& result) override
    {
        if (command == nullptr)
            return soap_senderfault("mkel:Command carries no request", nullptr);
        result._response = command->Execute();
        return SOAP_OK;
    }
};

// The engine answers with an empty response.
class EngineListener : public ZelIDEngineService
{
public:
    int EngineExecCommand(vys__CRequest*, ide__EngineExecCommandResponse& result) override
    {
        result.data = nullptr;
        return SOAP_OK;
    }
};

template <class Service>
void Serve(const char* name, bool localCallersOnly)
{
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, pair) != 0)
        std::abort();
    // The request comes from memory, but the guard waits for the socket to be readable before each
    // read: one byte that nobody reads keeps it so.
    if (::write(pair[1], "", 1) != 1)
        std::abort();
    {
        Service service;
        service.frecv = &ReceiveRequest;
        service.fsend = &SendNowhere;
        ZelRequestGuard::Settings settings;
        settings.listenerName = name;
        settings.maxRequestBytes = 1u << 20;
        settings.deadlineSeconds = 30;
        settings.localCallersOnly = localCallersOnly;
        ZelRequestGuard::Install(&service, settings);
        service.socket = pair[0];
        (void)service.serve();
        (void)ZelRequestGuard::WasRefused(&service);
        // The runtime closes the connection's socket when it ends the connection; else it is closed
        // here.
        if (soap_valid_socket(service.socket)) {
            ::close(service.socket);
            service.socket = SOAP_INVALID_SOCKET;
        }
    }
    ::close(pair[1]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    zel_fuzz::PrepareProcess();
    if (size == 0)
        return 0;
    gRequest = reinterpret_cast<const char*>(data + 1);
    gRequestSize = size - 1;
    gRequestRead = 0;
    if (data[0] % 2 == 0)
        Serve<LocalListener>("local listener", true);
    else
        Serve<EngineListener>("engine", false);
    return 0;
}
