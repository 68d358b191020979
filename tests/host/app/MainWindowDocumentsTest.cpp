// The interactive zelhost with both plug-ins and documents opened from its File menu, under a real
// X server without a window manager (run under xvfb-run), driven with real input (XTest): the
// question before a changed document closes, the views of several documents, the menus' keys
// wherever the focus is, the reason a file does not open, what a waiting dialog costs, and the
// window beneath a closed dialog. Screenshots go to build/screenshots/.

#include "HostProcess.h"
#include "IdleCount.h"

#include "XTestDriver.h"

#include "host/base/IDFile.h"
#include "host/database/IDataBase.h"
#include "host/documents/DocumentManager.h"
#include "host/documents/IPageStructure.h"
#include "host/documents/file/DocumentFile.h"
#include "host/geometry/PMMatrix.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/objects/InterfacePtr.h"
#include "host/runtime/Host.h"
#include "host/swatches/IFillData.h"
#include "host/swatches/SwatchIDs.h"
#include "host/tables/ITableCellThreads.h"
#include "host/tables/ITableModel.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TextBuilder.h"
#include "host/text/ITextModel.h"
#include "host/views/RectText.h"
#include "host/views/TextPlaces.h"
#include "host/testing/TestHost.h"
#include "TestTemporaryHome.h"

#include <gtest/gtest.h>

// After the test framework, whose names the X headers would shadow.
#include <X11/keysym.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace hs {
namespace {

using namespace std::chrono_literals;
using hosttest::HostProcess;
using xtest::Box;
using xtest::MenuDump;
using xtest::XKeySym;
using xtest::XWindow;

// The documents' frame: a filled rectangle on the first page (page points).
constexpr PMRect kFrame{100, 120, 300, 260};


// A document of one page holding the frame filled with the colour, written to the file (with a
// host of the test's own, gone again before zelhost starts).
void WriteDocument(const std::filesystem::path& file, const std::vector<PMReal>& rgb,
                   DocumentFile::Version version = DocumentFile::kCurrentVersion) {
  TestHost host;
  DocBuilder builder;
  const UID frame = builder.AddFrame(builder.GetSpreads().at(0), kFrame, 1);
  InterfacePtr<IFillData>(UIDRef(builder.GetDataBase(), frame), IID_IFILLDATA)
      ->SetFillSwatch(builder.AddSwatch("Fill", kColorSpaceRGB, rgb));
  builder.WriteFile(IDFile(file), version);
}

// A document of fourteen pages, a spread each, with a frame on each page: red on page 12, blue on
// the others.
void WritePagesDocument(const std::filesystem::path& file) {
  TestHost host;
  DocBuilder builder;
  while (builder.GetSpreads().size() < 14) builder.AddSpread(1);
  const std::vector<UID> spreads = builder.GetSpreads();
  const UID blue = builder.AddSwatch("Blue", kColorSpaceRGB, {0.1, 0.3, 0.9});
  const UID red = builder.AddSwatch("Red", kColorSpaceRGB, {0.9, 0.2, 0.1});
  for (std::size_t i = 0; i < spreads.size(); ++i) {
    const UID frame = builder.AddFrame(spreads[i], kFrame, 1);
    InterfacePtr<IFillData>(UIDRef(builder.GetDataBase(), frame), IID_IFILLDATA)->SetFillSwatch(i == 11 ? red : blue);
  }
  builder.WriteFile(IDFile(file));
}

// A document that lists a font this machine lacks ("Headline Sans Bold") beside one it has.
void WriteFontsDocument(const std::filesystem::path& file) {
  TestHost host;
  DocBuilder builder;
  builder.AddFont("Times New Roman", false);
  builder.AddFont("Headline Sans Bold", true);
  builder.WriteFile(IDFile(file));
}

// A document whose objects are followed by bytes that belong to none of them, its checksum made
// again over them: a sound header and checksum, a damaged body.
void WriteDamagedDocument(const std::filesystem::path& file) {
  WriteDocument(file, {0.1, 0.3, 0.9});
  std::ifstream in(file, std::ios::binary);
  std::vector<uchar> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  bytes.insert(bytes.end() - 4, 3, 0);
  const uint32 sum = DocumentFile::Checksum(bytes.data(), bytes.size() - 4);
  for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + i] = static_cast<uchar>(sum >> (8 * i));
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The table document's text frame (page points): "Table:", a table of a heading row and a body
// row of three columns ("Head" in the first cell, "Cell" in the last), and "After the table".
constexpr PMRect kTextFrame{100, 120, 500, 400};
constexpr int32 kTableAt = 7;

// The table's cell (row, column): its text, and the index range of that text in the table's story.
struct CellText {
  std::string text;
  int32 start = 0;
};
CellText CellOf(IDataBase* db, UID tableModel, const GridAddress& cell) {
  InterfacePtr<ITableModel> table(UIDRef(db, tableModel), IID_ITABLEMODEL);
  InterfacePtr<ITableCellThreads> threads(table, IID_ITABLECELLTHREADS);
  InterfacePtr<ITextModel> model(UIDRef(db, table->GetStoryUID()), IID_ITEXTMODEL);
  int32 start = 0, length = 0;
  threads->GetCellTextRange(table->GetGridID(cell), &start, &length);
  return {model->GetText(start, length - 1).GetUTF8String(), start};
}

// Where the caret stands (page points, half way down its line) in front of the character at the
// index of the story.
PMPoint CaretPlace(IDataBase* db, UID story, int32 index) {
  const std::optional<TextPlaces::Place> place = TextPlaces(db, story).CaretAt(index);
  if (!place) return {};
  return layout::InnerToSpread(db, place->holder).Transform(PMPoint{place->x, (place->top + place->bottom) / 2});
}

// The table document's story and table model as the file holds them (with a host of the test's
// own): the story's text, the body row's last cell.
struct TableDocument {
  std::string story;
  std::string cell;
};
void WriteTableDocument(const std::filesystem::path& file) {
  TestHost host;
  DocBuilder builder;
  TextBuilder text(builder);
  const UID story = text.AddStory("Table:\rAfter the table");
  const UID table = text.AddTable(story, kTableAt, 2, 3, 1);
  text.SetCellText(table, GridAddress{0, 0}, "Head");
  text.SetCellText(table, GridAddress{1, 2}, "Cell");
  text.AddTextFrame(builder.GetSpreads().at(0), kTextFrame, story);
  builder.WriteFile(IDFile(file));
}

// Where the caret stands at the end of the body row's last cell and at the end of the story's
// text (page points), as the file's composition places them.
struct TablePlaces {
  PMPoint cellEnd, storyEnd;
};
TablePlaces TablePlacesIn(const std::filesystem::path& file) {
  TestHost host;
  UIDRef document;
  if (host->GetDocuments().Open(IDFile(file), false, &document) != kSuccess) return {};
  IDataBase* db = document.GetDataBase();
  TablePlaces places;
  for (UID uid = 1; uid < 10000; ++uid) {
    if (!db->IsValidUID(uid)) continue;
    if (InterfacePtr<ITableModel> table{UIDRef(db, uid), IID_ITABLEMODEL}) {
      places.cellEnd = CaretPlace(db, table->GetStoryUID(), CellOf(db, uid, GridAddress{1, 2}).start + 4);
    } else if (InterfacePtr<ITextModel> model{UIDRef(db, uid), IID_ITEXTMODEL}) {
      // The cells' texts follow the story's own in its index space (all of it ASCII, one index a
      // character).
      const std::string text = model->GetText(0, model->TotalLength()).GetUTF8String();
      const std::size_t after = text.find("After the table");
      if (text.rfind("Table:", 0) == 0 && after != std::string::npos)
        places.storyEnd = CaretPlace(db, uid, static_cast<int32>(after + 15));
    }
  }
  return places;
}

TableDocument ReadTableDocument(const std::filesystem::path& file) {
  TestHost host;
  UIDRef document;
  if (host->GetDocuments().Open(IDFile(file), false, &document) != kSuccess) return {};
  IDataBase* db = document.GetDataBase();
  TableDocument read;
  for (UID uid = 1; uid < 10000; ++uid) {
    if (!db->IsValidUID(uid)) continue;
    if (InterfacePtr<ITableModel> table{UIDRef(db, uid), IID_ITABLEMODEL}) {
      read.cell = CellOf(db, uid, GridAddress{1, 2}).text;
    } else if (InterfacePtr<ITextModel> model{UIDRef(db, uid), IID_ITEXTMODEL}) {
      const std::string text = model->GetText(0, model->TotalLength()).GetUTF8String();
      if (text.rfind("Table:", 0) == 0) read.story = text;
    }
  }
  return read;
}

// The page and the frames of the document in the file (spread points), frames in their order.
struct PageAndFrames {
  PMRect page;
  std::vector<PMRect> frames;
};
PageAndFrames FramesIn(const std::filesystem::path& file) {
  TestHost host;
  UIDRef document;
  if (host->GetDocuments().Open(IDFile(file), false, &document) != kSuccess) return {};
  IDataBase* db = document.GetDataBase();
  InterfacePtr<IPageStructure> structure(document, IID_IPAGESTRUCTURE);
  PageAndFrames read;
  read.page = layout::BoundsInSpread(db, structure->GetPagesOfSpread(0).at(0));
  for (UID item : layout::TopLevelItems(db, structure->GetSpreadUID(0)))
    if (db->GetClass(item) != kPageBoss) read.frames.push_back(layout::BoundsInSpread(db, item));
  return read;
}

// Where the (first) frame of the document in the file stands on its spread.
PMRect FrameIn(const std::filesystem::path& file) {
  const std::vector<PMRect> frames = FramesIn(file).frames;
  return frames.empty() ? PMRect{} : frames.front();
}

// The rectangles as text, for a failure's message.
std::string Rects(const std::vector<PMRect>& rects) {
  std::string text;
  for (const PMRect& rect : rects) text += RectText(rect) + " ";
  return text;
}

// The documents' fills as they show on the screen.
bool IsRed(uint32_t rgb) { return (rgb >> 16) > 200 && ((rgb >> 8) & 0xFF) < 90 && (rgb & 0xFF) < 70; }
bool IsBlue(uint32_t rgb) { return (rgb & 0xFF) > 200 && (rgb >> 16) < 70 && ((rgb >> 8) & 0xFF) < 110; }

// Where the layout view shows the page: its top left corner on the screen and the pixels per point.
struct PageOnScreen {
  double x = 0, y = 0, scale = 1;
  int X(double pageX) const { return static_cast<int>(std::lround(x + pageX * scale)); }
  int Y(double pageY) const { return static_cast<int>(std::lround(y + pageY * scale)); }
};

class MainWindowDocuments : public ::testing::Test {
protected:
  void SetUp() override {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) GTEST_SKIP() << "needs a display (run under xvfb-run -a)";
    x_ = std::make_unique<xtest::XTestDriver>();
    ASSERT_TRUE(x_->Usable()) << "the X server has no XTest";
  }

