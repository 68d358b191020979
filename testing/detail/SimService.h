#pragma once
// The generated nskel service as the simulated content server runs it on each connection.

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "soapKelSSvrService.h"
#include "testing/SimAnswer.h"
#include "testing/SimRequest.h"
#include "testing/detail/SimTreeArray.h"

class SimulatedServer;

/**
    One context of the simulated server: the listening server keeps one to configure (modes, TLS,
    callbacks), and every accepted connection is served by a copy of it. Received DIME attachments
    are kept in memory by the context's own write callbacks; the HTTP headers that the journal needs
    are caught while the runtime parses them. Per-request state (headers, attachments, a cut-off
    send, compression of the answer) is reset after each request. Used by one thread at a time.
*/
class SimService : public KelSSvrService
{
public:
    explicit SimService(SimulatedServer& server);
    SimService(const SimService& other);
    ~SimService() override;
    SimService& operator=(const SimService&) = delete;

    KelSSvrService* copy() override;
    int dispatch() override;
    int ExecCommand(vys__CRequest* command, nskel__ExecCommandResponse& result) override;
    int testConnection(nskel__testConnectionResponse& result) override;
    // Answered (unless a failure is injected) and the connection kept for the reverse channel.
    int clientConnect(int sessionId, nskel__clientConnectResponse& result) override;

    int connectionNumber = 0;
    bool tls = false;
    // Set once an answer that keeps its connection went out (SimAnswer::keepConnection, or an
    // answered clientConnect, whose connection becomes the reverse channel): serving ends and the
    // connection is handed to it.
    std::function<void(struct soap&, int)> handOver;

private:
    static void* DimeWriteOpen(struct soap* context, const char* id, const char* type, const char* options);
    static int DimeWrite(struct soap* context, void* handle, const char* buffer, std::size_t length);
    static void DimeWriteClose(struct soap* context, void* handle);
    static int ParseHeader(struct soap* context, const char* key, const char* value);
    static int CloseSocket(struct soap* context, SOAP_SOCKET socket);
    static int CuttingSend(struct soap* context, const char* data, std::size_t length);
    static int TricklingSend(struct soap* context, const char* data, std::size_t length);

    // The record of a request, without its attachments (TakeAttachments, once its parameters are read).
    SimRequest NewRecord(const char* operation);
    // Moves the request's received attachments into its record.
    void TakeAttachments(SimRequest& record);
    // Waits, records, then applies the answer's fault, raw bytes, cut-off and compression. Returns
    // the operation's result; `fill` builds the normal answer.
    template <class Fill>
    int Respond(SimRequest& record, const SimAnswer& answer, Fill fill);
    int SendRawAndClose(const std::string& bytes);
    void ResetRequestState();
    // Whether any value (at any depth) is an attached file.
    static bool HasFile(const std::vector<SimValue>& values);

    SimValue RecordItem(const xsd__anyType* item) const;
    const SimAttachment* FindAttachment(const void* handle) const;
    xsd__anyType* NewItem(const SimValue& value);
    vys__array* NewArray(const std::vector<SimValue>& values);
    vys__CResponseData* NewResponseData(int commandType, const SimAnswer& answer);

    SimulatedServer& server_;
    std::deque<SimAttachment> incoming_;
    // The arrays of the answer being written (their items live in the context), dropped with the
    // request's state once it went out.
    std::deque<SimTreeArray> arrays_;
    std::string contentEncoding_;
    std::string transferEncoding_;
    std::string contentType_;
    std::optional<std::size_t> cutRemaining_;
    std::chrono::milliseconds trickle_{0};
    std::size_t fastBytesLeft_ = 0;
    int (*plainSend_)(struct soap*, const char*, std::size_t) = nullptr;
    int (*plainParseHeader_)(struct soap*, const char*, const char*) = nullptr;
};
