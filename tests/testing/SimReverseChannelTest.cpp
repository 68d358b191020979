// The simulated content server's reverse channel, driven by a small client written with the
// generated nskel proxy and service over real loopback sockets: the scripted requests, what the
// journal records of them, the injected faults, and the session answers of login and preferences.

#include "testing/SimulatedServer.h"

#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "soapH.h"
#include "soapKelSSvrProxy.h"
#include "soapKelSSvrService.h"
#include "testing/SimCertificates.h"
#include "testing/SimReverseClient.h"
#include "testing/TlsTestServer.h"
#include "WaitUntil.h"

namespace {

using namespace std::chrono_literals;

constexpr int kSignedInUser = 42;
constexpr int kOtherUser = 99;

/**
    What a client serves on its reverse channel: testConnection answers 1, messageCheckin records
    the document id, notifyKillUser for the signed-in user shuts the connection down before the
    answer can go out (for another user it answers 12), five other operations answer 12 and the
    rest keep the generated default.
*/
class StandInService : public KelSSvrService
{
public:
    // The base class copies the proxy's context, and with it the connected socket, so the service
    // goes on with the connection that clientConnect opened. The vector and the flag are held by
    // reference and must outlive the service.
    StandInService(const struct soap& context, std::vector<int>& checkins, std::atomic<bool>& killed)
        : KelSSvrService(context), checkins_(checkins), killed_(killed)
    {
    }

    // A copy gets the same two references through the private constructor, so a check-in or a kill
    // handled by a copy still lands in the vector and flag that StandInClient reads.
    KelSSvrService* copy() override { return new StandInService(*this, checkins_, killed_); }

    int testConnection(nskel__testConnectionResponse& result) override
    {
        result.value = 1;
        return SOAP_OK;
    }
    int messageCheckin(int servDocId, nskel__messageCheckinResponse*) override
    {
        // No lock is needed here: the vector is a local of StandInClient::Loop, used by that one
        // thread, which merges it into the shared list after serving.
        checkins_.push_back(servDocId);
        return SOAP_OK;
    }
    int notifyKillUser(int userId, nskel__notifyKillUserResponse*) override
    {
        // A non-zero return makes the generated code send a fault in place of a response; the
        // server journals it as fault code 12, not as an answer.
        if (userId != kSignedInUser)
            return 12;
        // The flag is set before the shutdown, so it is already true when serve() returns and Loop
        // tests it; otherwise the client could announce itself again. SOAP_OK lets the generated
        // code try to send the answer, which then fails on the shut-down socket.
        killed_ = true;
        ::shutdown(socket, SHUT_RDWR);
        return SOAP_OK;
    }
    int messageReady(nskel__messageReadyResponse*) override { return 12; }
    int notifyPublicity(int, bool, nskel__notifyPublicityResponse*) override { return 12; }
    int Control(int, int, nskel__ControlResponse&) override { return 12; }
    int clientConnect(int, nskel__clientConnectResponse&) override { return 12; }
    int ExecCommand(vys__CRequest*, nskel__ExecCommandResponse&) override { return 12; }

private:
    StandInService(const StandInService& other, std::vector<int>& checkins, std::atomic<bool>& killed)
        : KelSSvrService(other), checkins_(checkins), killed_(killed)
    {
    }

    std::vector<int>& checkins_;
    std::atomic<bool>& killed_;
};

/**
    A client's side of the channel: announces itself with clientConnect on a keep-alive
    connection, then serves that same connection until it closes; again and again until killed,
    stopped or a clientConnect fails more often than allowed. Runs on its own thread.
*/
class StandInClient
{
public:
    // With a CA file the client speaks TLS and checks the server's certificate against it. Each
    // round announces the next session from `firstSession` on.
    explicit StandInClient(std::string endpoint, std::string caFile = {}, int firstSession = 500)
        : endpoint_(std::move(endpoint)), caFile_(std::move(caFile)), firstSession_(firstSession)
    {
    }
    // Joins the thread even when a failed ASSERT leaves a test early; destroying a std::thread
    // that is still joinable would terminate the process. A second Stop does no harm.
    ~StandInClient() { Stop(); }