  // zelhost with both plug-ins; its profile folder holds two documents, a file that is no document,
// one of a newer version, a damaged one and one with a table. With a profile given, zelhost uses
// that one instead; the further arguments follow.
  void Start(const std::optional<std::filesystem::path>& profile = std::nullopt, const std::vector<std::string>& further = {}) {
    std::vector<std::string> arguments{"--plugin", ZEL_MODEL_PLUGIN, "--plugin", ZEL_UI_PLUGIN};
    if (profile) arguments.insert(arguments.end(), {"--profile", profile->string()});
    profile_ = profile;
    arguments.insert(arguments.end(), further.begin(), further.end());
    dump_ = std::filesystem::temp_directory_path() / ("zelhost-documents-menus-" + std::to_string(getpid()) + ".txt");
    std::filesystem::remove(dump_);
    host_ = std::make_unique<HostProcess>(
        arguments,
        std::vector<std::pair<std::string, std::string>>{{"ZELHOST_MENU_DUMP", dump_.string()}},
        [](const std::filesystem::path& profile) {
          WriteDocument(profile / "Alpha.indd", {0.9, 0.2, 0.1});
          WriteDocument(profile / "Beta.indd", {0.1, 0.3, 0.9});
          WriteDocument(profile / "Later.indd", {0.1, 0.3, 0.9}, DocumentFile::Version{DocumentFile::kCurrentVersion.major + 3, 0});
          std::ofstream(profile / "Damaged.indd") << "not a document at all";
          WriteDamagedDocument(profile / "Broken.indd");
          WriteTableDocument(profile / "Table.indd");
          WriteFontsDocument(profile / "Fonts.indd");
          WritePagesDocument(profile / "Pages.indd");
        });
    ASSERT_TRUE(host_->WaitFor("app: main window mapped", 30s)) << host_->Stderr();
    main_ = x_->WaitForWindow("Zel Host", 20s);
    ASSERT_NE(main_, 0u);
    menus_ = std::make_unique<xtest::MenuDriver>(*x_, dump_);
  }
  void TearDown() override {
    if (host_) host_.reset();
    std::error_code ignored;
    std::filesystem::remove(dump_, ignored);
  }
  // The profile folder zelhost uses.
  std::filesystem::path Profile() const { return profile_ ? *profile_ : host_->Folder() / "profile"; }

  std::size_t Mark() const { return host_->Journal().size(); }
  // The first journal line from the mark that contains the text.
  std::optional<std::string> WaitForLine(const std::string& part, std::size_t from, std::chrono::milliseconds limit = 20s) const {
    std::optional<std::string> found;
    ::WaitUntil(
        [&] {
          const std::vector<std::string> journal = host_->Journal();
          for (std::size_t i = from; i < journal.size(); ++i) {
            if (journal[i].find(part) != std::string::npos) {
              found = journal[i];
              return true;
            }
          }
          return false;
        },
        limit);
    return found;
  }
  bool Saw(const std::string& part, std::size_t from) const { return WaitForLine(part, from, 0ms).has_value(); }
  std::string Tail() const {
    std::string tail;
    const std::vector<std::string> journal = host_->Journal();
    for (std::size_t i = journal.size() > 40 ? journal.size() - 40 : 0; i < journal.size(); ++i) {
      if (journal[i].rfind("action:", 0) != 0 && journal[i].rfind("suppressed:", 0) != 0) tail += journal[i] + "\n";
    }
    return tail + host_->Stderr();
  }

  // The key, with the modifier, typed into the main window.
  void KeyToMain(XKeySym modifier, XKeySym key) {
    x_->Focus(main_);
    x_->Key(modifier, key);
  }
  // File > Open... by its key, the file's path in the profile folder typed over the folder the
  // dialog shows selected, Return. The mark before.
  std::size_t OpenByName(const std::string& name) {
    const std::size_t mark = Mark();
    const std::vector<XWindow> before = x_->MappedTopLevels();
    KeyToMain(XK_Control_L, XK_o);
    const XWindow dialog = x_->WaitForNewWindow(before, 20s);
    EXPECT_NE(dialog, 0u) << Tail();
    if (!dialog) return mark;
    x_->Focus(dialog);
    x_->Type((Profile() / name).string());
    x_->Key(0, XK_Return);
    return mark;
  }
  // Opens the document and waits for its view: where its page shows.
  std::optional<PageOnScreen> OpenDocument(const std::string& name) {
    const std::size_t mark = OpenByName(name);
    const auto fit = WaitForLine("view: fit page", mark);
    if (!fit) return std::nullopt;
    std::smatch match;
    static const std::regex kWhere(R"(page origin at screen ([-0-9.]+), ([-0-9.]+); ([0-9.]+) pixels per point)");
    if (!std::regex_search(*fit, match, kWhere)) return std::nullopt;
    PageOnScreen page;
    page.x = std::stod(match[1]);
    page.y = std::stod(match[2]);
    page.scale = std::stod(match[3]);
    // The view is drawn.
    WaitForLine("view: repaint", mark, 5s);
    return page;
  }
  // Drags the frame by (dx, dy) pixels with the selection tool; whether the view moved it.
  bool MoveFrame(const PageOnScreen& page, int dx, int dy) {
    const std::size_t mark = Mark();
    const int x = page.X((kFrame.left + kFrame.right) / 2), y = page.Y((kFrame.top + kFrame.bottom) / 2);
    x_->Click(x, y);
    if (!WaitForLine("view: repaint", mark, 5s)) return false;
    // Later than a double click.
    std::this_thread::sleep_for(500ms);
    x_->Press(x + 10, y + 10);
    x_->MoveTo(x + 10 + dx / 2, y + 10 + dy / 2, 4);
    x_->MoveTo(x + 10 + dx, y + 10 + dy, 4);
    x_->Release();
    return WaitForLine("view: move 1 by", mark).has_value();
  }
  // The alert the host shows next (from the mark): its window, once it is on the screen.
  XWindow WaitForAlert(std::size_t from) {
    const auto line = WaitForLine("alert: window ", from);
    if (!line) return 0;
    const XWindow window = std::stoul(line->substr(line->rfind(' ') + 1));
    ::WaitUntil([&] { return x_->Viewable(window) && x_->WaitPainted(window, 2, 100ms); }, 10s);
    return window;
  }
  // The window's picture.
  std::vector<uint32_t> Picture(XWindow window, int& width, int& height) {
    std::vector<uint32_t> pixels;
    x_->Capture(window, pixels, width, height);
    return pixels;
  }
  void Screenshot(XWindow window, const std::string& name) {
    EXPECT_TRUE(x_->WritePng(window, std::filesystem::path(ZEL_BINARY_DIR) / "screenshots" / name));
  }

