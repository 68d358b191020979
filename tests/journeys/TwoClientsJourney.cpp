// Journey "two clients": two editors work at once on one server, each in a client of their own (the
// first's session from the server's local client service, the second's from one of the test's),
// and both stay online throughout. The first checks the first document's pages out from the
// browser's popup menu; the second, who may check pages out as well, finds the same document in her
// browser and opens it read-only from its popup menu; then a program of her desktop asks her client
// to check the page out for editing: the server refuses the lock the first editor holds, her client
// says so in its error dialog with the error's own text ("Could not lock page") and the server's
// reason under it, which names the holder, and answers the program with no error of its own (the
// user was shown it); the first editor's check-out stands.

#include "PageJourneyTest.h"

#include "WaitUntil.h"
#include "testing/dataset/SimInteractiveDataSet.h"

#include <X11/keysym.h>

#include <algorithm>
#include <cstdlib>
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

TEST_F(TwoClients, TheSecondEditorIsRefusedTheFirstOnesLockAndBothStayOnline) {
  ASSERT_TRUE(WaitForJournal("status: connection: Online")) << Report();
  ASSERT_TRUE(WaitForServerEvent("ExecCommand 160 ")) << Report();

  // The editor checks the first document's pages out from the browser.
  const XWindow properties = ListDocuments();
  ASSERT_NE(properties, 0u) << "the editor's documents were not listed\n" << Report();
  std::size_t journal = JournalMark();
  std::size_t mark = ServerMark();
  ASSERT_TRUE(ChooseFromDocumentMenu(x_->BoundsOf(properties), 0)) << Report();
  ASSERT_TRUE(WaitForServerEvent("checkout user=editor documents=" + std::to_string(kDocument), mark)) << Report();
  // The server's journal says who holds the document: the editor, in her session.
  const std::optional<std::string> locked = WaitForServerEvent(
      "lock document=" + std::to_string(kDocument) + " user=" + std::to_string(SimInteractiveDataSet::kEditorUserId) + " ",
      mark);
  ASSERT_TRUE(locked) << Report();
  const std::size_t sessionAt = locked->find(" session=");
  ASSERT_NE(sessionAt, std::string::npos) << *locked;
  const int editorSession = std::atoi(locked->c_str() + sessionAt + 9);
  std::filesystem::path document;
  PageOnScreen page;
  ASSERT_TRUE(WaitForPageInView(journal, document, page)) << Report();
  Step("editor checked out");
  // The editor's palette goes: the reader's windows come over the same place.
  ASSERT_TRUE(Choose("Window > Object Properties")) << Report();

  // The second editor's client starts beside it and signs in.
  mark = ServerMark();
  std::unique_ptr<OtherClient> reader = StartOtherClient(SimInteractiveDataSet::kLayoutUserId, L"Marta Maquetista");
  ASSERT_TRUE(reader) << Report();
  ASSERT_TRUE(WaitForOtherJournal(*reader, "status: connection: Online")) << Report();
  ASSERT_TRUE(WaitForOtherJournal(*reader, "status: user: maqueta")) << Report();
  ASSERT_TRUE(WaitForServerEvent("ExecCommand 160 ", mark)) << Report();
  Step("second editor signed in");

  // She lists the documents in her browser and opens the first one read-only from its menu.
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
  ASSERT_TRUE(WaitForServerEvent("ExecCommand 191 [" + std::to_string(SimInteractiveDataSet::kLayoutUserId) + ", 7,", mark))
      << Report();
  mark = ServerMark();
  ASSERT_TRUE(WaitUntil(
      [&] {
        x_->Click(sheet.x + 77, sheet.y + 190);
        return WaitForServerEvent("ExecCommand 173 ", mark, 3s).has_value();
      },
      kWait))
      << Report();
  x_->WaitPainted(readerProperties, 8, kWait);
  Step("second editor's documents");
  mark = ServerMark();
  ASSERT_TRUE(ChooseFromDocumentMenu(sheet, 1)) << Report();
  ASSERT_TRUE(WaitForServerEvent("checkout user=maqueta read-only documents=" + std::to_string(kDocument), mark))
      << Report();
  ASSERT_TRUE(WaitForOtherJournal(*reader, "\" with a view", readerJournal)) << Report();
  Step("second editor opened it read-only");

  // A program of her desktop asks her client for the page to edit: the server refuses the lock the
  // first editor holds, and the client says so.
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
  ASSERT_TRUE(WaitForServerEvent("lock-refused document=" + std::to_string(kDocument) + " user=" +
                                     std::to_string(SimInteractiveDataSet::kLayoutUserId),
                                 mark))
      << Report();
  const XWindow refusal = WaitForNewDialog(before, kErrorDialog);
  ASSERT_NE(refusal, 0u) << "no dialog\n" << Report();
  ASSERT_TRUE(x_->WaitPainted(refusal, 8, kWait));
  // Her client shows the code's own text, the server's reason, naming the holder, under it.
  const std::optional<std::string> shown = WaitForOtherJournal(*reader, "error: dialog ", readerRefusal);
  ASSERT_TRUE(shown) << Report();
  EXPECT_EQ(*shown, "error: dialog ERR_BLOQUEAR_PAGINA(3) \"Could not lock page\\nPage " + std::to_string(kPage) +
                        " is checked out by Elena Editora (session " + std::to_string(editorSession) + ")\"");
  Step("second editor refused the lock");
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
  // The first editor's lock stands: the server saw no check-in, no release, no second lock.
  for (const std::string& event : ServerEvents()) {
    EXPECT_EQ(event.rfind("checkin ", 0), std::string::npos) << event;
    EXPECT_EQ(event.find("checkout user=maqueta documents="), std::string::npos) << event;
    EXPECT_EQ(event.rfind("unlock document=" + std::to_string(kDocument) + " ", 0), std::string::npos) << event;
  }

  reader->host->Signal(SIGTERM);
  reader->host->WaitExit(kWait);
}

}  // namespace
}  // namespace journeys
