// The local client service proxy: on loopback at HOST.LocalPort2 whatever the server's host, and
// the session read from the answer; a bare proxy's own address. A peer that stays silent is covered
// by the start-up scenarios.

#include "InDesignModel/Core/KelClientServerCall.h"

#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "TestTemporaryHome.h"
#include "testing/SimLocalClientService.h"

namespace {

TEST(KelClientServerCallTest, AsksTheLoopbackServiceAtLocalPort2ForTheSession)
{
    TestTemporaryHome home;
    home.UseAsHome();
    SimLocalClientService local;
    ASSERT_TRUE(local.Start()) << local.ErrorText();
    SimSessionData session;
    session.sessionId = 7001;
    session.userId = 42;
    session.userName = L"Jos\u00e9";
    session.checkinAction = 2;
    local.SetAnswer(session);
    TestTemporaryHome::WriteFile(home.Path() / "ZelClient.cfg", "[HOST]\nHost=zel.example.org\nPort=10350\nLocalPort2=" +
                                                                    std::to_string(local.Port()) + "\n");

    KelClientServerCall call;
    EXPECT_EQ(call.GetEndpoint(), local.Endpoint()) << "never HOST.Host";
    ckel__DatosSesion_Response answer;
    ASSERT_EQ(call.GetDatosSesion(answer), SOAP_OK);
    EXPECT_EQ(answer.m_nSesionID, 7001);
    EXPECT_EQ(answer.m_nIDUsuario, 42);
    EXPECT_EQ(answer.m_sUsuario, L"Jos\u00e9");
    EXPECT_EQ(answer.m_nActionCheckin, 2);
    EXPECT_EQ(local.Calls().size(), 1U);
}

// Where the connection was asked for; no connection is made.
std::pair<std::string, int> g_connectedTo;

SOAP_SOCKET RecordConnection(struct soap* context, const char*, const char* host, int port)
{
    g_connectedTo = {host, port};
    context->error = SOAP_TCP_ERROR;
    return SOAP_INVALID_SOCKET;
}

TEST(KelClientServerCallTest, AProxyWithoutAnEndpointAsksTheLocalHostAtPort10355)
{
    KelClientServerProxy proxy;
    proxy.fopen = &RecordConnection;
    ckel__DatosSesion_Response answer;
    EXPECT_EQ(proxy.GetDatosSesion(answer), SOAP_TCP_ERROR);
    EXPECT_EQ(g_connectedTo, (std::pair<std::string, int>{"localhost", 10355}));
}

} // namespace