  std::unique_ptr<xtest::XTestDriver> x_;
  std::unique_ptr<HostProcess> host_;
  std::unique_ptr<xtest::MenuDriver> menus_;
  std::filesystem::path dump_;
  std::optional<std::filesystem::path> profile_;
  XWindow main_ = 0;
};

// A changed document is not closed without a question: Ctrl+W, Ctrl+Q and the main window's
// close button each ask "Save changes to ...?" first. Cancel (Escape) keeps the document open and
// the host running; Save writes the change to its file, then closes it; Don't Save closes it
// without writing and the status line says so. A stop signal asks nothing.
TEST_F(MainWindowDocuments, AChangedDocumentIsAskedAboutBeforeItClosesOrTheHostQuits) {
  Start();
  const std::optional<PageOnScreen> page = OpenDocument("Alpha.indd");
  ASSERT_TRUE(page) << Tail();
  const PMRect original = FrameIn(Profile() / "Alpha.indd");
  ASSERT_TRUE(MoveFrame(*page, 40, 30)) << Tail();

  // Close: the question, then Cancel.
  std::size_t mark = Mark();
  KeyToMain(XK_Control_L, XK_w);
  XWindow alert = WaitForAlert(mark);
  ASSERT_NE(alert, 0u) << Tail();
  Screenshot(0, "save-changes-question.png");
  x_->Key(0, XK_Escape);
  ASSERT_TRUE(WaitForLine("app: closing cancelled at \"Alpha.indd\"", mark)) << Tail();
  EXPECT_FALSE(Saw("document: close", mark));
  // Quit and the close button: the same question; Cancel keeps the host running.
  for (const bool button : {false, true}) {
    SCOPED_TRACE(button ? "the close button" : "Ctrl+Q");
    mark = Mark();
    if (button) {
      x_->Close(main_);
    } else {
      KeyToMain(XK_Control_L, XK_q);
    }
    ASSERT_NE(WaitForAlert(mark), 0u) << Tail();
    x_->Key(0, XK_Escape);
    ASSERT_TRUE(WaitForLine("app: quit cancelled", mark)) << Tail();
    EXPECT_FALSE(host_->WaitExit(300ms).has_value()) << "zelhost ended";
    EXPECT_FALSE(Saw("document: close", mark));
  }
  EXPECT_EQ(FrameIn(Profile() / "Alpha.indd"), original) << "nothing was written";

  // Close with Save (Return, the default button): the file holds the move, the document is closed.
  mark = Mark();
  KeyToMain(XK_Control_L, XK_w);
  ASSERT_NE(WaitForAlert(mark), 0u) << Tail();
  x_->Key(0, XK_Return);
  ASSERT_TRUE(WaitForLine("document: close \"Alpha.indd\"", mark)) << Tail();
  EXPECT_TRUE(Saw("document: save \"Alpha.indd\" to", mark));
  EXPECT_FALSE(Saw("changes discarded", mark));
  const PMRect saved = FrameIn(Profile() / "Alpha.indd");
  EXPECT_NEAR(double(saved.left - original.left), 40 / page->scale, 0.01);
  EXPECT_NEAR(double(saved.top - original.top), 30 / page->scale, 0.01);

  // Don't Save (Tab to it, Space): closed, the file as it was, the status line's notice.
  const std::optional<PageOnScreen> again = OpenDocument("Alpha.indd");
  ASSERT_TRUE(again) << Tail();
  ASSERT_TRUE(MoveFrame(*again, -60, 0)) << Tail();
  mark = Mark();
  KeyToMain(XK_Control_L, XK_w);
  ASSERT_NE(WaitForAlert(mark), 0u) << Tail();
  x_->Key(0, XK_Tab);
  x_->Key(0, XK_space);
  ASSERT_TRUE(WaitForLine("document: close \"Alpha.indd\", changes discarded", mark)) << Tail();
  const std::optional<std::string> notice = WaitForLine("status: notice: Closed", mark);
  ASSERT_TRUE(notice) << Tail();
  EXPECT_TRUE(notice->ends_with("status: notice: Closed \"Alpha.indd\" without saving its changes.")) << *notice;
  EXPECT_EQ(FrameIn(Profile() / "Alpha.indd"), saved);
  x_->MoveTo(0, 0);
  Screenshot(main_, "closed-without-saving.png");

  // Opened again: the notice of the close is gone from the status line.
  mark = Mark();
  const std::optional<PageOnScreen> third = OpenDocument("Alpha.indd");
  ASSERT_TRUE(third) << Tail();
  const std::optional<std::string> cleared = WaitForLine("status: notice:", mark);
  ASSERT_TRUE(cleared) << Tail();
  EXPECT_TRUE(cleared->ends_with("status: notice: ")) << *cleared;
  ASSERT_TRUE(MoveFrame(*third, 20, 0)) << Tail();

  // Save cannot write the file (a folder stands where it was): the alert gives the host's reason and
  // the document stays open with its change.
  const std::filesystem::path file = Profile() / "Alpha.indd";
  const std::filesystem::path aside = Profile() / "Alpha.aside";
  std::filesystem::rename(file, aside);
  std::filesystem::create_directory(file);
  mark = Mark();
  KeyToMain(XK_Control_L, XK_w);
  ASSERT_NE(WaitForAlert(mark), 0u) << Tail();
  const std::size_t saving = Mark();
  x_->Key(0, XK_Return);
  ASSERT_NE(WaitForAlert(saving), 0u) << Tail();
  x_->Key(0, XK_Return);
  ASSERT_TRUE(WaitForLine("alert: modal \"Cannot save", saving)) << Tail();
  // The alert's message, a journal line per line of it.
  const std::vector<std::string> journal = host_->Journal();
  const auto shown = std::find(journal.begin() + static_cast<std::ptrdiff_t>(saving), journal.end(),
                               "alert: modal \"Cannot save \"Alpha.indd\". It stays open with its changes.");
  ASSERT_GE(std::distance(shown, journal.end()), 3) << Tail();
  EXPECT_EQ(std::vector<std::string>(shown, shown + 3),
            (std::vector<std::string>{"alert: modal \"Cannot save \"Alpha.indd\". It stays open with its changes.", "",
                                      "Cannot save \"Alpha.indd\": Is a directory.\" [\"OK\", \"\", \"\"] default 1 icon 1 -> 1"}));
  EXPECT_FALSE(Saw("document: close \"Alpha.indd\"", mark));
  std::filesystem::remove(file);
  std::filesystem::rename(aside, file);

  // A stop signal with a changed document: no question, the host ends.
  mark = Mark();
  host_->Signal(SIGTERM);
  EXPECT_EQ(host_->WaitExit(20s), 0) << Tail();
  EXPECT_FALSE(Saw("alert: window", mark));
  EXPECT_EQ(FrameIn(Profile() / "Alpha.indd"), saved);
}

