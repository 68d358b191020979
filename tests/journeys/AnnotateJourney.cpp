// Journey "annotate": the editor's page is checked out (through the local listener, as the desktop's
// client programs ask the plug-in to) and opens in its layout view; the user opens the annotation
// palette, picks the annotation text tool in the tool bar, draws a note on the page with the
// pointer and types its text; the palette shows the note's author and dates. The check-in from the
// Zel Document menu stores a new version whose document holds the note with its author and text
// (read back with zel_simserver --list-document).

#include "JourneyFixture.h"

// After the test framework, whose names the X headers would shadow.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <fstream>
#include <future>
#include <iterator>
#include <regex>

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
};

TEST_F(Annotate, TheEditorDrawsANoteAndChecksItIn) {
  ASSERT_TRUE(WaitForJournal("status: connection: Online")) << Report();
  std::future<std::string> checkOut =
      std::async(std::launch::async, [this] { return CheckOutThroughListener(kAnnotatedPage); });
  ASSERT_TRUE(WaitForServerEvent("checkout user=editor documents=2101", 0, 60s)) << Report();
  ASSERT_TRUE(WaitForJournal("view: fit page", 0, 60s)) << Report();
  ASSERT_EQ(checkOut.wait_for(60s), std::future_status::ready);
  EXPECT_EQ(checkOut.get().find("m-Codigo"), std::string::npos) << "the check-out answered an error";
  const XWindow palette = OpenPalette("Annotations");
  ASSERT_NE(palette, 0u) << Report();
  Step("page checked out");

  // The tool bar below the menu bar: the view journals its buttons' places.
  const auto toolBar = WaitForJournal("view: tool bar ");
  ASSERT_TRUE(toolBar) << Report();
  std::smatch button;
  ASSERT_TRUE(std::regex_search(*toolBar, button, std::regex(R"(Annot Text Tool \((\d+), (\d+), (\d+), (\d+)\))")))
      << *toolBar;
  const MenuDump menus = Menus([](const MenuDump& d) { return d.bar.count("File") > 0; });
  const int toolBarTop = menus.bar.at("File").height;
  std::size_t mark = JournalMark();
  x_->Click(std::stoi(button[1]) + std::stoi(button[3]) / 2, toolBarTop + std::stoi(button[2]) + std::stoi(button[4]) / 2);
  ASSERT_TRUE(WaitForJournal("view: tool 0x186200kAnnotTextToolStringKey", mark)) << Report();
  Step("annotation text tool");

  // A note drawn on the page's empty lower half; the tool hands over to the annotation selection
  // tool, and the keys go into the new note.
  mark = JournalMark();
  Drag(350, 400, 550, 500);
  ASSERT_TRUE(WaitForJournal("tracker: tracking ended", mark)) << Report();
  ASSERT_TRUE(WaitForJournal("tool: active 0x186236", mark)) << Report();
  x_->Type("Nota de prueba");
  Step("note written");

  const std::size_t events = ServerMark();
  const std::vector<XWindow> before = x_->MappedTopLevels();
  ASSERT_TRUE(Choose("Zel Document > Check In Layout")) << Report();
  ASSERT_NE(PassStageDialog(before), 0u) << Report();
  ASSERT_TRUE(WaitForServerEvent("checkin user=editor document=2101 version=2", events, 60s)) << Report();
  const auto put = WaitForServerEvent("store-put document=2101 version=2 file=", events);
  ASSERT_TRUE(put) << Report();
  Step("checked in");

  // The stored version, listed by the server's own reader: the data set's two notes and the new one.
  const std::string stored = put->substr(put->find("file=") + 5);
  const std::filesystem::path listing = Folder() / "listing.txt";
  const std::string command =
      std::string(ZEL_SIMSERVER_PROGRAM) + " --list-document '" + stored + "' > '" + listing.string() + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream in(listing);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("note spread=1 author=\"Elena Editora\" text=\"Nota de prueba\""), std::string::npos) << text;
  EXPECT_NE(text.find("note spread=1 author=\"Luis Lector\" text=\"Revisar la cifra del titular\""), std::string::npos)
      << "another author's note is kept\n" << text;
}

}  // namespace
}  // namespace journeys
