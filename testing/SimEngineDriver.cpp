/*
 * Plays the server towards engines: it answers their registrations, sends them SOAP requests and
 * records what comes back. A listening engine is served by threads kept in runners_, a client
 * engine inside the callback handed back with its registration's answer. Both paths take
 * dispatched work through TakeDispatched, send it through Exchange and end it in Finish or
 * GiveBack. One mutex guards registrations, queue, busy documents and answers, and the one
 * condition variable answered_ wakes every kind of waiter, so a change that a waiter looks for
 * must be followed by notify_all. Event lines are written while that mutex is free.
 */
#include "testing/SimEngineDriver.h"

#include <strings.h>
#include <sys/socket.h>

#include <algorithm>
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
constexpr int kUnregisterEngine = 103;
constexpr int kListenerKind = 0;
constexpr int kClientEngineKind = 1;
constexpr int kConnectTimeoutSeconds = 10;
constexpr int kSendTimeoutSeconds = 30;
// How often a client engine waiting for dispatched work looks whether its connection closed.
constexpr std::chrono::milliseconds kClientEngineWorkWait{100};
// Lets the registration's answer reach the engine before the first request does; on a kept
// connection it also keeps the first request out of the read that takes the answer's tail (an
// engine serving on a copy of its proxy's context would lose bytes the proxy had buffered).
constexpr std::chrono::milliseconds kScriptStartDelay{100};

template <class T, class V>
xsd__anyType* NewAnyValueItem(struct soap* context, T* (*create)(struct soap*, int), V value)
{
    // The count -1 asks gSOAP for a single object instead of an array. The context owns it, so
    // nobody deletes the item by hand.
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
        // One pointer more than there are items, so that an empty array still asks for a size
        // above zero. The context owns this memory too, and the nested items are built on the same
        // context so that they all go together.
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
    // The modes are parameters because a proxy on a kept connection has to take over those of the
    // accepted context, while a proxy for a new connection does with the defaults.
    explicit EngineProxy(int receiveTimeout, soap_mode imode = SOAP_IO_DEFAULT, soap_mode omode = SOAP_IO_DEFAULT)
        : ZelIDEngineProxy(imode, omode)
    {
        connect_timeout = kConnectTimeoutSeconds;
        send_timeout = kSendTimeoutSeconds;
        recv_timeout = receiveTimeout;
        // Writing to a connection the engine has closed then returns an error instead of raising
        // SIGPIPE, which would end the whole process by default.
        socket_flags = MSG_NOSIGNAL;
        // The runtime's own parser must be saved before the hook replaces it: CatchContentEncoding
        // passes each header on to it, and would otherwise call itself without end.
        plainParseHeader = fparsehdr;
        fparsehdr = &CatchContentEncoding;
    }

    int (*plainParseHeader)(struct soap*, const char*, const char*) = nullptr;
    std::string contentEncoding;
};

int CatchContentEncoding(struct soap* context, const char* key, const char* value)
{
    // The cast holds because the constructor installs this hook on the context that is the
    // EngineProxy itself. Installed on a plain soap context it would reach members that are not
    // there.
    auto* proxy = static_cast<EngineProxy*>(context);
    if (::strcasecmp(key, "Content-Encoding") == 0 && value != nullptr)
        proxy->contentEncoding = value;
    return proxy->plainParseHeader(context, key, value);
}

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

