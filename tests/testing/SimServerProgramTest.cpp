// zel_simserver as a process: the port it prints, the script's answers, the journal file and the
// local client service it serves beside the server.

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "TestTemporaryHome.h"
#include "soapH.h"
#include "soapKelClientServerProxy.h"
#include "soapKelSSvrProxy.h"
#include "testing/SimListenSocket.h"
#include "testing/dataset/SimServerProcess.h"

namespace {

// The three calls are made in the order the journal is later checked: command 172, command 173,
// then testConnection. The journal file is read only after Stop() has returned, because the
// process writes it and has to be finished with it first.
TEST(SimServerProgram, AnswersFromItsScriptAndWritesTheJournal)
{
    TestTemporaryHome folder;
    const std::string script = (folder.Path() / "script.json").string();
    const std::string journal = (folder.Path() / "journal.json").string();
    TestTemporaryHome::WriteFile(script, R"({
        "answers": {
            "172": { "data": [ { "kind": "array", "items": [ { "kind": "int", "value": 12 } ] } ],
                     "info": [ { "code": 3, "text": "noted" } ] },
            "173": { "error": { "code": 17, "text": "locked" } }
        },
        "testConnection": { "fault": { "side": "receiver", "reason": "probe refused" } }
    })");

    SimServerProcess server({ZEL_BINARY_DIR "/testing/zel_simserver", "--script", script, "--journal", journal});
    const std::string line = server.FirstLine();
    ASSERT_EQ(line.rfind("port ", 0), 0u) << line;
    // The prefix "port " is five characters long, so substr(5) on "port 4711" leaves "4711". The
    // assertion above has to come first, since an empty line would make substr(5) throw.
    const std::string endpoint = "http://127.0.0.1:" + line.substr(5);

    KelSSvrProxy proxy;
    proxy.recv_timeout = 10;
    vys__CRequest* request = soap_new_vys__CRequest(&proxy);
    request->mCommandType = 172;
    nskel__ExecCommandResponse result;
    ASSERT_EQ(proxy.ExecCommand(endpoint.c_str(), nullptr, request, result), SOAP_OK) << proxy.error;
    ASSERT_NE(result.data, nullptr);
    ASSERT_NE(result.data->mData, nullptr);
    // The script's "data" list becomes mData itself, so the scripted array is item 0 and its first
    // value, 12, is found one level deeper.
    EXPECT_EQ(result.data->mData->GetArray(0)->GetInt(0), 12);
    // An info entry is laid out flat, code first and text second: slot 0 holds 3 and slot 1 holds
    // "noted".
    EXPECT_EQ(result.data->mInfo->GetString(1), L"noted");

    request->mCommandType = 173;
    // A scripted error is not a SOAP fault. The call itself succeeds and the error travels in
    // mError, with its code 17 in slot 0.
    ASSERT_EQ(proxy.ExecCommand(endpoint.c_str(), nullptr, request, result), SOAP_OK) << proxy.error;
    ASSERT_NE(result.data->mError, nullptr);
    EXPECT_EQ(result.data->mError->GetInt(0), 17);

    nskel__testConnectionResponse probe;
    // A fault on the receiver side reaches the proxy as SOAP_SVR_FAULT, so this call fails where
    // the scripted error above did not.
    EXPECT_EQ(proxy.testConnection(endpoint.c_str(), nullptr, probe), SOAP_SVR_FAULT);

    EXPECT_EQ(server.Stop(), 0);
    const nlohmann::json written = nlohmann::json::parse(TestTemporaryHome::ReadFile(journal));
    // The call that ended in a fault is journaled too, which makes three requests, with
    // testConnection at index 2. The codes in countsByCode are strings because JSON object keys
    // have to be.
    ASSERT_EQ(written.at("requests").size(), 3u);
    EXPECT_EQ(written.at("requests")[0].at("commandType"), 172);
    EXPECT_EQ(written.at("requests")[2].at("operation"), "testConnection");
    EXPECT_EQ(written.at("countsByCode").at("172"), 1);
    EXPECT_EQ(written.at("countsByCode").at("173"), 1);
}

TEST(SimServerProgram, RefusesAMalformedScript)
{
    TestTemporaryHome folder;
    const std::string script = (folder.Path() / "script.json").string();
    // This is well-formed JSON, so the refusal comes from its content: the key "x" stands where a
    // command number belongs.
    TestTemporaryHome::WriteFile(script, R"({ "answers": { "x": {} } })");
    SimServerProcess server({ZEL_BINARY_DIR "/testing/zel_simserver", "--script", script});
    EXPECT_EQ(server.FirstLine(), "");
    EXPECT_EQ(server.Stop(), 1);
}

