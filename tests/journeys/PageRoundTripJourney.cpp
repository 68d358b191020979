// Journey "page round trip": the editor checks a page out (it opens in a layout view), opens the
// content palette beside it, edits a word of the article's body in the view with the text tool, and checks the page in from
// the Zel Document menu. The server holds a new version of the page's document whose body frame has the
// edited text, as the stand-in's file reader lists it.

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

class PageRoundTrip : public PageJourneyTest {};

TEST_F(PageRoundTrip, ACheckedOutPageIsEditedInTheViewAndCheckedIn) {
  ASSERT_TRUE(WaitForJournal("status: connection: Online")) << Report();
  ASSERT_TRUE(WaitForServerEvent("ExecCommand 160 ")) << Report();
  std::filesystem::path document;
  PageOnScreen page;
  ASSERT_TRUE(CheckOutPage(SimInteractiveDataSet::kFirstPageId, document, page)) << Report();
  const auto before = LineWith(ListDocument(document), {"frame ", "at=36.0,132.0,", std::string("text=\"") + kFirstWord});
  ASSERT_TRUE(before) << ::testing::PrintToString(ListDocument(document));
  Step("page checked out");

  // The content palette places content through its own view (a double click on a node puts it
  // into the selection); its component starts no drags. It opens beside the page.
  const XWindow palette = OpenPalette("Content");
  ASSERT_NE(palette, 0u) << Report();
  Step("content palette");

  // A double click at the start of the body's first line takes the text tool and puts the caret
  // before the first word; five deletions take the word away and the new one is typed.
  const std::size_t caret = JournalMark();
  x_->DoubleClick(page.X(kBodyLeft + 1), page.Y(kBodyTop + 6));
  const auto placed = WaitForJournal("view: caret story ", caret);
  ASSERT_TRUE(placed) << JournalOf({"view"}) << Report();
  EXPECT_NE(placed->find(" at 0"), std::string::npos) << *placed;
  for (int i = 0; i < 5; ++i) x_->Key(0, XK_Delete);
  x_->Type("Cronica");
  Step("word edited");

  // Zel Document > Check In Layout and Content: the server takes the document as a new version.
  const std::size_t checkIn = ServerMark();
  const std::vector<XWindow> windows = x_->MappedTopLevels();
  ASSERT_TRUE(Choose("Zel Document > Check In Layout and Content")) << Report();
  // The stages stay as they are.
  ASSERT_NE(PassStageDialog(windows), 0u) << Report();
  const auto stored = WaitForServerEvent("store-put document=", checkIn);
  ASSERT_TRUE(stored) << "no new version stored\n" << Report();
  EXPECT_TRUE(WaitForServerEvent("checkin user=editor document=", checkIn)) << Report();
  Step("checked in");

  // The stored version's body frame has the edited word in place of the old one.
  std::smatch match;
  ASSERT_TRUE(std::regex_search(*stored, match, std::regex(R"(file=(.+)$)"))) << *stored;
  const std::vector<std::string> listing = ListDocument(match[1].str());
  const auto body = LineWith(listing, {"frame ", "at=36.0,132.0,"});
  ASSERT_TRUE(body) << ::testing::PrintToString(listing);
  const std::string oldText = before->substr(before->find("text=\"") + 6 + std::string(kFirstWord).size());
  EXPECT_NE(body->find("text=\"Cronica" + oldText), std::string::npos) << *body << "\nbefore: " << *before;
}

}  // namespace
}  // namespace journeys
