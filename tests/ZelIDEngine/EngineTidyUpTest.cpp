// The idle task's tidy-up after a failing command, against the simulated content server: the first
// fetcher's documents given back in engine mode and kept in interactive mode, the second fetcher's
// documents closed in both, and both fetchers forgetting their documents.

#include "InDesignModel/ContentManager/DocFromServerTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "ZelIDEngine/EngineTestSupport.h"
#include "ZelIDEngine/ZelEngineCommangManager.h"
#include "ZelIDEngine/ZelEngineIdleTask.h"
#include "common/SCErrorTypes.h"
#include "common/VySoapException.h"
#include "commonZi/ContentManager/ZelDocFromServer.h"
#include "session/ZelClientConfig.h"
#include "soap/SoapWire.h"
#include "soapH.h"

namespace {

using namespace doc_from_server_test;

/// The document the first fetcher gets (and the command works on), and the one the second gets.
constexpr int kWorkedDocument = 7;
constexpr int kSourceDocument = 8;

/// The parameter is the engine mode of the client configuration.
class EngineTidyUp : public DocFromServerTest, public ::testing::WithParamInterface<bool>
{
protected:
  void SetUp() override
  {
    // The base fixture goes first, because the simulated server and the folders used below are its
    // members.
    DocFromServerTest::SetUp();
    // Appending keeps whatever the configuration file already holds. The mode has to be in the
    // file before anything asks for it, and the assertion that follows ends the test if the
    // configuration answers with another value.
    std::ofstream(home_.Path() / "ZelClient.cfg", std::ios::app)
        << "[ZelENGINE]\nEngineMode=" << (GetParam() ? "true" : "false") << "\n";
    ASSERT_EQ(ZelClientConfig::GetInstance().GetEngineMode(), GetParam()) << "the mode was read before";
    // The script below takes its own copy of these bytes, because the fetches call it after SetUp
    // has returned and its locals are gone.
    const std::string bytes = DocumentBytes(Scratch(), {1, 1});
    ASSERT_FALSE(bytes.empty());
    // Each fetch asks for one document id and gets that document's file with one checked-out EI,
    // numbered 100 above the document.
    server_.SetScript(kGetDocuments, [bytes](const SimRequest& request) {
      // Document 7 is answered with doc7.hsd and item 107, document 8 with doc8.hsd and item 108,
      // so an item id in a later undo request tells which document it came from. A request without
      // ids counts as document 0, which avoids reading the front of an empty vector.
      const std::vector<int> ids = IntList(request, 1);
      const int id = ids.empty() ? 0 : ids.front();
      const std::string name = "doc" + std::to_string(id) + ".hsd";
      return FetchAnswer({FetchRow(id, DocumentFile(name, std::wstring(name.begin(), name.end()), bytes))},
                         {{100 + id, true, true, false, 0, id, 3}});
    });
    server_.SetAnswer(kUndo, SimAnswer::Data({}));
  }

  static bool IsOpen(int documentId) { return KelDocument::FindOpenDocument(documentId, 1).IsValid(); }

