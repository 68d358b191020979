/*
 * Answers client requests from scripts and sends scripted requests back over connections that
 * clients opened. Accept gives each socket its own copy of the service context, and Serve runs it
 * through the TLS handshake, the serving and an optional hand-over. AnswerFor picks and adjusts
 * the answer to a request, while RunReverseChannel turns a connection around and works through the
 * reverse script. scriptMutex_ guards the answers, sleepMutex_ the delays and holds, reverseMutex_
 * the channels and their script; no method holds two of them at once, and scripts and listeners
 * are called with none held.
 */
#include "testing/SimulatedServer.h"

#include <algorithm>

#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "soapKelSSvrProxy.h"
#include "testing/SimReverseClient.h"
#include "testing/detail/SimSendUnderElement.h"
#include "testing/detail/SimService.h"

namespace {

constexpr int kHandshakePeekMs = 5000;
constexpr unsigned char kTlsHandshakeRecord = 0x16;
constexpr int kServerLoginCommand = 58;
constexpr int kPreferencesCommand = 55;
constexpr int kLogoutCommand = 59;
constexpr std::size_t kLoginUserIdSlot = 4;
constexpr std::size_t kPreferenceCount = 37;
// How often an idle reverse channel looks whether its client closed the connection.
constexpr std::chrono::milliseconds kIdleCheck{50};
// A new channel's first request waits this long after the clientConnect answer, so that it never
// shares a read with the tail of that answer: a client that serves the connection on a copy of
// its proxy's context would lose bytes its proxy had already buffered.
constexpr std::chrono::milliseconds kChannelSettle{50};

// The first byte a client sent, without taking it; -1 when none came in time.
int PeekFirstByte(int socket)
{
    // The wait is bounded, so a silent client cannot block its thread here for longer than
    // kHandshakePeekMs. A time-out, a poll error and a connection closed without data all end as
    // -1.
    pollfd poller{socket, POLLIN, 0};
    if (::poll(&poller, 1, kHandshakePeekMs) <= 0)
        return -1;
    unsigned char byte = 0;
    // MSG_PEEK leaves the byte in the socket for the TLS handshake that follows. The unsigned type
    // keeps a real byte in 0 to 255, apart from -1.
    return ::recv(socket, &byte, 1, MSG_PEEK) == 1 ? byte : -1;
}

} // namespace

/** One reverse channel, as the server's reverse-channel bookkeeping sees it. */
struct SimulatedServer::ReverseChannel
{
    // Real channels count from 1, because a queued request uses 0 in claimedBy to say that no
    // channel has claimed it.
    int number = 0;
    int connection = 0;
    int socket = -1;
    int sessionId = 0;
    // When the server hangs the channel up of its own accord (SetReverseChannelLifetime).
    std::optional<std::chrono::steady_clock::time_point> closeAt;
    // Set when the server ends the channel: by CloseReverseChannel, by a newer channel of the
    // session or by its lifetime. RunReverseChannel reads it to tell such an end from a client
    // that went away.
    bool closeRequested = false;
    // True from the moment a request is taken until the channel's thread comes back for the next
    // one, so it covers the sending, the answer and the journal entry.
    bool busy = false;
    // True until the first call of NextReverseRequest, which then waits kChannelSettle once.
    bool fresh = true;
};

SimulatedServer::SimulatedServer() : service_(std::make_unique<SimService>(*this)) {}

SimulatedServer::~SimulatedServer()
{
    Stop();
}

// Returns false so that a caller can record the error, close the listener and leave in one
// statement.
bool SimulatedServer::Fail(const std::string& text)
{
    errorText_ = text;
    listener_.Close();
    return false;
}

