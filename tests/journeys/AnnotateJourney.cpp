// Journey "annotate": the editor's page is checked out (through the local listener, as the desktop's
// client programs ask the plug-in to) and opens in its layout view; the user opens the annotation
// palette, picks the annotation text tool in the tool bar, draws a note on the page with the
// pointer and types its text; the palette shows the note's author and dates. The check-in from the
// Zel Document menu stores a new version whose document holds the note with its author and text
// (read back with zel_simserver --list-document). The page under a note shown in the palette may
// go and come back with an undo: the note is stored as it was.

#include "JourneyFixture.h"

// After the test framework, whose names the X headers would shadow.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <future>
#include <iterator>
#include <regex>
#include <thread>

namespace journeys {
namespace {

constexpr int kAnnotatedPage = 3101;

class Annotate : public JourneyTest {
protected:
  // A drag with the left button from one point of the screen to another, in steps.
  void Drag(int fromX, int fromY, int toX, int toY) {
    Display* display = x_->Get();
    XTestFakeMotionEvent(display, -1, fromX, fromY, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XSync(display, False);
    for (int i = 1; i <= 10; ++i) {
      XTestFakeMotionEvent(display, -1, fromX + (toX - fromX) * i / 10, fromY + (toY - fromY) * i / 10, CurrentTime);
      XSync(display, False);
    }
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);
  }
  // The editor's page checked out through the local listener and shown in its layout view.
  void CheckOutThePage() {
    ASSERT_TRUE(WaitForJournal("status: connection: Online")) << Report();
    std::future<std::string> checkOut =
        std::async(std::launch::async, [this] { return CheckOutThroughListener(kAnnotatedPage); });
    ASSERT_TRUE(WaitForServerEvent("checkout user=editor documents=2101", 0, 60s)) << Report();
    ASSERT_TRUE(WaitForJournal("view: fit page", 0, 60s)) << Report();
    ASSERT_EQ(checkOut.wait_for(60s), std::future_status::ready);
    EXPECT_EQ(checkOut.get().find("m-Codigo"), std::string::npos) << "the check-out answered an error";
  }
  // A click on the tool's button in the tool bar below the menu bar (the view journals its buttons'
  // places); whether the view took the tool.
  bool ChooseTool(const std::string& name, const std::string& key) {
    const auto toolBar = WaitForJournal("view: tool bar ");
    std::smatch button;
    if (!toolBar || !std::regex_search(*toolBar, button, std::regex(name + R"( \((\d+), (\d+), (\d+), (\d+)\))"))) return false;
    const MenuDump menus = Menus([](const MenuDump& d) { return d.bar.count("File") > 0; });
    const int toolBarTop = menus.bar.at("File").height;
    const std::size_t mark = JournalMark();
    x_->Click(std::stoi(button[1]) + std::stoi(button[3]) / 2, toolBarTop + std::stoi(button[2]) + std::stoi(button[4]) / 2);
    return WaitForJournal("view: tool 0x186200" + key, mark).has_value();
  }
  // Check In Layout from the Zel Document menu (the change-stage dialog passed as it stands): the
  // stored version, listed by the server's own reader.
  std::string CheckInAndList() {
    const std::size_t events = ServerMark();
    const std::vector<XWindow> before = x_->MappedTopLevels();
    EXPECT_TRUE(Choose("Zel Document > Check In Layout")) << Report();
    EXPECT_NE(PassStageDialog(before), 0u) << Report();
    EXPECT_TRUE(WaitForServerEvent("checkin user=editor document=2101 version=2", events, 60s)) << Report();
    const auto put = WaitForServerEvent("store-put document=2101 version=2 file=", events);
    if (!put) return "no version stored\n" + Report();
    Step("checked in");
    const std::string stored = put->substr(put->find("file=") + 5);
    const std::filesystem::path listing = Folder() / "listing.txt";
    const std::string command =
        std::string(ZEL_SIMSERVER_PROGRAM) + " --list-document '" + stored + "' > '" + listing.string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(listing);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // The screen's pixels.
  std::vector<std::uint32_t> Screen() {
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    x_->Capture(0, pixels, width, height);
    screenWidth_ = width;
    return pixels;
  }
  // Whether a pixel within two of the point differs between two pictures of the screen.
  bool ChangedNear(const std::vector<std::uint32_t>& before, const std::vector<std::uint32_t>& now, int x, int y) const {
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) {
        const std::size_t at = static_cast<std::size_t>(y + dy) * static_cast<std::size_t>(screenWidth_) + static_cast<std::size_t>(x + dx);
        if (at < before.size() && at < now.size() && before[at] != now[at]) return true;
      }
    return false;
  }

