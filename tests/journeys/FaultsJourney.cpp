// Journey "faults as a user meets them": what a person sees when something goes wrong.
// - The server goes down while the user works in the content palette: the status line says the
//   connection was lost, the query that follows gets one error dialog ("The connection to the server failed.",
//   the refused connection in its details; the other calls of the same run fail the same way and
//   are only logged), zelhost keeps running, and once the server is back on its port the client logs in again on its own, the
//   status line says online and the next query runs.
// - The content palette closed (Window menu) while its query is held by a slow server: the answer
//   that comes for the closed palette brings no crash and no dialog, and the next query in the
//   palette opened again shows its rows.
// - A wrong password at the local login (standalone start): the dialog refuses it, no session; when
//   the refusal goes, the login dialog beneath is drawn again at once, the pointer left alone.
// - zelhost stopped (SIGTERM) while a check-in goes to the server: the server's store holds the old
//   version or the new one whole (each stored file reads back), never a cut-off file.
// - zelhost stopped (SIGTERM) while its server is down: it ends, with no dialog (the main window
//   is gone by then: nobody could answer one); the failed unregistration and logout are log lines.

#include "JourneyFixture.h"

#include <X11/keysym.h>

#include <algorithm>
#include <cstdint>
#include <future>
#include <regex>
#include <thread>
#include <vector>

#include "WaitUntil.h"

namespace journeys {
namespace {

namespace fs = std::filesystem;

class Faults : public JourneyTest {
protected:
  // The content palette open and its query selector filled; the palette's window.
  XWindow OpenContentPalette() {
    const std::size_t queries = ServerMark();
    const XWindow palette = OpenPalette("Content");
    if (palette == 0) return 0;
    if (!WaitForServerEvent("\"IDContentComp\"]]]", queries)) return 0;
    return palette;
  }