// The TLS context is set up before the port is bound, on the service that Accept copies for each
// connection. With options.listen off the port is only bound: Endpoint can already name it, and
// Listen starts taking connections later.
bool SimulatedServer::Start(const SimServerOptions& options)
{
    if (listener_.IsOpen())
        return Fail("the server is already started");
    stopping_ = false;
    if (!options.tlsKeyFile.empty()) {
        if (soap_ssl_server_context(service_.get(), SOAP_SSL_NO_AUTHENTICATION, options.tlsKeyFile.c_str(), nullptr,
                                    nullptr, nullptr, nullptr, nullptr, nullptr) != SOAP_OK) {
            char text[1024] = {};
            service_->soap_sprint_fault(text, sizeof text);
            return Fail(std::string("TLS set-up failed: ") + text);
        }
        tls_ = true;
        service_->tls = true;
    }

    if (!listener_.Bind(options.bindAddress, options.port))
        return Fail(listener_.ErrorText());
    return !options.listen || Listen();
}

bool SimulatedServer::Listen()
{
    if (!listener_.IsOpen())
        return Fail("the server is not started");
    if (!listener_.Listen(64, [this](int socket) { Accept(socket); }))
        return Fail(listener_.ErrorText());
    return true;
}

// The order matters: the flag goes up and the sleepers wake before the join, since a connection
// thread still waiting in a held or delayed answer would block it. The destructor calls this too,
// so it also runs after an explicit Stop.
void SimulatedServer::Stop()
{
    {
        // Under the sleepers' mutex, so that none checks the flag and then misses the wake-up.
        std::lock_guard<std::mutex> lock(sleepMutex_);
        stopping_ = true;
    }
    sleepWake_.notify_all();
    {
        // Taken so that no channel checks the flag and then misses the wake-up.
        std::lock_guard<std::mutex> lock(reverseMutex_);
    }
    reverseWake_.notify_all();
    listener_.Close();
    connections_.ShutDownAndJoin();
}

std::string SimulatedServer::Endpoint(const std::string& host) const
{
    return std::string(tls_ ? "https://" : "http://") + host + ":" + std::to_string(listener_.Port());
}

// An empty script removes the entry, so that the command falls back to the store, the built-in
// answers or the default answer.
void SimulatedServer::SetScript(int commandType, Script script)
{
    std::lock_guard<std::mutex> lock(scriptMutex_);
    if (script)
        scripts_[commandType] = std::move(script);
    else
        scripts_.erase(commandType);
}

// The answer is kept inside a script and copied for each request, so it can be given any number of
// times.
void SimulatedServer::SetAnswer(int commandType, SimAnswer answer)
{
    SetScript(commandType, [answer = std::move(answer)](const SimRequest&) { return answer; });
}

void SimulatedServer::SetDefaultAnswer(SimAnswer answer)
{
    std::lock_guard<std::mutex> lock(scriptMutex_);
    defaultAnswer_ = std::move(answer);
}

void SimulatedServer::SetStore(Store store)
{
    std::lock_guard<std::mutex> lock(scriptMutex_);
    // Taking the store away also drops the session-end listener; one that is still wanted has to
    // be set again afterwards.
    if (!store)
        sessionEnd_ = nullptr;
    store_ = std::move(store);
}

void SimulatedServer::SetTestConnectionAnswer(std::optional<SimAnswer> answer)
{
    std::lock_guard<std::mutex> lock(scriptMutex_);
    testConnectionAnswer_ = std::move(answer);
}

// A delay of zero or less removes the entry.
void SimulatedServer::SetDelay(int commandType, std::chrono::milliseconds delay)
{
    std::lock_guard<std::mutex> lock(scriptMutex_);
    if (delay.count() > 0)
        delays_[commandType] = delay;
    else
        delays_.erase(commandType);
}

// The hold applies to ExecCommand requests of this type whose answer is picked from now on;
// answers already picked are not changed.
void SimulatedServer::HoldAnswers(int commandType)
{
    std::lock_guard<std::mutex> lock(scriptMutex_);
    held_.insert(commandType);
}

