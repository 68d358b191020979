#include "testing/SimEngineDriver.h"

#include <strings.h>
#include <sys/socket.h>

#include <cstring>
#include <utility>

#include "common/VyTextUtils.h"
#include "soapH.h"
#include "soapZelIDEngineProxy.h"
#include "testing/SimEventLog.h"
#include "testing/SimReverseClient.h"
#include "testing/SimulatedServer.h"
#include "testing/detail/SimSendUnderElement.h"

namespace {

constexpr int kRegisterEngine = 102;
constexpr int kListenerKind = 0;
constexpr int kClientEngineKind = 1;
constexpr int kConnectTimeoutSeconds = 10;
constexpr int kSendTimeoutSeconds = 30;
// Lets the registration's answer reach the engine before the first request does; on a kept
// connection it also keeps the first request out of the read that takes the answer's tail (an
// engine serving on a copy of its proxy's context would lose bytes the proxy had buffered).
constexpr std::chrono::milliseconds kScriptStartDelay{100};

template <class T, class V>
xsd__anyType* NewAnyValueItem(struct soap* context, T* (*create)(struct soap*, int), V value)
{
    T* item = create(context, -1);
    item->__item = std::move(value);
    return item;
}

// The request's parameter values as protocol items; kinds a request never carries become empty.
xsd__anyType* NewItem(struct soap* context, const SimValue& value)
{
    switch (value.kind) {
    case SimValue::Kind::Int:
        return NewAnyValueItem(context, soap_new_xsd__int_, static_cast<int>(value.number));
    case SimValue::Kind::Bool:
        return NewAnyValueItem(context, soap_new_xsd__boolean_, value.number != 0);
    case SimValue::Kind::String:
        return NewAnyValueItem(context, soap_new_xsd__string_, value.text);
    case SimValue::Kind::CString:
        return NewAnyValueItem(context, soap_new_xsd__cstring_, value.narrow);
    case SimValue::Kind::Double:
        return NewAnyValueItem(context, soap_new_xsd__double_, value.real);
    case SimValue::Kind::Array: {
        vys__array* array = soap_new_vys__array(context);
        array->__sizeitem = static_cast<int>(value.items.size());
        array->item = static_cast<xsd__anyType**>(
            soap_malloc(context, sizeof(xsd__anyType*) * (value.items.size() + 1)));
        for (std::size_t i = 0; i < value.items.size(); ++i)
            array->item[i] = NewItem(context, value.items[i]);
        return array;
    }
    default:
        return soap_new_vys__empty(context);
    }
}

int CatchContentEncoding(struct soap* context, const char* key, const char* value);

/** The generated engine proxy, remembering the answer's Content-Encoding. */
class EngineProxy : public ZelIDEngineProxy
{
public:
    explicit EngineProxy(int receiveTimeout, soap_mode imode = SOAP_IO_DEFAULT, soap_mode omode = SOAP_IO_DEFAULT)
        : ZelIDEngineProxy(imode, omode)
    {
        connect_timeout = kConnectTimeoutSeconds;
        send_timeout = kSendTimeoutSeconds;
        recv_timeout = receiveTimeout;
        socket_flags = MSG_NOSIGNAL;
        plainParseHeader = fparsehdr;
        fparsehdr = &CatchContentEncoding;
    }

