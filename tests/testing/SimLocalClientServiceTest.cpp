// The simulated local client service seen from the generated ckel proxy and from curl: the scripted
// session, each failure mode, the journal, and a held connection that Stop still ends.

#include "testing/SimLocalClientService.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "CommandOutput.h"
#include "soapH.h"
#include "soapKelClientServerProxy.h"
#include "WaitUntil.h"

namespace {

using namespace std::chrono_literals;

/** The generated proxy with short test time-outs. */
struct Client
{
    Client()
    {
        proxy.connect_timeout = 5;
        proxy.recv_timeout = 2;
        proxy.send_timeout = 2;
    }

    int Call(const SimLocalClientService& service)
    {
        return proxy.GetDatosSesion(service.Endpoint().c_str(), nullptr, result);
    }

    KelClientServerProxy proxy;
    ckel__DatosSesion_Response result;
};

TEST(SimLocalClientService, AnswersTheScriptedSessionAndJournalsEachCall)
{
    SimLocalClientService service;
    ASSERT_TRUE(service.Start()) << service.ErrorText();
    service.SetAnswer({41, 7, L"ana \u00f1", 2});

    Client first;
    ASSERT_EQ(first.Call(service), SOAP_OK);
    EXPECT_EQ(first.result.m_nSesionID, 41);
    EXPECT_EQ(first.result.m_nIDUsuario, 7);
    EXPECT_EQ(first.result.m_sUsuario, L"ana \u00f1");
    EXPECT_EQ(first.result.m_nActionCheckin, 2);

    service.SetAnswer({42, 9, L"bo", 0});
    Client second;
    ASSERT_EQ(second.Call(service), SOAP_OK);
    EXPECT_EQ(second.result.m_nIDUsuario, 9);

    const std::vector<SimLocalClientCall> calls = service.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].connection, 1);
    EXPECT_EQ(calls[1].connection, 2);
    EXPECT_LE(calls[0].time, calls[1].time);
    EXPECT_EQ(service.Connections(), 2);
}

struct FailureCase
{
    const char* name;
    bool listen;
    SimLocalClientService::Mode mode;
    int expectedError; // 0: any error
    std::size_t calls;
};

class SimLocalClientServiceFailure : public ::testing::TestWithParam<FailureCase>
{
};

// Each failure reaches the client as an error within its time-outs; a request that was read is
// journaled whatever its answer.
TEST_P(SimLocalClientServiceFailure, ReachesTheClientAsAnErrorWithinItsTimeOuts)
{
    const FailureCase& c = GetParam();
    SimLocalClientService service;
    ASSERT_TRUE(service.Start(c.listen)) << service.ErrorText();
    service.SetMode(c.mode);
    service.SetAnswer({41, 7, L"ana", 2});

    Client client;
    int error = SOAP_OK;
    // A silent service is left by the client's time-out of a read: nothing else ends the call.
    EXPECT_TRUE(ReturnsBeforeTheEventDeadline([&] { error = client.Call(service); }));
    EXPECT_NE(error, SOAP_OK);
    if (c.expectedError != 0) {
        EXPECT_EQ(error, c.expectedError);
    }
    EXPECT_EQ(client.result.m_nIDUsuario, 0) << "no session data on failure";
    EXPECT_EQ(service.Calls().size(), c.calls);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, SimLocalClientServiceFailure,
    ::testing::Values(FailureCase{"NotListening", false, SimLocalClientService::Mode::Answer, SOAP_TCP_ERROR, 0},
                      FailureCase{"SoapFault", true, SimLocalClientService::Mode::Fault, SOAP_SVR_FAULT, 1},
                      FailureCase{"MalformedHttp", true, SimLocalClientService::Mode::MalformedHttp, 0, 1},
                      FailureCase{"Silent", true, SimLocalClientService::Mode::Silent, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SimLocalClientService, StopEndsAHeldConnectionAtOnce)
{
    SimLocalClientService service;
    ASSERT_TRUE(service.Start()) << service.ErrorText();
    service.SetMode(SimLocalClientService::Mode::Silent);
    Client client;
    client.proxy.recv_timeout = 600; // longer than the test waits: only the stop ends the call
    std::thread caller([&] { (void)client.Call(service); });
    ASSERT_TRUE(service.WaitForCalls(1, kEventDeadline));

    EXPECT_TRUE(ReturnsBeforeTheEventDeadline([&] {
        service.Stop();
        caller.join();
    }));
    EXPECT_NE(client.proxy.error, SOAP_OK);
}

// An independent check of the peer: a hand-written SOAP 1.2 envelope posted with curl.
TEST(SimLocalClientService, AnswersARawEnvelopeWithTheSessionFieldsInOrder)
{
    SimLocalClientService service;
    ASSERT_TRUE(service.Start()) << service.ErrorText();
    service.SetAnswer({41, 7, L"ana", 3});

    const std::string envelope =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<env:Envelope xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\" xmlns:ckel=\"urn:kelstream-client\">"
        "<env:Body env:encodingStyle=\"http://www.w3.org/2003/05/soap-encoding\"><ckel:GetDatosSesion/></env:Body>"
        "</env:Envelope>";
    const std::string answer = CommandOutput("curl -s --max-time 10 -H 'Content-Type: application/soap+xml; charset=utf-8' "
                                      "--data-binary '" + envelope + "' " + service.Endpoint());

    const std::size_t response = answer.find("<ckel:DatosSesion-Response");
    ASSERT_NE(response, std::string::npos) << answer;
    std::size_t at = response;
    for (const char* field : {"<m-nSesionID", "<m-nIDUsuario", "<m-sUsuario", "<m-nActionCheckin"}) {
        const std::size_t found = answer.find(field, at);
        ASSERT_NE(found, std::string::npos) << field << " after the previous field in " << answer;
        at = found;
    }
    for (const char* value : {">41</m-nSesionID>", ">7</m-nIDUsuario>", ">ana</m-sUsuario>", ">3</m-nActionCheckin>"})
        EXPECT_NE(answer.find(value), std::string::npos) << value << " in " << answer;
    EXPECT_EQ(service.Calls().size(), 1u);
}

} // namespace