// Copies the response out of the proxy's memory into the answer, which is still used after that
// memory is released. No pointer into data may be kept here.
void ReadResponseData(const vys__CResponseData& data, SimEngineAnswer& answer)
{
    answer.hasData = true;
    answer.responseCommandType = data.mCommandType;
    answer.runStatus = data.mRunStatus;
    if (data.mError != nullptr && data.mError->__sizeitem >= 2)
        answer.error = std::make_pair(data.mError->GetInt(0), data.mError->GetString(1));
    // The list is read as flat pairs of a number and a text. With 5 entries the pairs are (0,1)
    // and (2,3), and the unpaired entry 4 is left out.
    if (data.mInfo != nullptr)
        for (int i = 0; i + 1 < data.mInfo->__sizeitem; i += 2)
            answer.info.emplace_back(data.mInfo->GetInt(i), data.mInfo->GetString(i + 1));
    if (data.mData == nullptr)
        return;
    answer.dataItems = data.mData->__sizeitem;
    // Each item adds one entry to dataTexts and one to dataRows, even if empty, so that the same
    // index means the same item in both. Rows for which GetArray gives null are skipped, so row
    // positions count only the arrays found.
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
    // The first callback lets gSOAP look through the body before anything is written, the second
    // writes it under the name it is given. Both use the local body, so the call has to finish
    // with them before this function returns.
    const int sent = SimSendUnderElement(
        context, endpoint, element, [&] { soap_serialize_ide__EngineExecCommand(context, &body); },
        [&](const char* name) { return soap_put_ide__EngineExecCommand(context, &body, name, ""); });
    // After a failed send there is no answer to read, so the send's own error is the result.
    return sent != SOAP_OK ? sent : proxy.recv_EngineExecCommand(response);
}

std::string RequestLine(const SimEngineRequest& request, int index, const std::string& target)
{
    // A request with an element name shows neither code, parameters nor compression. One for code
    // 7 as the third of a script starts "engine-request 3 code=7 params=", one for element Foo
    // reads "engine-request 3 element=Foo to=" and the target.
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
            // Rows {1, 2} and {3} in item 2 come out as " item2=[[1, 2], [3]]".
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
        // Reached by a successful answer without data and also by a failure that brought no fault;
        // the status tells them apart.
        line += " nodata";
    }
    if (!answer.contentEncoding.empty())
        line += " encoding=" + answer.contentEncoding;
    // Only the loops that serve dispatched work set an engine id, so answers to script requests
    // have no such part.
    if (answer.engineId != 0)
        line += " engine=" + std::to_string(answer.engineId);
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
    // Set or cleared for each request, because the proxy of a kept connection is used again and
    // one compressed request would otherwise decide the mode of the next.
    if (request.compressedResponse)
        soap_set_omode(&proxy, SOAP_ENC_ZLIB);
    else
        soap_clr_omode(&proxy, SOAP_ENC_ZLIB);
    proxy.soap_header(0, request.compressedResponse, 0);
    // Command and parameters belong to the proxy's context and must last until the send is over;
    // they go when the proxy does, or with its destroy().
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
        // A failed status need not come with a fault: a refused connection, for instance, may
        // leave only the code. The fault's text can be null as well and then becomes an empty
        // string.
        answer.fault = proxy.fault != nullptr;
        const char* text = answer.fault ? proxy.soap_fault_string() : nullptr;
        answer.faultText = text != nullptr ? text : "";
    } else if (result.data != nullptr) {
        ReadResponseData(*result.data, answer);
    }
    return answer;
}

// Whether the engine answered, with its response or with a SOAP fault of its own; a request that
// got neither (refused connection, reset, time-out) may go to another engine.
bool EngineAnswered(const SimEngineAnswer& answer)
{
    // Client and server faults count as answers, since the engine itself produced them. Transport
    // errors such as SOAP_EOF or SOAP_TCP_ERROR do not, and make the dispatch loops hand the job
    // to GiveBack; script requests are recorded either way and not repeated.
    return answer.status == SOAP_OK || answer.status == SOAP_CLI_FAULT || answer.status == SOAP_SVR_FAULT ||
           answer.status == SOAP_FAULT;
}

} // namespace

// Only references are kept. Threads and connection callbacks use both objects until Stop returns,
// so server and log must outlive the driver.
SimEngineDriver::SimEngineDriver(SimulatedServer& server, SimEventLog& events) : server_(server), events_(events) {}

SimEngineDriver::~SimEngineDriver()
{
    // The threads have to be joined before the members go: destroying a std::thread that is still
    // joinable terminates the process, and the runners use the mutex and the queue to the end.
    Stop();
}