  // The saved query "Articulos" chosen in the palette's query selector.
  bool RunArticlesQuery(XWindow palette) {
    const Box box = x_->BoundsOf(palette);
    return ChooseFromList(box.x + 100, box.y + 283, 0);
  }
};

// Each case is a journey of its own (its pictures in a folder of its own).
class FaultsServerStops : public Faults {};

TEST_F(FaultsServerStops, TheServerStopsMidUseAndComesBack) {
  ASSERT_TRUE(WaitForJournal("status: connection: Online")) << Report();
  const XWindow palette = OpenContentPalette();
  ASSERT_NE(palette, 0u) << Report();
  Step("content palette");

  // The server goes: the client's channel notices at once and the status line says so while the
  // client tries to log in again.
  std::size_t mark = JournalMark();
  StopServer();
  const auto lost = WaitForJournal("status: connection: ", mark);
  ASSERT_TRUE(lost) << "the status line did not follow the lost server\n" << Report();
  // A channel lost soon after its login is followed by a pause, which the line names.
  const std::regex reconnecting("status: connection: Reconnecting: the connection to the content server at 127\\.0\\.0\\.1:" +
                                std::to_string(ServerPort()) +
                                " was lost(; next attempt at [0-9]{2}:[0-9]{2}:[0-9]{2} \\(in [0-9.]+ s\\))?");
  EXPECT_TRUE(std::regex_match(*lost, reconnecting)) << *lost;
  Step("server stopped");

  // The user runs a query meanwhile: a dialog says the server cannot be reached. The run's other
  // server calls (the query's definition, the query, the lists' saved layouts) fail the same way
  // and bring no dialog of their own: the user closes one; zelhost keeps running.
  // On a busy machine the run's calls take long enough for progress windows (framed, whose journal
  // line comes only once they are drawn), and the pointer rests on a button long enough for its
  // tooltip: the error dialog is known by its title, and the host's journal says what it showed.
  const std::size_t shown = JournalMark();
  const std::vector<XWindow> before = x_->MappedTopLevels();
  ASSERT_TRUE(RunArticlesQuery(palette)) << "no query chosen\n" << Report();
  XWindow dialog = WaitForNewDialog(before, kErrorDialog);
  ASSERT_NE(dialog, 0u) << "no dialog after the query without a server\n" << Report();
  ASSERT_TRUE(x_->WaitPainted(dialog, 8, kWait));
  Step("query without server");
  int dialogs = 0;
  while (dialog != 0 && dialogs < 10) {
    ++dialogs;
    ASSERT_TRUE(CloseDialog(dialog)) << "the dialog stayed\n" << Report();
    // A repeat would come at once (the next call fails at once): a short look is enough.
    dialog = WaitForNewDialog(before, kErrorDialog, 5s);
  }
  EXPECT_EQ(dialogs, 1) << "dialogs for one query without a server\n" << Report();
  std::vector<std::string> errors;
  const std::vector<std::string> journal = host_->Journal();
  for (std::size_t i = shown; i < journal.size(); ++i)
    if (journal[i].rfind("error: dialog ", 0) == 0) errors.push_back(journal[i]);
  EXPECT_EQ(errors, std::vector<std::string>{"error: dialog ERR_SOAP(7) \"The connection to the server failed.\""}) << Report();
  Step("dialogs closed");
  EXPECT_FALSE(host_->WaitExit(0ms)) << "zelhost ended\n" << Report();
  // An attempt to log in again while the server is away says the server cannot be reached (it never
  // refused the login).
  for (const std::string& line : host_->Journal()) {
    if (line.rfind("status: connection: Reconnecting: the content server", 0) == 0)
      EXPECT_EQ(line.find("status: connection: Reconnecting: the content server at 127.0.0.1:" + std::to_string(ServerPort()) +
                          " cannot be reached"),
                0u)
          << line;
  }

  // The server comes back on its port: the client logs in again on its own (its next attempt
  // comes within 10 s), the status line says online, and the next query runs.
  mark = JournalMark();
  // The events file is appended to by the new server as well.
  const std::size_t events = ServerMark();
  ASSERT_TRUE(StartServerAgain()) << "the server could not take its port again\n" << Report();
  EXPECT_TRUE(WaitForServerEvent("ExecCommand 58 SCLogin", events)) << Report();
  ASSERT_TRUE(WaitForJournal("status: connection: Online", mark)) << Report();
  Step("logged in again");
  // The query is still the one chosen: the button beside the selector, at the palette's right
  // edge, runs it again.
  const std::size_t queries = ServerMark();
  const Box box = x_->BoundsOf(palette);
  x_->Click(box.x + box.width - 12, box.y + 283);
  EXPECT_TRUE(WaitForServerEvent("ExecCommand 267 [32,", queries))
      << "the query did not run after the server came back\n" << Report();
  Step("query after the server came back");
}

class FaultsWrongPassword : public Faults {
protected:
  JourneyOptions Options() const override {
    JourneyOptions options;
    options.clientService = false;
    return options;
  }
  // The screen's pixels in the box.
  std::vector<std::uint32_t> ScreenIn(const Box& box) {
    std::vector<std::uint32_t> screen, part;
    int width = 0, height = 0;
    if (!x_->Capture(0, screen, width, height)) return part;
    for (int y = std::max(0, box.y); y < std::min(height, box.y + box.height); ++y)
      for (int x = std::max(0, box.x); x < std::min(width, box.x + box.width); ++x)
        part.push_back(screen[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]);
    return part;
  }
  static std::size_t Differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    std::size_t differing = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) differing += a[i] != b[i];
    return differing;
  }
  // The box's pixels once two pictures 400 ms apart differ in no more than a text field's caret
  // (which may blink).
  std::vector<std::uint32_t> SettledIn(const Box& box) {
    std::vector<std::uint32_t> last = ScreenIn(box), now;
    WaitUntil(
        [&] {
          std::this_thread::sleep_for(400ms);
          now = ScreenIn(box);
          const bool same = Differing(now, last) <= kCaret;
          last = now;
          return same;
        },
        10s);
    return now;
  }
  // The most pixels a text field's caret takes.
  static constexpr std::size_t kCaret = 60;
};

