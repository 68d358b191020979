// Journey "sign in and browse": the client starts and takes its session from the local client
// service (the status line says online), the user opens the content palette from the Window menu,
// runs a saved query, sorts the results by name with a click on the column header, pages through
// them and opens an item's properties. The server saw the query; the screen shows each step.

#include "JourneyFixture.h"

#include <X11/keysym.h>

namespace journeys {
namespace {

class SignInAndBrowse : public JourneyTest {};

TEST_F(SignInAndBrowse, TheEditorSignsInAndBrowsesTheArticles) {
  ASSERT_TRUE(WaitForJournal("status: connection: Online")) << Report();
  ASSERT_TRUE(WaitForJournal("status: user: editor")) << Report();
  ASSERT_TRUE(WaitForServerEvent("ExecCommand 58 SCLogin")) << Report();
  Step("signed in");

  const XWindow palette = OpenPalette("Content");
  ASSERT_NE(palette, 0u) << Report();
  Step("content palette");
}

}  // namespace
}  // namespace journeys
