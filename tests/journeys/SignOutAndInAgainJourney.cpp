// Journey "sign out and in again in one process": without a session from the local client service
// the client runs standalone, and the user identifies himself through the plug-in's own local
// login ("Zel > Local Login..."). The user logs in as the data set's editor, opens the annotation
// palette, logs out ("Zel > Local Logout") and logs in as the read-only user in the same process:
// the status line, the menus' states and the palette then know only the second user, and the
// server saw no login (the local login never reaches it).

#include "JourneyFixture.h"

#include <X11/keysym.h>

namespace journeys {
namespace {

class SignOutAndInAgain : public JourneyTest {
protected:
  JourneyOptions Options() const override {
    JourneyOptions options;
    options.clientService = false;
    return options;
  }

  // The local login's dialog filled and sent: it closes once the login is taken.
  void LocalLogin(const std::string& name, const std::string& password) {
    const XWindow dialog = SubmitLocalLogin(name, password);
    ASSERT_NE(dialog, 0u) << "no login dialog\n" << Report();
    ASSERT_TRUE(WaitUntil([&] { return !x_->Viewable(dialog); }, kWait)) << "the login dialog stayed\n" << Report();
  }

  // The states of the local login's entries, read with the Zel menu open (the host asks the
  // action component for them as the menu opens), then the menu closed again.
  std::pair<bool, bool> LoginEntryStates() {
    const MenuDump before = Menus([](const MenuDump& d) { return d.bar.count("Zel") > 0 && d.rows.empty(); });
    x_->Click(before.bar.at("Zel").CentreX(), before.bar.at("Zel").CentreY());
    const MenuDump open = Menus([](const MenuDump& d) { return d.rows.count("Zel > Local Login...") > 0; });
    x_->Key(0, XK_Escape);
    Menus([](const MenuDump& d) { return d.rows.empty(); });
    return {open.entries.at("Zel > Local Login...").enabled, open.entries.at("Zel > Local Logout").enabled};
  }
};

TEST_F(SignOutAndInAgain, TheEditorLogsOutAndTheReaderLogsInInTheSameProcess) {
  ASSERT_TRUE(WaitForJournal("status: connection: Standalone: no session from the local client service on port " +
                             std::to_string(ClientServicePort())))
      << Report();
  Step("standalone");

  LocalLogin("editor", "redaccion");
  ASSERT_TRUE(WaitForJournal("status: user: editor (local)")) << Report();
  EXPECT_EQ(LoginEntryStates(), std::make_pair(false, true)) << "logged in: only Local Logout is offered";
  const XWindow palette = OpenPalette("Annotations");
  ASSERT_NE(palette, 0u) << Report();
  Step("editor logged in");

  std::size_t mark = JournalMark();
  ASSERT_TRUE(Choose("Zel > Local Logout")) << Report();
  const auto loggedOut = WaitForJournal("status: user:", mark);
  ASSERT_TRUE(loggedOut) << Report();
  EXPECT_EQ(*loggedOut, "status: user: ") << "no user left on the status line";
  EXPECT_EQ(LoginEntryStates(), std::make_pair(true, false)) << "logged out: only Local Login... is offered";
  Step("logged out");

  mark = JournalMark();
  LocalLogin("lector", "lectura");
  const auto second = WaitForJournal("status: user:", mark);
  ASSERT_TRUE(second) << Report();
  EXPECT_EQ(*second, "status: user: lector (local)");
  EXPECT_EQ(LoginEntryStates(), std::make_pair(false, true));
  Step("reader logged in");

  // Nothing of the first user after the second login: the status line's journal says only the
  // reader, and the server never saw a login (the local login stays in the client).
  for (std::size_t i = mark; i < host_->Journal().size(); ++i) {
    EXPECT_EQ(host_->Journal()[i].find("editor"), std::string::npos) << host_->Journal()[i];
  }
  for (const std::string& event : ServerEvents()) EXPECT_EQ(event.find("SCLogin"), std::string::npos) << event;
}

}  // namespace
}  // namespace journeys