    // Failures are counted over the client's whole life and a success does not reset the count.
    // With 2 allowed, the third failed clientConnect ends the thread; with the default 0, the
    // first one does. Call this once per client, since assigning to a thread that is still
    // joinable terminates the process.
    void Run(int allowedConnectFailures = 0)
    {
        thread_ = std::thread([this, allowedConnectFailures] { Loop(allowedConnectFailures); });
    }

    // Closes the client's side, as a client's shut-down does, and joins.
    void Stop()
    {
        // The flag must be raised before the socket is looked at. Loop does the reverse,
        // publishing its socket and then testing the flag, so whichever thread comes second sees
        // the other's write and the connection is shut down in either order.
        stop_ = true;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // A shutdown wakes the blocked read in serve() but leaves the descriptor open, because
            // the proxy in Loop still owns it and closes it later.
            if (activeSocket_ >= 0)
                ::shutdown(activeSocket_, SHUT_RDWR);
        }
        if (thread_.joinable())
            thread_.join();
    }

    bool Killed() const { return killed_; }
    int ServeRounds() const { return serveRounds_; }
    int ConnectFailures() const { return connectFailures_; }
    // Holds the check-ins of finished rounds only, as Loop merges them when serve() has returned.
    // Call Stop first to be sure that the last round is included.
    std::vector<int> Checkins()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return checkins_;
    }

private:
    // The serving copy's close: the proxy closes the connection once serving ended.
    static int ForgetConnection(struct soap* context)
    {
        // Clearing the handles without closing them keeps the proxy's connection usable. If the
        // service closed the descriptor itself, the proxy would later close the same number again,
        // which might by then belong to another connection.
        context->socket = SOAP_INVALID_SOCKET;
        context->ssl = nullptr;
        context->bio = nullptr;
        return SOAP_OK;
    }

    // Each pass makes a new proxy, announces a session, lends the connection to a StandInService
    // until serving ends, then merges the check-ins and closes. The socket is visible to Stop only
    // between the two locked blocks.
    void Loop(int allowedConnectFailures)
    {
        while (!stop_ && !killed_) {
            // Keep-alive is what leaves the socket open after the clientConnect response; without
            // it there would be no connection left to serve.
            KelSSvrProxy proxy(SOAP_IO_KEEPALIVE | SOAP_IO_CHUNK, SOAP_IO_KEEPALIVE | SOAP_IO_CHUNK);
            proxy.connect_timeout = 5;
            proxy.recv_timeout = 10;
            proxy.send_timeout = 10;
            // Zero lifts gSOAP's limit on the number of requests served over one kept connection.
            // The service inherits it with the copied context.
            proxy.max_keep_alive = 0;
            // A killed client's answer meets its own shut-down socket: an error, not SIGPIPE.
            proxy.socket_flags = MSG_NOSIGNAL;
            // An empty CA file means plain HTTP. A failure to set up the TLS context ends the
            // thread without counting as a connect failure.
            if (!caFile_.empty() &&
                soap_ssl_client_context(&proxy, SOAP_SSL_DEFAULT, nullptr, nullptr, caFile_.c_str(), nullptr,
                                        nullptr) != SOAP_OK)
                return;
            nskel__clientConnectResponse answer;
            // The session number moves on with served rounds, not with attempts: 500 is announced
            // first and 501 after one round, while a refused clientConnect is repeated with the
            // same number.
            if (proxy.clientConnect(endpoint_.c_str(), nullptr, firstSession_ + serveRounds_, answer) != SOAP_OK) {
                if (++connectFailures_ > allowedConnectFailures)
                    return;
                std::this_thread::sleep_for(20ms);
                continue;
            }
            {
                std::lock_guard<std::mutex> lock(mutex_);
                activeSocket_ = proxy.socket;
            }
            // Covers a Stop that ran before the socket was published and so found -1. The serve
            // below then meets a closed connection and returns, and the normal clean-up still
            // runs.
            if (stop_)
                ::shutdown(proxy.socket, SHUT_RDWR);
            std::vector<int> checkins;
            {
                StandInService service(proxy, checkins, killed_);
                // The TLS session is handed over explicitly, so that requests are read and
                // answered inside the session clientConnect set up. On a plain connection both
                // pointers are null.
                service.ssl = proxy.ssl;
                service.bio = proxy.bio;
                service.fclose = &ForgetConnection;
                // In gSOAP a receive time-out of 0 means waiting without limit. With the earlier
                // 10 seconds an idle channel would end by itself, and tests that expect it to stay
                // open would see an extra clientConnect.
                proxy.recv_timeout = 0;
                service.recv_timeout = 0;
                (void)service.serve();
                // The proxy owns the descriptor and the TLS session; the serving copy only forgets them.
                service.socket = SOAP_INVALID_SOCKET;
                service.ssl = nullptr;
                service.bio = nullptr;
            }
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // Withdrawn before the proxy closes the socket, so that Stop cannot shut down a
                // descriptor number that has been reused in the meantime.
                activeSocket_ = -1;
                checkins_.insert(checkins_.end(), checkins.begin(), checkins.end());
            }
            // soap_close_socket leaves a connection open while keep_alive is set, so the flag has
            // to be cleared first. The round is counted after the close, hence a test that sees
            // the count rise knows that this side is closed.
            proxy.keep_alive = 0;
            proxy.soap_close_socket();
            ++serveRounds_;
        }
    }

    std::string endpoint_;
    std::string caFile_;
    int firstSession_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> killed_{false};
    std::atomic<int> serveRounds_{0};
    std::atomic<int> connectFailures_{0};
    std::mutex mutex_;
    // Guarded by mutex_; -1 while no connection is being served.
    int activeSocket_ = -1;
    std::vector<int> checkins_;
};

