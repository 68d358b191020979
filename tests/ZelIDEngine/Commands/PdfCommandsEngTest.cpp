// The engine's PDF commands (101 page PDFs through the check-in, 236 the PDF of a whole document
// with its editor document merged) run by the idle task against the simulated server's document
// store: each case checks the response, the requests the server received and what the store kept.

#include "InDesignModel/ContentManager/DocFromServerTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "InDesignModel/Interfaces/IZelLoginData.h"
#include "ZelIDEngine/Commands/SoapCommandEng.h"
#include "ZelIDEngine/ZelEngineCommangManager.h"
#include "ZelIDEngine/ZelEngineIdleTask.h"
#include "session/ZelClientConfig.h"
#include "soap/Commands/SCMakePDF.h"
#include "soapH.h"
#include "testing/docstore/SimDocFixture.h"
#include "testing/docstore/SimDocStore.h"

namespace pdf_commands_test {

using namespace doc_from_server_test;

constexpr int kSync = 53;
constexpr int kPut = 180;
constexpr int kUndo = 253;

// Page document 7: pages 601 and 602, each with a text frame. Presets 7 "Prensa" and 9 "Web";
// page 601 is made with preset 7, page 602 with preset 9.
constexpr int kDocument = 7;
constexpr int kFirstPage = 601;
constexpr int kSecondPage = 602;
constexpr int kPressPreset = 7;
constexpr int kWebPreset = 9;
constexpr int kTransaction = 43;
constexpr int kUserId = 5;

// Kinds of the page preview records.
constexpr int kMainKind = 1;
constexpr int kExtraKind = 2;
constexpr int kLowResolutionKind = 3;

struct PresetRowSpec
{
  int pageId = 0;
  std::vector<int> outputIds;
  int value = 0;
};

std::unique_ptr<SoapCommand> MakePdfRequest(const std::vector<PresetRowSpec>& rows)
{
  auto request = std::make_unique<SCMakePDF>();
  for (const PresetRowSpec& spec : rows) {
    SDPagePresetInfo row;
    row.SetIntField0(spec.pageId);
    row.GetRow()->GetOrCreateArray(1);
    for (const int id : spec.outputIds)
      row.GetRow()->AppendInt(1, id);
    row.SetIntField2(spec.value);
    request->AddPagePresetInfo(row);
  }
  return request;
}

// One page preview record of a check-in: page, kind, preset, the attached file's name.
struct PreviewSeen
{
  int pageId = 0;
  int kind = 0;
  int presetId = 0;
  std::wstring fileName;
  bool operator==(const PreviewSeen&) const = default;
};

void PrintTo(const PreviewSeen& seen, std::ostream* out)
{
  *out << "{page " << seen.pageId << ", kind " << seen.kind << ", preset " << seen.presetId << ", "
       << std::string(seen.fileName.begin(), seen.fileName.end()) << "}";
}

std::vector<PreviewSeen> PreviewsOf(const SimStoredDocument::Put& put)
{
  std::vector<PreviewSeen> seen;
  for (const SimValue& record : put.previews) {
    if (record.items.size() < 7)
      continue;
    seen.push_back({static_cast<int>(record.items[0].number), static_cast<int>(record.items[5].number),
                    static_cast<int>(record.items[6].number), record.items[2].text});
  }
  return seen;
}

class PdfCommandsTest : public DocFromServerTest
{
public:
  using DocFromServerTest::Repository;
  using DocFromServerTest::server_;

  IZelLoginData& LoginData() { return *loginData_; }