void SimEngineDriver::Install()
{
    // Both handlers capture this and stay installed after Stop, so the server must not run them
    // once the driver is gone.
    server_.SetScript(kRegisterEngine, [this](const SimRequest& request) {
        const std::vector<SimValue>* slots = request.params ? &request.params->items : nullptr;
        if (slots == nullptr || slots->empty() || (*slots)[0].kind != SimValue::Kind::Int)
            return SimAnswer::Error(1, L"SCRegisterEngine needs the engine kind in slot 0");
        const int kind = static_cast<int>((*slots)[0].number);
        if (kind == kClientEngineKind) {
            // The counter is atomic, so registrations handled at the same time get different ids.
            // It is raised only after the slots have been accepted; a rejected registration uses
            // up no number.
            const int id = ++lastEngineId_;
            events_.Add("engine-registered id=" + std::to_string(id) + " kind=1 session=" +
                        std::to_string(request.idSesion));
            SimAnswer answer = SimAnswer::Data({SimValue::Int(id)});
            // The callback is only stored here and runs later, when the server hands over the
            // connection. By then the id must be in engines_, or the loops would take the engine
            // for retired and stop at once; hence Register comes before the return.
            answer.keepConnection = [this, id](struct soap& accepted, int socket) {
                RunOnConnection(accepted, socket, id);
            };
            {
                // A newer registration of the session supersedes the connection of the one before.
                std::lock_guard<std::mutex> lock(mutex_);
                Register(id, Engine{kClientEngineKind, {}, 0, request.idSesion});
                // Under the lock: whoever takes it next (Stop, before the driver goes) comes after.
                answered_.notify_all();
            }
            return answer;
        }
        // The size is tested before slots 1 and 2 are read. Slots {0, "localhost", 9000} pass; {0,
        // "localhost"} or a kind of 2 gets error 1.
        if (kind != kListenerKind || slots->size() < 3 || (*slots)[1].kind != SimValue::Kind::String ||
            (*slots)[2].kind != SimValue::Kind::Int)
            return SimAnswer::Error(1, L"SCRegisterEngine needs kind 0 or 1, a host and a port");
        const int id = ++lastEngineId_;
        const std::string host = Utf16ToUtf8((*slots)[1].text);
        const int port = static_cast<int>((*slots)[2].number);
        events_.Add("engine-registered id=" + std::to_string(id) + " kind=0 host=" + Quoted(host) +
                    " port=" + std::to_string(port));
        OnListenerRegistered(id, host, port, request.idSesion);
        return SimAnswer::Data({SimValue::Int(id)});
    });
    server_.SetScript(kUnregisterEngine, [this](const SimRequest& request) { return Unregister(request); });
}

// The caller holds mutex_ and notifies afterwards, which lets the replaced engine's loop see that
// its id is gone and end.
void SimEngineDriver::Register(int engineId, Engine engine)
{
    for (auto it = engines_.begin(); it != engines_.end();) {
        const Engine& earlier = it->second;
        // A client engine is matched by session, a listener by host and port, and the two kinds do
        // not replace each other. If session 4 registers as client engine 1 and later as 2, id 1
        // is erased and session 4 then points to 2.
        const bool replaced = earlier.kind == engine.kind &&
                              (engine.kind == kClientEngineKind ? earlier.sessionId == engine.sessionId
                                                                : earlier.host == engine.host && earlier.port == engine.port);
        it = replaced ? engines_.erase(it) : std::next(it);
    }
    if (engine.kind == kClientEngineKind)
        clientEngines_[engine.sessionId] = engineId;
    engines_[engineId] = std::move(engine);
}

