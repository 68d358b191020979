/*
 * Gives each journey a simulated server, a zelhost process and an X test driver, and lets it act
 * by pointer and keyboard while it reads what the other two write down. SetUp starts the server
 * first because the host's profile must name the server's port; TearDown stops the host before the
 * server. The methods share one pattern: take a mark (the number of journal or event lines so
 * far), act, then poll for a line from that mark on. A mark taken after the action could miss the
 * line. Windows are told apart likewise, by a list of those mapped before the action.
 */
#include "JourneyFixture.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <iterator>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "WaitUntil.h"
#include "testing/FreeLoopbackPort.h"
#include "testing/LogFolderLines.h"

// After the test framework, whose names the X key symbols would shadow.
#include <X11/keysym.h>

namespace journeys {
namespace fs = std::filesystem;

namespace {

// The number after the prefix of the line ("port 4711"); 0 when the line is not so.
int PortOf(const std::string& line, const std::string& prefix) {
  if (line.rfind(prefix, 0) != 0) return 0;
  // For "port 4711" and the prefix "port " this reads from character 5 and gives 4711. Text that
  // is no number gives 0 as well, so a caller needs one test for both failures.
  return std::atoi(line.c_str() + prefix.size());
}

// The part is plain text found anywhere in the line, and the first match counts. A start beyond
// the end finds nothing. The line is returned as a copy, so it outlives the journal snapshot it
// came from.
std::optional<std::string> FindFrom(const std::vector<std::string>& lines, const std::string& part, std::size_t from) {
  for (std::size_t i = from; i < lines.size(); ++i) {
    if (lines[i].find(part) != std::string::npos) return lines[i];
  }
  return std::nullopt;
}

// The last lines, without the idle loop's and the menu states' chatter.
std::string Tail(const std::vector<std::string>& lines, std::size_t count) {
  std::vector<std::string> kept;
  for (const std::string& line : lines) {
    if (line.find("nested pass") == std::string::npos && line.find("Engine idle") == std::string::npos &&
        line.rfind("suppressed:", 0) != 0 && line.rfind("action: state", 0) != 0 &&
        line.rfind("action: refresh", 0) != 0) {
      kept.push_back(line);
    }
  }
  std::string tail;
  for (std::size_t i = kept.size() > count ? kept.size() - count : 0; i < kept.size(); ++i) tail += "  " + kept[i] + "\n";
  return tail;
}

}  // namespace

// The suite's name, not the test's: it names the screenshot folder that SetUp empties, so two
// tests of one suite would lose the first one's pictures. A journey that wants to keep its own
// needs a suite of its own.
std::string JourneyTest::Journey() const {
  return ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name();
}

// A skip or a failed assertion leaves this method early, and the test framework still calls
// TearDown. Members set further down may then be null or empty, which TearDown and Report allow
// for.
void JourneyTest::SetUp() {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "needs a display (run under xvfb-run -a)";
  x_ = std::make_unique<xtest::XTestDriver>();
  ASSERT_TRUE(x_->Usable()) << "no X server with XTest on " << display;

  // The process number keeps journeys running side by side in separate folders. Tests in one
  // process share the name, so leftovers are removed before the folder is made.
  folder_ = fs::temp_directory_path() / ("zel-journey-" + std::to_string(::getpid()));
  fs::remove_all(folder_);
  fs::create_directories(folder_);
  // The pictures of the last run of this journey go.
  std::error_code ignored;
  fs::remove_all(fs::path(ZEL_BINARY_DIR) / "screenshots" / Journey(), ignored);

  // The options are read before the server starts, since StartServer turns them into its
  // arguments.
  options_ = Options();
  clientService_ = options_.clientService;
  // Port 0 stands for no fixed port: the ones really taken are read back from the server's first
  // lines into serverPort_ and clientServicePort_, which WriteProfile needs below.
  ASSERT_TRUE(StartServer(0, 0)) << "the simulated server did not start";
  if (!clientService_) {
    // Nobody listens there: the client finds no local client service.
    clientServicePort_ = FreeLoopbackPort();
  }
  // Picked here, not by the host, because the profile must name it and PostToListener must know
  // where to send.
  listenerPort_ = FreeLoopbackPort();
  ASSERT_NE(listenerPort_, 0);

  const fs::path dump = folder_ / "menus.txt";
  host_ = std::make_unique<hosttest::HostProcess>(
      std::vector<std::string>{"--plugin", ZEL_MODEL_PLUGIN_FILE, "--plugin", ZEL_PLUGIN_FILE},
      std::vector<std::pair<std::string, std::string>>{{"ZELHOST_MENU_DUMP", dump.string()}},
      [&](const fs::path& profile) { WriteProfile(profile); });
  menus_ = std::make_unique<xtest::MenuDriver>(*x_, dump);
  ASSERT_TRUE(WaitForJournal("app: main window mapped", 0, 60s)) << Report();
  ASSERT_NE(x_->WaitForWindow("Zel Host", kWait), 0u) << Report();
}

// Besides starting the process, this sets serverPort_ and, with a client service,
// clientServicePort_ from what the server prints. On failure the port that could not be read is
// left at 0 and a test failure is recorded, so callers need add no details.
bool JourneyTest::StartServer(int port, int clientServicePort) {
  std::vector<std::string> arguments = {ZEL_SIMSERVER_PROGRAM,
                                        "--port",
                                        std::to_string(port),
                                        "--data-set",
                                        "interactive",
                                        "--events",
                                        (folder_ / "server-events.log").string(),
                                        "--journal",
                                        (folder_ / "server-journal.json").string(),
                                        "--store-folder",
                                        (folder_ / "store").string()};
  if (clientService_) arguments.insert(arguments.end(), {"--client-service", std::to_string(clientServicePort)});
  if (clientService_ && !options_.clientServiceUser.empty())
    arguments.insert(arguments.end(), {"--client-service-user", options_.clientServiceUser});
  // Command 267 delayed by 1500 ms is passed as "--delay 267:1500"; the option is repeated for
  // each entry, as is "--hold" below.
  for (const auto& [code, milliseconds] : options_.delays)
    arguments.insert(arguments.end(), {"--delay", std::to_string(code) + ":" + std::to_string(milliseconds)});
  for (const int code : options_.holds) arguments.insert(arguments.end(), {"--hold", std::to_string(code)});
  server_ = std::make_unique<SimServerProcess>(arguments);
  // The order of reading matters: the server's own port is expected on the first line, the client
  // service's on the next, and that second line is awaited only when the service was asked for.
  const std::string first = server_->FirstLine(60);
  serverPort_ = PortOf(first, "port ");
  if (serverPort_ == 0) {
    ADD_FAILURE() << "the simulated server did not start: \"" << first << "\"";
    return false;
  }
  if (clientService_) {
    const std::string second = server_->FirstLine(60);
    clientServicePort_ = PortOf(second, "client-service port ");
    if (clientServicePort_ == 0) {
      ADD_FAILURE() << "no local client service: \"" << second << "\"";
      return false;
    }
  }
  return true;
}

// The process object and the port numbers stay, so that StartServerAgain can ask for the same
// ports.
void JourneyTest::StopServer() {
  if (server_) server_->Stop();
}

// Returning true means the server has noted the release in its events, not just that the signal
// was sent. The mark is taken before the signal, so a release from earlier in the journey does not
// count.
bool JourneyTest::ReleaseHeldAnswers() {
  const std::size_t mark = ServerMark();
  if (!server_ || !server_->Signal(SIGUSR1)) return false;
  return WaitUntil(
      [&] {
        const std::vector<std::string> events = ServerEvents();
        // The start is capped at the number of lines read, as an iterator past the end would be
        // undefined should a read give fewer lines than the mark. The whole line must be
        // "release", not just part of it.
        return std::find(events.begin() + std::ptrdiff_t(std::min(mark, events.size())), events.end(), "release") != events.end();
      },
      kWait);
}

bool JourneyTest::StartServerAgain() {
  // Copies, because StartServer overwrites both members with what the new server reports, and the
  // old values are needed for the comparison afterwards.
  const int port = serverPort_;
  const int clientServicePort = clientServicePort_;
  // Let go before the new start: the assignment in StartServer builds the new process object
  // before it destroys the one it replaces, and both would want the same ports.
  server_.reset();
  // The ports were the server's a moment ago; another program may take them meanwhile (then the
  // start fails and says so).
  return StartServer(port, clientService_ ? clientServicePort : 0) && serverPort_ == port &&
         (!clientService_ || clientServicePort_ == clientServicePort);
}

// Returns what the listing program printed, its error text included, since both streams go to one
// file. The status must be looked at to tell a listing from an error message.
std::string JourneyTest::ListDocument(const fs::path& file, int& status) const {
  static std::atomic<int> counter{0};
  const fs::path listing = folder_ / ("listing-" + std::to_string(counter++) + ".txt");
  // The path is one the server wrote into the test's own folder.
  const std::string command =
      std::string(ZEL_SIMSERVER_PROGRAM) + " --list-document '" + file.string() + "' > '" + listing.string() + "' 2>&1";
  const int result = std::system(command.c_str());
  // The result of system() is a wait status, not the exit code: an exit code of 1 arrives as 256
  // on Linux and is unpacked to 1 here. A command that did not exit normally gives -1.
  status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
  std::ifstream in(listing);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Returns as soon as OK is clicked, without waiting for the outcome: the caller watches the dialog
// go after a good password, or a refusal come over it. 0 means the menu entry or the painted
// dialog did not come, and nothing was typed.
XWindow JourneyTest::SubmitLocalLogin(const std::string& name, const std::string& password) {
  const std::vector<XWindow> before = x_->MappedTopLevels();
  if (!Choose("Zel > Local Login...")) return 0;
  // The dialog "Login" (its title may come late: the toolkit sets it after mapping).
  const XWindow dialog = WaitForNewWindow(before, kWait, kDialog);
  if (dialog == 0 || !x_->WaitPainted(dialog, 8, kWait)) return 0;
  const Box box = x_->BoundsOf(dialog);
  // The dialog's user name field (it offers the last login name: replaced as a whole), its
  // password field below, and OK at the bottom right.
  x_->Click(box.x + 185, box.y + 22);
  x_->Key(XK_Control_L, XK_a);
  x_->Type(name);
  x_->Click(box.x + 185, box.y + 56);
  x_->Type(password);
  Step("login as " + name);
  // Measured from the bottom edge, unlike the fields above, which are measured from the top.
  x_->Click(box.x + 132, box.y + box.height - 22);
  return dialog;
}

// The key is given again about every second until the window is gone, as a busy host may lose one.
// The focus is set anew each time because keys go to the window that has it. Success is judged by
// the window alone, not by what the key chose.
bool JourneyTest::CloseDialog(XWindow dialog, XKeySym key) {
  return WaitUntil(
      [&] {
        x_->Focus(dialog);
        x_->Key(0, key);
        return WaitUntil([&] { return !x_->Viewable(dialog); }, 1s);
      },
      kWait);
}

bool JourneyTest::IsProgressWindow(XWindow window) const {
  const std::string id = " window " + std::to_string(window);
  // The line must end with the window's number: for window 41 the ending " window 41" does not
  // match a line ending in " window 412" or " window 141". The length test keeps the subtraction
  // of unsigned sizes from wrapping on short lines.
  for (const std::string& line : host_->Journal())
    if (line.rfind("progress: ", 0) == 0 && line.size() >= id.size() && line.compare(line.size() - id.size(), id.size(), id) == 0)
      return true;
  return false;
}

XWindow JourneyTest::WaitForNewWindow(const std::vector<XWindow>& before, std::chrono::milliseconds limit,
                                      xtest::XTestDriver::NewWindow kind) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // Progress windows met on the way are added to this copy, so the driver does not offer them
  // again; the caller's list stays as it was.
  std::vector<XWindow> passed = before;
  while (std::chrono::steady_clock::now() < deadline) {
    // The limit covers the whole search, not each window: with 10 s and a progress window after 4
    // s, less than 6 s remain for the next one.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    const XWindow window = x_->WaitForNewWindow(passed, left, kind);
    if (window == 0) return 0;
    // The host maps a progress window, then journals it: a moment is given for the line to come.
    if (!WaitUntil([&] { return IsProgressWindow(window); }, 300ms)) return window;
    passed.push_back(window);
  }
  return 0;
}

// Titles are read afresh at each look, so a window whose title is set after mapping is still
// found. Progress windows and tooltips need no journal check here, as their titles differ.
XWindow JourneyTest::WaitForNewDialog(const std::vector<XWindow>& before, const std::string& title,
                                      std::chrono::milliseconds limit) {
  XWindow found = 0;
  WaitUntil(
      [&] {
        for (XWindow window : x_->MappedTopLevels()) {
          if (std::find(before.begin(), before.end(), window) == before.end() && x_->NameOf(window) == title) {
            found = window;
            return true;
          }
        }
        return false;
      },
      limit);
  return found;
}

// Takes the list of windows from before the menu choice that brings the dialog. The number
// returned is that of a dialog already gone: it tells success from 0 and is not for further
// clicks.
XWindow JourneyTest::PassStageDialog(const std::vector<XWindow>& before) {
  const XWindow dialog = WaitForNewWindow(before, kWait, kDialog);
  if (dialog == 0 || !x_->WaitPainted(dialog, 8, kWait)) return 0;
  Step("change-stage dialog");
  // "Check In without Changing Stages" sits at the dialog's bottom right.
  const Box box = x_->BoundsOf(dialog);
  // The click is repeated while the dialog stays, at a place worked out once from its bounds
  // above.
  const bool gone = WaitUntil(
      [&] {
        x_->Click(box.x + box.width - 44, box.y + box.height - 16);
        return WaitUntil([&] { return !x_->Viewable(dialog); }, 1s);
      },
      kWait);
  return gone ? dialog : 0;
}

void JourneyTest::WriteProfile(const fs::path& profile) const { WriteProfile(profile, listenerPort_, clientServicePort_); }

// Both clients get the same server port but their own listener port (LocalPort1) and client
// service port (LocalPort2). The server must have started before, or serverPort_ is not yet known.
void JourneyTest::WriteProfile(const fs::path& profile, int listenerPort, int clientServicePort) const {
  // HOME is the profile folder (the plug-ins keep their logs and repositories there).
  setenv("HOME", profile.c_str(), 1);
  const fs::path config = profile / "ZelClient.cfg";
  {
    // The inner block closes the file, and so writes it out, before its mode is narrowed to the
    // owner.
    std::ofstream out(config);
    out << "[HOST]\nHost=127.0.0.1\nPort=" << serverPort_ << "\nScheme=http\nConnectTimeout=5\nIOTimeout=30\n"
        << "LocalPort1=" << listenerPort << "\nLocalPort2=" << clientServicePort << "\n"
        << "[ZelENGINE]\nEngineMode=false\nHost=127.0.0.1\nPort=" << FreeLoopbackPort() << "\n";
  }
  ::chmod(config.c_str(), 0600);
}

// Runs a second host against the same server and on the same display, with its session answered by
// a service inside the test process. The caller owns the result; on a failure the parts built so
// far are destroyed and null is returned.
std::unique_ptr<JourneyTest::OtherClient> JourneyTest::StartOtherClient(int userId, const std::wstring& userName) {
  auto other = std::make_unique<OtherClient>();
  other->service = std::make_unique<SimLocalClientService>();
  // The first number is derived from the user's, so that different users get different ones: user
  // 7 gets 70, user 8 gets 80.
  other->service->SetAnswer(SimSessionData{userId * 10, userId, userName, 1});
  if (!other->service->Start()) {
    ADD_FAILURE() << "the other client's local client service did not start: " << other->service->ErrorText();
    return nullptr;
  }
  // Must be set before the host is created, because the profile callback reads it. The window list
  // below must also be taken by then, or the new main window would count as an old one.
  other->listenerPort = FreeLoopbackPort();
  const std::vector<XWindow> before = x_->MappedTopLevels();
  const fs::path dump = folder_ / "other-menus.txt";
  const int service = other->service->Port();
  other->host = std::make_unique<hosttest::HostProcess>(
      std::vector<std::string>{"--plugin", ZEL_MODEL_PLUGIN_FILE, "--plugin", ZEL_PLUGIN_FILE},
      std::vector<std::pair<std::string, std::string>>{{"ZELHOST_MENU_DUMP", dump.string()}},
      [&](const fs::path& profile) { WriteProfile(profile, other->listenerPort, service); });
  other->menus = std::make_unique<xtest::MenuDriver>(*x_, dump);
  if (!WaitForOtherJournal(*other, "app: main window mapped", 0, 60s)) {
    ADD_FAILURE() << "the other client's main window did not come";
    return nullptr;
  }
  // The driver is asked directly, since the fixture's own WaitForNewWindow looks for progress
  // windows in the first host's journal, which says nothing of this one's.
  other->main = x_->WaitForNewWindow(before, kWait, kDialog);
  if (other->main == 0 || x_->NameOf(other->main).rfind("Zel Host", 0) != 0) {
    ADD_FAILURE() << "no main window of the other client:\n" << x_->DescribeTopLevels();
    return nullptr;
  }
  return other;
}

std::optional<std::string> JourneyTest::WaitForOtherJournal(const OtherClient& other, const std::string& part,
                                                            std::size_t from, std::chrono::milliseconds limit) const {
  std::optional<std::string> found;
  WaitUntil([&] { return (found = FindFrom(other.host->Journal(), part, from)).has_value(); }, limit);
  return found;
}

// The same steps as Choose, but the other client's main window gets the focus first because two
// hosts share the screen, and the proof is sought in that client's journal.
bool JourneyTest::ChooseIn(OtherClient& other, const std::string& path) {
  x_->Focus(other.main);
  const std::size_t mark = other.host->Journal().size();
  const std::string title = path.substr(0, path.find(" > "));
  const MenuDump dump = other.menus->ChooseByPointer(title, path, kWait);
  if (!dump.rows.count(path)) return false;
  return WaitForOtherJournal(other, "menu: chose " + path, mark).has_value();
}

void JourneyTest::TearDown() {
  // The report comes first, while the windows, the host's journal and the folder are still there.
  // A journey that ended the host itself has reset host_ and gets no report here.
  if (HasFailure() && host_) {
    Step("failure");
    std::cout << Report() << std::flush;
  }
  if (host_) {
    // zelhost logs out as it stops; the server goes after it.
    host_->Signal(SIGTERM);
    host_->WaitExit(kWait);
  }
  host_.reset();
  server_.reset();
  // The menu driver was built on *x_, so it goes before the X driver.
  menus_.reset();
  x_.reset();
  std::error_code ignored;
  if (!folder_.empty()) fs::remove_all(folder_, ignored);
}

// Names the current step for Report as well as taking a picture: the seventh call with "word
// edited" gives the step "07 word edited" and the file "07-word-edited.png". The number grows even
// if no picture can be written.
fs::path JourneyTest::Step(const std::string& name) {
  char number[8];
  std::snprintf(number, sizeof number, "%02d", ++stepNumber_);
  step_ = std::string(number) + " " + name;
  std::string file = std::string(number) + "-" + name + ".png";
  std::replace(file.begin(), file.end(), ' ', '-');
  const fs::path picture = fs::path(ZEL_BINARY_DIR) / "screenshots" / Journey() / file;
  // The toolkit repaints at its next pass after the event the journey waited for: the picture is
  // taken once the screen holds still (two looks 100 ms apart agree), or as it is after 5 s.
  if (!x_) return picture;
  std::vector<std::uint32_t> last;
  WaitUntil(
      [&] {
        std::vector<std::uint32_t> now;
        int width = 0, height = 0;
        x_->Capture(0, now, width, height);
        // The first look is compared with an empty picture, so a screen that was captured needs at
        // least a second look to count as still.
        const bool still = now == last;
        last = std::move(now);
        if (!still) std::this_thread::sleep_for(100ms);
        return still;
      },
      5s);
  // Remembered only once written, so Report names a picture that was really made.
  if (x_->WritePng(0, picture)) lastPicture_ = picture;
  return picture;
}

// A count that serves as a start index: after 12 events the mark is 12, and a search from it
// begins with the thirteenth. It belongs before the action whose event is awaited.
std::size_t JourneyTest::ServerMark() const { return ServerEvents().size(); }

std::vector<std::string> JourneyTest::ServerEvents() const { return ReadFileLines(folder_ / "server-events.log"); }

std::vector<std::string> JourneyTest::PlugInLog() const { return ReadLogFolderLines(Profile() / "zellogs"); }

// A line already in the journal from the given index on satisfies this at once, so a repeated
// event needs a fresh mark. host_ must still exist: a journey that reset it can no longer call
// this.
std::optional<std::string> JourneyTest::WaitForJournal(const std::string& part, std::size_t from,
                                                       std::chrono::milliseconds limit) const {
  std::optional<std::string> found;
  WaitUntil([&] { return (found = FindFrom(host_->Journal(), part, from)).has_value(); }, limit);
  return found;
}

// Clicks again only when the host journals that it dropped input, because a second click on
// something that did work could undo it. Without such a notice it waits out the limit on the one
// click.
std::optional<std::string> JourneyTest::ClickUntilJournal(int x, int y, const std::string& part,
                                                          std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  const std::size_t first = JournalMark();
  std::optional<std::string> found;
  while (true) {
    const std::size_t from = JournalMark();
    x_->Click(x, y);
    bool dropped = false;
    WaitUntil(
        [&] {
          const std::vector<std::string> journal = host_->Journal();
          // The wanted line is sought from before the first click, so a late effect of an earlier
          // one still counts, and it is tested before the drop. Drops are sought from the latest
          // click on: an old notice would otherwise set off click after click.
          if ((found = FindFrom(journal, part, first))) return true;
          return dropped = FindFrom(journal, " input events dropped", from).has_value();
        },
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()));
    if (found || !dropped || std::chrono::steady_clock::now() >= deadline) return found;
  }
}