  // Holds the requests the commands are built on. As a fixture member it outlives the commands,
  // which are locals of the test bodies.
  soap_test::WireContext wire_;
};

// Drives the idle task directly, without the host: Push queues the command, and one RunTask on
// this thread runs its work and its tidy-up. The command is given no tidy-up step, so TestCommand
// falls back to SoapCommandEng::Cleanup, which is the behaviour checked here.
TEST_P(EngineTidyUp, AFailingCommandsFetchesAreUndoneInEngineModeAndItsSourcesClosed)
{
  const bool engineMode = GetParam();
  ZelEngineIdleTask task(nullptr);
  // Has to be recorded inside the work: when the assertions run, the tidy-up has already closed
  // one or both documents.
  bool fetched = false;
  engine_test::TestCommand command(engine_test::NewRequest(wire_.get(), 101), [&](engine_test::TestCommand& self) {
    self.FirstFetcher().AddDocumentId(kWorkedDocument);
    self.FirstFetcher().GetDocuments(false, false, false, false);
    self.SecondFetcher().AddDocumentId(kSourceDocument);
    self.SecondFetcher().GetDocuments(false, false, false, false);
    fetched = IsOpen(kWorkedDocument) && IsOpen(kSourceDocument);
    // Thrown only after both fetches, so that each fetcher holds an open document when the tidy-up
    // starts.
    ThrowSoapException(VySoapException(ERR_ERROR_INTERNO, "Page not found"));
  });
  ZelEngineCommangManager::GetInstance().Push(&command);

  task.RunTask(0, nullptr);
  command.WaitDone();

  ASSERT_TRUE(fetched) << "both documents were open while the command ran";
  vys__CResponseData* response = command.GetResponse();
  ASSERT_NE(response->mError, nullptr);
  EXPECT_EQ(response->mError->GetInt(0), ERR_ERROR_INTERNO);
  EXPECT_EQ(response->mError->GetString(1), L"Page not found") << "the tidy-up left the command's error";
  ASSERT_NE(response->mInfo, nullptr);
  EXPECT_EQ(response->mInfo->__sizeitem, 2) << "one information pair: the tidy-up failed nowhere";

  EXPECT_EQ(server_.Journal().CountForCode(kGetDocuments), 2);
  // Both documents came with a checked-out item, yet at most one undo is sent: in engine mode it
  // names item 107 only, and item 108 of the source document is never given back.
  EXPECT_EQ(server_.Journal().CountForCode(kUndo), engineMode ? 1 : 0);
  if (engineMode)
    EXPECT_EQ(IntList(LastRequest(kUndo), 0), std::vector<int>{100 + kWorkedDocument}) << "only the worked document";
  EXPECT_EQ(IsOpen(kWorkedDocument), !engineMode) << "interactive mode keeps the user's document";
  EXPECT_FALSE(IsOpen(kSourceDocument));
  // The list is emptied in both modes, so in interactive mode document 7 stays open although its
  // fetcher no longer knows it.
  EXPECT_TRUE(command.FirstFetcher().GetOpenDocuments().empty());
  EXPECT_TRUE(command.SecondFetcher().GetOpenDocuments().empty());
}

// Both steps throw here. The reply has room for one error and must keep the one from the work, so
// the log is the only place where the second can be found.
TEST_P(EngineTidyUp, ATidyUpFailureAfterAFailedCommandIsLoggedAndLeavesTheCommandsError)
{
  ZelEngineIdleTask task(nullptr);
  engine_test::TestCommand command(
      engine_test::NewRequest(wire_.get(), 101),
      [](engine_test::TestCommand&) { ThrowSoapException(VySoapException(ERR_ERROR_INTERNO, "Page not found")); },
      [](engine_test::TestCommand&) { throw std::runtime_error("temporary file held open"); });
  ZelEngineCommangManager::GetInstance().Push(&command);

  task.RunTask(0, nullptr);
  command.WaitDone();

  vys__CResponseData* response = command.GetResponse();
  ASSERT_NE(response->mError, nullptr);
  EXPECT_EQ(response->mError->GetInt(0), ERR_ERROR_INTERNO);
  EXPECT_EQ(response->mError->GetString(1), L"Page not found") << "the tidy-up's failure replaced the command's";
  const std::string log = server_call_test::ReadLogs(LogFolder());
  EXPECT_NE(log.find("temporary file held open"), std::string::npos) << "the tidy-up's failure is logged\n" << log;
}

// With no earlier error to keep, the tidy-up's exception becomes the reply. A std::runtime_error
// carries no code of its own and is reported as ERR_ERROR_INTERNO.
TEST_P(EngineTidyUp, ATidyUpFailureAfterASucceededCommandIsItsReply)
{
  ZelEngineIdleTask task(nullptr);
  engine_test::TestCommand command(
      engine_test::NewRequest(wire_.get(), 101), [](engine_test::TestCommand&) {},
      [](engine_test::TestCommand&) { throw std::runtime_error("temporary file held open"); });
  ZelEngineCommangManager::GetInstance().Push(&command);

  task.RunTask(0, nullptr);
  command.WaitDone();

  vys__CResponseData* response = command.GetResponse();
  ASSERT_NE(response->mError, nullptr) << "a failed tidy-up never reads as success";
  EXPECT_EQ(response->mError->GetInt(0), ERR_ERROR_INTERNO);
}

// Runs each test once per mode; the generator puts a readable mode name into the test's name
// instead of an index.
INSTANTIATE_TEST_SUITE_P(Modes, EngineTidyUp, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "EngineMode" : "InteractiveMode";
                         });

} // namespace