SimAnswer SimEngineDriver::Unregister(const SimRequest& request)
{
    // Stays 0 if the request names no engine and its session has none. Ids start at 1, so erasing
    // 0 removes nothing and no event is written.
    int engineId = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const std::vector<SimValue>* slots = request.params ? &request.params->items : nullptr;
        if (slots != nullptr && !slots->empty() && (*slots)[0].kind == SimValue::Kind::Int) {
            engineId = static_cast<int>((*slots)[0].number);
        } else if (const auto found = clientEngines_.find(request.idSesion); found != clientEngines_.end()) {
            engineId = found->second;
            clientEngines_.erase(found);
        }
        engines_.erase(engineId);
        // Under the lock: whoever takes it next (Stop, before the driver goes) comes after.
        answered_.notify_all();
    }
    if (engineId != 0)
        events_.Add("engine-unregistered id=" + std::to_string(engineId));
    return SimAnswer{};
}

void SimEngineDriver::SetScript(std::vector<SimEngineRequest> script)
{
    // Runs copy the script when they begin, so replacing it does not disturb one under way. A
    // listener that registers while the script is empty gets no script thread, even if a script is
    // set later.
    std::lock_guard<std::mutex> lock(mutex_);
    script_ = std::move(script);
}

void SimEngineDriver::SetReceiveTimeout(int seconds)
{
    // Read when a proxy is created: a kept connection goes on with the value it began with, while
    // a listener request takes the new one from its next connection on.
    receiveTimeout_ = seconds;
}

void SimEngineDriver::SetCheckIns(CheckIns checkIns)
{
    // The function is called with mutex_ held, so it must not call back into the driver, which
    // would lock the same mutex again. GiveBack calls it once more for jobs that were counted when
    // taken, so a callable one has to stay set while such jobs are out.
    std::lock_guard<std::mutex> lock(mutex_);
    checkIns_ = std::move(checkIns);
}

int SimEngineDriver::SessionOf(int engineId) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = engines_.find(engineId);
    return found != engines_.end() ? found->second.sessionId : 0;
}

void SimEngineDriver::OnListenerRegistered(int engineId, std::string host, int port, int sessionId)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Tested under the lock with which Stop takes over runners_. A thread added after that
        // would never be joined.
        if (stopping_)
            return;
        Register(engineId, Engine{kListenerKind, host, port, sessionId});
        if (!script_.empty()) {
            // The lambda takes copies of host and port because it outlives this call. The script
            // has a thread of its own, so it and dispatched work can reach the engine at the same
            // time.
            runners_.emplace_back([this, host, port] {
                {
                    std::unique_lock<std::mutex> lock(mutex_);
                    if (answered_.wait_for(lock, kScriptStartDelay, [this] { return stopping_; }))
                        return;
                }
                (void)RunAgainst(host, port);
            });
        }
        // Host may be moved only here, after the registration and the script thread have taken
        // their copies.
        runners_.emplace_back([this, engineId, host = std::move(host), port] { ServeDispatched(engineId, host, port); });
        // An earlier registration of the same engine has been retired.
        answered_.notify_all();
    }
}

void SimEngineDriver::Dispatch(std::vector<SimEngineRequest> requests)
{
    {
        // Numbering runs on over all calls: after a first call with 3 requests, the next one
        // starts at 4. A request keeps its number when it is given back.
        std::lock_guard<std::mutex> lock(mutex_);
        for (SimEngineRequest& request : requests)
            work_.emplace_back(++dispatched_, std::move(request));
        answered_.notify_all();
    }
}

std::size_t SimEngineDriver::PendingDispatch() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return work_.size();
}

std::vector<int> SimEngineDriver::ActiveEngines() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<int> ids;
    for (const auto& [id, engine] : engines_)
        ids.push_back(id);
    return ids;
}

std::deque<std::pair<int, SimEngineRequest>>::iterator SimEngineDriver::NextFree()
{
    // With document 5 busy and a queue of A{5}, B{5,6}, C{6}, D{7}, the result is D: A waits for
    // the engine, B for A, and C for B because B has added 6 to the held set. A request without
    // documents is free at once. The iterator is good only while the lock is kept and the queue
    // unchanged.
    std::set<int> held(busyDocuments_.begin(), busyDocuments_.end());
    for (auto it = work_.begin(); it != work_.end(); ++it) {
        const std::vector<int>& documents = it->second.documents;
        if (std::none_of(documents.begin(), documents.end(), [&](int document) { return held.count(document) != 0; }))
            return it;
        // Later work on the same documents keeps its place behind this request.
        held.insert(documents.begin(), documents.end());
    }
    return work_.end();
}

