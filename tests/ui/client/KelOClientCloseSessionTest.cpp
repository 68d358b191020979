// The close-session order against the simulated content server: one question at the first document
// holding EIs, then every such document checked in in the host's order, or none.

#include "ui/client/KelOClientCloseSession.h"

#include "ClientOperationsFixture.h"

#include <string>
#include <vector>

namespace client_close_session_test {

using namespace client_operations_test;

constexpr const char* kQuestion = "The client is closing.\nDo you want to check in all document?";

class ClientCloseSession : public ClientOperationsTest
{
 protected:
  void SetUp() override
  {
    ClientOperationsTest::SetUp();
    // The image step and the stage dialog stay out of these cases.
    login_->initialised = false;
  }

  /// Runs the order as the idle task does; its error.
  int Run()
  {
    KelOClientCloseSession order(false);
    EXPECT_EQ(order.GetKind(), 30);
    order.Run();
    return order.GetErrorCode();
  }

  std::vector<std::string> Questions() const
  {
    std::vector<std::string> questions;
    for (const ScriptedRequest& request : modal_.Requests()) {
      EXPECT_EQ(request.kind, ScriptedRequest::Kind::Alert);
      EXPECT_EQ(request.iconKind, 1);
      EXPECT_EQ(request.title, "Zel");
      questions.push_back(request.message.toStdString());
    }
    return questions;
  }
};

TEST_F(ClientCloseSession, WithoutDocumentsOrHeldEisItAsksNothing)
{
  EXPECT_EQ(Run(), 0);
  OpenPageDocument(PageDocument{812, 45, {}});
  OpenStylesDocument(61);
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(modal_.Requests().empty());
  EXPECT_TRUE(Codes().empty());
}

struct AnswerRow
{
  const char* name;
  int answer;
  std::vector<int> checkedIn;
};

class ClientCloseSessionAnswers : public ClientCloseSession, public ::testing::WithParamInterface<AnswerRow>
{
};

TEST_P(ClientCloseSessionAnswers, OneQuestionThenAllOrNothingInHostOrder)
{
  const AnswerRow& row = GetParam();
  // Host order: 814, a document holding nothing, 812, 813; each holds one page's EIs.
  OpenPageDocument(PageDocument{814, 49, {149, 249}});
  OpenPageDocument(PageDocument{815, 51, {}});
  OpenPageDocument(PageDocument{812, 45, {246}});
  OpenPageDocument(PageDocument{813, 47, {147}});
  modal_.Answer(row.answer);

  EXPECT_EQ(Run(), 0) << "the order never sets an error";

  EXPECT_EQ(Questions(), (std::vector<std::string>{kQuestion}));
  EXPECT_EQ(CheckedInDocuments(), row.checkedIn);
  for (const int id : {812, 813, 814})
    EXPECT_EQ(KelDocument::FindOpenDocument(id, 1).IsValid(), row.checkedIn.empty()) << id;
  EXPECT_TRUE(KelDocument::FindOpenDocument(815, 1).IsValid());
}

INSTANTIATE_TEST_SUITE_P(Answers, ClientCloseSessionAnswers,
                         ::testing::Values(AnswerRow{"Yes", 1, {814, 812, 813}}, AnswerRow{"No", 2, {}},
                                           AnswerRow{"Dismissed", 0, {}}),
                         [](const ::testing::TestParamInfo<AnswerRow>& info) { return std::string(info.param.name); });

} // namespace client_close_session_test