// Releases every held answer at once. An answer that reaches its hold afterwards finds released_
// set and goes straight on.
void SimulatedServer::ReleaseHeld()
{
    {
        std::lock_guard<std::mutex> lock(sleepMutex_);
        released_ = true;
    }
    journal_.Events().Add("release");
    sleepWake_.notify_all();
}

// Picks the answer first, then ends the session on a logout, and only then takes scriptMutex_:
// ScriptedAnswer and EndSession lock it themselves, and a std::mutex must not be locked twice by
// one thread.
SimAnswer SimulatedServer::AnswerFor(const SimRequest& request)
{
    SimAnswer answer = ScriptedAnswer(request);
    if (request.commandType == kLogoutCommand)
        EndSession(request.idSesion, "logout");
    std::lock_guard<std::mutex> lock(scriptMutex_);
    // The longer of the two delays counts: an answer with 200 ms and a SetDelay of 500 ms waits
    // 500 ms, not 700.
    if (const auto delay = delays_.find(request.commandType); delay != delays_.end())
        answer.delay = std::max(answer.delay, delay->second);
    if (request.operation == "ExecCommand" && held_.count(request.commandType) != 0) {
        const std::string line =
            "hold " + std::to_string(request.connection) + " ExecCommand " + std::to_string(request.commandType);
        // The hold is only prepared here and blocks when it is called, after scriptMutex_ is free
        // again. A hold the answer already had is moved in and runs first.
        answer.hold = [this, line, before = std::move(answer.hold)] {
            if (before)
                before();
            std::unique_lock<std::mutex> lock(sleepMutex_);
            if (released_ || stopping_)
                return;
            // Written while sleepMutex_ is held and released_ is still false. ReleaseHeld adds its
            // event only after setting the flag under the same mutex, so a "hold" line always
            // precedes the "release" that ends it.
            journal_.Events().Add(line);
            sleepWake_.wait(lock, [this] { return released_ || stopping_.load(); });
        };
    }
    return answer;
}

// The first source that has an answer wins: the command's script, the store, the built-in login
// and preferences answers, then the default answer. A store passes a request on by returning
// nullopt.
SimAnswer SimulatedServer::ScriptedAnswer(const SimRequest& request)
{
    Script script;
    Store store;
    {
        // Script and store are copied under the lock and called without it, so that a slow one
        // does not hold up other connections and either may call the setters of this server.
        std::lock_guard<std::mutex> lock(scriptMutex_);
        const auto found = scripts_.find(request.commandType);
        if (found != scripts_.end())
            script = found->second;
        store = store_;
    }
    if (script)
        return script(request);
    if (store) {
        std::optional<SimAnswer> stored = store(request);
        if (stored)
            return std::move(*stored);
    }
    if (request.commandType == kServerLoginCommand)
        return LoginAnswer(request);
    if (request.commandType == kPreferencesCommand)
        return SimAnswer::Data(DefaultPreferences());
    std::lock_guard<std::mutex> lock(scriptMutex_);
    return defaultAnswer_;
}

SimAnswer SimulatedServer::LoginAnswer(const SimRequest& request)
{
    std::lock_guard<std::mutex> lock(scriptMutex_);
    // Each login answered here gets the next session id: with a row that says 100, the third one
    // gets 102. Logins answered by a script or the store do not count.
    const int sessionId = loginRow_.sessionId + loginsAnswered_++;
    const int sentUserId = request.IntParam(kLoginUserIdSlot);
    // The user id the client sent is echoed; 0 means it sent none, and the row's own id is used.
    return SimAnswer::Data(loginRow_.Elements(sessionId, sentUserId != 0 ? sentUserId : loginRow_.userId));
}

void SimulatedServer::SetSessionEndListener(SessionEnd listener)
{
    std::lock_guard<std::mutex> lock(scriptMutex_);
    sessionEnd_ = std::move(listener);
}

