// The whole road to a palette (run under xvfb-run): an interactive host with both built plug-ins
// opens a document and the annotation palette from its panel list; the panel shows in the palette's
// window, read back through the host's own X connection.

#include "CommandOutput.h"
#include "TestTemporaryHome.h"
#include "WaitUntil.h"
#include "host/journal/Journal.h"
#include "host/native/NativeWindows.h"
#include "host/objects/InterfacePtr.h"
#include "host/panels/PaletteManager.h"
#include "host/runner/MainLoop.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"
#include "host/views/HostUI.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace
{

namespace fs = std::filesystem;

std::string Hex(hs::uint64 window)
{
    char text[32];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(window));
    return text;
}

// The panel's colour 3 in the light scheme that the host's default interface colour selects: the
// window background of the look and feel. The host's own palette windows are white.
constexpr hs::uint32 kPanelBackground = 0xF0F0F0;

TEST(AnnotationRoad, TheAnnotationPaletteOpensFromThePanelListInAnInteractiveHost)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        GTEST_SKIP() << "needs a display (run under xvfb-run -a)";
    TestTemporaryHome home;
    home.UseAsHome();

    hs::TestHost host;
    host->GetMainLoop().SetInteractive(true);
    host->GetUI().SetInterfaceScaling(0);
    ASSERT_TRUE(host.LoadPlugIn(ZEL_MODEL_PLUGIN_FILE));
    ASSERT_TRUE(host.LoadPlugIn(ZEL_PLUGIN_FILE));
    host->StartUp();

    hs::DocBuilder document;
    const hs::InterfacePtr<hs::IPMUnknown> annotations(document.GetDocument(), hs::PMIID(0x18621B));
    EXPECT_TRUE(annotations) << "the document carries its annotations";

    hs::PaletteManager& palettes = host->GetUI().GetPalettes();
    const hs::int32 palette = palettes.Open("Annotations");
    ASSERT_NE(palette, 0);
    const hs::uint64 window = palettes.GetNativeWindow(palette);
    ASSERT_NE(window, 0u);

    // Let the toolkit map and paint the panel; a loaded machine may take many passes.
    hs::NativeWindows& natives = host->GetUI().GetNativeWindows();
    const hs::uint64 attach = hs::NativeNextSibling(hs::NativeFirstChild(window));
    hs::uint32 rgb = 0;
    for (const auto deadline = std::chrono::steady_clock::now() + kEventDeadline;
         rgb != kPanelBackground && std::chrono::steady_clock::now() < deadline;)
    {
        host->GetMainLoop().SetRunLimit(200);
        host->GetMainLoop().Run();
        natives.Sync();
        ASSERT_TRUE(natives.ReadPixel(attach, 4, 4, rgb));
    }
    EXPECT_EQ(rgb, kPanelBackground);
    EXPECT_NE(CommandOutput("xwininfo -tree -id " + Hex(attach)).find("1 child:"), std::string::npos)
        << "the panel's window under the attach window";

    const fs::path screenshots = fs::path(ZEL_BINARY_DIR) / "screenshots";
    fs::create_directories(screenshots);
    const fs::path shot = screenshots / "AnnotationRoad.AnnotationPalette.png";
    CommandOutput("gm import -window " + Hex(attach) + " '" + shot.string() + "' 2>&1");
    EXPECT_NE(CommandOutput("gm identify '" + shot.string() + "' 2>&1").find("PNG"), std::string::npos);

    palettes.Close(palette);
    host->ShutDown();
}

} // namespace
