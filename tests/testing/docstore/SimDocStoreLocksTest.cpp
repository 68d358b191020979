// The document store's locks, as a content server holds them: per user and session, refused to
// others with the holder named, freed by the holder's check-in, give-back or the end of its session
// (its logout, or a reverse channel it lost), and every change in the server's journal.

#include "testing/docstore/SimDocStore.h"

#include "TestTemporaryHome.h"
#include "WaitUntil.h"
#include "soapH.h"
#include "soapKelSSvrProxy.h"
#include "testing/SimulatedServer.h"
#include "testing/docstore/SimDocStoreDataSet.h"
#include "testing/docstore/SimDocStoreHost.h"

#include <gtest/gtest.h>

#include <sys/socket.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr int kCheckOut = 48;
constexpr int kCheckIn = 50;
constexpr int kSync = 53;
constexpr int kUndoCheckOut = 68;
constexpr int kUnlock = 74;
constexpr int kGetDocuments = 172;
constexpr int kUndoGetDocuments = 253;
constexpr int kUploadFile = 277;
constexpr int kLogout = 59;

/** Who sends a request: a user in a session. */
struct Who
{
    int user = 0;
    int session = 0;
};

constexpr Who kAna{1, 11};
constexpr Who kAnaElsewhere{1, 12};
constexpr Who kBruno{2, 21};
constexpr Who kBrunoElsewhere{2, 22};

SimValue Ints(std::vector<int> values)
{
    std::vector<SimValue> items;
    for (const int value : values)
        items.push_back(SimValue::Int(value));
    return SimValue::Array(std::move(items));
}

SimRequest Request(int code, const Who& who, std::vector<SimValue> params, int transaction = 0)
{
    SimRequest request;
    request.operation = "ExecCommand";
    request.commandType = code;
    request.idUsuario = who.user;
    request.idSesion = who.session;
    request.transactionId = transaction;
    request.params = SimValue::Array(std::move(params));
    return request;
}

SimRequest CheckOutPage(const Who& who, int page, bool readOnly = false)
{
    return Request(kCheckOut, who, {SimValue::Bool(readOnly), SimValue::Bool(true), SimValue::Bool(true), Ints({page}),
                                    SimValue::Empty()});
}

SimRequest CheckOutEi(const Who& who, int ei)
{
    return Request(kCheckOut, who, {SimValue::Bool(false), SimValue::Bool(true), SimValue::Bool(true), SimValue::Empty(),
                                    Ints({ei})});
}

// A fetch of the document; `locking` sets its first flag (a fetch without a flag set is a copy).
SimRequest Fetch(const Who& who, int document, bool locking, int transaction = 0)
{
    return Request(kGetDocuments, who,
                   {SimValue::Empty(), Ints({document}), SimValue::Empty(), SimValue::Bool(locking), SimValue::Bool(false),
                    SimValue::Bool(false), SimValue::Int(4), SimValue::Empty(), SimValue::Bool(false)},
                   transaction);
}

SimRequest Sync(const Who& who, int document)
{
    return Request(kSync, who, {SimValue::Int(document), SimValue::Int(1), SimValue::Array({})});
}

SimRequest CheckIn(const Who& who, int document)
{
    return Request(kCheckIn, who, {SimValue::Bool(false), Ints({document})});
}

SimRequest Upload(const Who& who)
{
    SimRequest request = Request(kUploadFile, who, {});
    SimAttachment file;
    file.type = "PaginaInDesign";
    file.bytes = "a checked-in document";
    file.complete = true;
    request.attachments.push_back(file);
    return request;
}

// A client of the server over the wire: a logout, or a reverse channel that it later loses.
class WireClient
{
public:
    explicit WireClient(std::string endpoint) : endpoint_(std::move(endpoint))
    {
        proxy_.connect_timeout = 5;
        proxy_.recv_timeout = 10;
        proxy_.send_timeout = 10;
        proxy_.max_keep_alive = 0;
        proxy_.socket_flags = MSG_NOSIGNAL;
    }

    bool LogOut(const Who& who)
    {
        vys__CRequest* request = soap_new_vys__CRequest(&proxy_);
        request->mCommandType = kLogout;
        request->mIdSesion = who.session;
        request->mIdUsuario = who.user;
        nskel__ExecCommandResponse answer;
        const bool answered = proxy_.ExecCommand(endpoint_.c_str(), nullptr, request, answer) == SOAP_OK;
        soap_closesock(&proxy_);
        return answered;
    }

    // Announces the session's reverse channel and keeps the connection open.
    bool OpenChannel(const Who& who)
    {
        soap_set_imode(&proxy_, SOAP_IO_KEEPALIVE);
        soap_set_omode(&proxy_, SOAP_IO_KEEPALIVE);
        nskel__clientConnectResponse answer;
        return proxy_.clientConnect(endpoint_.c_str(), nullptr, who.session, answer) == SOAP_OK &&
               soap_valid_socket(proxy_.socket);
    }