// One scripted request and what the journal should say of it. faultCode is 0 where no fault is
// expected, and closes also decides on which channel the following request must arrive.
struct ReverseRow
{
    const char* name;
    SimReverseRequest request;
    bool answered;
    int faultCode;
    bool closes;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name instead of
// its raw bytes.
void PrintTo(const ReverseRow& row, std::ostream* out)
{
    *out << row.name;
}

class ReverseRequestTest : public testing::TestWithParam<ReverseRow>
{
};

// Each request is followed by a testConnection: on the same channel when the connection was kept,
// on the next one (after a new clientConnect) when it closed.
TEST_P(ReverseRequestTest, JournalsTheAnswerAndWhetherTheConnectionClosed)
{
    const ReverseRow& row = GetParam();
    SimulatedServer server;
    ASSERT_TRUE(server.Start()) << server.ErrorText();
    // Scripted before the client runs, so both requests are already waiting when the channel
    // opens.
    server.SetReverseScript({row.request, SimReverseRequest::TestConnection()});
    StandInClient client(server.Endpoint());
    client.Run();
    ASSERT_TRUE(server.Journal().WaitForReverseEntries(2, 10s)) << server.Journal().ToJson();
    const std::vector<SimReverseEntry> entries = server.Journal().ReverseEntries();

    const SimReverseEntry& first = entries[0];
    EXPECT_EQ(first.answered, row.answered);
    EXPECT_EQ(first.faultCode, row.faultCode) << first.faultText;
    EXPECT_EQ(first.connectionClosed, row.closes);
    EXPECT_EQ(first.channel, 1);
    EXPECT_EQ(first.argument, row.request.argument);

    const SimReverseEntry& next = entries[1];
    EXPECT_TRUE(next.answered);
    EXPECT_EQ(next.value, 1);
    EXPECT_FALSE(next.connectionClosed);
    // For KillOfAnotherUser the fault closes channel 1, the client announces itself again and the
    // testConnection arrives on channel 2, which makes two clientConnect calls. For TestConnection
    // both requests share channel 1 after a single call.
    EXPECT_EQ(next.channel, row.closes ? 2 : 1);
    EXPECT_EQ(server.Journal().CountForOperation("clientConnect"), row.closes ? 2 : 1);
    EXPECT_TRUE(server.WaitForIdleReverseChannel(5s));
    client.Stop();
}

// Code 12 comes from the handlers of StandInService, 13 from the generated dispatch when it does
// not recognise the element. ForeignNamespace uses a known operation name under another prefix,
// which shows that the name alone is not enough.
INSTANTIATE_TEST_SUITE_P(
    SimReverseChannel, ReverseRequestTest,
    testing::Values(ReverseRow{"TestConnection", SimReverseRequest::TestConnection(), true, 0, false},
                    ReverseRow{"CheckinOfDocumentZero", SimReverseRequest::MessageCheckin(0), true, 0, false},
                    ReverseRow{"KillOfAnotherUser", SimReverseRequest::NotifyKillUser(kOtherUser), false, 12, true},
                    ReverseRow{"MessageReady", SimReverseRequest::Unhandled("messageReady"), false, 12, true},
                    ReverseRow{"NotifyPublicity", SimReverseRequest::Unhandled("notifyPublicity"), false, 12, true},
                    ReverseRow{"ExecCommand", SimReverseRequest::Unhandled("ExecCommand"), false, 12, true},
                    ReverseRow{"UnknownElement", SimReverseRequest::UnknownElement(), false, 13, true},
                    ReverseRow{"ForeignNamespace", SimReverseRequest::UnknownElement("vys:testConnection"), false, 13,
                               true}),
    [](const testing::TestParamInfo<ReverseRow>& info) { return std::string(info.param.name); });

TEST(SimReverseChannel, AKillOfTheSignedInUserGetsNoAnswerAndEndsTheChannel)
{
    SimulatedServer server;
    ASSERT_TRUE(server.Start()) << server.ErrorText();
    server.SetReverseScript({SimReverseRequest::MessageCheckin(0), SimReverseRequest::MessageCheckin(17),
                             SimReverseRequest::NotifyKillUser(kSignedInUser), SimReverseRequest::TestConnection()});
    StandInClient client(server.Endpoint());
    client.Run();
    ASSERT_TRUE(server.Journal().WaitForReverseEntries(3, 10s));
    // Stopping joins the thread, so the kill flag and the merged check-ins are final when they are
    // read below.
    client.Stop();
    EXPECT_TRUE(client.Killed());
    EXPECT_EQ(client.Checkins(), (std::vector<int>{0, 17})) << "both check-ins came on one connection";

    const std::vector<SimReverseEntry> entries = server.Journal().ReverseEntries();
    ASSERT_EQ(entries.size(), 3u);
    const SimReverseEntry& kill = entries[2];
    EXPECT_EQ(kill.operation, "notifyKillUser");
    EXPECT_FALSE(kill.answered);
    // An error together with fault code 0 tells a broken connection from a refusal, which would
    // carry a code such as 12.
    EXPECT_NE(kill.error, SOAP_OK);
    EXPECT_EQ(kill.faultCode, 0);
    EXPECT_TRUE(kill.connectionClosed);
    EXPECT_EQ(server.PendingReverseRequests(), 1u) << "what follows waits for a channel that never comes";
    EXPECT_EQ(server.Journal().CountForOperation("clientConnect"), 1);
}

TEST(SimReverseChannel, ATlsConnectionCarriesTheChannelInsideItsSession)
{
    TlsTestServer tls;
    ASSERT_TRUE(tls.Start());
    SimulatedServer& server = tls.server;
    const SimCertificates& certificates = tls.certificates;
    // The first two requests share channel 1. The unknown element draws fault 13 and closes it, so
    // the last request needs a second connection with its own handshake and arrives on channel 2.
    server.SetReverseScript({SimReverseRequest::TestConnection(), SimReverseRequest::MessageCheckin(5),
                             SimReverseRequest::UnknownElement(), SimReverseRequest::TestConnection()});
    StandInClient client(server.Endpoint(), certificates.CaFile());
    client.Run();
    ASSERT_TRUE(server.Journal().WaitForReverseEntries(4, 10s)) << server.Journal().ToJson();
    const std::vector<SimReverseEntry> entries = server.Journal().ReverseEntries();
    EXPECT_EQ(entries[0].value, 1);
    EXPECT_TRUE(entries[1].answered);
    EXPECT_EQ(entries[1].channel, 1);
    EXPECT_EQ(entries[2].faultCode, 13);
    EXPECT_TRUE(entries[3].answered);
    EXPECT_EQ(entries[3].channel, 2);
    client.Stop();
    EXPECT_EQ(client.Checkins(), std::vector<int>{5});
    EXPECT_EQ(server.Journal().HandshakeFailures(), 0);
    EXPECT_TRUE(server.Journal().Requests().at(0).tls);
}

TEST(SimReverseChannel, RefusedClientConnectsAreJournaledAndTheNextOneGetsTheChannel)
{
    SimulatedServer server;
    ASSERT_TRUE(server.Start()) << server.ErrorText();
    server.FailClientConnect(2);
    server.SetReverseScript({SimReverseRequest::TestConnection()});
    StandInClient client(server.Endpoint());
    // The allowance matches the two injected refusals, so the third attempt succeeds: three
    // clientConnect calls and connection 3, but channel 1.
    client.Run(2);
    ASSERT_TRUE(server.Journal().WaitForReverseEntries(1, 10s));
    EXPECT_EQ(client.ConnectFailures(), 2);
    EXPECT_EQ(server.Journal().CountForOperation("clientConnect"), 3);
    const SimReverseEntry entry = server.Journal().ReverseEntries().at(0);
    EXPECT_TRUE(entry.answered);
    EXPECT_EQ(entry.channel, 1) << "a refused clientConnect opens no channel";
    EXPECT_EQ(entry.connection, 3);
    client.Stop();
}

TEST(SimReverseChannel, ClosingTheChannelEndsTheClientsServeAndLaterRequestsGoOnItsNextChannel)
{
    SimulatedServer server;
    ASSERT_TRUE(server.Start()) << server.ErrorText();
    EXPECT_FALSE(server.CloseReverseChannel()) << "no channel yet";
    StandInClient client(server.Endpoint());
    client.Run();
    ASSERT_TRUE(server.WaitForIdleReverseChannel(10s));
    EXPECT_TRUE(server.HasReverseChannel());
    ASSERT_TRUE(server.CloseReverseChannel());

    // Added after the close, so the request has to wait for the client's next clientConnect and is
    // journaled on channel 2.
    server.AddReverseRequests({SimReverseRequest::TestConnection()});
    ASSERT_TRUE(server.Journal().WaitForReverseEntries(1, 10s));
    const SimReverseEntry entry = server.Journal().ReverseEntries().at(0);
    EXPECT_TRUE(entry.answered);
    EXPECT_EQ(entry.channel, 2);
    EXPECT_GE(client.ServeRounds(), 1);
    client.Stop();
}

TEST(SimReverseChannel, TheClientClosingAnIdleChannelAndStopWhileOneIsOpenEndPromptly)
{
    SimulatedServer server;
    ASSERT_TRUE(server.Start()) << server.ErrorText();
    {
        StandInClient client(server.Endpoint());
        client.Run();
        ASSERT_TRUE(server.WaitForIdleReverseChannel(10s));
        client.Stop();
    }
    // The server notices the hang-up on its own thread, some time after Stop has returned on the
    // client's side, so the state is polled.
    EXPECT_TRUE(WaitUntil([&] { return !server.HasReverseChannel(); }, kEventDeadline))
        << "the server sees the client's close while idle";

    StandInClient client(server.Endpoint());
    client.Run();
    ASSERT_TRUE(server.WaitForIdleReverseChannel(10s));
    // The idle channel waits for the client until it hangs up: only the stop ends the wait.
    EXPECT_TRUE(ReturnsBeforeTheEventDeadline([&] { server.Stop(); }));
    EXPECT_FALSE(server.HasReverseChannel());
    client.Stop();
}

// Two clients on one server, as a content server serves them: each session keeps its own channel,
// a request for a session goes over that session's channel only, and a newer channel of one
// session replaces that session's channel alone.
TEST(SimReverseChannel, EachSessionKeepsItsOwnChannelAndANewerOneReplacesOnlyItsSessions)
{
    SimulatedServer server;
    ASSERT_TRUE(server.Start()) << server.ErrorText();
    StandInClient editor(server.Endpoint(), {}, 500);
    StandInClient reader(server.Endpoint(), {}, 700);
    editor.Run();
    // Waiting for the editor before starting the reader fixes the numbering that the checks below
    // rely on: channel 1 is session 500 and channel 2 is session 700.
    ASSERT_TRUE(server.WaitForReverseChannels(1, 10s));
    reader.Run();
    ASSERT_TRUE(server.WaitForReverseChannels(2, 10s));
    EXPECT_EQ(server.ReverseChannelSessions(), (std::vector<int>{500, 700}));

    server.SetReverseScript({SimReverseRequest::MessageCheckin(1).ToSession(700),
                             SimReverseRequest::MessageCheckin(2).ToSession(500),
                             SimReverseRequest::MessageCheckin(3).ToSession(700), SimReverseRequest::TestConnection()});
    ASSERT_TRUE(server.Journal().WaitForReverseEntries(4, 10s)) << server.Journal().ToJson();
    ASSERT_TRUE(server.WaitForIdleReverseChannel(5s));
    std::map<int, std::vector<int>> checkinsBySession;
    for (const SimReverseEntry& entry : server.Journal().ReverseEntries()) {
        EXPECT_TRUE(entry.answered) << entry.operation;
        EXPECT_FALSE(entry.connectionClosed) << entry.operation;
        EXPECT_EQ(entry.channel, entry.sessionId == 500 ? 1 : 2);
        if (entry.operation == "messageCheckin")
            checkinsBySession[entry.sessionId].push_back(entry.argument);
    }
    EXPECT_EQ(checkinsBySession, (std::map<int, std::vector<int>>{{500, {2}}, {700, {1, 3}}}));

    // A second clientConnect of the editor's session (as after a login again on another
    // connection): the editor's old channel goes, the reader's stays.
    KelSSvrProxy again(SOAP_IO_KEEPALIVE | SOAP_IO_CHUNK, SOAP_IO_KEEPALIVE | SOAP_IO_CHUNK);
    again.recv_timeout = 10;
    again.send_timeout = 10;
    nskel__clientConnectResponse answer;
    ASSERT_EQ(again.clientConnect(server.Endpoint().c_str(), nullptr, 500, answer), SOAP_OK);
    ASSERT_TRUE(WaitUntil([&] { return editor.ServeRounds() >= 1; }, 10s)) << "the editor's channel was closed";
    ASSERT_TRUE(server.WaitForReverseChannels(3, 10s)) << "the editor announces its next session";
    EXPECT_EQ(reader.ServeRounds(), 0) << "the reader's channel stayed";
    EXPECT_EQ(server.ReverseChannelSessions(), (std::vector<int>{700, 500, 501}));
    again.keep_alive = 0;
    again.soap_close_socket();
    editor.Stop();
    reader.Stop();
    EXPECT_EQ(editor.Checkins(), std::vector<int>{2});
    EXPECT_EQ(reader.Checkins(), (std::vector<int>{1, 3}));
}

TEST(SimReverseChannel, DelayedRequestsWaitAndAStopCutsTheWaitShort)
{
    SimulatedServer server;
    ASSERT_TRUE(server.Start()) << server.ErrorText();
    SimReverseRequest late = SimReverseRequest::TestConnection();
    late.delay = 300ms;
    SimReverseRequest never = SimReverseRequest::TestConnection();
    never.delay = 10min; // longer than the test waits
    server.SetReverseScript({late, never});
    StandInClient client(server.Endpoint());
    client.Run();
    ASSERT_TRUE(server.Journal().WaitForReverseEntries(1, 10s));
    const SimReverseEntry entry = server.Journal().ReverseEntries().at(0);
    const SimRequest connect = server.Journal().Requests().at(0);
    // The delay is measured from the end of the clientConnect call, the earliest moment at which
    // the request could have gone out.
    EXPECT_GE(entry.start - connect.end, 300ms);
    EXPECT_TRUE(ReturnsBeforeTheEventDeadline([&] { server.Stop(); })) << "the stop cuts the wait short";
    client.Stop();
}

TEST(SimReverseClient, FaultCodesAreReadFromTheReasonText)
{
    // The number after "Error " is the code, and gSOAP's text for an unknown method counts as 13.
    // Other texts without a number give 0, but an empty text gives 12.
    const struct
    {
        const char* text;
        int code;
    } rows[] = {
        {"Error 12", 12},
        {"Error 13", 13},
        {"Method 'nskel:noSuchOperation' not implemented: method name or namespace not recognized", 13},
        {"Error", 0},
        {"Error x", 0},
        {"the server cannot open the channel now", 0},
        {"", 12},
    };
    for (const auto& row : rows)
        EXPECT_EQ(SimReverseClient::FaultCodeFromText(row.text), row.code) << row.text;
}

/** Login and preference answers read back with the generated proxy. */
class SimSessionAnswers : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server_.Start()) << server_.ErrorText();
        proxy_.connect_timeout = 5;
        proxy_.recv_timeout = 10;
        proxy_.send_timeout = 10;
    }

    // A login with the user id in slot 4 (0: the slot left empty, as a login by name does).
    nskel__ExecCommandResponse Login(int userId)
    {
        // Request objects are allocated in the proxy's context, which frees them; nothing here is
        // deleted by hand.
        vys__CRequest* request = soap_new_vys__CRequest(&proxy_);
        request->mCommandType = 58;
        vys__array* slots = soap_new_vys__array(&proxy_);
        slots->__sizeitem = 5;
        slots->item = static_cast<xsd__anyType**>(soap_malloc(&proxy_, sizeof(xsd__anyType*) * 5));
        // soap_malloc does not initialise the pointers, so every slot gets an empty element before
        // slot 4, the last of the five, may be replaced by the id.
        for (int i = 0; i < 5; ++i)
            slots->item[i] = soap_new_vys__empty(&proxy_);
        if (userId != 0) {
            xsd__int_* id = soap_new_xsd__int_(&proxy_);
            id->__item = userId;
            slots->item[4] = id;
        }
        request->mParams = slots;
        return Exec(request);
    }

    // A failed call is recorded but does not stop the test, so callers check data for null before
    // using it. The returned copy still points into memory managed by proxy_ and must not outlive
    // it.
    nskel__ExecCommandResponse Exec(vys__CRequest* request)
    {
        nskel__ExecCommandResponse response;
        EXPECT_EQ(proxy_.ExecCommand(server_.Endpoint().c_str(), nullptr, request, response), SOAP_OK);
        return response;
    }

    // Returns -1 for a null array, an index past the end or an element of another type, so a
    // mismatch shows up as a failed comparison instead of a bad cast. The index must not be
    // negative.
    static int IntAt(const vys__array* array, int index)
    {
        if (array == nullptr || index >= array->__sizeitem || array->item[index]->soap_type() != SOAP_TYPE_xsd__int_)
            return -1;
        return static_cast<const xsd__int_*>(array->item[index])->__item;
    }

    // Works like IntAt, with a marker text that makes a missing or differently typed element
    // readable in the failure message.
    static std::wstring TextAt(const vys__array* array, int index)
    {
        if (array == nullptr || index >= array->__sizeitem ||
            array->item[index]->soap_type() != SOAP_TYPE_xsd__string_)
            return L"<not a text>";
        return static_cast<const xsd__string_*>(array->item[index])->__item;
    }

    SimulatedServer server_;
    KelSSvrProxy proxy_;
};