// A stop signal (a log-out, Ctrl-C) with a changed document keeps a copy of the changes in the
// profile, the document's own file untouched; the next start names the document in a question, and
// Reopen (Return) brings the changes back into that file's document, which Ctrl+S then saves.
TEST_F(MainWindowDocuments, AStopSignalKeepsTheChangesAndTheNextStartOffersThem) {
  // One profile for both sessions.
  TestTemporaryHome profile;
  WriteDocument(profile.Path() / "Alpha.indd", {0.9, 0.2, 0.1});
  Start(profile.Path());
  const std::optional<PageOnScreen> page = OpenDocument("Alpha.indd");
  ASSERT_TRUE(page) << Tail();
  const PageAndFrames original = FramesIn(profile.Path() / "Alpha.indd");
  ASSERT_TRUE(MoveFrame(*page, 40, 30)) << Tail();
  host_->Signal(SIGTERM);
  ASSERT_EQ(host_->WaitExit(20s), 0) << Tail();
  ASSERT_TRUE(Saw("recovery: copy of \"Alpha.indd\" written to", 0)) << Tail();

  const std::filesystem::path folder = profile.Path() / ".zelhost" / "recovery";
  std::vector<std::string> files;
  std::filesystem::path copy;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    files.push_back(entry.path().extension().string());
    if (entry.path().extension() == ".doc") copy = entry.path();
  }
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{".doc", ".info"}));
  // The copy holds the whole document with the move; the document's file is as it was.
  const PageAndFrames kept = FramesIn(copy);
  ASSERT_EQ(kept.frames.size(), original.frames.size());
  EXPECT_EQ(kept.page, original.page);
  EXPECT_NEAR(double(kept.frames[0].left - original.frames[0].left), 40 / page->scale, 0.01);
  EXPECT_NEAR(double(kept.frames[0].top - original.frames[0].top), 30 / page->scale, 0.01);
  EXPECT_EQ(FramesIn(profile.Path() / "Alpha.indd").frames, original.frames);

  // The next start on the same profile: the question names the document; Return reopens it.
  host_.reset();
  Start(profile.Path());
  const XWindow alert = WaitForAlert(0);
  ASSERT_NE(alert, 0u) << Tail();
  Screenshot(alert, "recovery-question.png");
  // The warning sign in the alert's icon column, as the plug-ins' message boxes show it: a 40 %
  // tint of orange over the light background (left of the "!").
  int width = 0, height = 0;
  const std::vector<uint32_t> question = Picture(alert, width, height);
  ASSERT_GT(width, 30);
  EXPECT_EQ(question[std::size_t(64) * width + 24] & 0xFFFFFF, 0xF6A190u) << std::hex << question[std::size_t(64) * width + 24];
  std::size_t mark = Mark();
  x_->Key(0, XK_Return);
  // The alert's line, once answered, holds its text and the answer.
  const std::optional<std::string> asked = WaitForLine("alert: modal ", 0);
  ASSERT_TRUE(asked) << Tail();
  EXPECT_NE(asked->find("The changes to \"Alpha.indd\" were not saved when the program last ended"), std::string::npos) << *asked;
  ASSERT_TRUE(WaitForLine("recovery: reopened \"Alpha.indd\"", mark)) << Tail();
  ASSERT_TRUE(WaitForLine("view: fit page", mark)) << Tail();
  WaitForLine("view: repaint", mark, 5s);
  Screenshot(main_, "recovery-reopened.png");
  mark = Mark();
  KeyToMain(XK_Control_L, XK_s);
  ASSERT_TRUE(WaitForLine("document: save \"Alpha.indd\" to", mark)) << Tail();
  ASSERT_TRUE(WaitForLine("recovery: copy of \"Alpha.indd\" removed", mark)) << Tail();
  EXPECT_EQ(FramesIn(profile.Path() / "Alpha.indd").frames, kept.frames);
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

// Two documents: the one opened last is in front; Window lists both (the front one checked) and
// brings the other to the front; opening a file that is open already brings its document to the
// front instead of opening a second copy; closing the front document shows the other's view.
TEST_F(MainWindowDocuments, DocumentsShareTheContentAreaAndTheWindowMenuSwitchesBetweenThem) {
  Start();
  ASSERT_TRUE(OpenDocument("Alpha.indd")) << Tail();
  const std::optional<PageOnScreen> beta = OpenDocument("Beta.indd");
  ASSERT_TRUE(beta) << Tail();
  MenuDump dump = menus_->WaitForDump([](const MenuDump& d) { return d.entries.count("Window > Beta.indd") > 0; });
  ASSERT_TRUE(dump.entries.count("Window > Alpha.indd")) << Tail();
  EXPECT_TRUE(dump.entries.at("Window > Beta.indd").checked);
  EXPECT_FALSE(dump.entries.at("Window > Alpha.indd").checked);
  // The colour in the frame's middle tells which document shows.
  const auto frameColour = [&] {
    int width = 0, height = 0;
    const std::vector<uint32_t> screen = Picture(0, width, height);
    const int x = beta->X((kFrame.left + kFrame.right) / 2), y = beta->Y((kFrame.top + kFrame.bottom) / 2);
    return screen.at(static_cast<std::size_t>(y) * width + x);
  };
  ASSERT_TRUE(::WaitUntil([&] { return IsBlue(frameColour()); }, 10s)) << std::hex << frameColour();

  // Window > Alpha.indd: Alpha in front, in its view. The picture shows the open menu's list of the
  // documents.
  std::size_t mark = Mark();
  dump = menus_->WaitForDump([](const MenuDump& d) { return d.bar.count("Window") > 0 && d.rows.empty(); });
  x_->Click(dump.bar.at("Window").CentreX(), dump.bar.at("Window").CentreY());
  dump = menus_->WaitForDump([](const MenuDump& d) { return d.rows.count("Window > Alpha.indd") > 0; });
  ASSERT_TRUE(dump.rows.count("Window > Alpha.indd")) << Tail();
  // Once the row's text shows (more than one colour in its box).
  const Box row = dump.rows.at("Window > Alpha.indd");
  EXPECT_TRUE(::WaitUntil(
      [&] {
        int width = 0, height = 0;
        const std::vector<uint32_t> screen = Picture(0, width, height);
        std::set<uint32_t> colours;
        for (int y = std::max(0, row.y); y < std::min(height, row.y + row.height); ++y)
          for (int x = std::max(0, row.x); x < std::min(width, row.x + row.width); ++x)
            colours.insert(screen[static_cast<std::size_t>(y) * width + x]);
        return colours.size() > 1;
      },
      10s))
      << "the Window menu shows no text";
  Screenshot(0, "window-menu-documents.png");
  x_->Click(dump.rows.at("Window > Alpha.indd").x + 30, dump.rows.at("Window > Alpha.indd").CentreY());
  ASSERT_TRUE(WaitForLine("menu: chose Window > Alpha.indd", mark)) << Tail();
  ASSERT_TRUE(WaitForLine("app: title \"Zel Host \xE2\x80\x94 Alpha.indd\"", mark)) << Tail();
  ASSERT_TRUE(::WaitUntil([&] { return IsRed(frameColour()); }, 10s)) << std::hex << frameColour();

  // Beta again through File > Open: the open document comes to the front, no second copy.
  mark = OpenByName("Beta.indd");
  ASSERT_TRUE(WaitForLine("is open already: brought to the front", mark)) << Tail();
  EXPECT_FALSE(Saw("document: open", mark));
  ASSERT_TRUE(::WaitUntil([&] { return IsBlue(frameColour()); }, 10s)) << std::hex << frameColour();

  // Closing Beta (unchanged: no question) shows Alpha's view, not an empty area.
  mark = Mark();
  KeyToMain(XK_Control_L, XK_w);
  ASSERT_TRUE(WaitForLine("document: close \"Beta.indd\"", mark)) << Tail();
  EXPECT_FALSE(Saw("alert: window", mark));
  ASSERT_TRUE(WaitForLine("app: title \"Zel Host \xE2\x80\x94 Alpha.indd\"", mark)) << Tail();
  ASSERT_TRUE(::WaitUntil([&] { return IsRed(frameColour()); }, 10s)) << std::hex << frameColour();
  x_->MoveTo(0, 0);
  Screenshot(main_, "next-document-after-close.png");
  dump = menus_->WaitForDump([](const MenuDump& d) { return d.entries.count("Window > Beta.indd") == 0; });
  EXPECT_TRUE(dump.entries.at("Window > Alpha.indd").checked);
}

