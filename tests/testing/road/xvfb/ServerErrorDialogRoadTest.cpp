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

#include "InteractiveRoadTest.h"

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

class ServerErrorDialogRoadTest : public interactive_road::InteractiveRoadTest
{
};

TEST_P(ServerErrorDialogRoadTest, ARefusedOrderShowsTheErrorDialogAsAWindowAndTheHostKeepsRunning)
{
    road_->Server().SetAnswer(kCheckOut, SimAnswer::Error(77, L"Page locked by another user"));
    ASSERT_TRUE(road_->Start()) << road_->ErrorText();
    ASSERT_TRUE(road_->WaitReady(kDeadline));

    // The order's answer may wait for the dialog: it is posted beside, and it waits as long as the
    // test may take to find, picture and close the dialog (the proxy's 10 s ran out on a busy machine).
    std::future<int> answer = std::async(std::launch::async, [this] {
        return CheckOutPages({40, 41}, 120);
    });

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
    EXPECT_TRUE(interactive_road::Picture(dialog, picture));
    if (GetParam()) {
        EXPECT_TRUE(interactive_road::Picture(DefaultRootWindow(driver.Get()), Screenshots() / "server-error-dialog-wm-screen.png"));
    }

    // The close box.
    driver.Close(dialog);
    ASSERT_EQ(answer.wait_for(kDeadline), std::future_status::ready);
    EXPECT_EQ(answer.get(), 0) << "the refusal was shown to the user; the answer carries no m-Error";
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
