// zelhost interactive on the display with both plug-ins against the simulated content server: an
// order the server refuses shows the plug-in's error dialog as a window on the screen, with and
// without a window manager; closing it leaves the host running. Run under xvfb-run.

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "soapKelMiniSSvrProxy.h"
#include "testing/road/RoadTestSupport.h"
#include "testing/road/SimUiRoad.h"

// After the test framework, whose names the X headers would shadow.
#include "host/native/XDriver.h"

namespace server_error_dialog_road
{
namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kDeadline = 30s;
constexpr int kCheckOut = 48;

fs::path Screenshots()
{
    return fs::path(ZEL_BINARY_DIR) / "screenshots";
}

// The window's picture as a PNG file, taken by the X tools.
bool Picture(Window window, const fs::path& file)
{
    fs::create_directories(file.parent_path());
    const std::string command = "xwd -silent -id " + std::to_string(window) + " | gm convert xwd:- png:'" +
                                file.string() + "'";
    return std::system(command.c_str()) == 0 && fs::exists(file) && fs::file_size(file) > 100;
}

class ServerErrorDialogRoadTest : public ::testing::TestWithParam<bool>
{
protected:
    static void SetUpTestSuite()
    {
        std::signal(SIGPIPE, SIG_IGN);
        // A window may go while the driver looks at it: Xlib's default handler would end the test.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    }

    void SetUp() override
    {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0')
            GTEST_SKIP() << "needs a display (run under xvfb-run -a)";
        if (GetParam()) {
            manager_ = std::make_unique<xdriver::WindowManager>();
            if (!manager_->Running())
                GTEST_SKIP() << "no window manager (evilwm, installed by scripts/setup.sh)";
        }
        SimUiRoadOptions options;
        options.hostProgram = ZEL_HOST_PROGRAM;
        options.modelPlugIn = ZEL_MODEL_PLUGIN_FILE;
        options.uiPlugIn = ZEL_PLUGIN_FILE;
        options.interactive = true;
        road_.emplace(std::move(options));
    }

    void TearDown() override
    {
        if (HasFailure() && road_)
            ADD_FAILURE() << road_->Report();
        road_.reset();
        manager_.reset();
    }

    // Posts a check-out of pages 40 and 41; the answer's error code (0 without one, -1 without an
    // answer).
    int CheckOutPages() const
    {
        mkel__RetirarPagina_Request request{};
        request.m_CheckoutLayout = true;
        request.m_StageId = 6;
        request.__sizePaginas = 2;
        request.m_Paginas = road_test::IntList({40, 41});
        mkel__Response response{};
        const auto proxy = road_->MakeProxy();
        if (proxy->Command(road_->Endpoint().c_str(), nullptr, &request, response) != SOAP_OK ||
            response._response == nullptr)
            return -1;
        return response._response->m_Error == nullptr ? 0 : response._response->m_Error->m_Codigo;
    }

    std::unique_ptr<xdriver::WindowManager> manager_;
    std::optional<SimUiRoad> road_;
};

TEST_P(ServerErrorDialogRoadTest, ARefusedOrderShowsTheErrorDialogAsAWindowAndTheHostKeepsRunning)
{
    road_->Server().SetAnswer(kCheckOut, SimAnswer::Error(77, L"Page locked by another user"));
    ASSERT_TRUE(road_->Start()) << road_->ErrorText();
    ASSERT_TRUE(road_->WaitReady(kDeadline));

    // The order's answer may wait for the dialog: it is posted beside.
    std::future<int> answer = std::async(std::launch::async, [this] { return CheckOutPages(); });

    xdriver::Driver driver;
    ASSERT_NE(driver.Get(), nullptr);
    const Window dialog = driver.WaitForTitled("Zel Error", kDeadline);
    ASSERT_NE(dialog, 0u) << "no error dialog on the screen; the windows:\n" << driver.Describe();
    // The toolkit paints it at its next pass: the picture is taken once it shows more than the
    // empty background (anti-aliased text has many shades).
    const fs::path picture = Screenshots() / (GetParam() ? "server-error-dialog-wm.png" : "server-error-dialog.png");
    const auto painted = std::chrono::steady_clock::now() + kDeadline;
    while (driver.DistinctColours(dialog) < 8 && std::chrono::steady_clock::now() < painted)
        std::this_thread::sleep_for(20ms);
    EXPECT_GE(driver.DistinctColours(dialog), 8u) << "the dialog shows no text";
    EXPECT_TRUE(Picture(dialog, picture));
    if (GetParam()) {
        EXPECT_TRUE(Picture(DefaultRootWindow(driver.Get()), Screenshots() / "server-error-dialog-wm-screen.png"));
    }

    // The close box.
    driver.Close(dialog);
    ASSERT_EQ(answer.wait_for(kDeadline), std::future_status::ready);
    EXPECT_EQ(answer.get(), 77);
    const auto end = std::chrono::steady_clock::now() + kDeadline;
    while (driver.Viewable(dialog) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(driver.Viewable(dialog)) << "the dialog stayed after its close box";

    // The host still answers, and stops as asked.
    EXPECT_TRUE(road_->WaitReady(kDeadline));
    EXPECT_EQ(road_->Terminate(kDeadline), 0);
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, ServerErrorDialogRoadTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("WithWindowManager") : std::string("Bare");
                         });

} // namespace server_error_dialog_road