  int screenWidth_ = 0;
};

// With a page checked out, the view toggles of the View menu chosen with the pointer (tag marks,
// the red page, the insertion points, the annotation layer) each leave the main window as a whole
// drawing of it shows: its pixels, once settled, are those it shows after every part of it was
// covered and drawn again (no part left from before the toggle, no hole where the menu was).
TEST_F(Annotate, TheViewTogglesFromTheMenusRedrawTheWholeView) {
  CheckOutThePage();
  ASSERT_FALSE(HasFatalFailure());
  XWindow main = 0;
  for (const XWindow window : x_->MappedTopLevels())
    if (x_->NameOf(window).rfind("Zel Host", 0) == 0) main = window;
  ASSERT_NE(main, 0u) << x_->DescribeTopLevels();
  const auto picture = [&] {
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    x_->Capture(main, pixels, width, height);
    return pixels;
  };
  // The main window's pixels once two pictures a moment apart agree.
  const auto settled = [&] {
    std::vector<std::uint32_t> last = picture(), now;
    WaitUntil(
        [&] {
          std::this_thread::sleep_for(200ms);
          now = picture();
          const bool same = now == last;
          last = now;
          return same;
        },
        10s);
    return now;
  };
  for (const char* path : {"View > Tag Marks", "View > Show Red Page", "View > Show Insertion Points",
                           "View > Show Annotation Layer"}) {
    SCOPED_TRACE(path);
    const MenuDump dump = Menus([&](const MenuDump& d) { return d.entries.count(path) > 0; });
    ASSERT_TRUE(dump.entries.count(path) && dump.entries.at(path).enabled) << Report();
    const std::size_t mark = JournalMark();
    ASSERT_TRUE(Choose(path)) << Report();
    // The menu gone and the view drawn since.
    Menus([](const MenuDump& d) { return d.rows.empty(); });
    ASSERT_TRUE(WaitForJournal("view: repaint", mark)) << Report();
    x_->MoveTo(0, 0);
    const std::vector<std::uint32_t> after = settled();
    std::string name = path;
    std::replace(name.begin(), name.end(), ' ', '-');
    Step(name.substr(name.find('>') + 2));
    x_->Cover(x_->BoundsOf(main));
    EXPECT_TRUE(WaitUntil([&] { return picture() == after; }, 10s))
        << "the whole drawing differs from what the toggle left\n" << Report();
  }
}

TEST_F(Annotate, TheEditorDrawsANoteAndChecksItIn) {
  CheckOutThePage();
  ASSERT_FALSE(HasFatalFailure());
  const XWindow palette = OpenPalette("Annotations");
  ASSERT_NE(palette, 0u) << Report();
  Step("page checked out");
  ASSERT_TRUE(ChooseTool("Annot Text Tool", "kAnnotTextToolStringKey")) << Report();
  Step("annotation text tool");

  // A note drawn on the page's empty lower half; the tool hands over to the annotation selection
  // tool, and the keys go into the new note.
  const std::size_t mark = JournalMark();
  Drag(350, 400, 550, 500);
  ASSERT_TRUE(WaitForJournal("tracker: tracking ended", mark)) << Report();
  ASSERT_TRUE(WaitForJournal("tool: active 0x186236", mark)) << Report();
  x_->Type("Nota de prueba");
  Step("note written");

  // The stored version: the data set's two notes and the new one.
  const std::string text = CheckInAndList();
  EXPECT_NE(text.find("note spread=1 author=\"Elena Editora\" text=\"Nota de prueba\""), std::string::npos) << text;
  EXPECT_NE(text.find("note spread=1 author=\"Luis Lector\" text=\"Revisar la cifra del titular\""), std::string::npos)
      << "another author's note is kept\n" << text;
}

// The page under a note shown in the Annotations palette goes (Layout > Delete Page) while the
// palette shows the note: the palette lets go of it, and keys typed into its text field afterwards
// change nothing. Edit > Undo brings the page back with every note as it was, and the check-in
// stores them.
TEST_F(Annotate, ANoteWhosePageIsDeletedAndBroughtBackIsCheckedInAsItWas) {
  CheckOutThePage();
  ASSERT_FALSE(HasFatalFailure());
  const XWindow palette = OpenPalette("Annotations");
  ASSERT_NE(palette, 0u) << Report();
  ASSERT_TRUE(ChooseTool("Annot Text Tool", "kAnnotTextToolStringKey")) << Report();
  std::size_t mark = JournalMark();
  Drag(350, 400, 550, 500);
  ASSERT_TRUE(WaitForJournal("tool: active 0x186236", mark)) << Report();
  x_->Type("Nota antes de borrar");
  Step("note written");

  ASSERT_TRUE(Choose("Layout > Delete Page")) << Report();
  Step("page deleted");
  // Into the palette's text field, which showed the note.
  const Box box = x_->BoundsOf(palette);
  x_->Click(box.x + box.width / 2, box.y + box.height / 2);
  x_->Type("tecleado sin nota");
  Step("typed after the delete");

  mark = JournalMark();
  ASSERT_TRUE(Choose("Edit > Undo")) << Report();
  ASSERT_TRUE(WaitForJournal("view: repaint", mark)) << Report();
  Step("page back");

  const std::string text = CheckInAndList();
  EXPECT_NE(text.find("note spread=1 author=\"Elena Editora\" text=\"Nota antes de borrar\""), std::string::npos)
      << text;
  EXPECT_NE(text.find("note spread=1 author=\"Luis Lector\" text=\"Revisar la cifra del titular\""), std::string::npos)
      << "another author's note is kept\n" << text;
  EXPECT_EQ(text.find("tecleado"), std::string::npos) << text;
}

// Without the Annotations palette: each annotation tool draws what it drags out while the button
// is down (the note's and the marquee's outline, the sketch's line); a note drawn opens the palette
// for its text, so the keys typed after it go into the note and do not reach the host's tools ("t"
// does not take the host's text tool).
TEST_F(Annotate, WithoutThePaletteTheToolsDrawWhileTheyDragAndKeepTheKeysFromTheHostsTools) {
  CheckOutThePage();
  ASSERT_FALSE(HasFatalFailure());
  Step("page checked out");
  struct Case {
    const char* tool;
    const char* key;
    int fromX, fromY, toX, toY;
    // A point of what the drag draws: a rectangle's side through the press, the sketch's middle.
    int probeX, probeY;
    const char* step;
  };
  const Case cases[] = {
      {"Annot Sketch Tool", "kAnnotSketchToolStringKey", 320, 545, 520, 605, 420, 575, "sketch while dragging"},
      {"Annot Select Tool", "kAnnotSelectToolStringKey", 640, 530, 300, 620, 640, 575, "marquee while dragging"},
      // Last: the note's palette opens for its text.
      {"Annot Text Tool", "kAnnotTextToolStringKey", 350, 400, 550, 500, 350, 450, "note while dragging"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    ASSERT_TRUE(ChooseTool(c.tool, c.key)) << Report();
    x_->MoveTo(c.fromX, c.fromY);
    const std::vector<std::uint32_t> before = Screen();
    const std::size_t mark = JournalMark();
    x_->Press(c.fromX, c.fromY);
    x_->MoveTo((c.fromX + c.toX) / 2, (c.fromY + c.toY) / 2, 5);
    x_->MoveTo(c.toX, c.toY, 5);
    EXPECT_TRUE(WaitUntil([&] { return ChangedNear(before, Screen(), c.probeX, c.probeY); }, 10s))
        << "nothing drawn before the release\n" << Report();
    Step(c.step);
    EXPECT_FALSE(WaitForJournal("tracker: tracking ended", mark, 0ms)) << "the drag ended early";
    x_->Release();
    ASSERT_TRUE(WaitForJournal("tracker: tracking ended", mark)) << Report();
    if (std::string(c.tool) != "Annot Text Tool") continue;
    // The note opens the Annotations palette, whose text field takes the keys, "t" among them:
    // the annotation select tool stays, and the note is checked in with its text.
    ASSERT_TRUE(WaitForJournal("tool: active 0x186236", mark)) << Report();
    const XWindow palette = x_->WaitForWindow("Annotations", kWait);
    ASSERT_NE(palette, 0u) << Report();
    x_->WaitPainted(palette, 8, kWait);
    const std::size_t typed = JournalMark();
    x_->Type("Nota sin paleta");
    Step("keys typed");
    EXPECT_FALSE(WaitForJournal("view: tool text", typed, 2s)) << "a key reached the host's tools";
  }
  const std::string text = CheckInAndList();
  EXPECT_NE(text.find("note spread=1 author=\"Elena Editora\" text=\"Nota sin paleta\""), std::string::npos) << text;
}

}  // namespace
}  // namespace journeys
