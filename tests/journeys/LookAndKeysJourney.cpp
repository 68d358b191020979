// Journey "look and keys": the client started standalone. The local login dialog looks like the
// host's windows (light, as the host's interface is) and takes the keyboard: the user types the name
// and the password without a click and Return logs in. View > Dark Interface turns the host's
// windows and the plug-in's palettes and dialogs dark alike, and the host's own boxes: "About Zel..."
// and "About Zel Plug-in..." each tell their own text, dark too.

#include "JourneyFixture.h"

#include <X11/keysym.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "WaitUntil.h"

namespace journeys {
namespace {

class LookAndKeys : public JourneyTest {
protected:
  JourneyOptions Options() const override {
    JourneyOptions options;
    options.clientService = false;
    return options;
  }

  // The window's most frequent colour (its background).
  std::uint32_t Background(XWindow window) {
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    if (!x_->Capture(window, pixels, width, height) || pixels.empty()) return 0;
    std::map<std::uint32_t, int> counts;
    for (const std::uint32_t pixel : pixels) ++counts[pixel];
    return std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
  }
  static int Brightness(std::uint32_t colour) {
    return static_cast<int>(((colour >> 16) & 0xFF) + ((colour >> 8) & 0xFF) + (colour & 0xFF)) / 3;
  }
};

TEST_F(LookAndKeys, TheLoginDialogLooksLikeTheHostAndAnswersTheKeyboard) {
  ASSERT_TRUE(WaitForJournal("status: connection: Standalone: no session from the local client service")) << Report();
  const XWindow main = x_->WaitForWindow("Zel Host", kWait);
  ASSERT_NE(main, 0u);

  // The login dialog: as light as the host's windows, and the keyboard's.
  std::vector<XWindow> before = x_->MappedTopLevels();
  ASSERT_TRUE(Choose("Zel > Local Login...")) << Report();
  const XWindow login = WaitForNewWindow(before, kWait, kDialog);
  ASSERT_NE(login, 0u) << Report();
  ASSERT_TRUE(x_->WaitPainted(login, 8, kWait));
  Step("login dialog");
  EXPECT_GT(Brightness(Background(login)), 200) << "a dark login dialog in a light host";
  EXPECT_GT(Brightness(Background(main)), 200);
  // No click: the name field has the keyboard (its last name replaced), Tab goes to the password,
  // Return presses OK.
  x_->Key(XK_Control_L, XK_a);
  x_->Type("editor");
  x_->Key(0, XK_Tab);
  x_->Type("redaccion");
  Step("typed");
  x_->Key(0, XK_Return);
  ASSERT_TRUE(WaitUntil([&] { return !x_->Viewable(login); }, kWait)) << "Return did not log in\n" << Report();
  ASSERT_TRUE(WaitForJournal("status: user: editor (local)")) << Report();

  // The dark interface: the host's main window and the plug-in's palette follow it.
  std::size_t mark = JournalMark();
  ASSERT_TRUE(Choose("View > Dark Interface")) << Report();
  ASSERT_TRUE(WaitForJournal("app: interface brightness dark", mark)) << Report();
  const XWindow notes = OpenPalette("Annotations");
  ASSERT_NE(notes, 0u) << Report();
  EXPECT_TRUE(WaitUntil([&] { return Brightness(Background(main)) < 80 && Brightness(Background(notes)) < 80; }, kWait))
      << "main " << std::hex << Background(main) << ", palette " << Background(notes) << "\n" << Report();
  Step("dark interface");

  // The two about boxes, each its own text.
  for (const char* entry : {"Zel > About Zel...", "Zel > About Zel Plug-in..."}) {
    before = x_->MappedTopLevels();
    ASSERT_TRUE(Choose(entry)) << Report();
    const XWindow about = WaitForNewWindow(before, kWait, kDialog);
    ASSERT_NE(about, 0u) << Report();
    ASSERT_TRUE(x_->WaitPainted(about, 4, kWait));
    EXPECT_LT(Brightness(Background(about)), 80) << entry << ": a light box in the dark interface, "
                                                   << std::hex << Background(about);
    Step(entry[6] == 'A' && std::string(entry).find("Plug-in") != std::string::npos ? "about plug-in" : "about zel");
    ASSERT_TRUE(CloseDialog(about)) << Report();
  }
  std::vector<std::string> alerts;
  for (const std::string& line : host_->Journal())
    if (line.rfind("alert: modal \"", 0) == 0) alerts.push_back(line);
  ASSERT_EQ(alerts.size(), 2u) << ::testing::PrintToString(alerts);
  EXPECT_NE(alerts[0], alerts[1]) << "both about boxes say the same";
}

// The keyboard taken to the dialog's OK with Tab: Return presses it once. The name without a
// password is refused once, the refusal closed leaves the login dialog alone, and Escape ends it.
TEST_F(LookAndKeys, ReturnOnTheLoginDialogsFocusedOkPressesItOnce) {
  ASSERT_TRUE(WaitForJournal("status: connection: Standalone: no session from the local client service")) << Report();
  const std::vector<XWindow> start = x_->MappedTopLevels();
  ASSERT_TRUE(Choose("Zel > Local Login...")) << Report();
  const XWindow login = WaitForNewWindow(start, kWait, kDialog);
  ASSERT_NE(login, 0u) << Report();
  ASSERT_TRUE(x_->WaitPainted(login, 8, kWait));
  x_->Key(XK_Control_L, XK_a);
  x_->Type("editor");
  x_->Key(0, XK_Tab);
  x_->Key(0, XK_Tab);
  Step("ok focused");
  std::vector<XWindow> before = x_->MappedTopLevels();
  x_->Key(0, XK_Return);
  const XWindow refusal = WaitForNewWindow(before, kWait, kDialog);
  ASSERT_NE(refusal, 0u) << "Return on OK refused nothing\n" << Report();
  ASSERT_TRUE(x_->WaitPainted(refusal, 8, kWait));
  Step("password refused");
  ASSERT_TRUE(CloseDialog(refusal)) << "the refusal stayed\n" << Report();
  // A second press would have left a second refusal over the login dialog, which then would not
  // take Escape.
  ASSERT_TRUE(CloseDialog(login, XK_Escape)) << "the login dialog stayed under another window\n" << Report();
  Step("login cancelled");
  std::vector<XWindow> left = x_->MappedTopLevels();
  std::vector<XWindow> expected = start;
  std::sort(left.begin(), left.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(left, expected) << "windows left after the login dialog";
  for (const std::string& line : host_->Journal())
    EXPECT_EQ(line.find("status: user: editor"), std::string::npos) << line;
}

}  // namespace
}  // namespace journeys
