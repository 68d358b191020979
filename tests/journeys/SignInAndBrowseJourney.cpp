// Journey "sign in and browse": the client starts and takes its session from the local client
// service (the status line says online, the server saw the login), the user opens the content
// palette from the Window menu, runs the saved query "Articulos" from its query selector, sorts
// the results by name with a click on the column header, then opens the object properties palette,
// lists the libraries and shows the first one's properties. The server saw the query list, the
// query and the libraries' listing; the screen shows each step.

#include "JourneyFixture.h"

#include <X11/keysym.h>

#include <cstdint>
#include <vector>

#include "WaitUntil.h"

namespace journeys {
namespace {

class SignInAndBrowse : public JourneyTest {};

TEST_F(SignInAndBrowse, TheEditorSignsInAndBrowsesTheArticles) {
  ASSERT_TRUE(WaitForJournal("status: connection: Online")) << Report();
  EXPECT_TRUE(WaitForJournal("status: user: editor")) << Report();
  EXPECT_TRUE(WaitForServerEvent("ExecCommand 58 SCLogin [2, ")) << Report();
  EXPECT_TRUE(WaitForServerEvent("ExecCommand 102 SCRegisterEngine")) << Report();
  Step("signed in");

  const std::size_t queries = ServerMark();
  const XWindow palette = OpenPalette("Content");
  ASSERT_NE(palette, 0u) << Report();
  // The query selector lists the user's queries of editorial items and function objects; the
  // palette's saved status is asked for once they are in the selector.
  EXPECT_TRUE(WaitForServerEvent("ExecCommand 6 [101, 0, [6, 4]", queries)) << Report();
  ASSERT_TRUE(WaitForServerEvent("\"IDContentComp\"]]]", queries)) << Report();
  Step("content palette");

  // The query selector sits below the content view; its list opens as a window of its own, with
  // the queries in name order: "Articulos" first.
  const Box box = x_->BoundsOf(palette);
  std::size_t mark = ServerMark();
  ASSERT_TRUE(ChooseFromList(box.x + 100, box.y + 283, 0)) << "no query chosen\n" << Report();
  const auto run = WaitForServerEvent("ExecCommand 267 [32,", mark);
  ASSERT_TRUE(run) << "the saved query \"Articulos\" (32) did not run\n" << Report();
  Step("query results");

  // The column header "Name" sorts by name.
  x_->Click(box.x + 40, box.y + 334);
  Step("sorted by name");

  // The list asked for every row from the first (the data set's users chose no page size, 0): the
  // paginator's arrows stay disabled and the user scrolls instead.
  EXPECT_NE(run->find(", -1, 0, "), std::string::npos) << *run;

  // The object properties palette: the kind "Library" chosen in its object combo, the filter
  // applied (the server lists the libraries), the first library selected: its properties show.
  mark = ServerMark();
  const XWindow properties = OpenPalette("Object Properties");
  ASSERT_NE(properties, 0u) << Report();
  // The palette is built once its saved layout is asked for (its last request at creation, after
  // its object kinds came): before that its combo has nothing to offer.
  ASSERT_TRUE(WaitForServerEvent("\"SelectorPalette/ObjectProperty\"]]]", mark)) << Report();
  const Box sheet = x_->BoundsOf(properties);
  mark = ServerMark();
  ASSERT_TRUE(ChooseFromList(sheet.x + 300, sheet.y + 20, 1)) << "no kind chosen\n" << Report();
  // The kind's saved filters (command 191 for the user and kind 8, libraries).
  EXPECT_TRUE(WaitForServerEvent("ExecCommand 191 [101, 8,", mark)) << Report();
  Step("libraries");
  // Apply Filter, pressed again while the server has not been asked (a click that comes while the
  // sheet is still being rebuilt for the chosen kind is lost on a busy machine; a second query
  // changes nothing).
  mark = ServerMark();
  EXPECT_TRUE(WaitUntil(
      [&] {
        x_->Click(sheet.x + 77, sheet.y + 190);
        return WaitForServerEvent("ExecCommand 159 ", mark, 3s).has_value();
      },
      kWait))
      << "applying the filter listed no libraries\n" << Report();
  // The properties tab, empty until a library is selected; then the library's properties.
  x_->Click(sheet.x + 107, sheet.y + 54);
  Step("library filter applied");
  const auto sheetPixels = [&] {
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    x_->Capture(properties, pixels, width, height);
    // The properties tab's body (rows 70 to 200 of the palette).
    return std::vector<std::uint32_t>(pixels.begin() + 70 * width, pixels.begin() + 200 * width);
  };
  ASSERT_TRUE(x_->WaitPainted(properties, 8, kWait));
  const std::vector<std::uint32_t> empty = sheetPixels();
  x_->Click(sheet.x + 60, sheet.y + 250);
  EXPECT_TRUE(WaitUntil([&] { return sheetPixels() != empty; }, kWait)) << "the selected library's properties did not show\n"
                                                                         << Report();
  Step("library properties");
}

}  // namespace
}  // namespace journeys