std::optional<std::string> JourneyTest::WaitForServerEvent(const std::string& part, std::size_t from,
                                                           std::chrono::milliseconds limit) const {
  std::optional<std::string> found;
  WaitUntil([&] { return (found = FindFrom(ServerEvents(), part, from)).has_value(); }, limit);
  return found;
}

std::optional<std::string> JourneyTest::WaitForPlugInLog(const std::string& part, std::size_t from,
                                                         std::chrono::milliseconds limit) const {
  std::optional<std::string> found;
  WaitUntil([&] { return (found = FindFrom(PlugInLog(), part, from)).has_value(); }, limit);
  return found;
}

bool JourneyTest::WaitForFile(const fs::path& file, std::chrono::milliseconds limit) const {
  // Tells that the name exists, not that its writer has finished: the contents may still be
  // growing.
  return WaitUntil([&] { return fs::exists(file); }, limit);
}

bool JourneyTest::Choose(const std::string& path) {
  const std::size_t mark = JournalMark();
  // The menu's title is the part before the first separator: "Zel > Local Logout" opens "Zel".
  const std::string title = path.substr(0, path.find(" > "));
  const MenuDump dump = menus_->ChooseByPointer(title, path, kWait);
  if (!dump.rows.count(path)) return false;
  // The pointer's work is believed only once the host journals the choice, and the mark keeps an
  // earlier choice of the same entry from passing for this one.
  return WaitForJournal("menu: chose " + path, mark).has_value();
}