// The menus' keys work while the layout view has the focus (it used to take every Control key):
// Ctrl+S saves, Ctrl+= is View > Zoom In with the menu's step, Ctrl+Z is Edit > Undo and repaints
// the frame where it was; F10 opens the first menu and Alt with a mnemonic letter its menu.
TEST_F(MainWindowDocuments, MenuKeysWorkWhereverTheFocusIs) {
  Start();
  const std::optional<PageOnScreen> page = OpenDocument("Alpha.indd");
  ASSERT_TRUE(page) << Tail();
  ASSERT_TRUE(MoveFrame(*page, 80, 0)) << Tail();
  const auto colourAt = [&](double pageX, double pageY) {
    int width = 0, height = 0;
    const std::vector<uint32_t> screen = Picture(0, width, height);
    return screen.at(static_cast<std::size_t>(page->Y(pageY)) * width + page->X(pageX));
  };
  const double left = kFrame.left + 10, middle = (kFrame.top + kFrame.bottom) / 2;
  ASSERT_TRUE(::WaitUntil([&] { return colourAt(left, middle) == 0xFFFFFFu; }, 10s)) << "the frame moved away";

  // The keys go to the view, which has the focus since the drag.
  std::size_t mark = Mark();
  x_->Key(XK_Control_L, XK_z);
  ASSERT_TRUE(WaitForLine("menu: chose Edit > Undo", mark)) << Tail();
  ASSERT_TRUE(::WaitUntil([&] { return IsRed(colourAt(left, middle)); }, 10s)) << std::hex << colourAt(left, middle);
  mark = Mark();
  x_->Key(XK_Control_L, XK_s);
  ASSERT_TRUE(WaitForLine("menu: chose File > Save", mark)) << Tail();
  mark = Mark();
  x_->Key(XK_Control_L, XK_equal);
  ASSERT_TRUE(WaitForLine("menu: chose View > Zoom In", mark)) << Tail();
  const auto zoom = WaitForLine("view: zoom ", mark);
  ASSERT_TRUE(zoom);
  EXPECT_EQ(*zoom, "view: zoom " + std::to_string(std::lround(page->scale * 200)) + "%") << "the menu's step is the keys'";

  mark = Mark();
  x_->Key(0, XK_F10);
  ASSERT_TRUE(WaitForLine("menu: open File", mark)) << Tail();
  MenuDump dump = menus_->WaitForDump([](const MenuDump& d) { return d.rows.count("File > Quit") > 0; });
  EXPECT_TRUE(dump.rows.count("File > Open..."));
  x_->Key(0, XK_Escape);
  // Closed (its grab gone) before the next key.
  menus_->WaitForDump([](const MenuDump& d) { return d.rows.empty(); });
  mark = Mark();
  x_->Focus(main_);
  x_->Key(XK_Alt_L, XK_v);
  ASSERT_TRUE(WaitForLine("menu: open View", mark)) << Tail();
  dump = menus_->WaitForDump([](const MenuDump& d) { return d.rows.count("View > Fit Page") > 0; });
  Screenshot(0, "view-menu-by-alt-v.png");
  x_->Key(0, XK_Escape);
  menus_->WaitForDump([](const MenuDump& d) { return d.rows.empty(); });
  // A plug-in's menu by the letter its path marks ("Zel &Document").
  mark = Mark();
  x_->Focus(main_);
  x_->Key(XK_Alt_L, XK_d);
  ASSERT_TRUE(WaitForLine("menu: open Zel Document", mark)) << Tail();
  x_->Key(0, XK_Escape);
}

// The Edit menu works on frames by its keys: with nothing selected only Select All is there;
// a frame clicked, Ctrl+C and Ctrl+V put a copy in the middle of the page the view shows; Delete
// takes the selected copy away; Ctrl+A and Ctrl+X cut every frame, Ctrl+V puts it back in the
// middle. Each state is saved with Ctrl+S and read from the file.
TEST_F(MainWindowDocuments, TheEditMenuCutsCopiesPastesAndDeletesFramesByItsKeys) {
  Start();
  const std::optional<PageOnScreen> page = OpenDocument("Alpha.indd");
  ASSERT_TRUE(page) << Tail();
  const std::filesystem::path file = Profile() / "Alpha.indd";
  const PageAndFrames original = FramesIn(file);
  ASSERT_EQ(original.frames.size(), 1u);
  const PMRect frame = original.frames.front();
  // The frame moved to the page's middle: the fitted view shows the page centred.
  const PMPoint middle = original.page.GetCenter();
  const PMRect centred{middle.x - frame.Width() / 2, middle.y - frame.Height() / 2, middle.x + frame.Width() / 2,
                       middle.y + frame.Height() / 2};
  // The Edit menu opened by its key as a user sees it: each entry's state and key.
  const auto editMenu = [&] {
    x_->Focus(main_);
    x_->Key(XK_Alt_L, XK_e);
    const MenuDump dump = menus_->WaitForDump([](const MenuDump& d) { return d.rows.count("Edit > Select All") > 0; });
    std::string states;
    for (const char* name : {"Cut", "Copy", "Paste", "Clear", "Select All"}) {
      const auto entry = dump.entries.find(std::string("Edit > ") + name);
      if (entry == dump.entries.end()) return states + name + " missing";
      states += name + (entry->second.enabled ? std::string(" on ") : std::string(" off ")) + entry->second.shortcut + "; ";
    }
    x_->Key(0, XK_Escape);
    menus_->WaitForDump([](const MenuDump& d) { return d.rows.empty(); });
    return states;
  };
  EXPECT_EQ(editMenu(), "Cut off Ctrl+X; Copy off Ctrl+C; Paste off Ctrl+V; Clear off ; Select All on Ctrl+A; ");
  // Saved by its key; the file's page and frames.
  const auto saved = [&] {
    const std::size_t mark = Mark();
    KeyToMain(XK_Control_L, XK_s);
    EXPECT_TRUE(WaitForLine("document: save \"Alpha.indd\"", mark)) << Tail();
    return FramesIn(file).frames;
  };
  const auto near = [](const std::vector<PMRect>& a, const std::vector<PMRect>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      for (const auto& [x, y] : {std::pair{a[i].left, b[i].left}, {a[i].top, b[i].top}, {a[i].right, b[i].right},
                                 {a[i].bottom, b[i].bottom}})
        if (std::abs(double(x - y)) > 1.0) return false;
    return true;
  };

  // A spread point on the screen.
  const auto click = [&](const PMPoint& at) {
    x_->Click(page->X(double(at.x - original.page.left)), page->Y(double(at.y - original.page.top)));
  };
  std::size_t mark = Mark();
  click(frame.GetCenter());
  ASSERT_TRUE(WaitForLine("view: repaint", mark)) << Tail();
  EXPECT_EQ(editMenu(), "Cut on Ctrl+X; Copy on Ctrl+C; Paste off Ctrl+V; Clear on ; Select All on Ctrl+A; ");
  mark = Mark();
  x_->Key(XK_Control_L, XK_c);
  ASSERT_TRUE(WaitForLine("edit: copy 1 frame", mark)) << Tail();
  x_->Key(XK_Control_L, XK_v);
  ASSERT_TRUE(WaitForLine("edit: paste 1 frame", mark)) << Tail();
  EXPECT_TRUE(Saw("menu: chose Edit > Copy", mark));
  EXPECT_TRUE(Saw("menu: chose Edit > Paste", mark));
  x_->MoveTo(0, 0);
  Screenshot(main_, "edit-menu-pasted-frame.png");
  std::vector<PMRect> frames = saved();
  EXPECT_TRUE(near(frames, {frame, centred})) << Rects(frames) << " page " << RectText(original.page);

  // Delete in the view: the pasted copy, clicked (the save took the focus to the main window), goes.
  mark = Mark();
  click(middle);
  ASSERT_TRUE(WaitForLine("view: repaint", mark)) << Tail();
  x_->Key(0, XK_Delete);
  ASSERT_TRUE(WaitForLine("edit: clear 1 frame", mark)) << Tail();
  frames = saved();
  EXPECT_TRUE(near(frames, {frame})) << Rects(frames);

  mark = Mark();
  x_->Key(XK_Control_L, XK_a);
  ASSERT_TRUE(WaitForLine("edit: select all: 1 frame", mark)) << Tail();
  x_->Key(XK_Control_L, XK_x);
  ASSERT_TRUE(WaitForLine("edit: cut 1 frame", mark)) << Tail();
  frames = saved();
  EXPECT_TRUE(frames.empty()) << Rects(frames);
  mark = Mark();
  x_->Key(XK_Control_L, XK_v);
  ASSERT_TRUE(WaitForLine("edit: paste 1 frame", mark)) << Tail();
  frames = saved();
  EXPECT_TRUE(near(frames, {centred})) << Rects(frames);
}