std::optional<SimEngineDriver::Job> SimEngineDriver::TakeDispatched(int engineId, std::chrono::milliseconds wait)
{
    std::unique_lock<std::mutex> lock(mutex_);
    // Retirement also ends the wait, so that an engine's loop does not sleep on after its id is
    // gone. A true result with an active engine means that NextFree has found something, and since
    // the lock is still held, the next call finds it again.
    const bool ready = answered_.wait_for(lock, wait, [&] { return !IsActive(engineId) || NextFree() != work_.end(); });
    if (!ready || !IsActive(engineId))
        return std::nullopt;
    const auto next = NextFree();
    Job job;
    job.index = next->first;
    job.request = std::move(next->second);
    work_.erase(next);
    // Marked busy under the same lock that took the request off the queue, so no other engine can
    // pick up work on these documents in between.
    busyDocuments_.insert(job.request.documents.begin(), job.request.documents.end());
    job.sessionId = engines_.at(engineId).sessionId;
    job.listener = engines_.at(engineId).kind == kListenerKind;
    // Counted before the request is sent, as the base for GiveBack's comparison. Without a
    // counter, or for session 0, the map stays empty and an unanswered job is queued again.
    if (checkIns_ && job.sessionId != 0)
        for (const int document : job.request.documents)
            job.checkIns[document] = checkIns_(job.sessionId, document);
    return job;
}

void SimEngineDriver::Finish(const Job& job)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Removes one entry for each one TakeDispatched added; erasing by value would drop all equal
    // entries at once when a job names a document twice. The find has to succeed, so each job ends
    // exactly once, here or in GiveBack.
    for (const int document : job.request.documents)
        busyDocuments_.erase(busyDocuments_.find(document));
    answered_.notify_all();
}

void SimEngineDriver::GiveBack(int engineId, Job job)
{
    std::vector<int> checkedIn;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Any increase counts: with 2 check-ins when the job was taken and 3 now, the document was
        // stored meanwhile. One such document is enough to keep the whole job from being sent
        // again.
        for (const auto& [document, before] : job.checkIns)
            if (checkIns_(job.sessionId, document) > before)
                checkedIn.push_back(document);
        // The engine is retired first so that it takes nothing more. The job's documents stay busy
        // while the lock is released for EndSession, which keeps other engines off them until the
        // session has ended.
        engines_.erase(engineId);
        for (auto it = clientEngines_.begin(); it != clientEngines_.end();)
            it = it->second == engineId ? clientEngines_.erase(it) : std::next(it);
    }
    // What the engine held goes with it, before its work may go to another (a client engine's
    // session is its user's: it stays).
    if (job.listener && job.sessionId != 0)
        server_.EndSession(job.sessionId, "engine-gone");
    {
        // Freeing the documents and putting the job back happen under one lock. Otherwise a later
        // request on the same document could be taken in the gap and overtake this one.
        std::lock_guard<std::mutex> lock(mutex_);
        for (const int document : job.request.documents)
            busyDocuments_.erase(busyDocuments_.find(document));
        if (checkedIn.empty())
            work_.emplace_front(job.index, job.request);
        answered_.notify_all();
    }
    events_.Add("engine-gone id=" + std::to_string(engineId));
    if (checkedIn.empty())
        return;
    // The work was done: its check-in is stored. What the engine would have answered is lost.
    SimEngineAnswer answer;
    // Added to the answers directly instead of through Record, since its event line is a different
    // one. It still counts for WaitForAnswers, so a test waiting for a number of answers is not
    // held up by the lost one.
    answer.index = job.index;
    answer.engineId = engineId;
    answer.commandType = job.request.commandType;
    answer.checkedInUnanswered = true;
    answer.sent = answer.answered = std::chrono::system_clock::now();
    std::string documents;
    for (const int document : checkedIn)
        documents += (documents.empty() ? "" : ",") + std::to_string(document);
    events_.Add("engine-answer-lost " + std::to_string(job.index) + " code=" + std::to_string(job.request.commandType) +
                " engine=" + std::to_string(engineId) + " checked-in=" + documents);
    std::lock_guard<std::mutex> lock(mutex_);
    answers_.push_back(answer);
    answered_.notify_all();
}