TEST_F(FaultsWrongPassword, AWrongPasswordAtLocalLoginIsRefused) {
  ASSERT_TRUE(WaitForJournal("status: connection: Standalone: no session from the local client service")) << Report();
  // The editor's first login on this machine takes his password; after a logout the same name with
  // another password is refused.
  XWindow dialog = SubmitLocalLogin("editor", "redaccion");
  ASSERT_NE(dialog, 0u) << Report();
  ASSERT_TRUE(WaitUntil([&] { return !x_->Viewable(dialog); }, kWait)) << Report();
  ASSERT_TRUE(WaitForJournal("status: user: editor (local)")) << Report();
  std::size_t mark = JournalMark();
  ASSERT_TRUE(Choose("Zel > Local Logout")) << Report();
  ASSERT_TRUE(WaitForJournal("status: user:", mark)) << Report();

  mark = JournalMark();
  std::vector<XWindow> before = x_->MappedTopLevels();
  dialog = SubmitLocalLogin("editor", "equivocada");
  ASSERT_NE(dialog, 0u) << Report();
  // The refusal comes over the login dialog (the toolkit's message box, "Error").
  before.push_back(dialog);
  const XWindow refusal = WaitForNewWindow(before, kWait, kDialog);
  ASSERT_NE(refusal, 0u) << "no refusal\n" << Report();
  ASSERT_TRUE(x_->WaitPainted(refusal, 8, kWait));
  Step("wrong password refused");
  // Where the refusal stands over the login dialog, and what it shows there.
  const Box over = x_->BoundsOf(refusal), under = x_->BoundsOf(dialog);
  const int left = std::max(over.x, under.x), top = std::max(over.y, under.y);
  const Box overlap{left, top, std::min(over.x + over.width, under.x + under.width) - left,
                    std::min(over.y + over.height, under.y + under.height) - top};
  ASSERT_GT(overlap.width, 0);
  ASSERT_GT(overlap.height, 0);
  const std::vector<std::uint32_t> refusalShown = SettledIn(overlap);
  ASSERT_TRUE(CloseDialog(refusal)) << "the refusal stayed\n" << Report();
  // With the pointer left where it is, the login dialog is drawn again there at once: the refusal's
  // pixels go, and what shows is what a whole drawing of the dialog shows (after every part of it
  // was covered and exposed).
  EXPECT_TRUE(WaitUntil([&] { return Differing(ScreenIn(overlap), refusalShown) > 10 * kCaret; }, 10s))
      << "the refusal's pixels stayed\n" << Report();
  const std::vector<std::uint32_t> beneath = SettledIn(overlap);
  Step("refusal gone");
  x_->Cover(under);
  EXPECT_TRUE(WaitUntil([&] { return Differing(ScreenIn(overlap), beneath) <= kCaret; }, 10s))
      << "the login dialog was not drawn again where the refusal stood\n" << Report();
  // The login dialog stays for another try; Cancel ends it without a session.
  EXPECT_TRUE(x_->Viewable(dialog)) << "the login dialog went with the refusal";
  Step("login dialog again");
  ASSERT_TRUE(CloseDialog(dialog, XK_Escape)) << "the login dialog stayed\n" << Report();
  Step("login cancelled");
  for (std::size_t i = mark; i < host_->Journal().size(); ++i) {
    EXPECT_EQ(host_->Journal()[i].find("status: user: editor"), std::string::npos) << host_->Journal()[i];
  }
  EXPECT_FALSE(host_->WaitExit(0ms)) << "zelhost ended\n" << Report();
}

// The server holds its answers to the query command (267) until the journey lets them go.
constexpr int kExecuteQuery = 267;

