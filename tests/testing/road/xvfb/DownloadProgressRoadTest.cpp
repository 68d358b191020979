// zelhost interactive on the display with both plug-ins: a check-out whose two documents take the
// simulated content server 1.5 s each shows the UI plug-in's download progress bar as a window
// while the download runs, with and without a window manager; it closes when the download ends.
// Run under xvfb-run.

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

namespace download_progress_road
{
namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kDeadline = 30s;
constexpr int kCheckOut = 48;
constexpr int kDownloadDoc = 49;
constexpr auto kPerDocument = 1500ms;

using road_test::Fields;

// The check-out answer for document 812 (stored as "srv812.indd") with its styles document 900
// ("sty900.indd"): two downloads.
SimAnswer CheckOutWithStyles()
{
    const SimValue pages = SimValue::Array({Fields(20, {{0, SimValue::Int(40)}, {7, SimValue::Int(1)}, {8, SimValue::Int(1)}})});
    return SimAnswer::Data({SimValue::Array({Fields(
        29, {{0, SimValue::Int(812)}, {1, SimValue::Int(3)}, {2, SimValue::String(L"srv812.indd")},
             {4, SimValue::String(L"Front")}, {7, pages}, {8, SimValue::Array({})}, {19, SimValue::Int(900)},
             {24, SimValue::String(L"sty900.indd")}})})});
}

class DownloadProgressRoadTest : public interactive_road::InteractiveRoadTest
{
};

TEST_P(DownloadProgressRoadTest, TheDownloadsProgressBarIsOnTheScreenWhileTheDownloadRuns)
{
    const std::string document = road_test::WriteDocument(road_->Folder() / "srv812.indd", 1);
    const std::string styles = road_test::WriteDocument(road_->Folder() / "sty900.indd", 1);
    road_->Server().SetAnswer(kCheckOut, CheckOutWithStyles());
    road_->Server().SetScript(kDownloadDoc, [&](const SimRequest& request) {
        const std::wstring name =
            request.params && !request.params->items.empty() ? request.params->items[0].text : std::wstring();
        const std::string& bytes = name == L"sty900.indd" ? styles : document;
        const std::string narrow(name.begin(), name.end());
        SimAnswer answer =
            SimAnswer::Data({SimValue::File("bin", narrow + ":" + std::to_string(bytes.size()), bytes, name)});
        answer.delay = kPerDocument;
        return answer;
    });
    ASSERT_TRUE(road_->Start()) << road_->ErrorText();
    ASSERT_TRUE(road_->WaitReady(kDeadline));

    std::future<int> answer = std::async(std::launch::async, [this] { return CheckOutPages({40}, 60); });

    xdriver::Driver driver;
    ASSERT_NE(driver.Get(), nullptr);
    // The download's own bar names its window in the journal; a short bar of a server call that
    // waits (before the download starts) may show and go first.
    ASSERT_TRUE(road_->WaitForJournal("progress: range window ", kDeadline)) << driver.Describe();
    Window progress = 0;
    for (const std::string& line : road_->HostJournal()) {
        const std::size_t at = line.find("progress: range window ");
        if (at != std::string::npos) {
            progress = static_cast<Window>(std::stoull(line.substr(at + std::string("progress: range window ").size())));
            break;
        }
    }
    ASSERT_NE(progress, 0u) << "no progress window on the screen; the windows:\n" << driver.Describe();
    // Found as soon as it is mapped: its picture (the bar, the title and the text: many colours,
    // anti-aliased text) follows at once, while the download still runs.
    const auto end = std::chrono::steady_clock::now() + kDeadline;
    std::size_t colours = 0;
    while ((colours = driver.DistinctColours(progress)) < 8 && answer.wait_for(0s) != std::future_status::ready &&
           std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(10ms);
    EXPECT_GE(colours, 8u) << "the progress window is empty while the work runs";
    EXPECT_NE(answer.wait_for(0s), std::future_status::ready) << "the window came after the download";
    EXPECT_TRUE(interactive_road::Picture(progress, fs::path(ZEL_BINARY_DIR) / "screenshots" /
                                      (GetParam() ? "download-progress-wm.png" : "download-progress.png")));

    ASSERT_EQ(answer.wait_for(kDeadline), std::future_status::ready);
    EXPECT_EQ(answer.get(), 0);
    EXPECT_TRUE(road_->WaitForJournal("progress: range close", kDeadline));
    EXPECT_FALSE(driver.Viewable(progress)) << "the progress window outlived its bar";
    EXPECT_TRUE(road_->WaitForJournal("progress: range window ", 0s));
    EXPECT_EQ(road_->Terminate(kDeadline), 0);
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, DownloadProgressRoadTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("WithWindowManager") : std::string("Bare");
                         });

} // namespace download_progress_road