  void SetUp() override
  {
    DocFromServerTest::SetUp();
    std::ofstream(home_.Path() / "ZelClient.cfg", std::ios::app) << "[ZelENGINE]\nEngineMode=true\n";
    ASSERT_TRUE(ZelClientConfig::GetInstance().GetEngineMode());
    loginData_->SetUserId(kUserId);
    {
      SimDocFixture page;
      page.AddSpread(1);
      ASSERT_TRUE(page.AddTextFrame(0, {36, 36, 300, 200}, "Primera", {11}).IsValid());
      ASSERT_TRUE(page.AddTextFrame(1, {36, 36, 300, 200}, "Segunda", {12}).IsValid());
      SimStoredDocument header;
      header.documentId = kDocument;
      header.fileName = L"seven.hsd";
      header.pages = {{kFirstPage}, {kSecondPage}};
      ASSERT_TRUE(page.Store(store_, header));
    }
    store_.AddPreset(kPressPreset, L"Prensa", 2, L"Press quality");
    store_.AddPreset(kWebPreset, L"Web", 1, L"Small files");
    store_.SetPagePresets(kFirstPage, kPressPreset, {});
    store_.SetPagePresets(kSecondPage, kWebPreset, {});
    store_.Attach(server_);
  }

  void TearDown() override
  {
    server_.SetStore(nullptr);
    DocFromServerTest::TearDown();
  }

  void RunCommand(SoapCommand& request)
  {
    request.GetRequest()->mTransactionId = kTransaction;
    request.GetRequest()->mNonOwnedTransaction = true;
    std::unique_ptr<SoapCommandEng> command = SoapCommandEng::Create(request.GetRequest());
    ASSERT_NE(command, nullptr);
    ZelEngineIdleTask task(nullptr);
    ZelEngineCommangManager::GetInstance().Push(command.get());
    task.RunTask(0, nullptr);
    command->WaitDone();
    const vys__CResponseData* response = command->GetCommand().GetResponse();
    errorCode_ = response->mError != nullptr ? response->mError->GetInt(0) : 0;
    errorText_ = response->mError != nullptr ? response->mError->GetString(1) : std::wstring();
    data_ = response->mData;
  }

  std::vector<SimRequest> Requests(int code)
  {
    std::vector<SimRequest> found;
    for (const SimRequest& request : server_.Journal().Requests())
      if (request.commandType == code)
        found.push_back(request);
    return found;
  }

  // The files left in a folder of the login's repository.
  static std::vector<std::string> FilesIn(const std::wstring& folder)
  {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(fs::path(folder), ignored))
      names.push_back(entry.path().filename().string());
    return names;
  }

  // The value of field 13 of each page row of the last synchronisation (0 when empty).
  std::vector<int> SyncedPageValues()
  {
    std::vector<int> values;
    const std::vector<SimRequest> syncs = Requests(kSync);
    if (syncs.empty())
      return values;
    for (const SimValue& row : syncs.back().params->items.at(2).items)
      values.push_back(row.items.size() > 13 && row.items[13].kind == SimValue::Kind::Int
                           ? static_cast<int>(row.items[13].number)
                           : 0);
    return values;
  }

  SimDocStore store_{home_.Path() / "store"};
  int errorCode_ = 0;
  std::wstring errorText_;
  vys__array* data_ = nullptr;
};

struct MakePdfCase
{
  const char* name;
  std::vector<PresetRowSpec> rows;
  std::vector<PreviewSeen> previews;
  // Field 13 of the synchronised page rows, in page order.
  std::vector<int> pageValues;
  std::function<void(PdfCommandsTest&)> arrange = {};
};

void PrintTo(const MakePdfCase& row, std::ostream* out)
{
  *out << row.name;
}

