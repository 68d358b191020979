// The server client against the simulated content server over loopback: the login and what it
// sends, the preferences it stores, and the reverse channel: the server's requests served on the
// announced connection, faults that close it and the re-login that follows, a kill, a refusal, an
// unreachable server and Stop. Each case runs in its own process (the client is a singleton).

#include "InDesignModel/Core/KelServerClient.h"

#include <chrono>
#include <mutex>
#include <optional>
#include <thread>
#include <string>
#include <vector>

#include "InDesignModel/Core/KelSSvrModelService.h"
#include "InDesignModel/Core/ServerClientTestSupport.h"
#include "InDesignModel/Core/ZelCheckinMessage.h"
#include "InDesignModel/Core/ZelKillUserMessage.h"
#include "InDesignModel/Core/ZelMachineConfig.h"
#include "common/SCErrorTypes.h"
#include "session/ZelCheckinMessageData.h"
#include "session/ZelKillUserMessageData.h"
#include "testing/SimLoginRow.h"
#include "WaitUntil.h"

namespace {

using namespace server_client_test;
using namespace std::chrono_literals;

// Command types as the simulated server journals them: Logins() filters on the login one, and the
// cases count the others through Count(). They have to match what the client sends, or a count
// silently stays at 0.
constexpr int kLoginCommand = 58;
constexpr int kLogoutCommand = 59;
constexpr int kPreferencesCommand = 55;
constexpr int kSignedInUser = 42; // SimLoginRow's user

// Counts matches that do not overlap, because the search resumes behind the whole match: "aa"
// occurs once in "aaa". The text looked for must not be empty, since the search position would
// then not advance.
int Occurrences(const std::string& text, const std::string& what)
{
    int count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++count;
    return count;
}

// Registers one listener for the whole case and reads the outcome from three places: the
// listener's event sequence, the server's journal and the client's log. In a sequence C is
// Connected, X ServeError, R Reconnecting, F ReconnectFailed, E ReconnectEnded and S Stopped, in
// the order the events arrived.
class KelServerClientWireTest : public ServerClientTest
{
protected:
    // The listener is added before the case logs in, so the C of the first login is part of each
    // expected sequence. Cases that need their own host settings call StartServer and AddListener
    // themselves.
    void StartServerAndListen(SimServerOptions options = {})
    {
        StartServer({}, options);
        Client().AddListener(&listener_);
    }

    // The client is a singleton and holds a pointer to a member of this fixture, so the listener
    // has to go before the fixture does. A case may already have removed it; taking it off a
    // second time must stay harmless.
    void TearDown() override
    {
        Client().RemoveListener(&listener_);
        ServerClientTest::TearDown();
    }

    // Returns copies of the login requests in journal order, so that a case can compare the times
    // of consecutive logins or look at their parameters. A refused or faulted login is in the list
    // too, because the request did reach the server. An attempt whose connection was refused is
    // not.
    std::vector<SimRequest> Logins()
    {
        std::vector<SimRequest> logins;
        for (const SimRequest& request : server_.Journal().Requests())
            if (request.operation == "ExecCommand" && request.commandType == kLoginCommand)
                logins.push_back(request);
        return logins;
    }

    int Count(int commandType) { return server_.Journal().CountForCode(commandType); }
    int ClientConnects() { return server_.Journal().CountForOperation("clientConnect"); }
    // Reads the log folder again at each call. A case that wants to search one consistent state
    // several times keeps the result in a local.
    std::string Logs() const { return server_call_test::ReadLogs(LogFolder()); }