    // The client goes: its connection closes.
    void LoseChannel() { soap_force_closesock(&proxy_); }

private:
    std::string endpoint_;
    KelSSvrProxy proxy_;
};

class SimDocStoreLocksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        home_.UseAsHome();
        ASSERT_TRUE(host_.IsLoaded());
        SimDocStoreDataSet dataSet;
        ASSERT_TRUE(dataSet.Load(R"({"documents": [
          {"id": 10, "file": "diez.indd", "pages": [{"id": 100}],
           "eis": [{"id": 1000, "extraId": 1000, "type": 101, "page": 100}]},
          {"id": 20, "file": "veinte.indd", "pages": [{"id": 200}]}]})",
                                 store_))
            << dataSet.ErrorText();
        store_.NameUser(kAna.user, L"Ana Maquetista");
        store_.Attach(server_);
        ASSERT_TRUE(server_.Start()) << server_.ErrorText();
    }

    // The answer's error: (code, text), or (0, "") for an answer without one.
    std::pair<int, std::wstring> Send(const SimRequest& request)
    {
        const std::optional<SimAnswer> answer = store_.Answer(request);
        if (!answer)
            return {-1, L"not answered by the store"};
        return answer->error ? *answer->error : std::pair<int, std::wstring>{0, L""};
    }

    // The holder of the document as "user/session"; "-" while nobody holds it.
    std::string Holder(int document) const
    {
        const SimStoredDocument stored = store_.Document(document).value();
        return stored.checkedOut ? std::to_string(stored.holderUserId) + "/" + std::to_string(stored.holderSessionId)
                                 : "-";
    }

    // The journal's lines about locks, in order.
    std::vector<std::string> LockLines()
    {
        std::vector<std::string> lines;
        for (const std::string& line : server_.Journal().Events().Lines())
            for (const char* kind : {"lock ", "unlock ", "lock-refused ", "session-end "})
                if (line.rfind(kind, 0) == 0)
                    lines.push_back(line);
        return lines;
    }

    TestTemporaryHome home_;
    SimDocStoreHost host_;
    SimDocStore store_{home_.Path() / "store"};
    // After the store, which it asks from its threads until it stops.
    SimulatedServer server_;
};

// Each step: who sends what, the answer's error, and who holds document 10 (or 20) afterwards.
TEST_F(SimDocStoreLocksTest, ALockIsRefusedToOthersAndGoesWithItsHoldersCheckInOrGiveBack)
{
    struct Step
    {
        const char* what;
        SimRequest request;
        std::pair<int, std::wstring> error;
        int document;
        std::string holder;
    };
    const std::vector<Step> steps = {
        {"Ana checks the page out", CheckOutPage(kAna, 100), {0, L""}, 10, "1/11"},
        {"Ana again, in the same session", CheckOutPage(kAna, 100), {0, L""}, 10, "1/11"},
        {"Bruno is refused the page", CheckOutPage(kBruno, 100),
         {3, L"Page 100 is checked out by Ana Maquetista (session 11)"}, 10, "1/11"},
        {"Ana's other session is refused the item", CheckOutEi(kAnaElsewhere, 1000),
         {39, L"Editorial item 1000 is checked out by Ana Maquetista (session 11)"}, 10, "1/11"},
        {"Bruno may read", CheckOutPage(kBruno, 100, true), {0, L""}, 10, "1/11"},
        {"Bruno may fetch a copy", Fetch(kBruno, 10, false), {0, L""}, 10, "1/11"},
        {"Bruno may not fetch to check in", Fetch(kBruno, 10, true),
         {5, L"Document 10 is checked out by Ana Maquetista (session 11)"}, 10, "1/11"},
        {"nor synchronise", Sync(kBruno, 10), {5, L"Document 10 is checked out by Ana Maquetista (session 11)"}, 10,
         "1/11"},
        {"nor check in", CheckIn(kBruno, 10), {5, L"Document 10 is checked out by Ana Maquetista (session 11)"}, 10,
         "1/11"},
        {"Bruno's unlock frees nothing of Ana's", Request(kUnlock, kBruno, {Ints({10})}), {0, L""}, 10, "1/11"},
        {"nor his give-back", Request(kUndoGetDocuments, kBruno, {Ints({1000})}), {0, L""}, 10, "1/11"},
        {"nor his undone check-out", Request(kUndoCheckOut, kBruno, {Ints({1000})}), {0, L""}, 10, "1/11"},
        {"Ana undoes her check-out", Request(kUndoCheckOut, kAna, {Ints({1000})}), {0, L""}, 10, "-"},
        {"Bruno fetches it to check in", Fetch(kBruno, 10, true, 7), {0, L""}, 10, "2/21"},
        {"Ana's give-back of the whole fetch frees nothing of Bruno's",
         Request(kUndoGetDocuments, kAna, {SimValue::Empty()}, 7), {0, L""}, 10, "2/21"},
        {"Bruno gives the whole fetch back", Request(kUndoGetDocuments, kBruno, {SimValue::Empty()}, 7), {0, L""}, 10,
         "-"},
        {"Bruno's synchronisation locks the free document", Sync(kBruno, 20), {0, L""}, 20, "2/21"},
        {"Bruno uploads it", Upload(kBruno), {0, L""}, 20, "2/21"},
        {"Ana's check-in of it is refused", CheckIn(kAna, 20),
         {5, L"Document 20 is checked out by user 2 (session 21)"}, 20, "2/21"},
        {"Bruno checks it in", CheckIn(kBruno, 20), {0, L""}, 20, "-"},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(Send(step.request), step.error) << step.what;
        EXPECT_EQ(Holder(step.document), step.holder) << step.what;
    }
    EXPECT_EQ(store_.Document(20)->version, 2) << "Bruno's check-in";
    EXPECT_EQ(store_.CheckInsBy(kBruno.session, 20), 1);
    EXPECT_EQ(store_.CheckInsBy(kAna.session, 20), 0);

    EXPECT_EQ(LockLines(), (std::vector<std::string>{
                               "lock document=10 user=1 session=11 by=checkout",
                               "lock-refused document=10 user=2 session=21 holder=1/11 by=48",
                               "lock-refused document=10 user=1 session=12 holder=1/11 by=48",
                               "lock-refused document=10 user=2 session=21 holder=1/11 by=172",
                               "lock-refused document=10 user=2 session=21 holder=1/11 by=53",
                               "lock-refused document=10 user=2 session=21 holder=1/11 by=50",
                               "unlock document=10 user=1 session=11 by=give-back",
                               "lock document=10 user=2 session=21 by=fetch",
                               "unlock document=10 user=2 session=21 by=give-back",
                               "lock document=20 user=2 session=21 by=sync",
                               "lock-refused document=20 user=1 session=11 holder=2/21 by=50",
                               "unlock document=20 user=2 session=21 by=check-in",
                           }));
}

