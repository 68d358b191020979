// The built plug-ins in an interactive host of this process (run under xvfb-run), logged in to the
// simulated content server through the local client service: what the plug-in's load connects to
// the idle task and to start-up, seen on the screen and on the wire. The palettes follow the host's
// interface brightness on the idle passes; a kill-user message for the signed-in user stops the
// panels from storing their layouts on the server.

#include "CommandOutput.h"
#include "testing/FreeLoopbackPort.h"
#include "TestTemporaryHome.h"
#include "WaitUntil.h"
#include "host/journal/Journal.h"
#include "host/native/NativeWindows.h"
#include "host/panels/PaletteManager.h"
#include "host/runner/MainLoop.h"
#include "host/testing/TestHost.h"
#include "host/views/HostUI.h"
#include "testing/SimLocalClientService.h"
#include "testing/SimReverseRequest.h"
#include "testing/SimulatedServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

// After the test framework, whose names the X headers would shadow.
#include "host/native/XDriver.h"

namespace
{

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The signed-in user of the local client service's session.
constexpr int kUserId = 7;
// The preference commands: read (the layouts' load) and write (their save).
constexpr int kGetUserPref = 95;
constexpr int kSetUserPref = 96;
// The window background of the light and of the dark colour scheme, which the host's interface
// colours 0xF0F0F0 and 0x333333 select.
constexpr hs::uint32 kLightBackground = 0xF0F0F0;
constexpr hs::uint32 kDarkBackground = 0x323232;

std::string Hex(hs::uint64 window)
{
    char text[32];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(window));
    return text;
}

class PlugInHooksRoadTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // A window may go while the driver looks at it: Xlib's default handler would end the test.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    }

    void SetUp() override
    {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0')
            GTEST_SKIP() << "needs a display (run under xvfb-run -a)";
        home_.UseAsHome();
        ASSERT_TRUE(server_.Start()) << server_.ErrorText();
        local_.SetAnswer({41, kUserId, L"ana", 1});
        ASSERT_TRUE(local_.Start()) << local_.ErrorText();
        std::ostringstream config;
        config << "[HOST]\nHost=127.0.0.1\nPort=" << server_.Port() << "\nScheme=http\nIOTimeout=10\nLocalPort1="
               << FreeLoopbackPort() << "\nLocalPort2=" << local_.Port()
               << "\n[ZelENGINE]\nEngineMode=false\nHost=127.0.0.1\nPort=" << FreeLoopbackPort() << "\n";
        TestTemporaryHome::WriteFile(home_.Path() / "ZelClient.cfg", config.str());

        host_.emplace();
        (*host_)->GetMainLoop().SetInteractive(true);
        (*host_)->GetUI().SetInterfaceScaling(0);
        SetHostColour(kLightBackground);
        ASSERT_TRUE(host_->LoadPlugIn(ZEL_MODEL_PLUGIN_FILE));
        ASSERT_TRUE(host_->LoadPlugIn(ZEL_PLUGIN_FILE));
        (*host_)->StartUp();
        ASSERT_TRUE(host_->GetJournal().Contains("idle", "installed \"0x186200kVyIdleTaskKey\""))
            << "a session: the idle task runs";
    }

    void TearDown() override
    {
        if (host_) {
            (*host_)->GetUI().GetPalettes().CloseAll();
            (*host_)->ShutDown();
            host_.reset();
        }
    }

    hs::TestHost& Host() { return *host_; }
    hs::PaletteManager& Palettes() { return Host()->GetUI().GetPalettes(); }

    void SetHostColour(hs::uint32 rgb)
    {
        const auto component = [rgb](int shift) { return static_cast<hs::uint16>(((rgb >> shift) & 0xFF) * 257); };
        (*host_)->GetUI().SetInterfaceColor(3, component(16), component(8), component(0));
    }

    // Runs the host's main loop (idle tasks included) until the condition holds; false at the deadline.
    bool RunUntil(const std::function<bool()>& done)
    {
        for (const auto deadline = std::chrono::steady_clock::now() + kEventDeadline;
             std::chrono::steady_clock::now() < deadline;)
        {
            Host()->GetMainLoop().SetRunLimit(50);
            Host()->GetMainLoop().Run();
            if (done())
                return true;
        }
        return false;
    }

    // The window in which the palette's panel shows.
    hs::uint64 PanelWindow(hs::int32 palette)
    {
        const hs::uint64 window = Palettes().GetNativeWindow(palette);
        return window == 0 ? 0 : hs::NativeNextSibling(hs::NativeFirstChild(window));
    }

    hs::uint32 Pixel(hs::uint64 window, int x, int y)
    {
        hs::NativeWindows& natives = Host()->GetUI().GetNativeWindows();
        natives.Sync();
        hs::uint32 rgb = 0;
        natives.ReadPixel(window, x, y, rgb);
        return rgb;
    }

    static fs::path Screenshot(hs::uint64 window, const std::string& name)
    {
        const fs::path folder = fs::path(ZEL_BINARY_DIR) / "screenshots";
        fs::create_directories(folder);
        const fs::path shot = folder / name;
        CommandOutput("gm import -window " + Hex(window) + " '" + shot.string() + "' 2>&1");
        return shot;
    }

    TestTemporaryHome home_;
    SimulatedServer server_;
    SimLocalClientService local_;
    std::optional<hs::TestHost> host_;
};