    RecordingListener listener_;
};

// ---- The reverse channel: what the server sends on it and what becomes of the connection ----

// What the server receives instead of a response. The model's handler result 12 reaches it as the
// runtime's fault for that code: a Sender fault without a reason text (the peer's SOAP_CLI_FAULT),
// which the simulated server journals as 12; dispatch's 13 as the runtime's "method not
// implemented" fault.
enum class Fault
{
    // Also stands for a connection that closed with neither answer nor fault, as after the kill of
    // the signed-in user.
    None,
    NotHandled,
    NoSuchMethod
};

// One script for the reverse channel and what must come of it. The answer, fault and closing
// expectations concern the first request; a second request in the script is there to show that the
// connection was kept.
struct ChannelRow
{
    const char* name;
    // A row with closed = false needs exactly two requests, because the test then compares the
    // connection of the second entry with that of the first.
    std::vector<SimReverseRequest> script;
    bool answered;       // the first request got its response element
    Fault fault;         // else the fault it got, if any
    bool closed;         // the client closed the connection after the first request
    bool relogin;        // a new login and clientConnect follow
    bool killed;
    // Document 0 is a real id here, so "nothing queued" is the empty optional and not a zero.
    std::optional<int> checkin; // the document id queued for the main thread
};

// Builds the table anew at each call. The suite is parameterised by index, and the test body, the
// range and the name generator each call this function, so the order of the rows must not depend
// on anything that changes between calls.
std::vector<ChannelRow> ChannelRows()
{
    using R = SimReverseRequest;
    return {
        {"TestConnectionAnsweredOnAKeptConnection", {R::TestConnection(), R::TestConnection()}, true, Fault::None,
         false, false, false, std::nullopt},
        {"CheckinOfDocumentZeroQueued", {R::MessageCheckin(0), R::TestConnection()}, true, Fault::None, false, false,
         false, 0},
        {"KillForAnotherUserIsAFaultAndALogin", {R::NotifyKillUser(kSignedInUser + 1)}, false, Fault::NotHandled,
         true, true, false, std::nullopt},
        {"KillForTheSignedInUserEndsTheSession", {R::NotifyKillUser(kSignedInUser)}, false, Fault::None, true, false,
         true, std::nullopt},
        {"MessageReadyIsNotHandled", {R::Unhandled("messageReady")}, false, Fault::NotHandled, true, true, false,
         std::nullopt},
        {"ExecCommandIsNotHandled", {R::Unhandled("ExecCommand")}, false, Fault::NotHandled, true, true, false,
         std::nullopt},
        {"NotifyPublicityIsNotHandled", {R::Unhandled("notifyPublicity")}, false, Fault::NotHandled, true, true,
         false, std::nullopt},
        {"UnknownElementIsNoSuchMethod", {R::UnknownElement()}, false, Fault::NoSuchMethod, true, true, false,
         std::nullopt},
        {"KnownNameInAnotherNamespaceIsNoSuchMethod", {R::UnknownElement("ide:testConnection")}, false,
         Fault::NoSuchMethod, true, true, false, std::nullopt},
    };
}

class KelServerClientChannelTest : public KelServerClientWireTest, public ::testing::WithParamInterface<std::size_t>
{
};

// Runs one row from login to Stop. The order matters: first wait until the channel has settled,
// then read journal, state and message holders, and only after Stop check the logout, the log and
// the full event sequence.
TEST_P(KelServerClientChannelTest, ServesTheServersRequest)
{
    const ChannelRow row = ChannelRows()[GetParam()];
    StartServerAndListen();
    // The script is in place before the login, so the server has its requests ready when the
    // client announces the channel.
    server_.SetReverseScript(row.script);
    // Login does the login, the preferences and the clientConnect announcement on this thread.
    // Start then sets the channel thread going, which serves the connection and logs in again when
    // it is lost.
    ASSERT_TRUE(Client().Login());
    ASSERT_TRUE(Client().Start());

    SimJournal& journal = server_.Journal();
    ASSERT_TRUE(journal.WaitForReverseEntries(row.script.size(), 10s));
    if (row.relogin) {
        // The first Connected belongs to the Login call above, so the second one marks the
        // re-login.
        ASSERT_TRUE(listener_.WaitFor(Event::Connected, 2)) << listener_.Sequence();
    }
    if (row.killed) {
        // A killed session opens no further channel, so waiting for an idle one would run into its
        // time limit. Stopped is the event that marks the end here.
        ASSERT_TRUE(listener_.WaitFor(Event::Stopped, 1)) << listener_.Sequence();
    } else {
        ASSERT_TRUE(server_.WaitForIdleReverseChannel(10s));
    }

    const std::vector<SimReverseEntry> entries = journal.ReverseEntries();
    const SimReverseEntry& first = entries.front();
    EXPECT_EQ(first.answered, row.answered) << first.faultText;
    switch (row.fault) {
    case Fault::None:
        EXPECT_EQ(first.faultCode, 0) << first.faultText;
        break;
    case Fault::NotHandled:
        EXPECT_EQ(first.faultCode, KelSSvrModelService::kNotHandled) << first.faultText;
        EXPECT_EQ(first.error, SOAP_CLI_FAULT);
        EXPECT_EQ(first.faultText, "");
        break;
    case Fault::NoSuchMethod:
        EXPECT_EQ(first.faultCode, SOAP_NO_METHOD) << first.faultText;
        break;
    }
    EXPECT_EQ(first.connectionClosed, row.closed);
    if (first.operation == "testConnection") {
        EXPECT_EQ(first.value, 1);
    }
    if (!row.closed) {
        ASSERT_EQ(entries.size(), 2U);
        // Both requests on one connection prove that the client went on serving after its answer
        // instead of closing and logging in again.
        EXPECT_EQ(entries[1].connection, first.connection) << "the next request comes on the same connection";
        EXPECT_TRUE(entries[1].answered);
    }

    // One login and one announcement come from Login itself; a re-login repeats both.
    EXPECT_EQ(Count(kLoginCommand), row.relogin ? 2 : 1);
    EXPECT_EQ(ClientConnects(), row.relogin ? 2 : 1);
    EXPECT_EQ(Client().IsKilled(), row.killed);
    EXPECT_EQ(Client().IsConnected(), !row.killed);

    ZelCheckinMessageData checkin;
    // The value -1 tells an id that Pop really wrote from an untouched field. Without it, the row
    // with document 0 could pass although nothing had been stored.
    checkin.documentId = -1;
    EXPECT_EQ(ZelCheckinMessage::GetInstance().Pop(checkin), row.checkin.has_value());
    if (row.checkin) {
        EXPECT_EQ(checkin.documentId, *row.checkin);
    }
    // The holder was created by the kill request, after this test's listener: it hears the end of
    // the channel last.
    ZelKillUserMessageData kill;
    if (row.killed) {
        EXPECT_TRUE(WaitUntil([&] { return ZelKillUserMessage::GetInstance().Take(kill); }));
        EXPECT_EQ(kill.userId, kSignedInUser);
    } else {
        // No wait is needed for the absence: the channel has been idle since the script ended, so
        // a kill message would already have been left.
        EXPECT_FALSE(ZelKillUserMessage::GetInstance().Take(kill));
    }

    Client().Stop();
    // Stop logs out a live session once. After a kill the count stays at 0, because the server has
    // already ended that session.
    EXPECT_EQ(Count(kLogoutCommand), row.killed ? 0 : 1) << "a killed session is not logged out";
    EXPECT_EQ(Count(kLoginCommand), row.relogin ? 2 : 1) << "nothing after the end";
    const std::string logs = Logs();
    EXPECT_EQ(Occurrences(logs, "Error en SCli_serve: "), row.relogin ? 1 : 0) << logs;
    EXPECT_EQ(listener_.Count(Event::ServeError), row.relogin ? 1 : 0);
    if (row.relogin) {
        // Read in order: the first login connected, serving failed, the re-login began, connected
        // and ended. Stop adds no letter, although this is checked after it.
        EXPECT_EQ(listener_.Sequence(), "CXRCE");
    }
    if (row.killed) {
        EXPECT_EQ(listener_.Sequence(), "CS");
    }
}

// The generator gives each case its row's name, so names must be unique and made of letters,
// digits or underscores. The rows are also built while the tests are being registered, before any
// server or client is set up.
INSTANTIATE_TEST_SUITE_P(Rows, KelServerClientChannelTest, ::testing::Range<std::size_t>(0, ChannelRows().size()),
                         [](const auto& info) { return std::string(ChannelRows()[info.param].name); });

// ---- The login path ----

TEST_F(KelServerClientWireTest, StopWhileConnectedLogsOutAndJoinsQuietly)
{
    StartServerAndListen();
    ASSERT_TRUE(Client().Login());
    ASSERT_TRUE(Client().Start());
    // Waits until the channel is open and quiet, so that Stop has to break off a thread that is
    // blocked waiting for the server. Stopping earlier would test a different path.
    ASSERT_TRUE(server_.WaitForIdleReverseChannel(10s));

    Client().Stop();
    EXPECT_EQ(Count(kLogoutCommand), 1);
    EXPECT_EQ(Count(kLoginCommand), 1);
    const std::string logs = Logs();
    EXPECT_EQ(logs.find("Error en SCli_serve"), std::string::npos) << logs;
    EXPECT_NE(logs.find("[INFO] New connection on port "), std::string::npos) << logs;
    // An intended stop is no event for listeners: neither ServeError nor Stopped follows the C.
    EXPECT_EQ(listener_.Sequence(), "C");
}

TEST_F(KelServerClientWireTest, RefusedReloginEndsTheLoopWithoutRetry)
{
    StartServerAndListen();
    ASSERT_TRUE(Client().Login());
    ASSERT_TRUE(Client().Start());
    ASSERT_TRUE(server_.WaitForIdleReverseChannel(10s));

    // The refusal is set after a good login, so it meets the re-login that closing the channel
    // provokes.
    server_.SetLoginError(ERR_LOGIN, L"usuario dado de baja");
    ASSERT_TRUE(server_.CloseReverseChannel());
    ASSERT_TRUE(listener_.WaitFor(Event::Stopped, 1)) << listener_.Sequence();
    // Longer than the pauses after a first or second failure (at most 100 and 200 ms), so a retry
    // that should not happen would show in the count below.
    std::this_thread::sleep_for(400ms);

    EXPECT_TRUE(Client().IsRefused());
    EXPECT_EQ(Count(kLoginCommand), 2) << "no retry after a refusal";
    // A refused attempt still counts as a failed one (F) and closes the re-login (E); Stopped (S)
    // comes last and tells listeners that no more attempts follow.
    EXPECT_EQ(listener_.Sequence(), "CXRFES");
    const std::string logs = Logs();
    EXPECT_NE(logs.find("[ERROR] SCLogin error: (ERR_LOGIN(43)) usuario dado de baja"), std::string::npos) << logs;
}

TEST_F(KelServerClientWireTest, FirstLoginRefusedAnswersFalseAndSendsNoChannel)
{
    StartServerAndListen();
    server_.SetLoginError(ERR_LOGIN, L"clave incorrecta");
    EXPECT_FALSE(Client().Login());
    EXPECT_TRUE(Client().IsRefused());
    // The refusal ends Login at its first step: no channel is announced, no preferences are asked
    // for, and the login data keeps session 0.
    EXPECT_EQ(ClientConnects(), 0);
    EXPECT_EQ(Count(kPreferencesCommand), 0);
    EXPECT_EQ(loginData_->GetSessionId(), 0);
}

TEST_F(KelServerClientWireTest, ARefusalTextWithALoneSurrogateIsLoggedWithOnlyThatCharacterReplaced)
{
    StartServerAndListen();
    // 0xD800 is half of a surrogate pair and has no UTF-8 form. The log must show U+FFFD in its
    // place, the bytes EF BF BD, and keep the text on both sides of it.
    server_.SetLoginError(ERR_LOGIN, std::wstring(L"clave ") + wchar_t(0xD800) + L" incorrecta");
    EXPECT_FALSE(Client().Login());
    const std::string logs = Logs();
    EXPECT_NE(logs.find("[ERROR] SCLogin error: (ERR_LOGIN(43)) clave \xEF\xBF\xBD incorrecta\n"), std::string::npos)
        << logs;
}

// A login whose connection the server closes at once is logged as that, not as a wait that ran out.
TEST_F(KelServerClientWireTest, ALoginWhoseConnectionIsClosedIsLoggedAsClosed)
{
    StartServerAndListen();
    SimAnswer closed;
    closed.raw = std::string();
    server_.SetAnswer(kLoginCommand, closed);
    EXPECT_FALSE(Client().Login());
    // IsRefused is kept for a server that answered no. A lost connection leaves it false, and the
    // channel thread may go on trying.
    EXPECT_FALSE(Client().IsRefused());
    const std::string logs = Logs();
    EXPECT_NE(logs.find("[ERROR] SCLogin error: the server closed the connection without answering\n"), std::string::npos)
        << logs;
    EXPECT_EQ(logs.find(" within "), std::string::npos) << logs;
}

TEST_F(KelServerClientWireTest, UnreachableServerIsTriedUntilItIsUpWithOneErrorLine)
{
    SimServerOptions options;
    options.listen = false;
    StartServerAndListen(options);
    EXPECT_FALSE(Client().Login());
    // This is what lets Start try at all: an unreachable server is not a refusal, so the failed
    // Login does not end the client's efforts.
    EXPECT_FALSE(Client().IsRefused());
    ASSERT_TRUE(Client().Start());
    // Together with the failed Login this makes at least four failed attempts, enough to show
    // below that repeating the same error writes one line and not one per attempt.
    ASSERT_TRUE(listener_.WaitFor(Event::ReconnectFailed, 3));
    ASSERT_TRUE(server_.Listen());

    // The limit leaves room for a pause that has already grown when the server starts to listen,
    // up to its bound of 10 s.
    ASSERT_TRUE(listener_.WaitFor(Event::Connected, 1, 15s)) << listener_.Sequence();
    EXPECT_TRUE(Client().IsConnected());
    EXPECT_TRUE(server_.WaitForIdleReverseChannel(10s));
    EXPECT_EQ(Occurrences(Logs(), "SCLogin error"), 1) << Logs();
    EXPECT_NE(Logs().find("SCLogin error: connection to 127.0.0.1:" + std::to_string(server_.Port()) + " refused\n"),
              std::string::npos)
        << "the line names host, port and cause: " << Logs();
    // The earlier attempts do not appear in the journal, because their connections were refused
    // before a request could be sent.
    EXPECT_EQ(Count(kLoginCommand), 1);
}

TEST_F(KelServerClientWireTest, TwoSecondOutageSeesOnlyAHandfulOfAttempts)
{
    StartServerAndListen();
    ASSERT_TRUE(Client().Login());
    ASSERT_TRUE(Client().Start());
    ASSERT_TRUE(server_.WaitForIdleReverseChannel(10s));

    // For two seconds every login gets a fault: the server is there but cannot log anybody in.
    const auto outageEnd = std::chrono::steady_clock::now() + 2s;
    // The script decides at the moment each login arrives, so the outage ends by the clock and not
    // after a fixed number of attempts. The end is captured by value because the script outlives
    // this statement and is called by the server.
    server_.SetScript(kLoginCommand, [outageEnd](const SimRequest&) {
        if (std::chrono::steady_clock::now() < outageEnd)
            return SimAnswer::Fault(SimFault::Side::Receiver, "", "base de datos caida", "");
        return SimAnswer::Data(SimLoginRow{}.Elements(7100, kSignedInUser));
    });
    ASSERT_TRUE(server_.CloseReverseChannel());
    ASSERT_TRUE(listener_.WaitFor(Event::Connected, 2, 20s)) << listener_.Sequence();

    // Attempts after 0, 0.1, 0.3, 0.7, 1.5 and 3.1 s: six logins in the outage and one after.
    const int attempts = Count(kLoginCommand) - 1;
    EXPECT_GE(attempts, 4);
    EXPECT_LE(attempts, 7) << "a 100 ms loop would have made twenty";
    EXPECT_EQ(Occurrences(Logs(), "[ERROR] SCLogin error: call to 127.0.0.1:" + std::to_string(server_.Port())
                                      + " failed: SOAP 1.2 fault SOAP-ENV:Receiver[no subcode] \"base de datos caida\""),
              1)
        << Logs();
}

// A server that hangs up every channel as soon as it opened (as when another client's announcement
// took the session's channel): each login goes through, but the next one waits longer each time,
// and listeners learn how long. (Before the pauses, the client logged in again at once, over and
// over.)
TEST_F(KelServerClientWireTest, ChannelsLostRightAfterTheirLoginAreFollowedByDoublingPauses)
{
    StartServerAndListen();
    // The callback runs on the channel thread while this thread waits and later reads, so the
    // mutex guards the list of pauses. The callback is set before Login and Start, while no event
    // can arrive yet.
    std::mutex mutex;
    std::vector<long long> announced;
    listener_.onEvent = [&](Event event) {
        // These are the two events after which a pause follows, so NextReloginDelay is read while
        // the listener is being told of it.
        if (event == Event::Reconnecting || event == Event::ReconnectFailed) {
            const std::lock_guard<std::mutex> lock(mutex);
            announced.push_back(Client().NextReloginDelay().count());
        }
    };
    ASSERT_TRUE(Client().Login());
    ASSERT_TRUE(Client().Start());
    ASSERT_TRUE(server_.WaitForIdleReverseChannel(10s));

    // The lifetime applies to the channels opened from now on; the one already open is closed by
    // hand in the next line, which starts the series.
    server_.SetReverseChannelLifetime(0ms);
    ASSERT_TRUE(server_.CloseReverseChannel());
    // Seven logins give the six gaps checked below. Their full pauses add up to 6.3 s (0.1 + 0.2 +
    // 0.4 + 0.8 + 1.6 + 3.2), well within the limit.
    ASSERT_TRUE(WaitUntil([&] { return Count(kLoginCommand) >= 7; }, 30s)) << listener_.Sequence();
    server_.SetReverseChannelLifetime(std::nullopt);
    // No event reaches the locals of this case after it.
    Client().RemoveListener(&listener_);
    const std::vector<SimRequest> logins = Logins();

    // Each channel lost right after its login counts as a failed attempt: the login after the k-th
    // such channel waits its pause (at least three quarters of 100 ms doubled k - 1 times) after
    // the channel before it went.
    ASSERT_GE(logins.size(), 7u);
    for (std::size_t k = 1; k < 7; ++k) {
        // Measured from the end of one login to the start of the next. For k = 3 the full pause is
        // 400 ms and the gap must be at least 300 ms. There is no upper bound, because a busy
        // machine may stretch a gap.
        const auto pause = std::chrono::duration_cast<std::chrono::milliseconds>(logins[k].start - logins[k - 1].end);
        EXPECT_GE(pause.count(), KelServerClient::ReloginDelay(static_cast<int>(k)).count() * 3 / 4) << "login " << k + 1;
    }
    const std::lock_guard<std::mutex> lock(mutex);
    ASSERT_GE(announced.size(), 6u) << listener_.Sequence();
    // The announced pauses, unlike the measured gaps, are bounded on both sides: from 75 to 100 ms
    // for the first and from 2400 to 3200 ms for the sixth.
    for (std::size_t k = 0; k < 6; ++k) {
        const long long full = KelServerClient::ReloginDelay(static_cast<int>(k) + 1).count();
        EXPECT_GE(announced[k], full * 3 / 4) << k;
        EXPECT_LE(announced[k], full) << k;
    }
}

TEST_F(KelServerClientWireTest, FailedClientConnectAfterGoodLoginsIsRetried)
{
    StartServerAndListen();
    // Two announcements fail: the one in Login and the one in the first re-login. The third goes
    // through. As each attempt starts again with a new login, three logins and three announcements
    // are expected.
    server_.FailClientConnect(2);
    EXPECT_FALSE(Client().Login()) << "the channel could not be announced";
    EXPECT_FALSE(Client().IsRefused());
    ASSERT_TRUE(Client().Start());
    // Waits for the end of the re-login and not for Connected, since E is the last letter of the
    // sequence compared below.
    ASSERT_TRUE(listener_.WaitFor(Event::ReconnectEnded, 1, 15s)) << listener_.Sequence();
    ASSERT_TRUE(server_.WaitForIdleReverseChannel(10s));

    EXPECT_EQ(Count(kLoginCommand), 3);
    EXPECT_EQ(ClientConnects(), 3);
    EXPECT_EQ(Occurrences(Logs(), "[ERROR] Error connecting to server: "), 2) << Logs();
    EXPECT_EQ(listener_.Sequence(), "RFCE") << "one failed re-login, then connected";
}

struct LoginSlotRow
{
    const char* name;
    // Zero means that no user is known yet, and the login then sends name and password instead.
    int userId;       // in the login data before the login
    int clientType;
};

class KelServerClientLoginSlotTest : public KelServerClientWireTest, public ::testing::WithParamInterface<LoginSlotRow>
{
};

// The user id in the login data decides which slots of the login command are filled. Name and
// password are set in both rows, so the row with a user id shows that they are left out even when
// they are available.
TEST_P(KelServerClientLoginSlotTest, SendsTheSessionUserOrTheCredentials)
{
    const LoginSlotRow row = GetParam();
    StartServerAndListen();
    loginData_->SetUserId(row.userId);
    const std::wstring password = L"clave-del-motor-7781";
    Client().SetClientType(row.clientType);
    Client().SetUserName(L"motor");
    Client().SetPassword(password);
    ASSERT_TRUE(Client().Login());

    const std::vector<SimRequest> logins = Logins();
    ASSERT_EQ(logins.size(), 1U);
    ASSERT_TRUE(logins[0].params);
    const std::vector<SimValue>& slots = logins[0].params->items;
    // Must be an ASSERT: the lines below index up to slot 7, and a shorter list would be read past
    // its end.
    ASSERT_GE(slots.size(), 8U);
    EXPECT_EQ(slots[0].number, row.clientType);
    EXPECT_EQ(slots[1].text, ZelMachineConfig::GetInstance().GetMachineUid());
    EXPECT_EQ(slots[5].number, 6);
    EXPECT_EQ(slots[6].number, 1);
    EXPECT_EQ(slots[7].number, 16);
    if (row.userId != 0) {
        EXPECT_EQ(slots[4].kind, SimValue::Kind::Int);
        EXPECT_EQ(slots[4].number, row.userId);
        EXPECT_EQ(slots[2].kind, SimValue::Kind::Empty);
        EXPECT_EQ(slots[3].kind, SimValue::Kind::Empty) << "no password with a user id";
    } else {
        EXPECT_EQ(slots[4].kind, SimValue::Kind::Empty);
        EXPECT_EQ(slots[2].text, L"motor");
        EXPECT_EQ(slots[3].kind, SimValue::Kind::String) << "the password went (the journal masks it)";
    }
    EXPECT_EQ(loginData_->GetClientType(), row.clientType);
    // A user id set beforehand is still there after the login (55 stays 55); without one, the id
    // comes from the server's answer (0 becomes 42).
    EXPECT_EQ(loginData_->GetUserId(), row.userId != 0 ? row.userId : kSignedInUser);

    Client().Stop();
    // Looks for the beginning of the password only, so a shortened one in the log would be found
    // as well.
    EXPECT_EQ(Logs().find("clave-del-motor"), std::string::npos) << "the engine password is never logged";
}

INSTANTIATE_TEST_SUITE_P(Rows, KelServerClientLoginSlotTest,
                         ::testing::Values(LoginSlotRow{"SessionUser", 55, KelServerClient::kInteractiveClient},
                                           LoginSlotRow{"EngineCredentials", 0, KelServerClient::kEngineClient}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KelServerClientWireTest, LoginAndPreferencesFillTheLoginData)
{
    StartServerAndListen();
    ASSERT_TRUE(Client().Login());
    IZelLoginData& data = *loginData_;

    // A default row holds the same values the simulated server answers with, so the expectations
    // follow it if its defaults change.
    const SimLoginRow row;
    EXPECT_EQ(data.GetSessionId(), row.sessionId);
    EXPECT_EQ(data.GetUserId(), row.userId);
    EXPECT_EQ(data.GetLoginInt2(), row.loginInt2);
    EXPECT_EQ(data.GetUserName(), row.userName);
    EXPECT_EQ(data.GetLoginName(), row.loginName);
    EXPECT_EQ(data.GetAutoSaveMinutes(), row.autoSaveMinutes);
    EXPECT_EQ(data.GetClientType(), KelServerClient::kInteractiveClient);
    const std::vector<SimRequest> connects = [&] {
        std::vector<SimRequest> found;
        for (const SimRequest& request : server_.Journal().Requests())
            if (request.operation == "clientConnect")
                found.push_back(request);
        return found;
    }();
    ASSERT_EQ(connects.size(), 1U);
    EXPECT_EQ(connects[0].idSesion, row.sessionId) << "the channel is announced for the new session";

    // SimulatedServer::DefaultPreferences: ints are 100 + their element, flags true.
    const struct
    {
        // Position of the value in the preferences answer, named in the message when a check
        // fails. A shift by one position would show as a run of neighbouring failures.
        int element;
        long long value;
        // Read by the getter while the table is built, so the table has to come after Login. The
        // wide type takes flags, ints and colours alike.
        long long stored;
    } numbers[] = {
        {0, 1, data.GetPrefFlag0()}, {1, 1, data.GetPrefFlag1()}, {2, 102, data.GetTextAdornmentSetting()},
        {3, 1, data.GetCheckinSetting()}, {8, 108, data.GetPrefInt8()}, {9, 109, data.GetVersionKeepSetting1()},
        {10, 110, data.GetPrefInt10()}, {11, 111, data.GetVersionKeepSetting2()}, {12, 1, data.GetPdfPresetSetting()},
        {13, 113, data.GetPdfOptimizerSetting()}, {14, 114, data.GetPrefInt14()}, {15, 1, data.GetContentAutoUpdate()},
        {16, 116, data.GetPrefInt16()}, {17, 117, data.GetQueryPageSize()}, {18, 1, data.GetPrefFlag18()},
        {25, 125, data.GetOverflowTolerance()}, {26, 0x00FF00, data.GetAdFrameColour()}, {30, 8443, data.GetPort()},
        {31, 1, data.GetDamOption()}, {32, 1, data.GetIncludeAnchoredBinaries()}, {36, 136, data.GetPrefInt36()},
    };
    for (const auto& number : numbers)
        EXPECT_EQ(number.stored, number.value) << "preference element " << number.element;

    const struct
    {
        int element;
        const wchar_t* value;
        // Being a std::wstring, it makes the comparison below one of contents and not of pointers.
        std::wstring stored;
    } texts[] = {
        {20, L"http://127.0.0.1/veinte", data.GetPrefHostText20()},
        {21, L"http://127.0.0.1:8080/formulas?origen=127.0.0.1", data.GetMathSetting1()},
        {22, L"Vi\u00f1eta", data.GetBulletStyleName()},
        {23, L"Numeraci\u00f3n", data.GetNumberingStyleName()},
        {24, L"texto 24", data.GetPrefText24()},
        {27, L"texto 27", data.GetPrefText27()},
        {28, L"texto 28", data.GetPrefText28()},
        {29, L"texto 29", data.GetPrefText29()},
        {35, L"https://127.0.0.1/mathml", data.GetMathSetting2()},
    };
    for (const auto& text : texts)
        EXPECT_EQ(text.stored, text.value) << "preference element " << text.element;
}

TEST_F(KelServerClientWireTest, FailedPreferencesKeepThePreviousValues)
{
    StartServerAndListen();
    server_.SetAnswer(kPreferencesCommand, SimAnswer::HttpStatus(500));
    // Recognisable values put in before the login: if the failed call cleared or defaulted the
    // preferences, they would be gone afterwards.
    loginData_->SetQueryPageSize(25);
    loginData_->SetMathSetting2(L"anterior");
    ASSERT_TRUE(Client().Login()) << "the session goes on without them";
    EXPECT_EQ(loginData_->GetQueryPageSize(), 25);
    EXPECT_EQ(loginData_->GetMathSetting2(), L"anterior");
    // Not set by this case, so this is the value the login data has when no preferences arrive.
    EXPECT_EQ(loginData_->GetAdFrameColour(), 0xFFFFFF);
}

} // namespace

namespace {

TEST_F(KelServerClientWireTest, ReverseChannelOverTlsServesOnTheSameSession)
{
    SimCertificates certificates;
    // The certificates must exist before the server starts: the client's settings take the CA file
    // from them, and the server takes its key file.
    ASSERT_TRUE(certificates.Make(home_.Path() / "certificates")) << certificates.ErrorText();
    server_call_test::HostSettings settings;
    settings.scheme = "https";
    settings.caFile = certificates.CaFile();
    SimServerOptions options;
    options.tlsKeyFile = certificates.ServerKeyFile();
    StartServer(settings, options);
    Client().AddListener(&listener_);
    server_.SetReverseScript({SimReverseRequest::TestConnection(), SimReverseRequest::MessageCheckin(9)});

    ASSERT_TRUE(Client().Login());
    ASSERT_TRUE(Client().Start());
    ASSERT_TRUE(server_.Journal().WaitForReverseEntries(2, 10s));
    const std::vector<SimReverseEntry> entries = server_.Journal().ReverseEntries();
    EXPECT_TRUE(entries[0].answered) << entries[0].faultText;
    EXPECT_EQ(entries[0].value, 1);
    EXPECT_TRUE(entries[1].answered) << entries[1].faultText;
    EXPECT_FALSE(entries[1].connectionClosed);
    // Covers the login connection and the reverse channel together: neither may fall back to plain
    // text.
    EXPECT_EQ(server_.Journal().ClearTextConnections(), 0);
    Client().Stop();
    EXPECT_EQ(Count(kLogoutCommand), 1);
    EXPECT_EQ(Logs().find("Error en SCli_serve"), std::string::npos) << Logs();
}

} // namespace

namespace {

TEST_F(KelServerClientWireTest, IdleChannelOutlastsTheReceiveTimeOut)
{
    server_call_test::HostSettings settings;
    // One second, so that the silence of 2.5 s below is more than twice the limit. If the channel
    // obeyed it, a ServeError and a second login would follow.
    settings.ioTimeout = 1;
    StartServer(settings);
    Client().AddListener(&listener_);
    ASSERT_TRUE(Client().Login());
    ASSERT_TRUE(Client().Start());
    // The silence has to be measured on an open channel, so the sleep starts once the server sees
    // the channel idle.
    ASSERT_TRUE(server_.WaitForIdleReverseChannel(10s));

    // Longer than HOST.IOTimeout without a request: the channel waits for the server, not the clock.
    std::this_thread::sleep_for(2500ms);
    // The request is added after the silence; its answer proves that the old connection still
    // works, not merely that nobody noticed its loss.
    server_.AddReverseRequests({SimReverseRequest::TestConnection()});
    ASSERT_TRUE(server_.Journal().WaitForReverseEntries(1, 10s));
    const SimReverseEntry entry = server_.Journal().ReverseEntries().front();
    EXPECT_TRUE(entry.answered) << entry.faultText;
    EXPECT_EQ(entry.channel, 1) << "the first channel is still open";
    EXPECT_EQ(Count(kLoginCommand), 1);
    EXPECT_EQ(listener_.Sequence(), "C") << Logs();
}

} // namespace