void SimEngineDriver::ServeDispatched(int engineId, std::string host, int port)
{
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (answered_.wait_for(lock, kScriptStartDelay, [this] { return stopping_; }))
            return;
    }
    const std::string target = host + ":" + std::to_string(port);
    const std::string endpoint = "http://" + target;
    // No limit of its own: the wait ends when work comes, the engine is retired or Stop.
    constexpr std::chrono::hours kNoLimit{24 * 365};
    while (std::optional<Job> job = TakeDispatched(engineId, kNoLimit)) {
        events_.Add(RequestLine(job->request, job->index, target));
        // A new proxy for each job means a new connection, and nothing is carried over from the
        // job before.
        EngineProxy proxy(receiveTimeout_);
        SimEngineAnswer answer = Exchange(proxy, endpoint.c_str(), job->request, job->index);
        // Nothing came back: the engine went, and the request waits for another.
        if (!EngineAnswered(answer)) {
            // GiveBack has retired the id, so the thread ends; the engine must register again to
            // get more work.
            GiveBack(engineId, std::move(*job));
            return;
        }
        answer.engineId = engineId;
        // Recorded before its documents are free: the answers keep the order in which the work on
        // each document was done, however the threads of the engines are run.
        Record(answer);
        Finish(*job);
    }
}

std::vector<SimEngineAnswer> SimEngineDriver::RunAgainst(const std::string& host, int port)
{
    std::vector<SimEngineRequest> script;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        script = script_;
    }
    // Full size from the start: each thread writes only its own element and the vector does not
    // grow, so the writes need no lock.
    std::vector<SimEngineAnswer> answers(script.size());
    std::vector<std::thread> concurrent;
    for (std::size_t i = 0; i < script.size(); ++i) {
        // The wait is on the calling thread and counts from the previous step. If request 1 is
        // concurrent and request 2 has a delay of 50 ms, 2 goes out about 50 ms after 1 was
        // started, whether or not 1 has its answer.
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
        // The test and the insert share one lock with Stop: either the connection is refused here,
        // or Stop finds its socket, shuts it down and waits for it.
        if (stopping_)
            return;
        script = script_;
        connectionSockets_.insert(socket);
    }
    RunScriptOnConnection(accepted, socket, engineId, script);
    // The lock is taken only after the script has returned, since that code locks the same mutex
    // itself.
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
    // Takes the modes of the accepted context, as both work on the same connection. Compression is
    // removed from the output mode because Exchange sets it for each request.
    EngineProxy proxy(receiveTimeout_, accepted.imode, accepted.omode & ~SOAP_ENC_ZLIB);
    SimReverseClient client(proxy, accepted, socket);
    for (std::size_t i = 0; i < script.size() && client.IsOpen() && IsCurrentClientEngine(engineId); ++i) {
        if (script[i].delay.count() > 0)
            std::this_thread::sleep_for(script[i].delay);
        const int index = static_cast<int>(i) + 1;
        events_.Add(RequestLine(script[i], index, target));
        SimEngineAnswer answer = Exchange(proxy, client.Endpoint(), script[i], index);
        const SimReverseClient::Result outcome = client.Finish(answer.status);
        // One proxy serves the whole connection, so what each exchange allocated is released here
        // instead of piling up. The answer is recorded afterwards and must not point into that
        // memory.
        proxy.destroy();
        Record(answer);
        if (outcome.peerClosed)
            events_.Add("engine-connection-closed id=" + std::to_string(engineId) + " by=engine");
    }
    // The engine keeps its connection; so does the server until it is told otherwise. Meanwhile
    // the engine takes its share of the dispatched work.
    while (client.IsOpen() && IsCurrentClientEngine(engineId)) {
        // The wait is short only so that the loop gets round to looking for a close by the engine;
        // new work and retirement wake it at once.
        if (std::optional<Job> job = TakeDispatched(engineId, kClientEngineWorkWait)) {
            events_.Add(RequestLine(job->request, job->index, target));
            SimEngineAnswer answer = Exchange(proxy, client.Endpoint(), job->request, job->index);
            const SimReverseClient::Result outcome = client.Finish(answer.status);
            proxy.destroy();
            if (!EngineAnswered(answer)) {
                // This retires the engine, so the loop ends at its next test even if the
                // connection is still open.
                GiveBack(engineId, std::move(*job));
            } else {
                answer.engineId = engineId;
                Record(answer);
                Finish(*job);
            }
            if (outcome.peerClosed) {
                events_.Add("engine-connection-closed id=" + std::to_string(engineId) + " by=engine");
                return;
            }
            continue;
        }
        // Looks without waiting, as the time was already spent in TakeDispatched.
        if (client.WaitForPeerClose(std::chrono::milliseconds(0))) {
            events_.Add("engine-connection-closed id=" + std::to_string(engineId) + " by=engine");
            return;
        }
    }
    // Still open here means the server's side ended it: the engine was replaced, unregistered or
    // given up, or CloseClientConnection or Stop was called.
    if (client.IsOpen())
        events_.Add("engine-connection-closed id=" + std::to_string(engineId) + " by=server");
}

