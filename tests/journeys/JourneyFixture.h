#pragma once
// The fixture of the user journeys: the real zelhost with the model and UI plug-ins on the test's
// display, driven through its screen with real input (XTest), against zel_simserver serving the
// interactive data set. Each journey is a test of its own suite (its name is the journey's), run
// in a process of its own under xvfb-run.
//
// A journey goes in steps: Step("name") writes a picture of the screen to
// build/screenshots/<journey>/NN-name.png. Waits are on the host's journal, the server's event
// journal, the plug-ins' logs, windows and files, with generous deadlines (the machine may be a busy
// two-core one). On failure the test prints the journey, the step, the last picture's path and the
// last lines of the journals.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "HostProcess.h"
#include "XTestDriver.h"
#include "testing/SimLocalClientService.h"
#include "testing/dataset/SimServerProcess.h"

#include <X11/keysym.h>

namespace journeys {

using namespace std::chrono_literals;
using xtest::Box;
using xtest::MenuDump;
using xtest::XKeySym;
using xtest::XWindow;

// How long one wait of a journey may take before the event is called missing.
inline constexpr std::chrono::milliseconds kWait = 30s;
// Dialogs are the new windows a window manager would frame; a tooltip or a list that shows on a busy
// machine while the pointer rests is not taken for one.
inline constexpr xtest::XTestDriver::NewWindow kDialog = xtest::XTestDriver::NewWindow::kFramed;
// The title of the client's error dialogs (the host's journal names each: "error: dialog ...").
inline constexpr const char* kErrorDialog = "Zel Error";

struct JourneyOptions {
  // Whether the server's local client service hands the client its session at start (the data
  // set's user who may check out, "editor"); without it the client starts standalone and the user
  // logs in through "Local Login...".
  bool clientService = true;
  // The login of the data set's user whose session the local client service hands out; empty: the
  // editor's.
  std::string clientServiceUser;
  // Commands whose answers the server holds (command code, milliseconds): a slow server.
  std::vector<std::pair<int, int>> delays;
  // Commands whose answers the server holds until ReleaseHeldAnswers: a server that answers only
  // once the journey has seen what happens meanwhile, however long that takes.
  std::vector<int> holds;
};

class JourneyTest : public ::testing::Test {
protected:
  // The options of the journey (a journey's fixture overrides it).
  virtual JourneyOptions Options() const { return {}; }

  void SetUp() override;
  void TearDown() override;

  // The journey's name: its suite's.
  std::string Journey() const;
  // Writes the screen's picture as the next step of the journey; its path.
  std::filesystem::path Step(const std::string& name);

  // Marks: the number of lines the journal holds now; a wait from a mark looks only at later lines.
  std::size_t JournalMark() const { return host_->Journal().size(); }
  std::size_t ServerMark() const;
  // The first line (from the mark) of the host's journal that contains the text; none at the deadline.
  std::optional<std::string> WaitForJournal(const std::string& part, std::size_t from = 0,
                                            std::chrono::milliseconds limit = kWait) const;
  // Clicks at (x, y) and waits for a journal line holding the text. A host busy with work drops the
  // input given meanwhile ("busy: N input events dropped"): a click it dropped is given again.
  std::optional<std::string> ClickUntilJournal(int x, int y, const std::string& part,
                                               std::chrono::milliseconds limit = kWait);
  // The same in the server's event journal ("request N ExecCommand CODE ..." lines and events).
  std::optional<std::string> WaitForServerEvent(const std::string& part, std::size_t from = 0,
                                                std::chrono::milliseconds limit = kWait) const;
  std::vector<std::string> ServerEvents() const;
  // The UI and model plug-ins' log lines, and a wait for one that contains the text.
  std::vector<std::string> PlugInLog() const;
  std::optional<std::string> WaitForPlugInLog(const std::string& part, std::size_t from = 0,
                                              std::chrono::milliseconds limit = kWait) const;
  bool WaitForFile(const std::filesystem::path& file, std::chrono::milliseconds limit = kWait) const;