// The end of a session frees its locks: its logout, and a reverse channel its client lost. A
// channel the client still holds keeps the session's locks from a give-back of the same user's
// other session; once lost, the user's new session may give them back.
TEST_F(SimDocStoreLocksTest, ALockGoesWithTheEndOfItsSession)
{
    const std::string endpoint = server_.Endpoint();

    ASSERT_EQ(Send(CheckOutPage(kAna, 100)), (std::pair<int, std::wstring>{0, L""}));
    ASSERT_TRUE(WireClient(endpoint).LogOut(kAna));
    EXPECT_EQ(Holder(10), "-") << "Ana logged out";

    WireClient bruno(endpoint);
    ASSERT_TRUE(bruno.OpenChannel(kBruno));
    // The server takes the channel in on a thread of its own, after the client's call returned.
    ASSERT_TRUE(server_.WaitForIdleReverseChannel(kEventDeadline, kBruno.session));
    ASSERT_EQ(Send(CheckOutPage(kBruno, 200)), (std::pair<int, std::wstring>{0, L""}));
    ASSERT_EQ(Send(Request(kUnlock, kBrunoElsewhere, {Ints({20})})), (std::pair<int, std::wstring>{0, L""}));
    EXPECT_EQ(Holder(20), "2/21") << "the session holding it is still there";
    bruno.LoseChannel();
    ASSERT_TRUE(server_.Journal().Events().WaitForText("session-end session=21 how=channel-lost", kEventDeadline));
    EXPECT_EQ(Holder(20), "-") << "Bruno's client went";

    // Ana's session 11 has no channel: her session 12 may give back what 11 still holds.
    ASSERT_EQ(Send(CheckOutPage(kAna, 100)), (std::pair<int, std::wstring>{0, L""}));
    ASSERT_EQ(Send(Request(kUndoCheckOut, kAnaElsewhere, {Ints({1000})})), (std::pair<int, std::wstring>{0, L""}));
    EXPECT_EQ(Holder(10), "-");

    EXPECT_EQ(LockLines(), (std::vector<std::string>{
                               "lock document=10 user=1 session=11 by=checkout",
                               "unlock document=10 user=1 session=11 by=session-end",
                               "session-end session=11 how=logout",
                               "lock document=20 user=2 session=21 by=checkout",
                               "unlock document=20 user=2 session=21 by=session-end",
                               "session-end session=21 how=channel-lost",
                               "lock document=10 user=1 session=11 by=checkout",
                               "unlock document=10 user=1 session=11 by=give-back",
                           }));
    server_.Stop();
}

} // namespace