bool SimEngineDriver::IsCurrentClientEngine(int engineId) const
{
    // Takes the lock itself, so code that already holds mutex_ has to use IsActive instead.
    std::lock_guard<std::mutex> lock(mutex_);
    return IsActive(engineId);
}

void SimEngineDriver::CloseClientConnection()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // No socket is touched here. Without its entry each connection's loop ends by itself after
        // the request under way, so connections may still be open when this returns.
        for (const auto& [session, engineId] : clientEngines_)
            engines_.erase(engineId);
        clientEngines_.clear();
        answered_.notify_all();
    }
}

void SimEngineDriver::Record(const SimEngineAnswer& answer)
{
    // The line is written before the answer can be seen, so whoever WaitForAnswers lets go on
    // finds it in the log already.
    events_.Add(AnswerLine(answer));
    {
        std::lock_guard<std::mutex> lock(mutex_);
        answers_.push_back(answer);
        answered_.notify_all();
    }
}

std::vector<SimEngineAnswer> SimEngineDriver::Answers() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return answers_;
}

bool SimEngineDriver::WaitForAnswers(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(mutex_);
    // Answers are never removed, so count covers everything since the driver was made, script
    // answers and lost ones included.
    return answered_.wait_for(lock, timeout, [&] { return answers_.size() >= count; });
}

void SimEngineDriver::Stop()
{
    std::vector<std::thread> runners;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // Never set back: a stopped driver starts no more threads, and a listener registering
        // later gets an id but no requests. It also makes IsActive false for every engine, which
        // ends the loops.
        stopping_ = true;
        // Moved out so that the joins can run without the lock, which the threads need in order to
        // finish. A second call finds nothing to join. Stop must not run on one of these threads,
        // which would then wait for itself.
        runners.swap(runners_);
        // A request under way on a kept connection ends at once; the server still owns the socket.
        for (int socket : connectionSockets_)
            ::shutdown(socket, SHUT_RDWR);
        answered_.notify_all();
    }
    for (std::thread& runner : runners)
        runner.join();
    std::unique_lock<std::mutex> lock(mutex_);
    // Connection callbacks do not run on threads of runners_, so they cannot be joined; an empty
    // set shows that the last one is done with the driver's members.
    answered_.wait(lock, [this] { return connectionSockets_.empty(); });
}