// One test: the plug-ins are loaded once per process.
TEST_F(PlugInHooksRoadTest, PalettesFollowTheHostsThemeAndAKillUserMessageStopsStoringLayouts)
{
    // The palettes follow the host's light and dark interface on the idle passes.
    {
        const hs::int32 palette = Palettes().Open("Annotations");
        ASSERT_NE(palette, 0);
        const hs::uint64 panel = PanelWindow(palette);
        ASSERT_NE(panel, 0u);
        ASSERT_TRUE(RunUntil([&] { return Pixel(panel, 4, 4) == kLightBackground; }))
            << std::hex << Pixel(panel, 4, 4) << ": the light interface gives the light scheme";

        SetHostColour(0x333333);
        EXPECT_TRUE(RunUntil([&] { return Pixel(panel, 4, 4) == kDarkBackground; }))
            << std::hex << Pixel(panel, 4, 4) << ": the open palette turns dark with the host";
        const fs::path dark = Screenshot(panel, "PlugInHooksRoad.AnnotationPalette.Dark.png");
        EXPECT_NE(CommandOutput("gm identify '" + dark.string() + "' 2>&1").find("PNG"), std::string::npos);

        SetHostColour(kLightBackground);
        EXPECT_TRUE(RunUntil([&] { return Pixel(panel, 4, 4) == kLightBackground; }))
            << std::hex << Pixel(panel, 4, 4) << ": and light again";
        const fs::path light = Screenshot(panel, "PlugInHooksRoad.AnnotationPalette.Light.png");
        EXPECT_NE(CommandOutput("gm identify '" + light.string() + "' 2>&1").find("PNG"), std::string::npos);
        Palettes().Close(palette);
    }

    // After the kill-user message the panels store no layout on the server.
    {
        SimJournal& journal = server_.Journal();
        // With the session the content palette loads its layouts, and stores them when it closes.
        hs::int32 palette = Palettes().Open("Content");
        ASSERT_NE(palette, 0);
        ASSERT_TRUE(RunUntil([&] { return journal.CountForCode(kGetUserPref) > 0; })) << "the layouts are loaded";
        Palettes().Close(palette);
        ASSERT_TRUE(RunUntil([&] { return journal.CountForCode(kSetUserPref) > 0; })) << "and stored on close";

        palette = Palettes().Open("Content");
        ASSERT_NE(palette, 0);
        ASSERT_TRUE(RunUntil([&] { return server_.HasReverseChannel(); })) << "the server's notification channel";

        // The server disconnects the signed-in user: the idle pass tells the user, who closes the box.
        std::atomic<bool> told{false};
        std::thread person([&told] {
            xdriver::Driver driver;
            const Window box = driver.WaitForTitled("Zel", kEventDeadline);
            if (box == 0)
                return;
            const auto painted = std::chrono::steady_clock::now() + kEventDeadline;
            while (driver.DistinctColours(box) < 8 && std::chrono::steady_clock::now() < painted)
                std::this_thread::sleep_for(20ms);
            const fs::path folder = fs::path(ZEL_BINARY_DIR) / "screenshots";
            fs::create_directories(folder);
            CommandOutput("xwd -silent -id " + std::to_string(box) + " | gm convert xwd:- png:'" +
                          (folder / "PlugInHooksRoad.DisconnectedMessage.png").string() + "'");
            told = true;
            // Return presses its button; the close box, should the key go astray.
            for (const auto closed = std::chrono::steady_clock::now() + kEventDeadline;
                 driver.Viewable(box) && std::chrono::steady_clock::now() < closed;)
            {
                driver.Key(box, XK_Return);
                std::this_thread::sleep_for(200ms);
                if (driver.Viewable(box))
                    driver.Close(box);
                std::this_thread::sleep_for(200ms);
            }
        });
        server_.AddReverseRequests({SimReverseRequest::NotifyKillUser(kUserId)});
        const bool shown = RunUntil([&] { return told.load(); });
        person.join();
        ASSERT_TRUE(shown) << "the disconnection message was not shown";

        const int loads = journal.CountForCode(kGetUserPref);
        const int stores = journal.CountForCode(kSetUserPref);
        // A panel loads its layouts as it opens and stores them as it closes, each a server call that
        // returns before the palette's Open or Close does.
        Palettes().Close(palette);
        palette = Palettes().Open("Content");
        ASSERT_NE(palette, 0);
        Host()->GetMainLoop().SetRunLimit(50);
        Host()->GetMainLoop().Run();
        Palettes().Close(palette);
        EXPECT_EQ(journal.CountForCode(kSetUserPref), stores) << "no layout is stored after the disconnection";
        EXPECT_EQ(journal.CountForCode(kGetUserPref), loads) << "nor loaded";
    }
}

} // namespace