// Passes the end of a session on with its cause, "logout" or "channel-lost". Session 0 stands for
// no session and is not reported. The listener is copied so that it runs without scriptMutex_ and
// may call back into the server.
void SimulatedServer::EndSession(int sessionId, const std::string& how)
{
    SessionEnd listener;
    {
        std::lock_guard<std::mutex> lock(scriptMutex_);
        listener = sessionEnd_;
    }
    if (listener && sessionId != 0)
        listener(sessionId, how);
}

std::optional<SimAnswer> SimulatedServer::TestConnectionAnswer()
{
    std::lock_guard<std::mutex> lock(scriptMutex_);
    return testConnectionAnswer_;
}

void SimulatedServer::SleepFor(std::chrono::milliseconds delay)
{
    if (delay.count() <= 0)
        return;
    std::unique_lock<std::mutex> lock(sleepMutex_);
    // Stop cuts the delay short. A wake-up from ReleaseHeld only makes the thread check the flag
    // again and wait out the rest.
    sleepWake_.wait_for(lock, delay, [this] { return stopping_.load(); });
}

void SimulatedServer::Accept(int socket)
{
    journal_.NoteConnection();
    // A context serves one connection at a time, hence the copy. It belongs to Serve from here on,
    // which deletes it.
    auto* connection = static_cast<SimService*>(service_->copy());
    connection->socket = socket;
    connection->connectionNumber = ++connectionCount_;
    connections_.Start(socket, [this, connection, socket] { Serve(connection, socket); });
}

void SimulatedServer::ForgetSocket(int socket)
{
    connections_.Forget(socket);
}

// Runs one connection from handshake to close and owns its context. A failed handshake skips the
// serving and the hand-over, but not the clean-up.
void SimulatedServer::Serve(SimService* connection, int socket)
{
    bool served = true;
    if (tls_) {
        // Looked at before ssl_accept, which would consume the byte. A plain "POST" starts with
        // 0x50 instead of 0x16 and is noted as clear text; -1 is not, as nothing was sent.
        const int first = PeekFirstByte(socket);
        if (first >= 0 && first != kTlsHandshakeRecord)
            journal_.NoteClearText();
        if (connection->ssl_accept() != SOAP_OK) {
            journal_.NoteHandshakeFailure();
            served = false;
        }
    }
    if (served)
        (void)connection->serve();
    // Only after serve has returned, so that the two never read from the socket at the same time.
    // The reverse side leaves the socket open, and it is closed below.
    if (served && connection->handOver && soap_valid_socket(connection->socket) && !stopping_)
        connection->handOver(*connection, socket);
    if (soap_valid_socket(connection->socket))
        (void)connection->soap_force_close_socket();
    delete connection;
}


// Replaces the whole queue, including a request that a channel has claimed and is waiting to send;
// NextReverseRequest looks the claim up again after its wait.
void SimulatedServer::SetReverseScript(std::vector<SimReverseRequest> requests)
{
    {
        std::lock_guard<std::mutex> lock(reverseMutex_);
        reverseScript_.clear();
        for (SimReverseRequest& request : requests)
            reverseScript_.push_back({std::move(request)});
    }
    reverseWake_.notify_all();
}

void SimulatedServer::AddReverseRequests(std::vector<SimReverseRequest> requests)
{
    {
        std::lock_guard<std::mutex> lock(reverseMutex_);
        for (SimReverseRequest& request : requests)
            reverseScript_.push_back({std::move(request)});
    }
    reverseWake_.notify_all();
}

// Counts a request that is waiting out its delay, but not one being sent, as that has already left
// the queue.
std::size_t SimulatedServer::PendingReverseRequests()
{
    std::lock_guard<std::mutex> lock(reverseMutex_);
    return reverseScript_.size();
}

