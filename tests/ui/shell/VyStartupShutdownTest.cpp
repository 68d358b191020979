// The start-up and shut-down service in this process, behind the built model plug-in, with the
// simulated content server and local client service: a request waiting on a queued order when the
// host shuts down.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "testing/FreeLoopbackPort.h"
#include "TestTemporaryHome.h"
#include "WaitUntil.h"
#include "host/framework/PlugIn.h"
#include "host/journal/Journal.h"
#include "host/testing/TestHost.h"
#include "soap/mkel/KelMiniRequestHandlers.h"
#include "soapKelMiniSSvrProxy.h"
#include "testing/SimLocalClientService.h"
#include "testing/SimulatedServer.h"
#include "ui/shell/ZelPluginResources.h"
#include "ui/shell/orders/KelOrdenManager.h"
#include "ui/shell/orders/KelOrderRequestHandler.h"
#include "ui/shell/orders/VyMainWindowHandle.h"

namespace
{
using namespace std::chrono_literals;

// An order that is never run here: it stays queued until shut-down.
class WaitingOrder final : public KelOrden
{
public:
    WaitingOrder() : KelOrden(KelOrden::kGetInfoDoc, true) {}
    void Ejecutar() override { ADD_FAILURE() << "no order runs during or after shut-down"; }
};

TEST(VyStartupShutdownTest, ARequestWaitingOnAQueuedOrderIsAnsweredAndShutDownEndsWithinASecond)
{
    ::unsetenv("DISPLAY");
    TestTemporaryHome home;
    home.UseAsHome();
    SimulatedServer server;
    ASSERT_TRUE(server.Start()) << server.ErrorText();
    SimLocalClientService local;
    local.SetAnswer({41, 7, L"ana", 1});
    ASSERT_TRUE(local.Start()) << local.ErrorText();
    const int listenerPort = FreeLoopbackPort();
    ASSERT_GT(listenerPort, 0);
    std::ostringstream config;
    config << "[HOST]\nHost=127.0.0.1\nPort=" << server.Port() << "\nScheme=http\nIOTimeout=10\nLocalPort1="
           << listenerPort << "\nLocalPort2=" << local.Port() << "\n[ZelENGINE]\nEngineMode=false\nHost=127.0.0.1\nPort="
           << FreeLoopbackPort() << "\n";
    TestTemporaryHome::WriteFile(home.Path() / "ZelClient.cfg", config.str());

    // The UI plug-in's registrations are this binary's; the model plug-in is the built one.
    hs::PlugIn uiPlugIn(&ZelPluginResources());
    hs::TestHost host;
    ASSERT_TRUE(host.LoadPlugIn(ZEL_MODEL_PLUGIN_FILE));
    ASSERT_TRUE(host.LoadPlugIn(&uiPlugIn));
    host->StartUp();
    EXPECT_EQ(VyMainWindowHandle::GetForAnswer(), -2147478988LL);
    ASSERT_TRUE(host.GetJournal().Contains("idle", "installed \"0x186200kVyIdleTaskKey\""));

    // The order handler's steps, recording what the handler answered: the listener shuts the
    // connection down at shut-down, so the client need not receive it.
    using Handler = KelOrderRequestHandler<mkel__GetInfoCurDoc_Request, mkel__GetInfoCurDoc_Response>;
    std::atomic<int> answeredCode{-1};
    std::wstring answeredText;
    KelMiniRequestHandlers::GetInstance().Register(
        SOAP_TYPE_mkel__GetInfoCurDoc_Request,
        [&](mkel__Command_Request&, mkel__Command_Response& answer, std::stop_token stop) {
            WaitingOrder order;
            Handler::HandOver(order, answer, std::move(stop), KelOrdenManager::GetInstance());
            if (answer.m_Error != nullptr) {
                answeredText = answer.m_Error->m_Descripcion;
                answeredCode = answer.m_Error->m_Codigo;
            }
        });
    std::thread client([&] {
        KelMiniSSvrProxy proxy;
        proxy.recv_timeout = 10;
        proxy.send_timeout = 10;
        mkel__GetInfoCurDoc_Request request;
        mkel__Response answer{};
        const std::string endpoint = "http://127.0.0.1:" + std::to_string(listenerPort);
        proxy.Command(endpoint.c_str(), nullptr, &request, answer);
    });
    const bool queued = WaitUntil([] { return KelOrdenManager::GetInstance().Size() == 1; }, 10s);
    EXPECT_TRUE(queued) << "the request's order is queued while the idle task does not run";

    // The order waits for the idle task, which no longer runs: only the shut-down's stop ends the
    // wait, and the answer says so.
    EXPECT_TRUE(ReturnsBeforeTheEventDeadline([&] { host->ShutDown(); }));
    client.join();
    Handler::Unregister(SOAP_TYPE_mkel__GetInfoCurDoc_Request);

    EXPECT_EQ(answeredCode, 36);
    EXPECT_EQ(answeredText, L"The client is shutting down");
    EXPECT_EQ(KelOrdenManager::GetInstance().Size(), 0u);
    const std::vector<std::string> idle = host.GetJournal().Texts("idle");
    EXPECT_NE(std::find(idle.begin(), idle.end(), "uninstalled \"0x186200kVyIdleTaskKey\""), idle.end());
}
} // namespace