    int (*plainParseHeader)(struct soap*, const char*, const char*) = nullptr;
    std::string contentEncoding;
};

int CatchContentEncoding(struct soap* context, const char* key, const char* value)
{
    auto* proxy = static_cast<EngineProxy*>(context);
    if (::strcasecmp(key, "Content-Encoding") == 0 && value != nullptr)
        proxy->contentEncoding = value;
    return proxy->plainParseHeader(context, key, value);
}

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

void ReadResponseData(const vys__CResponseData& data, SimEngineAnswer& answer)
{
    answer.hasData = true;
    answer.responseCommandType = data.mCommandType;
    answer.runStatus = data.mRunStatus;
    if (data.mError != nullptr && data.mError->__sizeitem >= 2)
        answer.error = std::make_pair(data.mError->GetInt(0), data.mError->GetString(1));
    if (data.mInfo != nullptr)
        for (int i = 0; i + 1 < data.mInfo->__sizeitem; i += 2)
            answer.info.emplace_back(data.mInfo->GetInt(i), data.mInfo->GetString(i + 1));
    if (data.mData == nullptr)
        return;
    answer.dataItems = data.mData->__sizeitem;
    for (int i = 0; i < data.mData->__sizeitem; ++i) {
        answer.dataTexts.push_back(data.mData->GetString(i));
        std::vector<std::vector<int>> rows;
        if (const vys__array* list = data.mData->GetArray(i))
            for (int r = 0; r < list->__sizeitem; ++r)
                if (const vys__array* row = list->GetArray(r)) {
                    std::vector<int> values;
                    for (int k = 0; k < row->__sizeitem; ++k)
                        values.push_back(row->GetInt(k));
                    rows.push_back(std::move(values));
                }
        answer.dataRows.push_back(std::move(rows));
    }
}

// An "ide:EngineExecCommand" request written under another element name: what an engine sees of an
// operation it does not serve. Returns the runtime's result of sending it and reading the answer.
int SendUnderElement(EngineProxy& proxy, const char* endpoint, const char* element, vys__CRequest* command,
                     ide__EngineExecCommandResponse& response)
{
    struct soap* context = &proxy;
    ide__EngineExecCommand body;
    soap_default_ide__EngineExecCommand(context, &body);
    body.command = command;
    const int sent = SimSendUnderElement(
        context, endpoint, element, [&] { soap_serialize_ide__EngineExecCommand(context, &body); },
        [&](const char* name) { return soap_put_ide__EngineExecCommand(context, &body, name, ""); });
    return sent != SOAP_OK ? sent : proxy.recv_EngineExecCommand(response);
}

std::string RequestLine(const SimEngineRequest& request, int index, const std::string& target)
{
    std::string line = "engine-request " + std::to_string(index) + " ";
    line += request.element.empty() ? "code=" + std::to_string(request.commandType) : "element=" + request.element;
    if (request.element.empty()) {
        line += " params=" + SimEventLog::ValueText(SimValue::Array(request.params));
        line += std::string(" compressed=") + (request.compressedResponse ? "1" : "0");
    }
    return line + " to=" + target;
}

std::string AnswerLine(const SimEngineAnswer& answer)
{
    std::string line = "engine-answer " + std::to_string(answer.index) + " ";
    line += answer.element.empty() ? "code=" + std::to_string(answer.commandType) : "element=" + answer.element;
    line += " status=" + std::to_string(answer.status);
    if (answer.fault)
        line += " fault=" + Quoted(answer.faultText);
    if (answer.hasData) {
        line += " commandType=" + std::to_string(answer.responseCommandType);
        line += " runStatus=" + std::to_string(answer.runStatus);
        if (answer.error)
            line += " error=" + std::to_string(answer.error->first) + " " + Quoted(Utf16ToUtf8(answer.error->second));
        else
            line += " error=none";
        line += " data=" + (answer.dataItems ? std::to_string(*answer.dataItems) : std::string("none"));
        // The items that carry something: texts, and the ints of rows.
        for (std::size_t i = 0; i < answer.dataTexts.size(); ++i)
            if (!answer.dataTexts[i].empty())
                line += " item" + std::to_string(i) + "=" + Quoted(Utf16ToUtf8(answer.dataTexts[i]));
        for (std::size_t i = 0; i < answer.dataRows.size(); ++i) {
            if (answer.dataRows[i].empty())
                continue;
            line += " item" + std::to_string(i) + "=[";
            for (std::size_t r = 0; r < answer.dataRows[i].size(); ++r) {
                line += r == 0 ? "[" : ", [";
                for (std::size_t k = 0; k < answer.dataRows[i][r].size(); ++k)
                    line += (k == 0 ? "" : ", ") + std::to_string(answer.dataRows[i][r][k]);
                line += "]";
            }
            line += "]";
        }
    } else if (!answer.fault) {
        line += " nodata";
    }
    if (!answer.contentEncoding.empty())
        line += " encoding=" + answer.contentEncoding;
    return line;
}

// Sends one request with the proxy (a fresh one, or one attached to a kept connection) and reads
// what came back.
SimEngineAnswer Exchange(EngineProxy& proxy, const char* endpoint, const SimEngineRequest& request, int index)
{
    SimEngineAnswer answer;
    answer.index = index;
    answer.commandType = request.commandType;
    answer.element = request.element;
    answer.sent = std::chrono::system_clock::now();
    if (request.compressedResponse)
        soap_set_omode(&proxy, SOAP_ENC_ZLIB);
    else
        soap_clr_omode(&proxy, SOAP_ENC_ZLIB);
    proxy.soap_header(0, request.compressedResponse, 0);
    vys__CRequest* command = soap_new_vys__CRequest(&proxy);
    command->mCommandType = request.commandType;
    command->mParams = static_cast<vys__array*>(NewItem(&proxy, SimValue::Array(request.params)));
    ide__EngineExecCommandResponse result;
    answer.status = request.element.empty()
                        ? proxy.EngineExecCommand(endpoint, nullptr, command, result)
                        : SendUnderElement(proxy, endpoint, request.element.c_str(), command, result);
    answer.answered = std::chrono::system_clock::now();
    answer.contentEncoding = proxy.contentEncoding;
    if (answer.status != SOAP_OK) {
        answer.fault = proxy.fault != nullptr;
        const char* text = answer.fault ? proxy.soap_fault_string() : nullptr;
        answer.faultText = text != nullptr ? text : "";
    } else if (result.data != nullptr) {
        ReadResponseData(*result.data, answer);
    }
    return answer;
}

} // namespace