// A data set that does not build, or a document that does not open: exit 1, no port, no crash.
TEST(SimServerProgram, RefusesAFaultyDataSetAndAFileThatIsNoDocument)
{
    TestTemporaryHome folder;
    const std::string dataSet = (folder.Path() / "data.json").string();
    // The JSON parses, but its one document has an empty page list, and that is enough for the
    // program to refuse the whole set.
    TestTemporaryHome::WriteFile(dataSet, R"({ "documents": [ { "id": 1, "pages": [] } ] })");
    SimServerProcess server({ZEL_BINARY_DIR "/testing/zel_simserver", "--data-set", dataSet});
    EXPECT_EQ(server.FirstLine(), "");
    EXPECT_EQ(server.Stop(), 1);

    // The same JSON file now serves as the file that is no document, so a second input is not
    // needed.
    SimServerProcess listing({ZEL_BINARY_DIR "/testing/zel_simserver", "--list-document", dataSet});
    EXPECT_EQ(listing.FirstLine(), "");
    EXPECT_EQ(listing.Stop(), 1);
}

// The local client service beside the server hands out the user the server's login then answers:
// the session's user id, sent in the login's slot 4, comes back with the session's login name.
TEST(SimServerProgram, ServesTheLocalClientServiceWithTheUserItsLoginAnswers)
{
    // Port 0 leaves the choice of a free port to the system, so the real number can only be
    // learned from the printed line.
    SimServerProcess server({ZEL_BINARY_DIR "/testing/zel_simserver", "--client-service", "0"});
    const std::string serverLine = server.FirstLine();
    ASSERT_EQ(serverLine.rfind("port ", 0), 0u) << serverLine;
    // The second call to FirstLine() yields the next line of output. The server's port comes first
    // and the client service's second, so the two reads cannot be swapped.
    const std::string serviceLine = server.FirstLine();
    ASSERT_EQ(serviceLine.rfind("client-service port ", 0), 0u) << serviceLine;
    // "client-service port " is 20 characters long, counting the blank at its end, and the port
    // number follows it.
    const std::string service = "http://127.0.0.1:" + serviceLine.substr(20);

    KelClientServerProxy client;
    client.connect_timeout = 10;
    client.recv_timeout = 10;
    ckel__DatosSesion_Response session;
    ASSERT_EQ(client.GetDatosSesion(service.c_str(), nullptr, session), SOAP_OK) << client.error;
    // A zero id or an empty name would let the comparisons with the login row pass without proving
    // anything.
    EXPECT_NE(session.m_nIDUsuario, 0);
    EXPECT_FALSE(session.m_sUsuario.empty());

    KelSSvrProxy proxy;
    proxy.recv_timeout = 10;
    vys__CRequest* request = soap_new_vys__CRequest(&proxy);
    request->mCommandType = 58;
    vys__array* slots = soap_new_vys__array(&proxy);
    slots->__sizeitem = 5;
    // The pointer block belongs to the proxy's context. soap_malloc does not clear it, so all five
    // slots have to be set before the call: 0 to 3 below with empty items, 4 with the user id.
    slots->item = static_cast<xsd__anyType**>(soap_malloc(&proxy, sizeof(xsd__anyType*) * 5));
    for (int i = 0; i < 4; ++i)
        slots->item[i] = soap_new_vys__empty(&proxy);
    xsd__int_* userId = soap_new_xsd__int_(&proxy);
    userId->__item = session.m_nIDUsuario;
    slots->item[4] = userId;
    request->mParams = slots;
    nskel__ExecCommandResponse login;
    const std::string endpoint = "http://127.0.0.1:" + serverLine.substr(5);
    ASSERT_EQ(proxy.ExecCommand(endpoint.c_str(), nullptr, request, login), SOAP_OK) << proxy.error;
    ASSERT_NE(login.data, nullptr);
    const vys__array* row = login.data->mData;
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->__sizeitem, 12);
    // The dynamic type is checked before each static_cast, because the cast itself would not
    // notice an item of another class.
    ASSERT_EQ(row->item[1]->soap_type(), SOAP_TYPE_xsd__int_);
    EXPECT_EQ(static_cast<const xsd__int_*>(row->item[1])->__item, session.m_nIDUsuario);
    ASSERT_EQ(row->item[10]->soap_type(), SOAP_TYPE_xsd__string_);
    EXPECT_EQ(static_cast<const xsd__string_*>(row->item[10])->__item, session.m_sUsuario);
    EXPECT_EQ(server.Stop(), 0);
}

// A client-service port that is taken, or no port at all: no server, and a failing exit.
TEST(SimServerProgram, RefusesABusyOrMissingClientServicePort)
{
    // The socket stays open until the test ends, so its port is still taken when the program tries
    // to use it. Connections it accepts are closed at once.
    SimListenSocket busy;
    ASSERT_TRUE(busy.Bind("127.0.0.1", 0) && busy.Listen(4, [](int accepted) { ::close(accepted); }))
        << busy.ErrorText();
    SimServerProcess taken({ZEL_BINARY_DIR "/testing/zel_simserver", "--client-service", std::to_string(busy.Port())});
    EXPECT_EQ(taken.FirstLine(), "");
    EXPECT_EQ(taken.Stop(), 1);

    // Empty text, a word, a number above 65535 and a negative number are all refused as arguments
    // with exit 2, while a valid port that is merely taken gives exit 1.
    for (const char* value : {"", "x", "70000", "-1"}) {
        SimServerProcess refused({ZEL_BINARY_DIR "/testing/zel_simserver", "--client-service", value});
        EXPECT_EQ(refused.FirstLine(), "") << value;
        EXPECT_EQ(refused.Stop(), 2) << value;
    }
}

} // namespace
