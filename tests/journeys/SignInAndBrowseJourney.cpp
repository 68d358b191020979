// Journey "sign in and browse": the client starts and takes its session from the local client
// service (the status line says online, the server saw the login), the user opens the content
// palette from the Window menu, runs the saved query "Articulos" from its query selector, sorts
// the results by name with a click on the column header, selects an item and opens the object
// properties palette. The server saw the query list and the query.

#include "JourneyFixture.h"

#include <X11/keysym.h>

namespace journeys {
namespace {

class SignInAndBrowse : public JourneyTest {};

TEST_F(SignInAndBrowse, TheEditorSignsInAndBrowsesTheArticles) {
  ASSERT_TRUE(WaitForJournal("status: connection: Online")) << Report();
  EXPECT_TRUE(WaitForJournal("status: user: editor")) << Report();
  EXPECT_TRUE(WaitForServerEvent("ExecCommand 58 SCLogin [2, ")) << Report();
  EXPECT_TRUE(WaitForServerEvent("ExecCommand 102 SCRegisterEngine")) << Report();
  // The start-up ends with the libraries' synchronisation, after the privileges came: a palette
  // opened before that stays disabled (its privilege check runs once, at its creation).
  ASSERT_TRUE(WaitForServerEvent("ExecCommand 160 ")) << Report();
  Step("signed in");

  const std::size_t queries = ServerMark();
  const XWindow palette = OpenPalette("Content");
  ASSERT_NE(palette, 0u) << Report();
  // The query selector lists the user's queries of editorial items and function objects.
  EXPECT_TRUE(WaitForServerEvent("ExecCommand 6 [101, 0, [6, 4]", queries)) << Report();
  Step("content palette");

  // The query selector sits below the content view; its list opens as a window of its own.
  const Box box = x_->BoundsOf(palette);
  const std::vector<XWindow> before = x_->MappedTopLevels();
  x_->Click(box.x + 100, box.y + 283);
  const XWindow list = x_->WaitForNewWindow(before, kWait);
  ASSERT_NE(list, 0u) << "the query selector's list did not open\n" << Report();
  x_->WaitPainted(list, 8, kWait);
  Step("query list");
  std::size_t mark = ServerMark();
  // Its first row: "Articulos" (the queries in name order).
  const Box rows = x_->BoundsOf(list);
  x_->Click(rows.x + 60, rows.y + 12);
  const auto run = WaitForServerEvent("ExecCommand 267 [32,", mark);
  ASSERT_TRUE(run) << "the saved query \"Articulos\" (32) did not run\n" << Report();
  Step("query results");

  // The column header "Name" sorts by name.
  x_->Click(box.x + 40, box.y + 334);
  Step("sorted by name");

  // The list asked for 117 rows from the first: the data set's articles fit on one page, so the
  // paginator's arrows stay disabled and the user scrolls instead.
  EXPECT_NE(run->find(", -1, 117, "), std::string::npos) << *run;

  // The first item, selected, and its properties.
  x_->Click(box.x + 100, box.y + 354);
  const XWindow properties = OpenPalette("Object Properties");
  ASSERT_NE(properties, 0u) << Report();
  Step("item properties");
}

}  // namespace
}  // namespace journeys
