// The document-styles orders against the simulated content server: the styles check-out with its
// rows, the check-in, its undo and its revision, the kept copy, the import, and the refusals.

#include "ui/shell/orders/KelOCheckinDocStyles.h"
#include "ui/shell/orders/KelOCheckoutDocStyles.h"
#include "ui/shell/orders/KelOImportDocStyles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "commonZi/KelDocument.h"
#include "host/documents/DocumentConstants.h"
#include "host/testing/InstallAddIn.h"
#include "testing/model/FakeVyTransDocData.h"
#include "soapH.h"
#include "ui/shell/orders/KelCheckoutDocStylesHandler.h"
#include "ui/shell/orders/OrderServerFixture.h"

namespace doc_styles_orders_test {

namespace fs = std::filesystem;

// Runs the check-out, check-in and import orders for styles documents against a simulated server,
// then compares three things: the request the server received, the files on disk and the documents
// left open. A test sets the server's answer under one of these command numbers, runs the order,
// and reads the recorded requests back by the same number. Failures on the client's side, such as
// a file that does not open, set an error code on the order, while a server refusal is only
// reported and leaves the code at 0.
constexpr int kImportDocStyles = 134;
constexpr int kCheckoutDocStyles = 136;
constexpr int kCheckinDocStyles = 137;

class DocStylesOrders : public orders_test::OrderServerTest
{
 protected:
  void SetUp() override
  {
    OrderServerTest::SetUp();
    // A close goes ahead only on a document with transient data that has no close requested yet.
    hs::InstallAddIn(hs::kDocBoss, IVyTransDocData::kDefaultIID,
                     [](hs::IPMUnknown* boss) { return new FakeVyTransDocData(boss); });
  }

  void TearDown() override
  {
    // Some cases end with a document still open on purpose, such as a refused check-in, so what is
    // left is closed before the base fixture is torn down.
    CloseOpenDocuments();
    OrderServerTest::TearDown();
  }

  /// The bytes of a styles document with two paragraph styles.
  std::string StylesBytes()
  {
    const fs::path file = home_.Path() / "server-files" / "styles.indd";
    WriteDocument(file, 1, {}, {"Body", "Head"});
    return ReadBytes(file);
  }

  /// A check-out answer row: the id and the attached file.
  static SimValue Row(int id, const std::wstring& name, const std::string& bytes)
  {
    // The row has six fields, of which only 0 (the id) and 2 (the file) are filled; the rest stay
    // empty. The name is narrowed character by character, which is enough for the ASCII names used
    // here.
    std::vector<SimValue> fields(6, SimValue::Empty());
    fields[0] = SimValue::Int(id);
    fields[2] = SimValue::File("bin", std::string(name.begin(), name.end()), bytes, name);
    return SimValue::Array(fields);
  }

  fs::path StylesFolder(int id) const { return home_.Path() / "Zel-LOCAL" / "ana" / "DocStyles" / std::to_string(id); }
  fs::path CopiesFolder(int id) const
  {
    return home_.Path() / "Zel-LOCAL" / "ana" / "Copias" / "DocStyles" / std::to_string(id);
  }

  /// Styles document 61 checked out: open from its folder as type 9.
  KelDocument OpenCheckedOutStyles()
  {
    // The file is put where a check-out of document 61 would store it. The type and id set below
    // are what FindOpenDocument(61, 9) later matches.
    const fs::path file = StylesFolder(61) / "styles.indd";
    WriteDocument(file, 1, {}, {"Body", "Head"});
    KelDocument document;
    EXPECT_TRUE(document.Open(file.wstring(), true));
    document.SetDocType(9);
    document.SetDocumentId(61);
    return document;
  }