// The view commands chosen from the menus with the pointer each draw the view as a whole drawing
// does: after each one the main window's pixels, once settled, are those it shows after every part
// of it was covered and drawn again (no torn page, no part left from before the command, no hole
// where the menu was). Undo and Redo put the frame back and move it again, the zooms take their
// steps, the plug-in's annotation layer toggles.
TEST_F(MainWindowDocuments, ViewCommandsFromTheMenusRedrawTheWholeView) {
  Start();
  const std::optional<PageOnScreen> page = OpenDocument("Alpha.indd");
  ASSERT_TRUE(page) << Tail();
  ASSERT_TRUE(MoveFrame(*page, 80, 0)) << Tail();
  x_->MoveTo(0, 0);
  const auto colourAt = [&](double pageX, double pageY) {
    int width = 0, height = 0;
    const std::vector<uint32_t> screen = Picture(0, width, height);
    return screen.at(static_cast<std::size_t>(page->Y(pageY)) * width + page->X(pageX));
  };
  const double left = kFrame.left + 10, middle = (kFrame.top + kFrame.bottom) / 2;
  // The main window's pixels once two pictures a moment apart agree.
  const auto settled = [&] {
    int width = 0, height = 0;
    std::vector<uint32_t> last = Picture(main_, width, height), now;
    ::WaitUntil(
        [&] {
          std::this_thread::sleep_for(200ms);
          now = Picture(main_, width, height);
          const bool same = now == last;
          last = now;
          return same;
        },
        10s);
    return now;
  };
  // The plug-in's view toggle a user without a session has (tag marks, the red page and the
  // insertion points wait for one): off, then on again.
  const MenuDump dump = menus_->WaitForDump([](const MenuDump& d) { return d.entries.count("View > Show Annotation Layer") > 0; });
  ASSERT_TRUE(dump.entries.at("View > Show Annotation Layer").enabled);
  ASSERT_TRUE(dump.entries.at("View > Show Annotation Layer").checked);
  struct Case {
    std::string path;
    // What the command shows besides (none: only that the view is drawn whole).
    std::function<bool(std::size_t mark)> shown;
  };
  std::vector<Case> cases = {
      {"Edit > Undo", [&](std::size_t) { return IsRed(colourAt(left, middle)); }},
      {"Edit > Redo", [&](std::size_t) { return colourAt(left, middle) == 0xFFFFFFu; }},
      {"View > Zoom In", [&](std::size_t mark) { return Saw("view: zoom " + std::to_string(std::lround(page->scale * 200)) + "%", mark); }},
      {"View > Actual Size", [&](std::size_t mark) { return Saw("view: zoom 100%", mark); }},
  };
  for (const bool checked : {false, true}) {
    cases.push_back({"View > Show Annotation Layer", [this, checked](std::size_t) {
                       const MenuDump now = MenuDump::Read(menus_->File());
                       return now.complete && now.entries.count("View > Show Annotation Layer") &&
                              now.entries.at("View > Show Annotation Layer").checked == checked;
                     }});
  }
  int shot = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const std::size_t mark = Mark();
    menus_->ChooseByPointer(c.path.substr(0, c.path.find(" > ")), c.path);
    ASSERT_TRUE(WaitForLine("menu: chose " + c.path, mark)) << Tail();
    // The menu is gone and the view drawn since.
    menus_->WaitForDump([](const MenuDump& d) { return d.rows.empty(); });
    ASSERT_TRUE(WaitForLine("view: repaint", mark)) << Tail();
    x_->MoveTo(0, 0);
    if (c.shown) EXPECT_TRUE(::WaitUntil([&] { return c.shown(mark); }, 10s)) << Tail();
    const std::vector<uint32_t> after = settled();
    std::string file = "view-command-" + std::to_string(++shot) + "-" + c.path.substr(c.path.find(" > ") + 3) + ".png";
    std::replace(file.begin(), file.end(), ' ', '-');
    Screenshot(main_, file);
    const std::size_t coverMark = Mark();
    x_->Cover(x_->BoundsOf(main_));
    // The view drawn anew from its top-left corner.
    EXPECT_TRUE(WaitForLine("view: repaint (0, 0, ", coverMark)) << Tail();
    int width = 0, height = 0;
    EXPECT_TRUE(::WaitUntil([&] { return Picture(main_, width, height) == after; }, 10s))
        << "the whole drawing differs from what the command left (" << file << ")";
  }
}

// In a table document, with the host's text tool: a click at the end of a table cell's text and a
// key typed there edit the cell; a click past the end of the text after the table and a key typed
// there add to that text, whose ink lies below the table's last row on the screen (the lowest
// long line in the frame: the table's bottom edge). Saved, the file holds both.
TEST_F(MainWindowDocuments, TypingEditsATableCellAndTheTextAfterTheTableFlowsBelowIt) {
  Start();
  const std::optional<PageOnScreen> page = OpenDocument("Table.indd");
  ASSERT_TRUE(page) << Tail();
  const TablePlaces places = TablePlacesIn(Profile() / "Table.indd");
  ASSERT_GT(places.storyEnd.y, places.cellEnd.y);
  x_->MoveTo(0, 0);
  // The host's text tool by its key in the view (again until it takes it: a key that comes before
  // the focus does is lost).
  std::size_t mark = Mark();
  ASSERT_TRUE(::WaitUntil(
      [&] {
        x_->Click(page->X(kTextFrame.right + 40), page->Y(kTextFrame.top));
        x_->Key(0, XK_t);
        return WaitForLine("view: tool text", mark, 2s).has_value();
      },
      20s))
      << Tail();

  // The screen's pixels in the text frame's box.
  const Box frame{page->X(kTextFrame.left) + 2, page->Y(kTextFrame.top) + 2,
                  page->X(kTextFrame.right) - page->X(kTextFrame.left) - 4, page->Y(kTextFrame.bottom) - page->Y(kTextFrame.top) - 4};
  const auto framePixels = [&] {
    int width = 0, height = 0;
    const std::vector<uint32_t> screen = Picture(0, width, height);
    std::vector<uint32_t> part;
    for (int y = frame.y; y < frame.y + frame.height; ++y)
      for (int x = frame.x; x < frame.x + frame.width; ++x) part.push_back(screen.at(static_cast<std::size_t>(y) * width + x));
    return part;
  };
  // Grey or black ink (a table's edges are drawn as anti-aliased grey lines).
  const auto ink = [](uint32_t rgb) {
    const uint32_t r = rgb >> 16, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    return r == g && g == b && r < 0xC0;
  };
  // The frame's rows (from its top) that differ between two pictures of it.
  const auto changedRows = [&](const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    std::set<int> rows;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
      if (a[i] != b[i]) rows.insert(static_cast<int>(i) / frame.width);
    return rows;
  };
  // The frame's pixels once two pictures a moment apart agree.
  const auto settledFrame = [&] {
    std::vector<uint32_t> last = framePixels(), now;
    ::WaitUntil(
        [&] {
          std::this_thread::sleep_for(200ms);
          now = framePixels();
          const bool same = now == last;
          last = now;
          return same;
        },
        10s);
    return now;
  };
  // A click, then a key typed there; the frame's pixels before the key (the caret drawn at the
  // click) and once the key shows.
  const auto typeAt = [&](const PMPoint& at, XKeySym key, std::vector<uint32_t>& before, std::vector<uint32_t>& after) {
    const std::size_t clicked = Mark();
    x_->Click(page->X(at.x), page->Y(at.y));
    x_->MoveTo(0, 0);
    EXPECT_TRUE(WaitForLine("view: repaint", clicked)) << Tail();
    before = settledFrame();
    x_->Key(XK_Shift_L, key);
    EXPECT_TRUE(::WaitUntil([&] { return framePixels() != before; }, 10s)) << "the key changed nothing";
    after = settledFrame();
  };

  // The cell: a click a little past "Cell", then "X".
  std::vector<uint32_t> before, after;
  typeAt(PMPoint{places.cellEnd.x + 6, places.cellEnd.y}, XK_X, before, after);
  Screenshot(main_, "table-cell-typed.png");
  // After the table: a click past the end of its line, then "Z".
  typeAt(PMPoint{places.storyEnd.x + 20, places.storyEnd.y}, XK_Z, before, after);
  Screenshot(main_, "text-after-table-typed.png");

  // The table's bottom edge: the lowest row of the frame with a run of ink as long as a column.
  int tableBottom = -1;
  for (int y = 0; y < frame.height; ++y) {
    int run = 0, longest = 0;
    for (int x = 0; x < frame.width; ++x) {
      run = ink(after[static_cast<std::size_t>(y) * frame.width + x]) ? run + 1 : 0;
      longest = std::max(longest, run);
    }
    if (longest >= 40) tableBottom = y;
  }
  ASSERT_GT(tableBottom, page->Y(places.cellEnd.y) - frame.y) << "no edge below the table's last row";
  const std::set<int> rows = changedRows(before, after);
  ASSERT_FALSE(rows.empty());
  // Nothing of the typed letter or the caret above the table's bottom edge (the caret's top, at the
  // line's top, may touch it).
  EXPECT_GE(*rows.begin(), tableBottom) << "the typed text is drawn over the table (rows " << *rows.begin() << " to "
                                        << *rows.rbegin() << ", the table's bottom at " << tableBottom << ")";

  // Saved: the cell and the text after the table hold the keys.
  mark = Mark();
  KeyToMain(XK_Control_L, XK_s);
  ASSERT_TRUE(WaitForLine("document: save \"Table.indd\"", mark)) << Tail();
  const TableDocument saved = ReadTableDocument(Profile() / "Table.indd");
  EXPECT_EQ(saved.cell, "CellX");
  EXPECT_EQ(saved.story.substr(saved.story.find("After"), 17), "After the tableZ\r");
}