const MakePdfCase kMakePdfCases[] = {
    {"TheFilterKeepsOnlyTheListedPresetsPdf",
     {{kFirstPage, {kWebPreset}, 0}, {kSecondPage, {kWebPreset}, 12}},
     {{kSecondPage, kMainKind, kWebPreset, L"PDF_5_602.pdf"}},
     {0, 12}},
    {"ARowWithoutOutputIdsIsCheckedInWithoutAValue",
     {{kFirstPage, {}, 12}},
     {{kFirstPage, kMainKind, kPressPreset, L"PDF_5_601.pdf"},
      {kSecondPage, kMainKind, kWebPreset, L"PDF_5_602.pdf"}},
     {0, 0}},
    {"TheOptimiserAddsALowResolutionCopyPerMainPreset",
     {{kFirstPage, {}, 0}},
     {{kFirstPage, kMainKind, kPressPreset, L"PDF_5_601.pdf"},
      {kFirstPage, kLowResolutionKind, kPressPreset, L"PDF_5_601LR.pdf"},
      {kFirstPage, kExtraKind, kWebPreset, L"PDF_5_601OP_(P9).pdf"},
      {kSecondPage, kMainKind, kWebPreset, L"PDF_5_602.pdf"},
      {kSecondPage, kLowResolutionKind, kWebPreset, L"PDF_5_602LR.pdf"}},
     {0, 0},
     [](PdfCommandsTest& test) {
       test.LoginData().SetPdfOptimizerSetting(72);
       test.store_.SetPagePresets(kFirstPage, kPressPreset, {kWebPreset});
     }},
};

class MakePdfTest : public PdfCommandsTest, public ::testing::WithParamInterface<MakePdfCase>
{
};

TEST_P(MakePdfTest, ChecksThePagesInWithTheirPdfs)
{
  const MakePdfCase& row = GetParam();
  if (row.arrange)
    row.arrange(*this);
  std::unique_ptr<SoapCommand> request = MakePdfRequest(row.rows);
  RunCommand(*request);

  EXPECT_EQ(errorCode_, 0) << std::string(errorText_.begin(), errorText_.end());
  EXPECT_TRUE(data_ == nullptr || data_->__sizeitem == 0) << "no response data";
  const std::vector<SimRequest> fetches = Requests(kGetDocuments);
  ASSERT_EQ(fetches.size(), 1u);
  std::vector<int> pageIds;
  for (const PresetRowSpec& spec : row.rows)
    pageIds.push_back(spec.pageId);
  EXPECT_EQ(IntList(fetches[0], 0), pageIds);
  EXPECT_EQ(fetches[0].transactionId, kTransaction) << "the fetch joins the transaction";
  EXPECT_TRUE(fetches[0].nonOwnedTransaction);
  EXPECT_EQ(BoolParam(fetches[0], 3), true);
  EXPECT_EQ(BoolParam(fetches[0], 4), true);
  EXPECT_EQ(BoolParam(fetches[0], 5), true);
  EXPECT_EQ(BoolParam(fetches[0], 8), false);
  EXPECT_EQ(SyncedPageValues(), row.pageValues);
  const std::vector<SimRequest> puts = Requests(kPut);
  ASSERT_EQ(puts.size(), 1u);
  EXPECT_EQ(puts[0].transactionId, kTransaction);
  EXPECT_EQ(BoolParam(puts[0], 5), false) << "not kept open";
  EXPECT_EQ(Requests(kUndo).size(), 0u);

  const SimStoredDocument stored = store_.Document(kDocument).value();
  EXPECT_EQ(stored.version, 2);
  EXPECT_FALSE(stored.checkedOut);
  ASSERT_EQ(stored.puts.size(), 1u);
  EXPECT_EQ(PreviewsOf(stored.puts[0]), row.previews);
  int pdfs = 0;
  for (const SimAttachment& attachment : stored.puts[0].attachments) {
    if (attachment.type != "PrevioPDF")
      continue;
    ++pdfs;
    EXPECT_EQ(attachment.bytes.substr(0, 5), "%PDF-");
  }
  EXPECT_EQ(pdfs, static_cast<int>(row.previews.size()));
  EXPECT_FALSE(KelDocument::FindOpenDocument(kDocument, 1).IsValid()) << "put back, not kept open";
  EXPECT_EQ(FilesIn(Repository().GetPDFPath()), std::vector<std::string>{}) << "the page PDFs are gone";
}

INSTANTIATE_TEST_SUITE_P(Rows, MakePdfTest, ::testing::ValuesIn(kMakePdfCases),
                         [](const ::testing::TestParamInfo<MakePdfCase>& info) { return info.param.name; });

} // namespace pdf_commands_test