// The palette must be closed beforehand: the same menu entry closes an open one, and the wait for
// the "open panel" line would then end in 0.
XWindow JourneyTest::OpenPalette(const std::string& name) {
  const std::size_t mark = JournalMark();
  if (!Choose("Window > " + name)) return 0;
  if (!WaitForJournal("panel: open panel \"" + name + "\" with a native window", mark)) return 0;
  // Placed beside the main window once its panel is built: where the test's clicks go.
  if (!WaitForJournal("palettes: placed " + name + " at ", mark)) return 0;
  const XWindow palette = x_->WaitForWindow(name, kWait);
  if (palette != 0) x_->WaitPainted(palette, 8, kWait);
  return palette;
}

// Rows count from 0. True means that the list closed after a click, not that the choice took
// effect, so journeys confirm that by a server event. If the first click opens no list there is no
// second try here; a caller may repeat the whole call.
bool JourneyTest::ChooseFromList(int x, int y, int row) {
  const std::vector<XWindow> before = x_->MappedTopLevels();
  x_->Click(x, y);
  const XWindow list = WaitForNewWindow(before, kWait);
  if (list == 0) return false;
  x_->WaitPainted(list, 8, kWait);
  const Box rows = x_->BoundsOf(list);
  return WaitUntil(
      [&] {
        // Rows are taken as 22 pixels high with the first click 12 below the top: row 0 is clicked
        // at 12, row 1 at 34, row 2 at 56.
        x_->Click(rows.x + 60, rows.y + 12 + 22 * row);
        return WaitUntil([&] { return !x_->Viewable(list); }, 1s);
      },
      kWait);
}