// A file that does not open is explained in an alert, in words: not a document of this program,
// made by a newer version, damaged at a place of the file. When the alert goes, the view beneath
// is drawn again at once.
TEST_F(MainWindowDocuments, AFileThatDoesNotOpenIsExplainedInAnAlertAndTheViewBeneathRepaints) {
  Start();
  const std::optional<PageOnScreen> page = OpenDocument("Beta.indd");
  ASSERT_TRUE(page) << Tail();
  x_->MoveTo(0, 0);
  int width = 0, height = 0;
  std::vector<uint32_t> before;
  ASSERT_TRUE(::WaitUntil([&] {
    const std::vector<uint32_t> now = Picture(main_, width, height);
    const bool settled = now == before;
    before = now;
    return settled;
  }, 10s));
  struct Case {
    const char* file;
    const char* words;
    const char* screenshot;
  };
  for (const Case& c : {Case{"Damaged.indd", "The file is not a document of this program", "cannot-open-not-a-document.png"},
                        Case{"Later.indd", "The file was made by a newer version of this program", "cannot-open-newer-version.png"},
                        Case{"Broken.indd", "The file is damaged at byte ", "cannot-open-damaged.png"},
                        Case{"Missing.indd", "The file does not exist.", "cannot-open-missing.png"}}) {
    SCOPED_TRACE(c.file);
    const std::size_t mark = OpenByName(c.file);
    const XWindow alert = WaitForAlert(mark);
    ASSERT_NE(alert, 0u) << Tail();
    Screenshot(0, c.screenshot);
    // Where the alert stands over the main window (the status line below it tells the error now).
    const Box over = x_->BoundsOf(alert), under = x_->BoundsOf(main_);
    const auto sameUnderAlert = [&] {
      const std::vector<uint32_t> now = Picture(main_, width, height);
      if (now.size() != before.size()) return false;
      for (int y = std::max(0, over.y - under.y); y < std::min(height, over.y - under.y + over.height); ++y)
        for (int x = std::max(0, over.x - under.x); x < std::min(width, over.x - under.x + over.width); ++x)
          if (now[static_cast<std::size_t>(y) * width + x] != before[static_cast<std::size_t>(y) * width + x]) return false;
      return true;
    };
    x_->Key(0, XK_Return);
    // The journal keeps the alert's text as it is shown, its lines as lines.
    ASSERT_TRUE(WaitForLine("alert: modal \"Cannot open \"" + std::string(c.file) + "\".", mark)) << Tail();
    EXPECT_TRUE(WaitForLine(c.words, mark, 0ms)) << Tail();
    EXPECT_TRUE(Saw("status: last error: Cannot open \"" + std::string(c.file) + "\".", mark));
    // The main window shows what it showed before the alert, with the pointer left alone.
    EXPECT_TRUE(::WaitUntil(sameUnderAlert, 10s)) << "the alert's pixels stayed";
  }
}

// A document using a font this machine lacks names it in an alert as it opens (a document whose
// fonts are all here opens without one); File > Document Fonts... lists every font the front
// document uses, the missing one marked.
TEST_F(MainWindowDocuments, MissingFontsAreNamedWhenTheDocumentOpensAndListedOnRequest) {
  Start();
  std::size_t mark = Mark();
  ASSERT_TRUE(OpenDocument("Beta.indd")) << Tail();
  EXPECT_FALSE(Saw("missing fonts in", mark)) << Tail();
  mark = OpenByName("Fonts.indd");
  XWindow alert = WaitForAlert(mark);
  ASSERT_NE(alert, 0u) << Tail();
  Screenshot(alert, "missing-fonts-on-open.png");
  x_->Key(0, XK_Return);
  ASSERT_TRUE(WaitForLine("alert: modal \"The document \"Fonts.indd\" uses fonts this machine does not have:", mark)) << Tail();
  EXPECT_TRUE(Saw("app: missing fonts in \"Fonts.indd\": Headline Sans Bold", mark)) << Tail();
  // The alert's lines (the journal keeps them as lines): the missing font only.
  EXPECT_TRUE(Saw("Headline Sans Bold", mark)) << Tail();
  EXPECT_FALSE(Saw("Times New Roman", mark)) << Tail();

  // File > Document Fonts... with the pointer.
  mark = Mark();
  MenuDump dump = menus_->WaitForDump([](const MenuDump& d) { return d.bar.count("File") > 0 && d.rows.empty(); });
  x_->Click(dump.bar.at("File").CentreX(), dump.bar.at("File").CentreY());
  dump = menus_->WaitForDump([](const MenuDump& d) { return d.rows.count("File > Document Fonts...") > 0; });
  ASSERT_TRUE(dump.rows.count("File > Document Fonts...")) << Tail();
  x_->Click(dump.rows.at("File > Document Fonts...").x + 30, dump.rows.at("File > Document Fonts...").CentreY());
  alert = WaitForAlert(mark);
  ASSERT_NE(alert, 0u) << Tail();
  Screenshot(alert, "document-fonts.png");
  x_->Key(0, XK_Return);
  ASSERT_TRUE(WaitForLine("alert: modal \"Fonts in \"Fonts.indd\":", mark)) << Tail();
  EXPECT_TRUE(Saw("Headline Sans Bold (missing)", mark)) << Tail();
  EXPECT_TRUE(Saw("Times New Roman", mark)) << Tail();
  EXPECT_FALSE(Saw("Times New Roman (missing)", mark)) << Tail();
}

