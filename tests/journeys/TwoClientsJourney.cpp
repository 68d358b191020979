// Journey "two clients": the editor and the reader work at once on one server, each in a client of
// their own (the editor's session from the server's local client service, the reader's from one of
// the test's), and both stay online throughout. The editor checks the first document's pages out
// from the browser's popup menu; the reader finds the same document in his browser and opens it
// read-only from its popup menu; then a program of the reader's desktop asks his client to check the
// page out for editing: the server refuses the lock, his client says so in its error dialog with the
// error's own text ("Could not lock page") and the server's reason under it, and answers the program
// with no error of its own (the user was shown it); the editor's check-out stands.

#include "PageJourneyTest.h"

#include "WaitUntil.h"
#include "testing/dataset/SimInteractiveDataSet.h"

#include <X11/keysym.h>

#include <algorithm>
#include <future>
#include <optional>
#include <string>
#include <vector>

namespace journeys {
namespace {

constexpr int kDocument = SimInteractiveDataSet::kFirstDocumentId;
constexpr int kPage = SimInteractiveDataSet::kFirstPageId;

class TwoClients : public PageJourneyTest {
protected:
  // The server's login events since the start.
  std::size_t Logins() const {
    const std::vector<std::string> events = ServerEvents();
    return static_cast<std::size_t>(std::count_if(events.begin(), events.end(), [](const std::string& event) {
      return event.rfind("login ", 0) == 0 && event.find("credentials=accepted") != std::string::npos;
    }));
  }
};

TEST_F(TwoClients, TheReaderIsRefusedTheEditorsLockAndBothStayOnline) {
  ASSERT_TRUE(WaitForJournal("status: connection: Online")) << Report();
  ASSERT_TRUE(WaitForServerEvent("ExecCommand 160 ")) << Report();

  // The editor checks the first document's pages out from the browser.
  const XWindow properties = ListDocuments();
  ASSERT_NE(properties, 0u) << "the editor's documents were not listed\n" << Report();
  std::size_t journal = JournalMark();
  std::size_t mark = ServerMark();
  ASSERT_TRUE(ChooseFromDocumentMenu(x_->BoundsOf(properties), 0)) << Report();
  ASSERT_TRUE(WaitForServerEvent("checkout user=editor documents=" + std::to_string(kDocument), mark)) << Report();
  std::filesystem::path document;
  PageOnScreen page;
  ASSERT_TRUE(WaitForPageInView(journal, document, page)) << Report();
  Step("editor checked out");
  // The editor's palette goes: the reader's windows come over the same place.
  ASSERT_TRUE(Choose("Window > Object Properties")) << Report();

  // The reader's client starts beside it and signs in.
  mark = ServerMark();
  std::unique_ptr<OtherClient> reader = StartOtherClient(SimInteractiveDataSet::kReaderUserId, L"Luis Lector");
  ASSERT_TRUE(reader) << Report();
  ASSERT_TRUE(WaitForOtherJournal(*reader, "status: connection: Online")) << Report();
  ASSERT_TRUE(WaitForOtherJournal(*reader, "status: user: lector")) << Report();
  ASSERT_TRUE(WaitForServerEvent("ExecCommand 160 ", mark)) << Report();
  Step("reader signed in");

  // The reader lists the documents in his browser and opens the first one read-only from its menu.
  x_->Focus(reader->main);
  mark = ServerMark();
  const std::size_t readerJournal = reader->host->Journal().size();
  ASSERT_TRUE(ChooseIn(*reader, "Window > Object Properties")) << Report();
  ASSERT_TRUE(WaitForServerEvent("\"SelectorPalette/ObjectProperty\"]]]", mark)) << Report();
  const XWindow readerProperties = x_->WaitForWindow("Object Properties", kWait);
  ASSERT_NE(readerProperties, 0u) << Report();
  ASSERT_TRUE(x_->WaitPainted(readerProperties, 8, kWait));
  const Box sheet = x_->BoundsOf(readerProperties);
  mark = ServerMark();
  ASSERT_TRUE(ChooseFromList(sheet.x + 300, sheet.y + 20, 0)) << Report();
  ASSERT_TRUE(WaitForServerEvent("ExecCommand 191 [102, 7,", mark)) << Report();
  mark = ServerMark();
  ASSERT_TRUE(WaitUntil(
      [&] {
        x_->Click(sheet.x + 77, sheet.y + 190);
        return WaitForServerEvent("ExecCommand 173 ", mark, 3s).has_value();
      },
      kWait))
      << Report();
  x_->WaitPainted(readerProperties, 8, kWait);
  Step("reader's documents");
  mark = ServerMark();
  ASSERT_TRUE(ChooseFromDocumentMenu(sheet, 1)) << Report();
  ASSERT_TRUE(WaitForServerEvent("checkout user=lector read-only documents=" + std::to_string(kDocument), mark))
      << Report();
  ASSERT_TRUE(WaitForOtherJournal(*reader, "\" with a view", readerJournal)) << Report();
  Step("reader opened it read-only");

  // A program of the reader's desktop asks his client for the page to edit: the server refuses the
  // lock, and the client says so.
  mark = ServerMark();
  const std::size_t readerRefusal = reader->host->Journal().size();
  const std::vector<XWindow> before = x_->MappedTopLevels();
  std::future<std::string> refused = std::async(std::launch::async, [&] {
    return PostToListenerOn(reader->listenerPort, "RetirarPagina-Request",
                            "<m-SoloLectura>false</m-SoloLectura><m-CheckoutLayout>true</m-CheckoutLayout>"
                            "<m-CheckoutContent>true</m-CheckoutContent><m-AllEis>false</m-AllEis>"
                            "<m-StageId>1</m-StageId><m-Paginas>" +
                                std::to_string(kPage) + "</m-Paginas>");
  });
  ASSERT_TRUE(WaitForServerEvent("checkout user=lector refused", mark)) << Report();
  const XWindow refusal = WaitForNewDialog(before, kErrorDialog);
  ASSERT_NE(refusal, 0u) << "no dialog\n" << Report();
  ASSERT_TRUE(x_->WaitPainted(refusal, 8, kWait));
  // The reader's client shows the code's own text, the server's reason under it.
  const std::optional<std::string> shown = WaitForOtherJournal(*reader, "error: dialog ", readerRefusal);
  ASSERT_TRUE(shown) << Report();
  EXPECT_EQ(*shown, "error: dialog ERR_BLOQUEAR_PAGINA(3) \"Could not lock page\\nUser lector may not check out pages\"");
  Step("reader refused the lock");
  ASSERT_TRUE(CloseDialog(refusal)) << "the refusal stayed\n" << Report();
  ASSERT_EQ(refused.wait_for(kWait), std::future_status::ready) << Report();
  // The order shown to the user is no error of the order: the program is answered without one.
  const std::string answer = refused.get();
  EXPECT_NE(answer.find(">-1</m-nSuccess>"), std::string::npos) << answer;
  EXPECT_EQ(answer.find("m-Error"), std::string::npos) << answer;
  Step("refusal closed");

  // Both are still online, each signed in once: nobody logged the other out.
  EXPECT_EQ(Logins(), 2u) << ::testing::PrintToString(ServerEvents());
  const std::vector<std::string> editorLines = host_->Journal();
  const std::vector<std::string> readerLines = reader->host->Journal();
  for (const std::vector<std::string>* lines : {&editorLines, &readerLines}) {
    std::string last;
    for (const std::string& line : *lines)
      if (line.rfind("status: connection: ", 0) == 0) last = line;
    EXPECT_EQ(last, "status: connection: Online");
  }
  // The editor's lock stands: the server saw no check-in, no release.
  for (const std::string& event : ServerEvents()) {
    EXPECT_EQ(event.rfind("checkin ", 0), std::string::npos) << event;
    EXPECT_EQ(event.find("checkout user=lector documents="), std::string::npos) << event;
  }

  reader->host->Signal(SIGTERM);
  reader->host->WaitExit(kWait);
}

}  // namespace
}  // namespace journeys
