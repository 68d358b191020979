// The undo check-out order against the simulated content server: the request, the document it
// finds, what happens to it when the server agrees or refuses, and the orders without a document.

#include "ui/shell/orders/KelODeshacerRetirarPagina.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "WorkspaceFake.h"
#include "commonZi/KelDocument.h"
#include "host/documents/DocumentConstants.h"
#include "host/testing/InstallAddIn.h"
#include "testing/model/FakeVyTransDocData.h"
#include "testing/model/FakeZelContentManager.h"
#include "ui/shell/orders/OrderServerFixture.h"

namespace undo_checkout_test {

namespace fs = std::filesystem;

constexpr int kUndoCheckOut = 68;

/// One undo: which EIs the order names, the document holding EIs 5 (content checked out) and 9
/// (layout checked out), and what should come of it.
struct UndoCase
{
  const char* name;
  std::vector<int> eis;
  bool readOnly = false;         ///< the document is a read-only copy
  bool sideFile = true;          ///< an annotation side file lies beside it
  bool refused = false;          ///< the server answers 51 "Not checked out"
  int code = 0;
  std::wstring text;
  bool sent = true;              ///< the request reached the server
  bool closed = true;            ///< the document was closed
};

void PrintTo(const UndoCase& row, std::ostream* out)
{
  *out << row.name;
}

class UndoCheckOut : public orders_test::OrderServerTest, public ::testing::WithParamInterface<UndoCase>
{
 protected:
  void SetUp() override
  {
    OrderServerTest::SetUp();
    contents_ = InstallWorkspaceFake<FakeZelContentManager>();
    // A close goes ahead only on a document with transient data that has no close requested yet.
    hs::InstallAddIn(hs::kDocBoss, IVyTransDocData::kDefaultIID,
                     [](hs::IPMUnknown* boss) { return new FakeVyTransDocData(boss); });
  }

  /// Document 812 open from its repository folder, holding EIs 5 and 9.
  KelDocument OpenCheckedOutDocument(bool readOnly)
  {
    const fs::path file = fs::path(Repository().GetPaginasPath(812)) / "p812(00003).indd";
    WriteDocument(file);
    KelDocument document;
    EXPECT_TRUE(document.Open(file.wstring(), true));
    document.SetDocumentId(812);
    document.SetDocType(1);
    document.SetReadOnly(readOnly);
    document.SetEiInfo(5, 0, 40, true, false);
    document.SetEiInfo(9, 0, 40, false, true);
    path_ = file;
    return document;
  }

  fs::path SideFile() const { return fs::path(path_).replace_extension(".vyal"); }

  FakeZelContentManager* contents_ = nullptr;
  fs::path path_;
};

TEST_P(UndoCheckOut, SendsTheEisAndClosesTheDocumentOnlyWhenTheServerAgrees)
{
  const UndoCase& param = GetParam();
  KelDocument document = OpenCheckedOutDocument(param.readOnly);
  if (param.sideFile)
    TestTemporaryHome::WriteFile(SideFile(), "annotations");
  if (param.refused)
    server_.SetAnswer(kUndoCheckOut, SimAnswer::Error(51, L"Not checked out"));

  KelODeshacerRetirarPagina order(false);
  order.SetDocumentId(812);
  for (int ei : param.eis)
    order.AddEi(ei);
  order.Run();

  EXPECT_EQ(order.GetErrorCode(), param.code);
  EXPECT_EQ(order.GetErrorText(), param.text);
  EXPECT_EQ(order.IsErrorShown(), param.refused);
  const std::vector<SimRequest> requests = Requests(kUndoCheckOut);
  ASSERT_EQ(requests.size(), param.sent ? 1u : 0u);
  if (param.sent) {
    const std::vector<SimValue>& params = requests[0].params->items;
    ASSERT_EQ(params.size(), 7u);
    std::vector<int> sentEis;
    for (const SimValue& ei : params[0].items)
      sentEis.push_back(static_cast<int>(ei.number));
    EXPECT_EQ(sentEis, (std::vector<int>{5, 9})) << "ascending, each once";
    EXPECT_EQ(params[3].number, 1);
    EXPECT_EQ(params[4].number, 0) << "content mark of EI 9";
    EXPECT_EQ(params[5].number, 1) << "layout mark of EI 9";
    EXPECT_EQ(params[6].number, orders_test::kOrderClientType);
  }

  const bool open = KelDocument::FindOpenDocumentByPath(path_.wstring()).IsValid();
  EXPECT_EQ(open, !param.closed);
  EXPECT_EQ(fs::exists(SideFile()), param.sideFile && !param.closed);
  const std::vector<std::string> released =
      param.closed ? std::vector<std::string>{"ReleaseDocument", "SaveContext"} : std::vector<std::string>{};
  EXPECT_EQ(contents_->Names(), released);
  if (param.closed)
    EXPECT_EQ(contents_->Calls()[0].arguments, std::vector<std::string>{"812"});
  else
    EXPECT_TRUE(document.IsEiCheckedOut(5)) << "still checked out";
  if (open)
    document.Close();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UndoCheckOut,
    ::testing::Values(
        UndoCase{"ContentAndLayoutEis", {9, 5, 9}},
        UndoCase{"DocumentWithoutSideFileIsClosedAllTheSame", {5, 9}, false, false},
        UndoCase{"EmptySetFindsNoDocument", {}, false, true, false, 38, L"Id EI: 0", false, false},
        UndoCase{"ReadOnlyCopyIsNotSearched", {5, 9}, true, true, false, 38, L"Id EI: 5", false, false},
        UndoCase{"RefusalKeepsTheDocumentOpen", {5, 9}, false, true, true, 51, L"Not checked out", true, false}),
    [](const ::testing::TestParamInfo<UndoCase>& info) { return std::string(info.param.name); });

} // namespace undo_checkout_test