SimEngineDriver::SimEngineDriver(SimulatedServer& server, SimEventLog& events) : server_(server), events_(events) {}

SimEngineDriver::~SimEngineDriver()
{
    Stop();
}

void SimEngineDriver::Install()
{
    server_.SetScript(kRegisterEngine, [this](const SimRequest& request) {
        const std::vector<SimValue>* slots = request.params ? &request.params->items : nullptr;
        if (slots == nullptr || slots->empty() || (*slots)[0].kind != SimValue::Kind::Int)
            return SimAnswer::Error(1, L"SCRegisterEngine needs the engine kind in slot 0");
        const int kind = static_cast<int>((*slots)[0].number);
        if (kind == kClientEngineKind) {
            const int id = ++lastEngineId_;
            events_.Add("engine-registered id=" + std::to_string(id) + " kind=1");
            SimAnswer answer = SimAnswer::Data({SimValue::Int(id)});
            answer.keepConnection = [this, id](struct soap& accepted, int socket) {
                RunOnConnection(accepted, socket, id);
            };
            {
                // A newer registration supersedes the connection of the one before.
                std::lock_guard<std::mutex> lock(mutex_);
                clientEngineId_ = id;
            }
            return answer;
        }
        if (kind != kListenerKind || slots->size() < 3 || (*slots)[1].kind != SimValue::Kind::String ||
            (*slots)[2].kind != SimValue::Kind::Int)
            return SimAnswer::Error(1, L"SCRegisterEngine needs kind 0 or 1, a host and a port");
        const int id = ++lastEngineId_;
        const std::string host = Utf16ToUtf8((*slots)[1].text);
        const int port = static_cast<int>((*slots)[2].number);
        events_.Add("engine-registered id=" + std::to_string(id) + " kind=0 host=" + Quoted(host) +
                    " port=" + std::to_string(port));
        OnListenerRegistered(host, port);
        return SimAnswer::Data({SimValue::Int(id)});
    });
}

void SimEngineDriver::SetScript(std::vector<SimEngineRequest> script)
{
    std::lock_guard<std::mutex> lock(mutex_);
    script_ = std::move(script);
}

void SimEngineDriver::SetReceiveTimeout(int seconds)
{
    receiveTimeout_ = seconds;
}

void SimEngineDriver::OnListenerRegistered(std::string host, int port)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_ || script_.empty())
        return;
    runners_.emplace_back([this, host = std::move(host), port] {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            if (answered_.wait_for(lock, kScriptStartDelay, [this] { return stopping_; }))
                return;
        }
        (void)RunAgainst(host, port);
    });
}

std::vector<SimEngineAnswer> SimEngineDriver::RunAgainst(const std::string& host, int port)
{
    std::vector<SimEngineRequest> script;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        script = script_;
    }
    std::vector<SimEngineAnswer> answers(script.size());
    std::vector<std::thread> concurrent;
    for (std::size_t i = 0; i < script.size(); ++i) {
        if (script[i].delay.count() > 0)
            std::this_thread::sleep_for(script[i].delay);
        const int index = static_cast<int>(i) + 1;
        if (script[i].concurrent) {
            concurrent.emplace_back(
                [&, i, index] { answers[i] = Send(host, port, script[i], index); });
            continue;
        }
        answers[i] = Send(host, port, script[i], index);
    }
    for (std::thread& thread : concurrent)
        thread.join();
    return answers;
}