TEST_F(SimSessionAnswers, EveryLoginGetsItsOwnSessionAndTheUserItSentOrTheRowsUser)
{
    SimLoginRow row;
    row.sessionId = 300;
    row.userId = 8;
    row.userName = L"Mar\u00eda";
    server_.SetLoginRow(row);

    const nskel__ExecCommandResponse byName = Login(0);
    ASSERT_NE(byName.data, nullptr);
    const vys__array* first = byName.data->mData;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->__sizeitem, 12);
    EXPECT_EQ(IntAt(first, 0), 300);
    EXPECT_EQ(IntAt(first, 1), 8);
    EXPECT_EQ(IntAt(first, 2), row.loginInt2);
    EXPECT_EQ(TextAt(first, 9), L"Mar\u00eda");
    EXPECT_EQ(TextAt(first, 10), row.loginName);
    EXPECT_EQ(IntAt(first, 11), row.autoSaveMinutes);

    // The second login shows both rules at once: the session counts on from the row's 300 to 301,
    // and the id sent in slot 4 wins over the row's user 8.
    const nskel__ExecCommandResponse byId = Login(kSignedInUser);
    ASSERT_NE(byId.data, nullptr);
    EXPECT_EQ(IntAt(byId.data->mData, 0), 301);
    EXPECT_EQ(IntAt(byId.data->mData, 1), kSignedInUser);

    // A refused login is still a successful SOAP call, as Exec expects; the code and the text come
    // back in mError.
    server_.SetLoginError(4, L"Usuario desconocido");
    const nskel__ExecCommandResponse refused = Login(0);
    ASSERT_NE(refused.data, nullptr);
    EXPECT_EQ(IntAt(refused.data->mError, 0), 4);
    EXPECT_EQ(TextAt(refused.data->mError, 1), L"Usuario desconocido");
}