class FaultsWindowClosed : public Faults {
protected:
  JourneyOptions Options() const override {
    JourneyOptions options;
    options.holds = {kExecuteQuery};
    return options;
  }

  // The palette's result list (below the query selector), as pixels.
  std::vector<std::uint32_t> ListPixels(XWindow palette) {
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    if (!x_->Capture(palette, pixels, width, height) || height < 600) return {};
    return std::vector<std::uint32_t>(pixels.begin() + 320 * width, pixels.begin() + 580 * width);
  }
};

// A palette whose query the server holds: the host waits for the answer with its input blocked (its
// waiting window shows meanwhile), so the palette is closed from the Window menu once the answer
// came. Closed and opened again, its next query runs and shows its rows; no dialog comes at any
// point.
TEST_F(FaultsWindowClosed, APaletteClosedAfterAHeldQueryLeavesNoTrace) {
  ASSERT_TRUE(WaitForJournal("status: connection: Online")) << Report();
  XWindow palette = OpenContentPalette();
  ASSERT_NE(palette, 0u) << Report();
  Step("content palette");
  const std::vector<XWindow> main = x_->MappedTopLevels();

  std::size_t mark = ServerMark();
  std::size_t journal = JournalMark();
  ASSERT_TRUE(RunArticlesQuery(palette)) << "no query chosen\n" << Report();
  ASSERT_TRUE(WaitForServerEvent("hold ", mark)) << Report();
  ASSERT_TRUE(WaitForJournal("progress: task window ", journal)) << "no waiting window\n" << Report();
  Step("query pending");
  // The server notes a request as its answer goes.
  ASSERT_TRUE(ReleaseHeldAnswers()) << Report();
  ASSERT_TRUE(WaitForServerEvent("ExecCommand 267 [32,", mark)) << Report();
  ASSERT_TRUE(WaitForJournal("progress: task close", journal)) << Report();

  journal = JournalMark();
  ASSERT_TRUE(Choose("Window > Content")) << Report();
  ASSERT_TRUE(WaitForJournal("panel: close panel \"Content\"", journal)) << Report();
  EXPECT_FALSE(x_->Viewable(palette));
  Step("palette closed");

  // The next action: the palette opened again runs the query again (held no more); its rows show.
  palette = OpenContentPalette();
  ASSERT_NE(palette, 0u) << "the palette did not open again\n" << Report();
  ASSERT_TRUE(x_->WaitPainted(palette, 8, kWait));
  const std::vector<std::uint32_t> empty = ListPixels(palette);
  mark = ServerMark();
  ASSERT_TRUE(RunArticlesQuery(palette)) << "no query chosen\n" << Report();
  ASSERT_TRUE(WaitForServerEvent("ExecCommand 267 [32,", mark)) << "the next query did not run\n" << Report();
  EXPECT_TRUE(WaitUntil([&] { return ListPixels(palette) != empty; }, kWait))
      << "the next query's rows did not show\n" << Report();
  Step("next query");

  // No dialog came at any point: the main window and the palette are the only windows; zelhost runs.
  std::vector<XWindow> windows = x_->MappedTopLevels();
  std::erase(windows, palette);
  for (const XWindow window : windows)
    EXPECT_NE(std::find(main.begin(), main.end(), window), main.end())
        << "a window came: \"" << x_->NameOf(window) << "\"\n" << x_->DescribeTopLevels();
  EXPECT_FALSE(host_->WaitExit(0ms)) << "zelhost ended\n" << Report();
}

constexpr int kCheckedInPage = 3101;
constexpr int kCheckedInDocument = 2101;

class FaultsCheckInStopped : public Faults {};