// Session 0 closes all channels. The result tells whether one matched, not that its thread has
// finished.
bool SimulatedServer::CloseReverseChannel(int sessionId)
{
    std::lock_guard<std::mutex> lock(reverseMutex_);
    bool closed = false;
    for (ReverseChannel* channel : channels_) {
        if (sessionId != 0 && channel->sessionId != sessionId)
            continue;
        // Set before the shutdown, so that the channel's thread sees the end as the server's doing
        // and reports no lost channel.
        channel->closeRequested = true;
        // A channel's thread closes the descriptor only after it left channels_ (under this lock),
        // so the descriptor is still this connection's.
        ::shutdown(channel->socket, SHUT_RDWR);
        closed = true;
    }
    reverseWake_.notify_all();
    return closed;
}

bool SimulatedServer::HasReverseChannel(int sessionId)
{
    std::lock_guard<std::mutex> lock(reverseMutex_);
    return std::any_of(channels_.begin(), channels_.end(), [&](const ReverseChannel* channel) {
        return sessionId == 0 || channel->sessionId == sessionId;
    });
}

std::vector<int> SimulatedServer::ReverseChannelSessions()
{
    std::lock_guard<std::mutex> lock(reverseMutex_);
    std::vector<int> sessions;
    for (const ReverseChannel* channel : channels_)
        sessions.push_back(channel->sessionId);
    return sessions;
}

// Finds the first request in script order that this channel may send. With a queue of one request
// for session 7 and one for session 0, a channel of session 9 gets the second. The caller must
// hold reverseMutex_, and the iterator is good only until the queue changes.
std::deque<SimulatedServer::QueuedReverseRequest>::iterator SimulatedServer::ReverseRequestFor(
    const ReverseChannel& channel)
{
    return std::find_if(reverseScript_.begin(), reverseScript_.end(), [&](const QueuedReverseRequest& queued) {
        return (queued.claimedBy == 0 || queued.claimedBy == channel.number) &&
               (queued.request.sessionId == 0 || queued.request.sessionId == channel.sessionId);
    });
}

// Idle means nothing in progress, nothing left that this channel could send, and no close under
// way. The caller must hold reverseMutex_.
bool SimulatedServer::IsIdle(const ReverseChannel& channel)
{
    return !channel.busy && !channel.closeRequested && ReverseRequestFor(channel) == reverseScript_.end();
}

// Waits until every matching channel is idle. Without a matching channel it keeps waiting, so
// false can mean that a channel is still at work or that none ever came.
bool SimulatedServer::WaitForIdleReverseChannel(std::chrono::milliseconds timeout, int sessionId)
{
    std::unique_lock<std::mutex> lock(reverseMutex_);
    return reverseWake_.wait_for(lock, timeout, [this, sessionId] {
        bool any = false;
        for (const ReverseChannel* channel : channels_) {
            if (sessionId != 0 && channel->sessionId != sessionId)
                continue;
            if (!IsIdle(*channel))
                return false;
            any = true;
        }
        return any;
    });
}

bool SimulatedServer::WaitForReverseChannels(std::size_t count, std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(reverseMutex_);
    return reverseWake_.wait_for(lock, timeout, [this, count] {
        // Counts sessions rather than channels and leaves out closing ones, because a replaced
        // channel stays in the list until its thread removes it. Sessions 5, 5 (closing) and 8
        // count as 2.
        std::set<int> sessions;
        for (const ReverseChannel* channel : channels_) {
            if (!channel->closeRequested)
                sessions.insert(channel->sessionId);
        }
        return sessions.size() >= count;
    });
}

// Read when a channel opens, so a change does not affect channels already running.
void SimulatedServer::SetReverseChannelLifetime(std::optional<std::chrono::milliseconds> lifetime)
{
    std::lock_guard<std::mutex> lock(reverseMutex_);
    reverseLifetime_ = lifetime;
}

void SimulatedServer::FailClientConnect(int count)
{
    std::lock_guard<std::mutex> lock(reverseMutex_);
    clientConnectFailures_ = count;
}

