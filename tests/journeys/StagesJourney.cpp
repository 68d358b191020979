// Journey "properties and stages": the editor checks a page out and, checking it in, moves the page
// and its article on to the next workflow stage in the change-stage dialog; the server takes both
// moves with the new version. The reader (the local client service hands the client his session)
// asks for the same page to edit: the server refuses the check-out, a dialog says so, and nothing
// changed on the server (no lock, no version, no stage).

#include "PageJourneyTest.h"

#include "testing/dataset/SimInteractiveDataSet.h"

#include <X11/keysym.h>

#include <cstdint>
#include <future>
#include <vector>

#include "WaitUntil.h"

namespace journeys {
namespace {

constexpr int kPage = SimInteractiveDataSet::kFirstPageId;

class Stages : public PageJourneyTest {};

TEST_F(Stages, TheEditorMovesThePageAndItsArticleOnAtCheckIn) {
  ASSERT_TRUE(WaitForJournal("status: connection: Online")) << Report();
  ASSERT_TRUE(WaitForServerEvent("ExecCommand 160 ")) << Report();
  std::filesystem::path document;
  PageOnScreen page;
  ASSERT_TRUE(CheckOutPage(kPage, document, page)) << Report();
  Step("page checked out");

  // Check In Layout and Content: before the check-in the client asks for the stages of the pages
  // and articles it checks in and offers the change-stage dialog, one row per page and article,
  // each at its stage (the first document's are at "Maquetacion").
  const std::size_t asked = ServerMark();
  const std::vector<XWindow> before = x_->MappedTopLevels();
  ASSERT_TRUE(Choose("Zel Document > Check In Layout and Content")) << Report();
  const auto question = WaitForServerEvent("ExecCommand 121 ", asked);
  ASSERT_TRUE(question) << Report();
  EXPECT_NE(question->find("[3101, 5, -"), std::string::npos) << "the pages first, without a new stage: " << *question;
  EXPECT_NE(question->find("[4101, 6, -"), std::string::npos) << *question;
  const XWindow dialog = WaitForNewWindow(before, kWait, kDialog);
  ASSERT_NE(dialog, 0u) << "no change-stage dialog\n" << Report();
  ASSERT_TRUE(x_->WaitPainted(dialog, 8, kWait));
  Step("change-stage dialog");

  // The first page's stage combo (pages table, first row) offers its stage and the next one:
  // "Redaccion" (the second entry); the same for the first article (articles table, first row).
  const Box box = x_->BoundsOf(dialog);
  ASSERT_TRUE(ChooseStage(box.x + 336, box.y + 65, 1)) << "no page stage chosen\n" << Report();
  Step("page stage chosen");
  ASSERT_TRUE(ChooseStage(box.x + 409, box.y + 219, 1)) << "no article stage chosen\n" << Report();
  Step("article stage chosen");

  // Check In with These Stages: the check-in runs with the moves; the server takes them with the new version.
  const std::size_t checkIn = ServerMark();
  // Return: "Check In with These Stages", the dialog's default button.
  ASSERT_TRUE(CloseDialog(dialog, XK_Return)) << "the dialog stayed\n" << Report();
  const auto checked = WaitForServerEvent("ExecCommand 121 ", checkIn);
  ASSERT_TRUE(checked) << Report();
  EXPECT_NE(checked->find("[3101, 5, 2,"), std::string::npos) << "the check-in names the new stage: " << *checked;
  EXPECT_NE(checked->find("[4101, 6, 2,"), std::string::npos) << *checked;
  EXPECT_TRUE(WaitForServerEvent("checkin user=editor document=2101 version=2", checkIn)) << Report();
  EXPECT_TRUE(WaitForServerEvent("stage user=editor page=3101 from=1 to=2", checkIn)) << Report();
  EXPECT_TRUE(WaitForServerEvent("stage user=editor ei=4101 from=1 to=2", checkIn)) << Report();
  Step("checked in");
  // Only what the user changed moved: the second page and article stay where they were.
  for (const std::string& event : ServerEvents()) {
    EXPECT_EQ(event.find("page=3102 from"), std::string::npos) << event;
    EXPECT_EQ(event.find("ei=4102 from"), std::string::npos) << event;
  }
}

class StagesReadOnly : public Stages {
protected:
  JourneyOptions Options() const override {
    JourneyOptions options;
    options.clientServiceUser = SimInteractiveDataSet::kReaderLogin;
    return options;
  }
};

TEST_F(StagesReadOnly, TheReaderIsRefusedTheCheckOutAndNothingChanges) {
  ASSERT_TRUE(WaitForJournal("status: connection: Online")) << Report();
  ASSERT_TRUE(WaitForJournal("status: user: lector")) << Report();
  ASSERT_TRUE(WaitForServerEvent("ExecCommand 160 ")) << Report();
  Step("signed in as reader");

  // The reader asks for the page to edit (to move it on): the server refuses to lock it for him,
  // and the client says so in a dialog, the server's reason under the error's own text.
  const std::size_t journal = JournalMark();
  const std::size_t mark = ServerMark();
  const std::vector<XWindow> before = x_->MappedTopLevels();
  std::future<std::string> checkOut = std::async(std::launch::async, [this] { return CheckOutThroughListener(kPage); });
  ASSERT_TRUE(WaitForServerEvent("checkout user=lector refused", mark)) << Report();
  const XWindow refusal = WaitForNewDialog(before, kErrorDialog);
  ASSERT_NE(refusal, 0u) << "no dialog\n" << Report();
  ASSERT_TRUE(x_->WaitPainted(refusal, 8, kWait));
  Step("check-out refused");
  ASSERT_TRUE(CloseDialog(refusal)) << "the refusal stayed\n" << Report();
  // The program that asked hears of the failure once the user closed the dialog.
  ASSERT_EQ(checkOut.wait_for(kWait), std::future_status::ready) << Report();
  const std::string answer = checkOut.get();
  EXPECT_NE(answer.find(">-1</m-nSuccess>"), std::string::npos) << "the listener answered no failure: " << answer;
  Step("refusal closed");

  // Nothing changed on the server: no lock, no version, no stage; no page opened in the client.
  const std::vector<std::string> events = ServerEvents();
  for (std::size_t i = mark; i < events.size(); ++i) {
    const std::string& event = events[i];
    EXPECT_EQ(event.find("checkout user=lector documents"), std::string::npos) << event;
    EXPECT_EQ(event.rfind("checkin ", 0), std::string::npos) << event;
    EXPECT_EQ(event.rfind("store-put ", 0), std::string::npos) << event;
    EXPECT_EQ(event.rfind("stage ", 0), std::string::npos) << event;
  }
  for (std::size_t i = journal; i < host_->Journal().size(); ++i)
    EXPECT_EQ(host_->Journal()[i].find("\" with a view"), std::string::npos) << host_->Journal()[i];
  EXPECT_FALSE(host_->WaitExit(0ms)) << "zelhost ended\n" << Report();
}

}  // namespace
}  // namespace journeys
