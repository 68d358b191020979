// Journey "busy": the server holds its answer to a check-out until the journey lets it go. The editor
// checks the first document's pages out from the browser's popup menu: the check-out's progress
// window shows while the server holds the answer, the main window keeps being drawn (a part of it
// covered and uncovered is drawn again meanwhile), and a click on the Window menu meanwhile opens
// nothing, then or later: the check-out blocks input, not drawing. Once the answer comes the pages
// open as ever.

#include "PageJourneyTest.h"

#include "WaitUntil.h"
#include "testing/dataset/SimInteractiveDataSet.h"

// After the test framework, whose names the X headers would shadow.
#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>
#include <iostream>
#include <regex>
#include <string>
#include <vector>

namespace journeys {
namespace {

constexpr int kCheckOut = 48;
constexpr int kDocument = SimInteractiveDataSet::kFirstDocumentId;

class Busy : public PageJourneyTest {
protected:
  JourneyOptions Options() const override {
    JourneyOptions options;
    options.holds = {kCheckOut};
    return options;
  }

  // The screen's pixels in the box.
  std::vector<std::uint32_t> Pixels(const Box& box) {
    std::vector<std::uint32_t> screen, part;
    int width = 0, height = 0;
    if (!x_->Capture(0, screen, width, height)) return part;
    for (int y = box.y; y < box.y + box.height && y < height; ++y)
      for (int x = box.x; x < box.x + box.width && x < width; ++x) part.push_back(screen[std::size_t(y) * width + x]);
    return part;
  }
};

TEST_F(Busy, AHeldCheckOutShowsProgressKeepsDrawingAndBlocksInput) {
  ASSERT_TRUE(WaitForJournal("status: connection: Online")) << Report();
  ASSERT_TRUE(WaitForServerEvent("ExecCommand 160 ")) << Report();
  const XWindow properties = ListDocuments();
  ASSERT_NE(properties, 0u) << "the documents were not listed\n" << Report();
  const MenuDump menus = Menus([](const MenuDump& d) { return d.bar.count("Window") > 0 && d.rows.empty(); });
  const Box window = menus.bar.at("Window");
  // The menu bar's left part, with its titles, as it is drawn now.
  const Box bar{0, 0, 320, window.height};
  const std::vector<std::uint32_t> drawn = Pixels(bar);
  ASSERT_FALSE(drawn.empty());

  const std::size_t journal = JournalMark();
  const std::size_t mark = ServerMark();
  ASSERT_TRUE(ChooseFromDocumentMenu(x_->BoundsOf(properties), 0)) << Report();
  // The server took the request (its handler notes the check-out) and holds the answer.
  ASSERT_TRUE(WaitForServerEvent("checkout user=editor documents=" + std::to_string(kDocument), mark)) << Report();
  ASSERT_TRUE(WaitForServerEvent("hold ", mark)) << Report();
  const auto asked = std::chrono::steady_clock::now();
  const auto progress = WaitForJournal("progress: task window ", journal);
  const auto shown = std::chrono::steady_clock::now();
  ASSERT_TRUE(progress) << "no progress window while the server held the answer\n" << Report();
  const auto ms = [](auto span) { return std::chrono::duration_cast<std::chrono::milliseconds>(span).count(); };
  std::cout << "progress window shown " << ms(shown - asked) << " ms after the server had the check-out\n";
  const XWindow bar_window = std::stoul(progress->substr(progress->rfind(' ') + 1));
  EXPECT_TRUE(x_->Viewable(bar_window));
  Step("progress while the server holds the check-out");

  // A window of the test's over the menu bar, then away: the bar is drawn again while the server
  // still holds the answer.
  Display* display = x_->Get();
  const Window cover = XCreateSimpleWindow(display, DefaultRootWindow(display), bar.x, bar.y, bar.width, bar.height, 0, 0,
                                           0x102030);
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  XChangeWindowAttributes(display, cover, CWOverrideRedirect, &attributes);
  XMapRaised(display, cover);
  XSync(display, False);
  ASSERT_TRUE(WaitUntil([&] { return Pixels(bar) != drawn; }, kWait)) << "the cover did not show";
  XUnmapWindow(display, cover);
  XSync(display, False);
  const bool redrawn = WaitUntil([&] { return Pixels(bar) == drawn; }, kWait);
  XDestroyWindow(display, cover);
  XSync(display, False);
  EXPECT_TRUE(redrawn) << "the menu bar was not drawn again while the server held the answer\n" << Report();
  EXPECT_FALSE(WaitForJournal("\" with a view", journal, 0ms)) << "the pages opened while the server held the answer";

  // A click on the Window menu while the check-out waits: nothing opens.
  x_->Click(window.CentreX(), window.CentreY());
  Step("window menu clicked while busy");
  EXPECT_TRUE(WaitForJournal("native: busy: ", journal)) << "the click was not dropped\n" << Report();

  // The answer: the pages open, and the click is not acted on later.
  ASSERT_TRUE(ReleaseHeldAnswers()) << Report();
  std::filesystem::path document;
  PageOnScreen page;
  ASSERT_TRUE(WaitForPageInView(journal, document, page)) << Report();
  ASSERT_TRUE(WaitForJournal("progress: task close", journal)) << Report();
  Step("pages open");
  const MenuDump after = Menus();
  EXPECT_TRUE(after.rows.empty()) << "a menu opened after the check-out";
  for (std::size_t i = journal; i < host_->Journal().size(); ++i)
    EXPECT_EQ(host_->Journal()[i].find("menu: open Window"), std::string::npos) << host_->Journal()[i];
}

}  // namespace
}  // namespace journeys