std::string JourneyTest::PostToListener(const std::string& type, const std::string& fields, int seconds) const {
  return PostToListenerOn(listenerPort_, type, fields, seconds);
}

// Blocks until the answer is there or the seconds have passed. The fields go into the envelope as
// they are, so they must already be well-formed XML.
std::string JourneyTest::PostToListenerOn(int port, const std::string& type, const std::string& fields, int seconds) const {
  // Atomic because journeys also post from a second thread while the first watches the screen;
  // each request and answer gets files of its own.
  static std::atomic<int> counter{0};
  const std::string name = std::to_string(counter++);
  const fs::path request = folder_ / ("listener-request-" + name + ".xml");
  const fs::path answer = folder_ / ("listener-answer-" + name + ".xml");
  // A temporary stream: it is closed at the end of this statement, so the request is complete on
  // disk before curl reads it.
  std::ofstream(request)
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope "
         "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:mkel=\"urn:kelstream-mini\">"
         "<SOAP-ENV:Body><mkel:Command><command xsi:type=\"mkel:"
      << type << "\">" << fields << "</command></mkel:Command></SOAP-ENV:Body></SOAP-ENV:Envelope>";
  // The paths are the fixture's own folder's: no outside text reaches the command.
  const std::string command = "curl --silent --max-time " + std::to_string(seconds) +
                              " --header 'Content-Type: text/xml; charset=utf-8' --data-binary @'" + request.string() +
                              "' http://127.0.0.1:" + std::to_string(port) + "/ > '" + answer.string() + "'";
  // Curl's failures, a timeout among them, give an empty string. An HTTP error status is not one
  // of them without curl's --fail option, so the body of such an answer is returned like any
  // other.
  if (std::system(command.c_str()) != 0) return {};
  std::ifstream in(answer);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The call waits for the listener's answer, so a journey that follows the check-out on the screen
// meanwhile runs it on another thread.
std::string JourneyTest::CheckOutThroughListener(int pageId) const {
  return PostToListener("RetirarPagina-Request",
                        "<m-SoloLectura>false</m-SoloLectura><m-CheckoutLayout>true</m-CheckoutLayout>"
                        "<m-CheckoutContent>true</m-CheckoutContent><m-AllEis>false</m-AllEis>"
                        "<m-StageId>1</m-StageId><m-Paginas>" +
                            std::to_string(pageId) + "</m-Paginas>");
}

MenuDump JourneyTest::Menus(const std::function<bool(const MenuDump&)>& condition) {
  return menus_->WaitForDump(condition, kWait);
}

// Also used when SetUp fails halfway or the host has been reset, hence the tests for x_ and host_.
// The server's events come from its file and can be read after the server has stopped.
std::string JourneyTest::Report() const {
  std::ostringstream report;
  report << "journey \"" << Journey() << "\", step " << step_ << "\n"
         << "last screenshot: " << (lastPicture_.empty() ? std::string("(none)") : lastPicture_.string()) << "\n";
  if (x_) report << "mapped windows:\n" << x_->DescribeTopLevels();
  if (host_) {
    report << "host journal (last lines):\n" << Tail(host_->Journal(), 40);
    report << "plug-in logs (last lines):\n" << Tail(PlugInLog(), 20);
  }
  report << "server events (last lines):\n" << Tail(ServerEvents(), 20);
  if (host_) report << "zelhost standard error:\n" << host_->Stderr();
  return report.str();
}

}  // namespace journeys
