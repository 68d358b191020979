// The idle task's check-in message against the simulated content server: which messages offer to
// merge the open page document, and that a Yes merges it once.

#include "ui/shell/orders/VyIdleTask.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "FakeLoginData.h"
#include "FakeModelUtils.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelTestBlobs.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"
#include "session/ServerCallTestSupport.h"
#include "session/ZelLoginData.h"
#include "testing/ui/ScriptedModalService.h"
#include "ui/shell/orders/IdleTaskFakes.h"
#include "ui/shell/orders/KelOrdenManager.h"

namespace {

using orders_test::FakeCheckinMessage;

constexpr int kGetDocumentInfo = 286;
constexpr int kGetLastDocument = 69;
constexpr int kDocumentId = 5;
// The open document's version. A server version of 4 makes it the older one, and 3 makes the two
// equal.
constexpr int kOpenVersion = 3;

enum class Open { None, ReadOnly, Writable };

// One message case: how the document is open, what the server says about it, and whether a
// question and a merge must follow.
struct CheckinRow {
  const char* name;
  Open open;
  std::optional<int> serverType;  // none: the server answers an error
  int serverVersion;
  std::optional<int> answer;      // the question's scripted answer; none: no question expected
  int merges;
};

void PrintTo(const CheckinRow& row, std::ostream* out)
{
  *out << row.name;
}

// WithParamInterface adds the rows to a fixture that already has a googletest base; TestWithParam
// would bring in a second one.
class CheckinMessage : public server_call_test::ServerCallTest, public ::testing::WithParamInterface<CheckinRow>
{
 protected:
  void SetUp() override
  {
    ServerCallTest::SetUp();
    StartServer();
    // The host is held by pointer so that TearDown can destroy it at a chosen point, before the
    // base class's own clean-up.
    host_ = std::make_unique<hs::TestHost>();
    InstallTestBlobs();
    InstallWorkspaceFake<FakeModelUtils>();
    InstallWorkspaceFake<FakeLoginData>();
    checkins_ = InstallWorkspaceFake<FakeCheckinMessage>();
    ZelLoginData::GetInstance().Attach();
  }

  void TearDown() override
  {
    // The order is the reverse of the set-up: the document and its builder go while the host still
    // exists, then the login data is detached, and the host goes before the base fixture.
    document_.reset();
    builder_.reset();
    ZelLoginData::GetInstance().Detach();
    host_.reset();
    ServerCallTest::TearDown();
  }

  // Makes a document with the id that the message names, of type 1 as in the rows that offer a
  // merge. Only the read-only state differs between rows.
  void OpenDocument(bool readOnly)
  {
    builder_ = std::make_unique<hs::DocBuilder>();
    document_ = std::make_unique<KelDocument>(builder_->GetDocument());
    document_->SetDocumentId(kDocumentId);
    document_->SetDocType(1);
    document_->SetVersion(kOpenVersion);
    document_->SetReadOnly(readOnly);
  }

  std::unique_ptr<hs::TestHost> host_;
  std::unique_ptr<hs::DocBuilder> builder_;
  std::unique_ptr<KelDocument> document_;
  FakeCheckinMessage* checkins_ = nullptr;
};

TEST_P(CheckinMessage, OffersTheMergeOnlyForAnOlderOpenPageDocument)
{
  const CheckinRow& row = GetParam();
  if (row.open != Open::None)
    OpenDocument(row.open == Open::ReadOnly);
  if (row.serverType)
    server_.SetAnswer(kGetDocumentInfo, SimAnswer::Data({SimValue::Int(0), SimValue::Int(*row.serverType),
                                                         SimValue::Int(row.serverVersion)}));
  else
    server_.SetAnswer(kGetDocumentInfo, SimAnswer::Error(17, L"no such document"));
  std::atomic<int> merges{0};
  // A merge starts by asking for the last document, so counting these requests counts the merges
  // begun. The error answer ends the merge there, and no real document data is needed.
  server_.SetScript(kGetLastDocument, [&](const SimRequest&) {
    ++merges;
    return SimAnswer::Error(17, L"the test stops the merge here");
  });
  ScriptedModalService modal;
  // An answer is scripted only where a question is expected; the request count below catches a
  // question in the other rows.
  if (row.answer)
    modal.Answer(*row.answer);
  checkins_->pending = kDocumentId;

  KelOrdenManager queue;
  VyIdleTask task(nullptr, queue, [] { return std::chrono::steady_clock::now(); }, [] {});
  // A single pass handles the pending message. The queue is empty, so no order runs in it.
  task.RunTask(0, nullptr);

  EXPECT_FALSE(checkins_->pending.has_value()) << "the message is consumed";
  // This has to be an ASSERT, because the checks below read the first request and there would be
  // none.
  ASSERT_EQ(modal.Requests().size(), row.answer ? 1u : 0u);
  if (row.answer) {
    EXPECT_EQ(modal.Requests()[0].iconKind, 1);
    EXPECT_EQ(modal.Requests()[0].title, "Zel");
    EXPECT_EQ(modal.Requests()[0].message,
              "The document you are editing has been modified. Do you want to merge them?");
  }
  EXPECT_EQ(merges.load(), row.merges);
  // Holds for the ServerFailure row too: when the request for the document's data fails, the user
  // is told nothing and no merge is offered.
  EXPECT_TRUE(reporter_.Reports().empty()) << "the server call is silent";
}

// The first five rows and the last differ from OlderVersionYes in one respect each: open state,
// type, version, answer or server error. The offer needs a writable open document of type 1 and a
// newer server version, 4 against 3. Answer 1 merges and answer 2 does not.
const CheckinRow kCheckinRows[] = {
    {"NotOpen", Open::None, 1, 4, std::nullopt, 0},
    {"OpenReadOnly", Open::ReadOnly, 1, 4, std::nullopt, 0},
    {"NotAPageDocument", Open::Writable, 9, 4, std::nullopt, 0},
    {"SameVersion", Open::Writable, 1, kOpenVersion, std::nullopt, 0},
    {"OlderVersionNo", Open::Writable, 1, 4, 2, 0},
    {"OlderVersionYes", Open::Writable, 1, 4, 1, 1},
    {"ServerFailure", Open::Writable, std::nullopt, 0, std::nullopt, 0},
};

INSTANTIATE_TEST_SUITE_P(Rows, CheckinMessage, ::testing::ValuesIn(kCheckinRows),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