SimEngineAnswer SimEngineDriver::Send(const std::string& host, int port, const SimEngineRequest& request, int index)
{
    events_.Add(RequestLine(request, index, host + ":" + std::to_string(port)));
    EngineProxy proxy(receiveTimeout_);
    const std::string endpoint = "http://" + host + ":" + std::to_string(port);
    const SimEngineAnswer answer = Exchange(proxy, endpoint.c_str(), request, index);
    Record(answer);
    return answer;
}

void SimEngineDriver::RunOnConnection(struct soap& accepted, int socket, int engineId)
{
    std::vector<SimEngineRequest> script;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_)
            return;
        script = script_;
        connectionSockets_.insert(socket);
    }
    RunScriptOnConnection(accepted, socket, engineId, script);
    std::lock_guard<std::mutex> lock(mutex_);
    connectionSockets_.erase(socket);
    // Under the mutex: once Stop sees no connection left, the driver may be destroyed.
    answered_.notify_all();
}

void SimEngineDriver::RunScriptOnConnection(struct soap& accepted, int socket, int engineId,
                                            const std::vector<SimEngineRequest>& script)
{
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (answered_.wait_for(lock, kScriptStartDelay, [this] { return stopping_; }))
            return;
    }
    const std::string target = "client engine " + std::to_string(engineId);
    EngineProxy proxy(receiveTimeout_, accepted.imode, accepted.omode & ~SOAP_ENC_ZLIB);
    SimReverseClient client(proxy, accepted, socket);
    for (std::size_t i = 0; i < script.size() && client.IsOpen() && IsCurrentClientEngine(engineId); ++i) {
        if (script[i].delay.count() > 0)
            std::this_thread::sleep_for(script[i].delay);
        const int index = static_cast<int>(i) + 1;
        events_.Add(RequestLine(script[i], index, target));
        SimEngineAnswer answer = Exchange(proxy, client.Endpoint(), script[i], index);
        const SimReverseClient::Result outcome = client.Finish(answer.status);
        proxy.destroy();
        Record(answer);
        if (outcome.peerClosed)
            events_.Add("engine-connection-closed id=" + std::to_string(engineId) + " by=engine");
    }
    // The engine keeps its connection; so does the server until it is told otherwise.
    while (client.IsOpen() && IsCurrentClientEngine(engineId)) {
        if (client.WaitForPeerClose(std::chrono::milliseconds(100))) {
            events_.Add("engine-connection-closed id=" + std::to_string(engineId) + " by=engine");
            return;
        }
    }
    if (client.IsOpen())
        events_.Add("engine-connection-closed id=" + std::to_string(engineId) + " by=server");
}

bool SimEngineDriver::IsCurrentClientEngine(int engineId) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return !stopping_ && clientEngineId_ == engineId;
}

void SimEngineDriver::CloseClientConnection()
{
    std::lock_guard<std::mutex> lock(mutex_);
    clientEngineId_ = 0;
}

void SimEngineDriver::Record(const SimEngineAnswer& answer)
{
    events_.Add(AnswerLine(answer));
    {
        std::lock_guard<std::mutex> lock(mutex_);
        answers_.push_back(answer);
    }
    answered_.notify_all();
}

std::vector<SimEngineAnswer> SimEngineDriver::Answers() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return answers_;
}

bool SimEngineDriver::WaitForAnswers(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(mutex_);
    return answered_.wait_for(lock, timeout, [&] { return answers_.size() >= count; });
}

void SimEngineDriver::Stop()
{
    std::vector<std::thread> runners;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        stopping_ = true;
        runners.swap(runners_);
        // A request under way on a kept connection ends at once; the server still owns the socket.
        for (int socket : connectionSockets_)
            ::shutdown(socket, SHUT_RDWR);
    }
    answered_.notify_all();
    for (std::thread& runner : runners)
        runner.join();
    std::unique_lock<std::mutex> lock(mutex_);
    answered_.wait(lock, [this] { return connectionSockets_.empty(); });
}