// Uses up one planned failure per call: after FailClientConnect(2) two calls return false and the
// third returns true.
bool SimulatedServer::AcceptClientConnect()
{
    std::lock_guard<std::mutex> lock(reverseMutex_);
    if (clientConnectFailures_ <= 0)
        return true;
    --clientConnectFailures_;
    return false;
}

void SimulatedServer::SetLoginError(int code, std::wstring text)
{
    // Goes in as a script, so it comes before the store and LoginAnswer until the login command's
    // script is replaced or removed.
    SetAnswer(kServerLoginCommand, SimAnswer::Error(code, std::move(text)));
}

void SimulatedServer::SetLoginRow(SimLoginRow row)
{
    std::lock_guard<std::mutex> lock(scriptMutex_);
    loginRow_ = std::move(row);
}

std::vector<SimValue> SimulatedServer::DefaultPreferences()
{
    std::vector<SimValue> elements(kPreferenceCount);
    // Ints are 100 + their element number, so that a value read from the wrong element shows.
    for (std::size_t i = 0; i < kPreferenceCount; ++i)
        elements[i] = SimValue::Int(100 + static_cast<int>(i));
    // These and the assignments below replace some of the numbered ints, so they must come after
    // the loop. Element 25, for one, keeps its 125.
    for (const std::size_t flag : {0, 1, 3, 12, 15, 18, 31, 32})
        elements[flag] = SimValue::Bool(true);
    elements[20] = SimValue::String(L"http://%ZelHOST%/veinte");
    elements[21] = SimValue::String(L"http://%ZelHOST%:8080/formulas?origen=%ZelHOST%");
    elements[22] = SimValue::String(L"Vi\u00f1eta");
    elements[23] = SimValue::String(L"Numeraci\u00f3n");
    elements[24] = SimValue::String(L"texto 24");
    elements[26] = SimValue::Int(0x00FF00);
    elements[27] = SimValue::String(L"texto 27");
    elements[28] = SimValue::String(L"texto 28");
    elements[29] = SimValue::String(L"texto 29");
    elements[30] = SimValue::Int(8443);
    elements[35] = SimValue::String(L"https://%ZelHOST%/mathml");
    return elements;
}