// A toolkit dialog waiting for the user sleeps and keeps the journal quiet, as an idle host with a
// document does; when it goes, the main window beneath is drawn again without the pointer moving.
TEST_F(MainWindowDocuments, AWaitingDialogSleepsAndTheWindowBeneathRepaintsWhenItGoes) {
  Start();
  ASSERT_TRUE(OpenDocument("Alpha.indd")) << Tail();
  x_->MoveTo(0, 0);
  // Settled first: the start-up's idle work is done.
  ASSERT_TRUE(host_->WaitFor("idle: ran \"Engine idle task\" -> next cycle", kEventDeadline)) << Tail();
  ASSERT_TRUE(host_->WaitForQuietJournal(1500ms, kEventDeadline)) << Tail();
  int width = 0, height = 0;
  const std::vector<uint32_t> before = Picture(main_, width, height);
  const hosttest::IdleCount idle = hosttest::CountWhileIdleUndisturbed(*host_, 8s);
  std::cout << "idle with a document: " << idle << "\n";
  hosttest::ExpectIdle(idle);
  if (HasFailure()) std::cout << Tail();

  // Zel > Local Login...: the toolkit's modal dialog, with text fields.
  const std::vector<XWindow> windows = x_->MappedTopLevels();
  std::size_t mark = Mark();
  menus_->ChooseByPointer("Zel", "Zel > Local Login...");
  ASSERT_TRUE(WaitForLine("menu: chose Zel > Local Login...", mark)) << Tail();
  const XWindow dialog = x_->WaitForNewWindow(windows, 20s, xtest::XTestDriver::NewWindow::kFramed);
  ASSERT_NE(dialog, 0u) << Tail();
  // The pointer crosses the dialog, leaves it and rests beside it (the toolkit then watches where it
  // goes, for its text fields).
  const Box box = x_->BoundsOf(dialog);
  x_->MoveTo(box.CentreX(), box.CentreY(), 4);
  x_->MoveTo(0, 0, 4);
  ASSERT_TRUE(host_->WaitForQuietJournal(1500ms, kEventDeadline)) << Tail();
  // The host's nested loop sleeps and journals nothing while the dialog waits; the toolkit's
  // windows are painted by the loop, not by a timer of their own at the display's rate.
  const hosttest::IdleCount waiting = hosttest::CountWhileIdleUndisturbed(*host_, 12s);
  std::cout << "a waiting dialog: " << waiting << "\n";
  hosttest::ExpectIdle(waiting);
  if (HasFailure()) std::cout << Tail();

  // Escape closes it (a key that comes before the toolkit's loop took the focus is lost: again
  // until it goes); the main window shows what it showed before, the pointer left where it is.
  ASSERT_TRUE(::WaitUntil(
      [&] {
        x_->Focus(dialog);
        x_->Key(0, XK_Escape);
        return ::WaitUntil([&] { return !x_->Viewable(dialog); }, 1s);
      },
      kEventDeadline))
      << "the dialog stayed";
  EXPECT_TRUE(::WaitUntil([&] { return Picture(main_, width, height) == before; }, kEventDeadline))
      << "the dialog's pixels stayed";
}

// File > Open...'s field shows the profile folder selected: the path typed takes its place (it was
// appended to the folder). Layout > Go to Page... (Ctrl+J) asks for a number, the current one
// selected: typing "12" over "3" goes to page 12, whose frame the view then shows, and the tool bar
// names the page; a number the document lacks is named on the status line.
TEST_F(MainWindowDocuments, ThePathFieldIsSelectedSoATypedPathOrPageNumberReplacesIt) {
  Start();
  std::size_t mark = Mark();
  std::vector<XWindow> before = x_->MappedTopLevels();
  KeyToMain(XK_Control_L, XK_o);
  XWindow dialog = x_->WaitForNewWindow(before, 20s);
  ASSERT_NE(dialog, 0u) << Tail();
  ASSERT_TRUE(x_->WaitPainted(dialog, 3, 10s));
  Screenshot(dialog, "open-dialog-path-selected.png");
  int width = 0, height = 0;
  std::vector<uint32_t> pixels = Picture(dialog, width, height);
  // The selection's highlight behind the folder's name.
  EXPECT_GT(std::count(pixels.begin(), pixels.end(), 0x3874D8u), 200) << "the path is not shown selected";
  x_->Focus(dialog);
  x_->Type((Profile() / "Pages.indd").string());
  x_->Key(0, XK_Return);
  const auto fit = WaitForLine("view: fit page", mark);
  ASSERT_TRUE(fit) << Tail();
  EXPECT_TRUE(Saw("document: open \"" + (Profile() / "Pages.indd").string() + "\" with a view", mark)) << Tail();

  // Where the view shows the frame's middle after it fitted a page, and the colour there once it is
  // the one expected (or the last seen).
  const auto frameColour = [&](const std::string& fitLine, bool red) -> std::optional<uint32_t> {
    std::smatch match;
    static const std::regex kWhere(R"(page origin at screen ([-0-9.]+), ([-0-9.]+); ([0-9.]+) pixels per point)");
    if (!std::regex_search(fitLine, match, kWhere)) return std::nullopt;
    PageOnScreen page{std::stod(match[1]), std::stod(match[2]), std::stod(match[3])};
    const Box window = x_->BoundsOf(main_);
    const int x = page.X((kFrame.left + kFrame.right) / 2) - window.x, y = page.Y((kFrame.top + kFrame.bottom) / 2) - window.y;
    std::optional<uint32_t> colour;
    ::WaitUntil(
        [&] {
          const std::vector<uint32_t> now = Picture(main_, width, height);
          if (x < 0 || y < 0 || x >= width || y >= height) return false;
          colour = now[static_cast<std::size_t>(y) * width + x];
          return red ? IsRed(*colour) : IsBlue(*colour);
        },
        10s);
    return colour;
  };
  // Each number typed over the one the field shows; the page the view fits and its frame's colour.
  struct Step {
    const char* typed;
    const char* page;
    bool red;
  };
  for (const Step& step : {Step{"3", "go to page 3 of 14", false}, Step{"12", "go to page 12 of 14", true}}) {
    SCOPED_TRACE(step.typed);
    mark = Mark();
    before = x_->MappedTopLevels();
    KeyToMain(XK_Control_L, XK_j);
    dialog = x_->WaitForNewWindow(before, 20s);
    ASSERT_NE(dialog, 0u) << Tail();
    ASSERT_TRUE(x_->WaitPainted(dialog, 3, 10s));
    if (std::string(step.typed) == "12") Screenshot(dialog, "go-to-page-dialog.png");
    x_->Focus(dialog);
    x_->Type(step.typed);
    x_->Key(0, XK_Return);
    ASSERT_TRUE(WaitForLine(step.page, mark)) << Tail();
    const auto shown = WaitForLine("view: fit page", mark);
    ASSERT_TRUE(shown) << Tail();
    const std::optional<uint32_t> colour = frameColour(*shown, step.red);
    ASSERT_TRUE(colour) << Tail();
    EXPECT_EQ(IsRed(*colour), step.red) << std::hex << *colour;
    EXPECT_FALSE(Saw("There is no page", mark)) << Tail();
  }
  Screenshot(main_, "go-to-page-12.png");

  // A page the document lacks: the view stays, the status line says so.
  mark = Mark();
  before = x_->MappedTopLevels();
  KeyToMain(XK_Control_L, XK_j);
  dialog = x_->WaitForNewWindow(before, 20s);
  ASSERT_NE(dialog, 0u) << Tail();
  x_->Focus(dialog);
  x_->Type("40");
  x_->Key(0, XK_Return);
  ASSERT_TRUE(WaitForLine("status: last error: There is no page \"40\" in this document (it has 14).", mark)) << Tail();
  EXPECT_FALSE(Saw("view: fit page", mark)) << Tail();
}

// A document named on the command line that cannot be opened is named in the alert File > Open
// shows, with the reason; the host goes on without it.
TEST_F(MainWindowDocuments, ADocumentTheCommandLineNamesThatCannotOpenIsNamedInAnAlert) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("zelhost-open-argument-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  WriteDamagedDocument(folder / "Broken.indd");
  Start(std::nullopt, {"--open", (folder / "Broken.indd").string()});
  const XWindow alert = WaitForAlert(0);
  ASSERT_NE(alert, 0u) << Tail();
  Screenshot(alert, "open-argument-damaged.png");
  x_->Key(0, XK_Return);
  ASSERT_TRUE(WaitForLine("alert: modal \"Cannot open \"Broken.indd\".", 0)) << Tail();
  EXPECT_TRUE(Saw("The file is damaged at byte ", 0)) << Tail();
  EXPECT_TRUE(WaitForLine("loop: running", 0)) << Tail();
  EXPECT_NE(host_->Stderr().find("cannot open \"" + (folder / "Broken.indd").string() + "\""), std::string::npos)
      << host_->Stderr();
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace hs
