// Journey "save changes": the editor edits a checked-out page and is asked before anything closes.
// File > Quit with the edit unsaved asks "Save changes to ...?"; Cancel keeps everything open.
// File > Close, Save: the local copy holds the edit; the page checked out again opens that copy, and
// its check-in gives the server a version with the edit. Checked out and edited once more, File >
// Close, Don't Save: the document closes without writing, the server's check-out stays (nothing is
// checked in or given back; checked out again, the local copy opens as it was) and the status line
// says so.

#include "PageJourneyTest.h"

#include "testing/dataset/SimInteractiveDataSet.h"

#include <X11/keysym.h>

#include <regex>

namespace journeys {
namespace {

// The body frame of every page of the data set (page coordinates, points) and its text's first
// word.
constexpr double kBodyLeft = 36, kBodyTop = 132;
constexpr const char* kFirstWord = "Texto";

class SaveChanges : public PageJourneyTest {
protected:
  // A double click at the start of the body's first line takes the text tool and puts the caret
  // before its first word; the word is typed there.
  bool TypeIntoBody(const PageOnScreen& page, const std::string& word) {
    const std::size_t caret = JournalMark();
    x_->DoubleClick(page.X(kBodyLeft + 1), page.Y(kBodyTop + 6));
    if (!WaitForJournal("view: caret story ", caret)) return false;
    x_->Type(word);
    return WaitForJournal("command: end ", caret).has_value();
  }
  // The host's alert from the mark: its window once shown; 0 when none came.
  XWindow Alert(std::size_t from) {
    const auto line = WaitForJournal("alert: window ", from);
    if (!line) return 0;
    const XWindow window = std::stoul(line->substr(line->rfind(' ') + 1));
    ::WaitUntil([&] { return x_->Viewable(window) && x_->WaitPainted(window, 2, std::chrono::milliseconds(100)); }, kWait);
    return window;
  }
  // The text of the body frame as the stand-in's file reader lists the document file.
  std::optional<std::string> BodyText(const std::filesystem::path& file) const {
    const auto body = LineWith(ListDocument(file), {"frame ", "at=36.0,132.0,"});
    if (!body) return std::nullopt;
    const std::size_t text = body->find("text=\"");
    return text == std::string::npos ? std::nullopt : std::optional<std::string>(body->substr(text + 6));
  }
};

TEST_F(SaveChanges, AnEditedPageIsAskedAboutSavedOrLetGoAndItsCheckOutStays) {
  ASSERT_TRUE(WaitForJournal("status: connection: Online")) << Report();
  ASSERT_TRUE(WaitForServerEvent("ExecCommand 160 ")) << Report();
  std::filesystem::path document;
  PageOnScreen page;
  ASSERT_TRUE(CheckOutPage(SimInteractiveDataSet::kFirstPageId, document, page)) << Report();
  const std::optional<std::string> original = BodyText(document);
  ASSERT_TRUE(original && original->rfind(kFirstWord, 0) == 0) << original.value_or("(no body)");
  ASSERT_TRUE(TypeIntoBody(page, "Nueva ")) << Report();
  Step("page edited");

  // File > Quit: the question; Cancel keeps the document open and the host running.
  std::size_t mark = JournalMark();
  ASSERT_TRUE(Choose("File > Quit")) << Report();
  XWindow alert = Alert(mark);
  ASSERT_NE(alert, 0u) << Report();
  Step("quit asks");
  x_->Key(0, XK_Escape);
  ASSERT_TRUE(WaitForJournal("app: quit cancelled", mark)) << Report();
  EXPECT_FALSE(WaitForJournal("document: close", mark, std::chrono::milliseconds(0)));
  EXPECT_FALSE(host_->WaitExit(std::chrono::milliseconds(500)).has_value()) << "zelhost ended";
  EXPECT_EQ(BodyText(document), original) << "nothing written yet";

  // File > Close, Save: the local copy holds the edit.
  mark = JournalMark();
  ASSERT_TRUE(Choose("File > Close")) << Report();
  ASSERT_NE(Alert(mark), 0u) << Report();
  x_->Key(0, XK_Return);
  ASSERT_TRUE(WaitForJournal("document: close \"" + document.filename().string() + "\"", mark)) << Report();
  EXPECT_TRUE(WaitForJournal("document: save \"" + document.filename().string() + "\" to", mark, std::chrono::milliseconds(0)));
  EXPECT_EQ(BodyText(document), "Nueva " + *original);
  Step("saved and closed");

  // Checked out again: the local copy opens, with the edit; its check-in gives the server a version
  // holding the edit.
  std::filesystem::path reopened;
  ASSERT_TRUE(CheckOutPage(SimInteractiveDataSet::kFirstPageId, reopened, page)) << Report();
  EXPECT_EQ(reopened, document) << "the local copy is opened";
  const std::size_t checkIn = ServerMark();
  const std::vector<XWindow> windows = x_->MappedTopLevels();
  ASSERT_TRUE(Choose("Zel Document > Check In Layout and Content")) << Report();
  ASSERT_NE(PassStageDialog(windows), 0u) << Report();
  const auto stored = WaitForServerEvent("store-put document=", checkIn);
  ASSERT_TRUE(stored) << "no new version stored\n" << Report();
  std::smatch match;
  ASSERT_TRUE(std::regex_search(*stored, match, std::regex(R"(file=(.+)$)"))) << *stored;
  EXPECT_EQ(BodyText(match[1].str()), "Nueva " + *original);
  Step("checked in");

  // Checked out and edited again; File > Close, Don't Save: closed without writing.
  ASSERT_TRUE(CheckOutPage(SimInteractiveDataSet::kFirstPageId, document, page)) << Report();
  const std::optional<std::string> checkedIn = BodyText(document);
  ASSERT_EQ(checkedIn, "Nueva " + *original);
  ASSERT_TRUE(TypeIntoBody(page, "Otra ")) << Report();
  const std::size_t server = ServerMark();
  mark = JournalMark();
  ASSERT_TRUE(Choose("File > Close")) << Report();
  ASSERT_NE(Alert(mark), 0u) << Report();
  Step("close asks");
  x_->Key(0, XK_Tab);
  x_->Key(0, XK_space);
  ASSERT_TRUE(WaitForJournal("document: close \"" + document.filename().string() + "\", changes discarded", mark)) << Report();
  const auto notice = WaitForJournal("status: notice: Closed \"" + document.filename().string() + "\" without saving", mark);
  ASSERT_TRUE(notice) << Report();
  EXPECT_EQ(*notice, "status: notice: Closed \"" + document.filename().string() + "\" without saving its changes.");
  x_->MoveTo(0, 0);
  Step("closed without saving");
  EXPECT_EQ(BodyText(document), checkedIn) << "the local copy lacks the discarded edit";
  // The server was told nothing: no check-in (49), no undone check-out (68).
  const std::vector<std::string> events = ServerEvents();
  for (std::size_t i = server; i < events.size(); ++i) {
    EXPECT_EQ(events[i].find("ExecCommand 49 "), std::string::npos) << events[i];
    EXPECT_EQ(events[i].find("ExecCommand 68 "), std::string::npos) << events[i];
  }
  // The page is still checked out to the editor: checked out again, the local copy opens as it was.
  std::filesystem::path again;
  ASSERT_TRUE(CheckOutPage(SimInteractiveDataSet::kFirstPageId, again, page)) << Report();
  EXPECT_EQ(again, document);
  EXPECT_EQ(BodyText(again), checkedIn);
}

}  // namespace
}  // namespace journeys