// Called by the channel's own thread between requests. Blocks until there is a request to send,
// and returns nullopt when the channel should end: on Stop, on a requested close, when its
// lifetime is over or when the client hung up.
std::optional<SimReverseRequest> SimulatedServer::NextReverseRequest(ReverseChannel& channel, int socket)
{
    std::unique_lock<std::mutex> lock(reverseMutex_);
    // Coming back here is what marks the previous request as done; the notification lets
    // WaitForIdleReverseChannel look again.
    channel.busy = false;
    reverseWake_.notify_all();
    if (channel.fresh) {
        channel.fresh = false;
        if (reverseWake_.wait_for(lock, kChannelSettle, [&] { return stopping_ || channel.closeRequested; }))
            return std::nullopt;
    }
    for (;;) {
        // The lifetime is checked only here, so it never cuts off a request being sent.
        if (channel.closeAt && std::chrono::steady_clock::now() >= *channel.closeAt)
            channel.closeRequested = true;
        if (stopping_ || channel.closeRequested)
            return std::nullopt;
        auto found = ReverseRequestFor(channel);
        if (found != reverseScript_.end()) {
            if (found->request.delay.count() > 0) {
                // Claimed while it waits, so that no other channel sends it meanwhile.
                found->claimedBy = channel.number;
                const bool interrupted = reverseWake_.wait_for(lock, found->request.delay, [&] {
                    return stopping_ || channel.closeRequested;
                });
                // The wait gave up the lock, and a changed queue invalidates deque iterators, so
                // the request is found again by its claim.
                found = std::find_if(reverseScript_.begin(), reverseScript_.end(), [&](const QueuedReverseRequest& queued) {
                    return queued.claimedBy == channel.number;
                });
                if (interrupted) {
                    // Gives the request back, so that another channel of a fitting session can
                    // still send it.
                    if (found != reverseScript_.end())
                        found->claimedBy = 0;
                    reverseWake_.notify_all();
                    return std::nullopt;
                }
                // The script may have changed meanwhile: take what is first now, without a second wait.
                if (found == reverseScript_.end())
                    found = ReverseRequestFor(channel);
                if (found == reverseScript_.end())
                    continue;
            }
            // Taken and removed under one lock, so that no two channels send the same request.
            // busy is set before the lock goes, so that a waiting test never sees the channel idle
            // in between.
            SimReverseRequest request = std::move(found->request);
            reverseScript_.erase(found);
            channel.busy = true;
            return request;
        }
        // Wakes for a new script, a close or Stop, and at the latest after kIdleCheck to look at
        // the socket, because a client's hang-up notifies nobody.
        reverseWake_.wait_for(lock, kIdleCheck);
        lock.unlock();
        pollfd poller{socket, POLLIN | POLLRDHUP, 0};
        // With a time-out of 0 poll returns at once. Plain incoming data sets only POLLIN and does
        // not end the channel; a half-closed, hung-up or broken connection does.
        const bool closed = ::poll(&poller, 1, 0) > 0 && (poller.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
        lock.lock();
        if (closed)
            return std::nullopt;
    }
}

namespace {

// An empty body under `element`: what a client sees of a server operation it does not know.
int SendUnknownElement(KelSSvrProxy& proxy, const char* endpoint, const char* element,
                       nskel__testConnectionResponse& response)
{
    struct soap* context = &proxy;
    nskel__testConnection body;
    soap_default_nskel__testConnection(context, &body);
    // The first function prepares the body for serialization, the second writes it under the name
    // it is given, in place of testConnection's own element name.
    const int sent = SimSendUnderElement(
        context, endpoint, element, [&] { soap_serialize_nskel__testConnection(context, &body); },
        [&](const char* name) { return soap_put_nskel__testConnection(context, &body, name, ""); });
    // The answer is read only when the request went out; otherwise the send error is the result.
    return sent != SOAP_OK ? sent : proxy.recv_testConnection(response);
}

// Sends one unhandled operation by name; SOAP_NO_METHOD without sending when the name is none of them.
int SendUnhandled(KelSSvrProxy& proxy, const char* endpoint, const SimReverseRequest& request)
{
    const std::string& name = request.operation;
    if (name == "messageReady") {
        nskel__messageReadyResponse response;
        return proxy.messageReady(endpoint, nullptr, &response);
    }
    if (name == "notifyPublicity") {
        nskel__notifyPublicityResponse response;
        return proxy.notifyPublicity(endpoint, nullptr, request.argument, false, &response);
    }
    if (name == "Control") {
        nskel__ControlResponse response;
        return proxy.Control(endpoint, nullptr, 0, request.argument, response);
    }
    if (name == "clientConnect") {
        nskel__clientConnectResponse response;
        return proxy.clientConnect(endpoint, nullptr, request.argument, response);
    }
    if (name == "ExecCommand") {
        nskel__ExecCommandResponse response;
        // The empty request is allocated on the proxy's context, so the proxy.destroy() after each
        // request in RunReverseChannel frees it.
        return proxy.ExecCommand(endpoint, nullptr, soap_new_vys__CRequest(&proxy), response);
    }
    return soap_set_sender_error(&proxy, "reverse script", "no such unhandled operation", SOAP_NO_METHOD);
}

} // namespace

// Serves as the client side of a connection until the script, the server or the peer ends it, and
// returns only then. The channel record lives on this stack and is listed in channels_ for just
// that time.
void SimulatedServer::RunReverseChannel(SimService& connection, int socket, int sessionId)
{
    ReverseChannel channel;
    channel.connection = connection.connectionNumber;
    channel.socket = socket;
    channel.sessionId = sessionId;
    {
        std::lock_guard<std::mutex> lock(reverseMutex_);
        channel.number = ++reverseChannels_;
        if (reverseLifetime_)
            channel.closeAt = std::chrono::steady_clock::now() + *reverseLifetime_;
        // A session has one channel: a newer one replaces the one it left behind. Other sessions'
        // channels stay.
        for (ReverseChannel* other : channels_) {
            if (other->sessionId != sessionId)
                continue;
            // The replaced channel's thread finds this flag and ends without reporting a lost
            // session, as the session goes on over the new channel.
            other->closeRequested = true;
            ::shutdown(other->socket, SHUT_RDWR);
        }
        channels_.push_back(&channel);
    }
    reverseWake_.notify_all();

    // Takes over the connection's modes except compression. Declared before the client, whose
    // destructor still needs the proxy.
    KelSSvrProxy proxy(connection.imode, connection.omode & ~SOAP_ENC_ZLIB);
    {
        SimReverseClient client(proxy, connection, socket);
        while (client.IsOpen()) {
            const std::optional<SimReverseRequest> request = NextReverseRequest(channel, socket);
            if (!request)
                break;
            SimReverseEntry entry;
            entry.connection = channel.connection;
            entry.channel = channel.number;
            entry.sessionId = channel.sessionId;
            entry.argument = request->argument;
            entry.start = std::chrono::system_clock::now();
            int result = SOAP_OK;
            switch (request->kind) {
            case SimReverseRequest::Kind::TestConnection: {
                entry.operation = "testConnection";
                nskel__testConnectionResponse response;
                result = proxy.testConnection(client.Endpoint(), nullptr, response);
                entry.value = response.value;
                break;
            }
            case SimReverseRequest::Kind::MessageCheckin: {
                entry.operation = "messageCheckin";
                nskel__messageCheckinResponse response;
                result = proxy.messageCheckin(client.Endpoint(), nullptr, request->argument, &response);
                break;
            }
            case SimReverseRequest::Kind::NotifyKillUser: {
                entry.operation = "notifyKillUser";
                nskel__notifyKillUserResponse response;
                result = proxy.notifyKillUser(client.Endpoint(), nullptr, request->argument, &response);
                break;
            }
            case SimReverseRequest::Kind::Unhandled:
                entry.operation = request->operation;
                result = SendUnhandled(proxy, client.Endpoint(), *request);
                break;
            case SimReverseRequest::Kind::UnknownElement: {
                entry.operation = request->operation;
                nskel__testConnectionResponse response;
                result = SendUnknownElement(proxy, client.Endpoint(), request->operation.c_str(), response);
                break;
            }
            }
            // Must come before proxy.destroy(), which frees what the runtime allocated for the
            // call; the outcome keeps its own copy of the fault text.
            const SimReverseClient::Result outcome = client.Finish(result);
            entry.end = std::chrono::system_clock::now();
            entry.error = outcome.error;
            entry.answered = outcome.error == SOAP_OK;
            entry.faultCode = outcome.faultCode;
            entry.faultText = outcome.faultText;
            entry.connectionClosed = outcome.peerClosed;
            proxy.destroy();
            journal_.AddReverse(std::move(entry));
        }
    }
    bool clientEnded = false;
    {
        std::lock_guard<std::mutex> lock(reverseMutex_);
        // Must happen before this function returns, as the list points to a local object. After
        // it, CloseReverseChannel can no longer reach the socket, so Serve is free to close it.
        channels_.erase(std::remove(channels_.begin(), channels_.end(), &channel), channels_.end());
        // Not hung up by the server, nor replaced by a newer channel of the session: the client went.
        clientEnded = !stopping_ && !channel.closeRequested;
    }
    reverseWake_.notify_all();
    // Called after reverseMutex_ is released, so that the listener may use the reverse-channel
    // methods.
    if (clientEnded)
        EndSession(sessionId, "channel-lost");
}