TEST_F(SimSessionAnswers, PreferencesAnswerAll37ElementsWithTheHostMacroInTheAddressTexts)
{
    vys__CRequest* request = soap_new_vys__CRequest(&proxy_);
    request->mCommandType = 55;
    request->mParams = soap_new_vys__array(&proxy_);
    const nskel__ExecCommandResponse response = Exec(request);
    ASSERT_NE(response.data, nullptr);
    const vys__array* elements = response.data->mData;
    ASSERT_NE(elements, nullptr);
    ASSERT_EQ(elements->__sizeitem, 37);
    EXPECT_EQ(elements->__sizeitem, static_cast<int>(SimulatedServer::DefaultPreferences().size()));
    for (const int address : {20, 21, 35})
        EXPECT_NE(TextAt(elements, address).find(L"%ZelHOST%"), std::wstring::npos) << address;
    const std::wstring twice = TextAt(elements, 21);
    // Searches again from one past the first match, so the macro must occur twice. If it is
    // missing altogether, npos + 1 wraps to 0, the search finds nothing again and the check fails
    // as it should.
    EXPECT_NE(twice.find(L"%ZelHOST%", twice.find(L"%ZelHOST%") + 1), std::wstring::npos);
    EXPECT_EQ(IntAt(elements, 16), 116) << "not the field's initial 72";
    EXPECT_EQ(IntAt(elements, 30), 8443) << "not the field's initial 8080";
    EXPECT_EQ(elements->item[12]->soap_type(), SOAP_TYPE_xsd__boolean_);
}

} // namespace