TEST_F(FaultsCheckInStopped, StoppingTheHostDuringACheckInLeavesAWholeVersion) {
  ASSERT_TRUE(WaitForJournal("status: connection: Online")) << Report();
  std::future<std::string> checkOut =
      std::async(std::launch::async, [this] { return CheckOutThroughListener(kCheckedInPage); });
  ASSERT_TRUE(WaitForServerEvent("checkout user=editor documents=2101", 0, 60s)) << Report();
  ASSERT_TRUE(WaitForJournal("view: fit page", 0, 60s)) << Report();
  ASSERT_EQ(checkOut.wait_for(60s), std::future_status::ready);
  Step("page checked out");

  const std::vector<XWindow> before = x_->MappedTopLevels();
  ASSERT_TRUE(Choose("Zel Document > Check In Layout")) << Report();
  // The stages stay as they are; then the check-in's first request (the stages it checks) reaches
  // the server: zelhost is stopped as a user's session ends.
  ASSERT_NE(PassStageDialog(before), 0u) << Report();
  const std::size_t events = ServerMark();
  ASSERT_TRUE(WaitForServerEvent("request ", events, 60s)) << Report();
  host_->Signal(SIGTERM);
  const bool ended = host_->WaitExit(60s).has_value();
  ASSERT_TRUE(ended) << "zelhost did not end after SIGTERM\n" << Report();
  // It is gone: the fixture has nothing to stop at the end.
  host_.reset();

  // The server holds the old version or the new one whole: at most one new version was put, every
  // file of the store is one the server reported as a whole version, and each reads back.
  std::vector<std::string> puts;
  for (const std::string& event : ServerEvents()) {
    if (event.rfind("store-put ", 0) == 0) puts.push_back(event);
  }
  ASSERT_LE(puts.size(), 1u) << Report();
  if (!puts.empty()) {
    EXPECT_NE(puts[0].find("store-put document=" + std::to_string(kCheckedInDocument) + " version=2 file="),
              std::string::npos)
        << puts[0];
  }
  std::error_code ignored;
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(Folder() / "store", ignored)) files.push_back(entry.path());
  ASSERT_EQ(files.size(), puts.size()) << "a file in the store that is no whole version";
  for (const fs::path& file : files) {
    EXPECT_NE(puts[0].find("file=" + file.string()), std::string::npos) << file << " is not the version put";
    int status = 0;
    const std::string listing = ListDocument(file, status);
    EXPECT_EQ(status, 0) << file << " does not read back\n" << listing;
    EXPECT_NE(listing.find("page"), std::string::npos) << listing;
  }
  std::cout << (puts.empty() ? "the check-in ended before the new version: the old one stays\n"
                             : "the check-in was complete before zelhost ended: the new version is whole\n");
}

class FaultsStoppedWithTheServerDown : public Faults {};

TEST_F(FaultsStoppedWithTheServerDown, TheHostEndsWithoutADialog) {
  ASSERT_TRUE(WaitForJournal("status: connection: Online")) << Report();
  const std::size_t mark = JournalMark();
  StopServer();
  ASSERT_TRUE(WaitForJournal("status: connection: ", mark)) << "the status line did not follow the lost server\n"
                                                             << Report();
  Step("server stopped");

  const std::size_t stopping = JournalMark();
  host_->Signal(SIGTERM);
  ASSERT_TRUE(host_->WaitExit(kWait).has_value()) << "zelhost did not end after SIGTERM\n" << Report();
  std::vector<std::string> dialogs;
  const std::vector<std::string> journal = host_->Journal();
  for (std::size_t i = stopping; i < journal.size(); ++i) {
    if (journal[i].rfind("alert: ", 0) == 0 || journal[i].rfind("error: dialog ", 0) == 0) dialogs.push_back(journal[i]);
  }
  EXPECT_EQ(dialogs, std::vector<std::string>{}) << Report();
  // The shut-down's call to the server (the unregistration) failed and said so in the log: the
  // only call of the run that could not reach the server.
  const std::vector<std::string> log = PlugInLog();
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const std::string& line) { return line.find("[ERROR] SOAP connection failure") != std::string::npos; }),
            1)
      << Report();
  host_.reset();
}

}  // namespace
}  // namespace journeys