  // Joins the first two fields of each row with a bar, so a style sent as Head and Head reads
  // Head|Head.
  static std::vector<std::wstring> StyleRows(const SimValue& list)
  {
    std::vector<std::wstring> names;
    for (const SimValue& row : list.items)
      names.push_back(row.items.at(0).text + L"|" + row.items.at(1).text);
    return names;
  }
};

TEST_F(DocStylesOrders, CheckOutStopsAtTheFirstStylesFileThatDoesNotOpen)
{
  const std::string styles = StylesBytes();
  // The bad row stands in the middle, so one run shows both what happened before the failure (61
  // is open) and what did not happen after it (63 is never written).
  server_.SetAnswer(kCheckoutDocStyles, SimAnswer::Data({SimValue::Array(
                                            {Row(61, L"a.indd", styles), Row(62, L"b.indd", "not a document"),
                                             Row(63, L"c.indd", styles)})}));

  soap* context = soap_new();
  auto* request = soap_new_mkel__CheckoutDocStyles_Request(context);
  request->m_SoloLectura = true;
  int ids[] = {61, 62, 63};
  request->__sizeDocuments = 3;
  request->m_Documents = ids;
  // The order has to take what it needs from the request here, because the request is destroyed
  // before the order runs.
  const auto order = KelCheckoutDocStylesHandler::BuildOrder(*request);
  // The ids are an array on the stack, so the request lets go of them before its context is
  // cleaned up.
  request->__sizeDocuments = 0;
  request->m_Documents = nullptr;
  soap_destroy(context);
  soap_end(context);
  soap_free(context);
  EXPECT_EQ(order->GetKind(), KelOrden::kCheckoutDocStyles);
  EXPECT_TRUE(order->IsReadOnly());
  order->Run();

  EXPECT_EQ(order->GetErrorCode(), 34);
  // The error text is the full path of the file that did not open.
  EXPECT_EQ(order->GetErrorText(), (StylesFolder(62) / "b.indd").wstring());
  const std::vector<SimRequest> requests = Requests(kCheckoutDocStyles);
  // The three ids travel in one request, as a list in its first parameter, rather than in one
  // request per document.
  ASSERT_EQ(requests.size(), 1u);
  ASSERT_EQ(requests[0].params->items.at(0).items.size(), 3u);
  EXPECT_EQ(requests[0].params->items[0].items[2].number, 63);
  const KelDocument first = KelDocument::FindOpenDocument(61, 9);
  ASSERT_TRUE(first.IsValid()) << "opened before the failing row, stays open";
  std::wstring path;
  first.GetFilePath(path);
  EXPECT_EQ(fs::path(path), StylesFolder(61) / "a.indd");
  EXPECT_FALSE(KelDocument::FindOpenDocument(63, 9).IsValid());
  EXPECT_FALSE(fs::exists(StylesFolder(63) / "c.indd")) << "the third row is not handled";
}

/// A styles check-in, undo or revision of document 61, and what should come of it.
struct CheckInCase
{
  // Also becomes the last part of the test's name, so it must be unique among the cases and hold
  // only letters, digits and underscores.
  const char* name;
  bool undo = false;
  bool revision = false;
  bool refused = false;  ///< the server answers 40 "Styles locked"
  bool stillOpen = false;
  bool pruned = false;  ///< the oldest of three versioned copies removed (two are kept)
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CheckInCase; a failing case is then printed by its name.
void PrintTo(const CheckInCase& row, std::ostream* out)
{
  *out << row.name;
}

class DocStylesCheckIn : public DocStylesOrders, public ::testing::WithParamInterface<CheckInCase>
{
};

TEST_P(DocStylesCheckIn, SendsTheDocumentOrNothingAndClosesItWhenDone)
{
  const CheckInCase& param = GetParam();
  KelDocument document = OpenCheckedOutStyles();
  // The stale content tells whether the order wrote the kept copy: an undo must leave it, the
  // other cases must replace it.
  TestTemporaryHome::WriteFile(CopiesFolder(61) / "styles.indd", "stale copy");
  const char* versions[] = {"styles-V1.indd", "styles-V2.indd", "styles-V3.indd"};
  for (const char* version : versions)
    TestTemporaryHome::WriteFile(CopiesFolder(61) / version, version);
  // Two versions may stay, so of V1, V2 and V3 only V1 can go, and only in the case that expects
  // pruning.
  login_->versionKeepSetting1 = 2;
  if (param.refused)
    server_.SetAnswer(kCheckinDocStyles, SimAnswer::Error(40, L"Styles locked"));

  KelOCheckinDocStyles order(false);
  order.SetDocumentId(61);
  order.SetUndo(param.undo);
  order.SetRevision(param.revision);
  order.Run();

  EXPECT_EQ(order.GetErrorCode(), 0) << "a refusal sets no error code";
  ASSERT_EQ(reporter_.Reports().size(), param.refused ? 1u : 0u) << "the server call showed the refusal";
  const std::vector<SimRequest> requests = Requests(kCheckinDocStyles);
  ASSERT_EQ(requests.size(), 1u);
  const std::vector<SimValue>& params = requests[0].params->items;
  ASSERT_EQ(params.at(0).items.size(), 1u);
  const SimValue& row = params[0].items[0];
  EXPECT_EQ(row.items.at(0).number, 61);
  // Parameter 1 is the undo flag and parameter 2, checked below for the other cases, is the
  // revision flag.
  EXPECT_EQ(params.at(1).number, param.undo ? 1 : 0);
  if (param.undo) {
    EXPECT_EQ(row.items.at(2).kind, SimValue::Kind::Empty) << "no file";
    EXPECT_TRUE(params.size() < 4 || params[3].items.empty()) << "no style names";
    EXPECT_EQ(ReadBytes(CopiesFolder(61) / "styles.indd"), "stale copy");
  } else {
    EXPECT_EQ(params.at(2).number, param.revision ? 1 : 0);
    EXPECT_EQ(row.items.at(2).kind, SimValue::Kind::File);
    EXPECT_EQ(row.items.at(2).bytes, ReadBytes(StylesFolder(61) / "styles.indd"));
    const std::vector<std::wstring> names = StyleRows(params.at(3));
    EXPECT_NE(std::find(names.begin(), names.end(), L"Head|Head"), names.end()) << ::testing::PrintToString(names);
    // This holds for a refused check-in and a revision too: the copy is refreshed even though the
    // document stays open and no version is pruned.
    EXPECT_EQ(ReadBytes(CopiesFolder(61) / "styles.indd"), ReadBytes(StylesFolder(61) / "styles.indd"))
        << "the kept copy is overwritten";
  }
  EXPECT_EQ(KelDocument::FindOpenDocument(61, 9).IsValid(), param.stillOpen);
  // The two values must differ: V1 exists exactly when the case expects no pruning.
  EXPECT_NE(fs::exists(CopiesFolder(61) / versions[0]), param.pruned);
  EXPECT_TRUE(fs::exists(CopiesFolder(61) / versions[1]));
  EXPECT_TRUE(fs::exists(CopiesFolder(61) / versions[2]));
  EXPECT_TRUE(fs::exists(CopiesFolder(61) / "styles.indd")) << "the kept copy is no version";
}

// The values are positional, in the order undo, revision, refused, stillOpen, pruned, and those
// left out are false. RevisionKeepsItOpen thus sets revision and stillOpen only. A new field put
// in the middle of the struct would shift them.
INSTANTIATE_TEST_SUITE_P(
    Cases, DocStylesCheckIn,
    ::testing::Values(CheckInCase{"CheckInClosesTheDocumentAndPrunes", false, false, false, false, true},
                      CheckInCase{"RevisionKeepsItOpen", false, true, false, true},
                      CheckInCase{"UndoSendsNoFileAndCloses", true},
                      CheckInCase{"RefusedCheckInKeepsItOpen", false, false, true, true},
                      CheckInCase{"RefusedUndoKeepsItOpen", true, false, true, true}),
    [](const ::testing::TestParamInfo<CheckInCase>& info) { return std::string(info.param.name); });

TEST_F(DocStylesOrders, CheckInWithoutTheOpenStylesDocumentSendsNothing)
{
  KelOCheckinDocStyles order(false);
  order.SetDocumentId(61);
  order.Run();
  // Nothing was opened for id 61, so the order fails before it contacts the server, and its error
  // text names the missing document.
  EXPECT_EQ(order.GetErrorCode(), 9);
  EXPECT_EQ(order.GetErrorText(), L"Document Id 61");
  EXPECT_TRUE(Requests(kCheckinDocStyles).empty());
}

TEST_F(DocStylesOrders, RefusedCheckOutIsShownAndSetsNoErrorCode)
{
  server_.SetAnswer(kCheckoutDocStyles, SimAnswer::Error(40, L"Styles locked"));
  KelOCheckoutDocStyles order(false);
  order.AddDocument(61);
  order.Run();
  EXPECT_EQ(order.GetErrorCode(), 0) << order.GetErrorText();
  ASSERT_EQ(reporter_.Reports().size(), 1u) << "the server call showed the refusal";
  EXPECT_EQ(reporter_.Reports()[0].code, 40);
  EXPECT_FALSE(KelDocument::FindOpenDocument(61, 9).IsValid());
}

TEST_F(DocStylesOrders, ImportSendsTheFileAndItsStyleNames)
{
  // The refused round comes first, so the single report it leaves must still be the only one after
  // the accepted round. Reports and requests add up over both rounds, which is why the last
  // request is the one examined.
  for (const bool refused : {true, false}) {
    const fs::path file = home_.Path() / "work" / "house.indd";
    WriteDocument(file, 1, {}, {"Body", "Head"});
    KelDocument document;
    ASSERT_TRUE(document.Open(file.wstring(), true));
    server_.SetAnswer(kImportDocStyles, refused ? SimAnswer::Error(40, L"Name taken") : SimAnswer::Data({}));

    KelOImportDocStyles order(document.GetUIDRef());
    order.Run();

    EXPECT_FALSE(order.IsNotifyOnDone());
    EXPECT_EQ(order.GetErrorCode(), 0) << "a refusal was shown by the server call and sets no error code";
    EXPECT_EQ(reporter_.Reports().size(), 1u) << "the refusal of the first round, shown once";
    const std::vector<SimRequest> requests = Requests(kImportDocStyles);
    ASSERT_FALSE(requests.empty());
    const std::vector<SimValue>& params = requests.back().params->items;
    EXPECT_EQ(params.at(0).text, L"house.indd");
    EXPECT_EQ(params.at(1).kind, SimValue::Kind::File);
    EXPECT_EQ(params.at(1).bytes, ReadBytes(file));
    const std::vector<std::wstring> names = StyleRows(params.at(2));
    EXPECT_NE(std::find(names.begin(), names.end(), L"Body|Body"), names.end()) << ::testing::PrintToString(names);
    // An accepted import closes the document and a refused one leaves it open. The test then
    // closes it itself, so that the next round can write and open the same file again.
    EXPECT_EQ(KelDocument::FindOpenDocumentByPath(file.wstring()).IsValid(), refused);
    if (refused)
      document.Close();
  }
}

} // namespace doc_styles_orders_test