  // Chooses the menu entry ("Window > Content") with the pointer and waits until the host ran it;
  // false when the menu, the entry or the host's "menu: chose" line did not come.
  bool Choose(const std::string& path);
  // Window > name, then waits until the palette's window is mapped and painted; 0 when it is not.
  XWindow OpenPalette(const std::string& name);
  // Opens the combo box's list with a click at the point and picks its row (0 the first) with the
  // pointer; false when the list did not open or did not close after the pick. The toolkit ignores
  // a pick that comes too soon after the list opened: the click is repeated until the list goes.
  bool ChooseFromList(int x, int y, int row);
  // Posts one command to the UI plug-in's local listener as local programs do (curl): the command
  // element's type ("RetirarPagina-Request") and its fields; the answer's text (empty when none
  // came within the seconds). The answer may wait for a dialog: call it beside the journey.
  std::string PostToListener(const std::string& type, const std::string& fields, int seconds = 120) const;
  // Checks the page out for layout and content through the local listener (as the desktop's
  // client programs ask the plug-in to); the answer's text.
  std::string CheckOutThroughListener(int pageId) const;
  // A new mapped top-level window that is not among `before` and not a progress window of the host
  // (which the host's journal names: one may show while any work or server call takes long); 0
  // when none shows within the time. Dialogs are taken with kDialog, lists and menus with kAny.
  XWindow WaitForNewWindow(const std::vector<XWindow>& before, std::chrono::milliseconds limit = kWait,
                           xtest::XTestDriver::NewWindow kind = xtest::XTestDriver::NewWindow::kAny);
  // Whether the host's journal names the window as one of its progress windows.
  bool IsProgressWindow(XWindow window) const;
  // A new mapped top-level window with that title that is not among `before` (the toolkit may set
  // a dialog's title a moment after mapping it: it is waited for); 0 when none shows within the
  // time. A dialog known by its title is taken by it: a progress window or a tooltip that shows
  // meanwhile on a busy machine is passed over whenever its own journal line comes.
  XWindow WaitForNewDialog(const std::vector<XWindow>& before, const std::string& title,
                           std::chrono::milliseconds limit = kWait);
  // The change-stage dialog a check-in offers before it runs (one row per page and article the
  // user may move on): once it shows (a window that is not among `before`), Ok as it stands, no
  // stage changed. The dialog's window; 0 when it did not show or did not go.
  XWindow PassStageDialog(const std::vector<XWindow>& before);
  // Closes the dialog with its default button (Return, as a user who read it), or with another key
  // (Escape: Cancel). A key that comes before the toolkit's modal loop took the focus is lost: it is
  // pressed again until the dialog goes. Whether it went.
  bool CloseDialog(XWindow dialog, XKeySym key = XK_Return);
  // Zel > Local Login..., the name and the password typed into the dialog's fields, OK clicked;
  // the dialog's window (0 when it did not show). The dialog closes when the login is taken.
  XWindow SubmitLocalLogin(const std::string& name, const std::string& password);
  // Stops the simulated server (SIGTERM, as a server goes down) and starts it again on the same
  // ports with the same data set and journals; whether it accepts connections again.
  void StopServer();
  bool StartServerAgain();
  // Lets the server's held answers go (JourneyOptions::holds) and holds none from then on; whether
  // the server took the release (its event line).
  bool ReleaseHeldAnswers();
  // zel_simserver --list-document on the file: its listing, and the exit status in `status`.
  std::string ListDocument(const std::filesystem::path& file, int& status) const;
  // The dump of the menus as the host last wrote it, once complete and the condition holds.
  MenuDump Menus(const std::function<bool(const MenuDump&)>& condition = [](const MenuDump&) { return true; });

  // A second client on the same server and display: zelhost with both plug-ins and a profile of its
  // own, which takes its session from a local client service of the test's that hands out the data
  // set's user of that login; its main window is mapped over the first one's. Null when it did not
  // come up (a failure says why).
  struct OtherClient {
    std::unique_ptr<SimLocalClientService> service;
    std::unique_ptr<hosttest::HostProcess> host;
    std::unique_ptr<xtest::MenuDriver> menus;
    int listenerPort = 0;
    XWindow main = 0;
  };
  std::unique_ptr<OtherClient> StartOtherClient(int userId, const std::wstring& userName);
  // The first line (from the mark) of the other client's journal that contains the text.
  std::optional<std::string> WaitForOtherJournal(const OtherClient& other, const std::string& part, std::size_t from = 0,
                                                 std::chrono::milliseconds limit = kWait) const;
  // Chooses the menu entry of a client's menu bar with the pointer (its main window raised first);
  // whether its journal says it ran.
  bool ChooseIn(OtherClient& other, const std::string& path);
  // PostToListener on another client's listener.
  std::string PostToListenerOn(int port, const std::string& type, const std::string& fields, int seconds = 120) const;

  // The server's and the client's ports, and the folders.
  int ServerPort() const { return serverPort_; }
  int ClientServicePort() const { return clientServicePort_; }
  // The client's local listener (where local programs post their commands).
  int ListenerPort() const { return listenerPort_; }
  std::filesystem::path Profile() const { return host_->Folder() / "profile"; }
  const std::filesystem::path& Folder() const { return folder_; }

  // The failure report: journey, step, last picture, journal tails.
  std::string Report() const;

  std::unique_ptr<xtest::XTestDriver> x_;
  std::unique_ptr<xtest::MenuDriver> menus_;
  std::unique_ptr<SimServerProcess> server_;
  std::unique_ptr<hosttest::HostProcess> host_;

private:
  void WriteProfile(const std::filesystem::path& profile) const;
  void WriteProfile(const std::filesystem::path& profile, int listenerPort, int clientServicePort) const;
  // Starts zel_simserver with the arguments and the ports (0: free ones); whether it said its ports.
  bool StartServer(int port, int clientServicePort);

  std::filesystem::path folder_;
  int serverPort_ = 0;
  int clientServicePort_ = 0;
  bool clientService_ = true;
  JourneyOptions options_;
  int listenerPort_ = 0;
  int stepNumber_ = 0;
  std::string step_ = "start";
  std::filesystem::path lastPicture_;
};

}  // namespace journeys
