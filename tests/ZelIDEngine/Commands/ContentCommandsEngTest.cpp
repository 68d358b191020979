// The engine's content commands (272 places EIs, 293 pastes boxes) run by the idle task against the
// simulated server's document store: each case checks the response, the requests the server
// received and the document versions the store keeps.

#include "InDesignModel/ContentManager/DocFromServerTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "InDesignModel/Interfaces/IVyKelDataTagTextAttr.h"
#include "InDesignModel/Interfaces/IZelEIContentManager.h"
#include "InDesignModel/Interfaces/IZelTagUtils.h"
#include "ZelIDEngine/Commands/SoapCommandEng.h"
#include "ZelIDEngine/ZelEngineCommangManager.h"
#include "ZelIDEngine/ZelEngineIdleTask.h"
#include "common/SCErrorTypes.h"
#include "common/VyTextUtils.h"
#include "commonZi/IZelContentMerger.h"
#include "commonZi/KelPage.h"
#include "commonZi/RecordingContentMerger.h"
#include "commonZi/KelPageItem.h"
#include "host/layout/items/IGraphicFrameData.h"
#include "host/testing/DocBuilder.h"
#include "host/text/IFrameList.h"
#include "host/text/IFrameListComposer.h"
#include "host/text/ITextFrameColumn.h"
#include "host/testing/TextBuilder.h"
#include "session/ZelClientConfig.h"
#include "soap/Commands/SCApplyPasteDocBoxes.h"
#include "soap/Commands/SCMakeRelatedEditor.h"
#include "soap/Commands/SCMergeRelatedInDesignDoc.h"
#include "soap/Commands/SDBoxOverflowInfo.h"
#include "soap/Commands/SCPlaceEis.h"
#include "soap/Commands/SDAdjustEi.h"
#include "soapH.h"
#include "testing/docstore/SimDocFixture.h"
#include "testing/docstore/SimDocListing.h"
#include "testing/docstore/SimDocStore.h"

namespace {

using namespace doc_from_server_test;

constexpr int kContentPut = 180;
constexpr int kContentSchemaAndContent = 112;
constexpr int kContentRegisterBoxes = 294;
constexpr int kContentCreateEditor = 283;
constexpr int kContentUploadEditor = 284;
constexpr int kContentDownloadDoc = 49;
constexpr int kPlacedEditorDocument = 7001;
constexpr int kContentTransaction = 43;
// The slots of the fetch's four flags.
constexpr std::size_t kFlagSlots[] = {3, 4, 5, 8};

// Paste: source 3101 has three pages (ids 611-613), a frame of EI 701 on the first, a frame with
// only a box id on the second and one of EI 703 on the third (both EIs of type 120); target 3201
// has four empty pages (ids 621-624).
constexpr int kPasteSource = 3101;
constexpr int kPasteTarget = 3201;
// Placement: page document 3301 (page 631) shows EI 801 in a text frame tagged with node 2 "viejo";
// the server's content of EI 801 says "viejo", that of EI 802 "nuevo".
constexpr int kPlaced = 3301;
constexpr int kPlacedEi = 801;
constexpr int kNewContentEi = 802;
const hs::PMRect kPlacedFrame = {20, 20, 300, 80};

// The text an editor user gave node 2 of EI 801: more than its frame shows.
std::string EditedText()
{
  std::string text;
  for (int i = 0; i < 60; ++i)
    text += "palabra" + std::to_string(i) + " ";
  return text;
}

class ContentCommandsTest;

struct ContentCommandCase
{
  const char* name;
  std::function<std::unique_ptr<SoapCommand>()> request;
  // The response's error text; empty: the command succeeds.
  std::string error;
  std::function<void(ContentCommandsTest&)> check;
  std::function<void(ContentCommandsTest&)> arrange = {};
  int code = 36;
};

void PrintTo(const ContentCommandCase& row, std::ostream* out)
{
  *out << row.name;
}

std::string EiContent(const std::string& text)
{
  return R"(<ROOT nodeid="1" lastid="2"><P nodeid="2" nodeType="text">)" + text + "</P></ROOT>";
}

std::unique_ptr<SoapCommand> MakeEditorRequest(int documentId)
{
  auto request = std::make_unique<SCMakeRelatedEditor>();
  request->SetIntParam0(documentId);
  return request;
}

class ContentCommandsTest : public DocFromServerTest, public ::testing::WithParamInterface<ContentCommandCase>
{
public:
  using DocFromServerTest::server_;
  using DocFromServerTest::loginData_;
  using DocFromServerTest::Repository;
  using DocFromServerTest::reporter_;

  std::string Logs() const { return server_call_test::ReadLogs(LogFolder()); }

  // The store answers the fetch of the target's pages, changed by `change`; other fetches as they are.
  void AnswerTheTargetFetch(std::function<void(SimAnswer&)> change)
  {
    server_.SetScript(kGetDocuments, [this, change](const SimRequest& request) {
      std::optional<SimAnswer> answer = store_.Answer(request);
      if (answer && !IntList(request, 0).empty())
        change(*answer);
      return answer ? *answer : SimAnswer::Data({});
    });
  }

  void SetUp() override
  {
    DocFromServerTest::SetUp();
    std::ofstream(home_.Path() / "ZelClient.cfg", std::ios::app)
        << "[ZelENGINE]\nEngineMode=" << (EngineMode() ? "true" : "false") << "\n";
    ASSERT_EQ(ZelClientConfig::GetInstance().GetEngineMode(), EngineMode());
    loginData_->SetClientType(3);
    // The store answers the content requests.
    server_.SetScript(kContentSchemaAndContent, nullptr);
    {
      SimDocFixture source;
      source.AddSpread(2);
      KelPageItem first = source.AddFrame(0, {20, 20, 120, 80}, {41});
      ASSERT_TRUE(first.IsValid());
      first.SetEiId(701);
      first.SetEiType(120);
      ASSERT_TRUE(source.AddFrame(1, {30, 30, 130, 90}, {42}).IsValid());
      KelPageItem third = source.AddFrame(2, {40, 40, 140, 100}, {43});
      ASSERT_TRUE(third.IsValid());
      third.SetEiId(703);
      third.SetEiType(120);
      for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(source.SetPageOrder(i, i + 1));
      SimStoredDocument header;
      header.documentId = kPasteSource;
      header.fileName = L"source.hsd";
      header.pages = {{611}, {612}, {613}};
      header.eis = {{701, 701, 120, 611}, {703, 703, 120, 613}};
      ASSERT_TRUE(source.Store(store_, header));
    }
    {
      SimDocFixture target;
      target.AddSpread(2);
      target.AddSpread(1);
      for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(target.SetPageOrder(i, i + 1));
      SimStoredDocument header;
      header.documentId = kPasteTarget;
      header.fileName = L"target.hsd";
      header.pages = {{621}, {622}, {623}, {624}};
      ASSERT_TRUE(target.Store(store_, header));
    }
    {
      SimDocFixture placed;
      KelPageItem frame = placed.AddTextFrame(0, kPlacedFrame, "viejo", {51});
      ASSERT_TRUE(frame.IsValid());
      frame.SetEiId(kPlacedEi);
      const hs::TextBuilder texts(placed.Builder());
      const hs::UID story = texts.StoryOf(frame.GetUIDRef().GetUID());
      const hs::InterfacePtr<IZelTagUtils> utils = host_.Query<IZelTagUtils>();
      const hs::InterfacePtr<IVyKelDataTagTextAttr> tag(utils->CreateTagAttribute(L"P", 2, 6, kPlacedEi));
      hs::TextBuilder(placed.Builder()).ApplyAttribute(story, 0, 5, tag.get());
      SimStoredDocument header;
      header.documentId = kPlaced;
      header.fileName = L"placed.hsd";
      header.pages = {{631}};
      // Not checked out for content: an editor's merge may change it.
      header.eis = {{kPlacedEi, kPlacedEi, 120, 631, false}};
      ASSERT_TRUE(placed.Store(store_, header));
    }
    store_.SetEiContent(kPlacedEi, EiContent("viejo"));
    store_.SetEiContent(kNewContentEi, EiContent("nuevo"));
    store_.Attach(server_);
  }

  // The client configuration's engine mode for the test.
  virtual bool EngineMode() const { return true; }

  void TearDown() override
  {
    server_.SetStore(nullptr);
    DocFromServerTest::TearDown();
  }

  // Makes the placed document's related editor document (code 282) and edits it as an editor user
  // would: EI 801's node 2 shows EditedText. The journal starts afresh.
  void StoreEditorDocument()
  {
    std::unique_ptr<SoapCommand> make = MakeEditorRequest(kPlaced);
    RunCommand(*make);
    ASSERT_EQ(errorCode_, 0);
    ASSERT_TRUE(store_.EditEditorDocument(kPlaced, kPlacedEi, 2, EditedText()));
    server_.Journal().Clear();
  }

  // The overflow the stand-in composes for the placed frame showing `text` tagged as one run: the
  // run's end minus the index of the last character shown.
  static int StandInOverflow(const std::string& text)
  {
    SimDocFixture scratch;
    const KelPageItem frame = scratch.AddTextFrame(0, kPlacedFrame, text);
    return SimDocFixture::OversetCharacters(frame, static_cast<int>(text.size()));
  }

  void RunCommand(SoapCommand& request)
  {
    request.GetRequest()->mTransactionId = kContentTransaction;
    std::unique_ptr<SoapCommandEng> command = SoapCommandEng::Create(request.GetRequest());
    ASSERT_NE(command, nullptr);
    ZelEngineIdleTask task(nullptr);
    ZelEngineCommangManager::GetInstance().Push(command.get());
    task.RunTask(0, nullptr);
    command->WaitDone();
    const vys__CResponseData* response = command->GetCommand().GetResponse();
    errorCode_ = response->mError != nullptr ? response->mError->GetInt(0) : 0;
    errorText_ = response->mError != nullptr ? response->mError->GetString(1) : std::wstring();
    dataItems_ = response->mData != nullptr ? response->mData->__sizeitem : 0;
    if (const auto* merge = dynamic_cast<const SCMergeRelatedInDesignDoc*>(&command->GetCommand())) {
      pdfName_ = merge->GetPdfFilename();
      for (int i = 0; i < merge->GetBoxOverflowCount(); ++i) {
        SDBoxOverflowInfo row(static_cast<vys__array*>(nullptr));
        if (merge->GetBoxOverflow(i, row))
          overflowRows_.push_back({row.GetEiId(), row.GetNodeId(), row.GetOverflowChars()});
      }
    }
  }

  // The stored version, opened in the host (closed by the test).
  KelDocument Reopen(int documentId, int version)
  {
    fs::create_directories(Scratch());
    const fs::path path =
        Scratch() / ("version-" + std::to_string(documentId) + "-" + std::to_string(version) + ".hsd");
    KelDocument document;
    if (!store_.WriteVersion(documentId, version, path) || !document.Open(path.wstring(), false))
      ADD_FAILURE() << "version " << version << " of document " << documentId << " does not open";
    return document;
  }

  std::string Listing(int documentId, int version)
  {
    fs::create_directories(Scratch());
    const fs::path path = Scratch() / "listed.hsd";
    SimDocListing listing;
    if (!store_.WriteVersion(documentId, version, path) || !listing.List(path))
      ADD_FAILURE() << "version " << version << " of document " << documentId << " does not list";
    return listing.Text();
  }

  std::vector<SimRequest> Requests(int code)
  {
    std::vector<SimRequest> found;
    for (const SimRequest& request : server_.Journal().Requests())
      if (request.commandType == code)
        found.push_back(request);
    return found;
  }

  static bool IsOpen(int documentId) { return KelDocument::FindOpenDocument(documentId, 1).IsValid(); }

  SimDocStore store_{home_.Path() / "store"};
  int errorCode_ = 0;
  std::wstring errorText_;
  int dataItems_ = 0;
  std::wstring pdfName_;
  std::vector<std::vector<int>> overflowRows_;
};

// (page id, stored EI id, box id) of every frame of the document, in page order.
std::vector<std::vector<int>> FramesOf(const KelDocument& document)
{
  std::vector<std::vector<int>> frames;
  std::vector<KelPage> pages;
  document.GetPages(pages);
  for (const KelPage& page : pages) {
    std::vector<KelPageItem> items;
    page.GetItems(items, false, false, false, false);
    for (const KelPageItem& item : items)
      frames.push_back({page.GetPageId(), item.GetStoredEiId(), item.GetBoxId()});
  }
  return frames;
}

std::unique_ptr<SoapCommand> PasteRequest(std::vector<int> targetPages, int entries)
{
  auto request = std::make_unique<SCApplyPasteDocBoxes>();
  request->SetIntParam0(kPasteSource);
  request->SetIntParam1(kPasteTarget);
  for (const int pageId : targetPages)
    request->AddIntParam2(pageId);
  for (int i = 0; i < entries; ++i) {
    SDAdjustEi entry;
    request->AddRecordParam3(entry);
  }
  return request;
}

// A row written by position.
class AdjustEiWriter : public SDAdjustEi
{
public:
  using SoapData::SetInt;
};

struct PlaceRow
{
  int sourceEiId;
  int placedEiId;
  int value;
};

std::unique_ptr<SoapCommand> PlaceRequest(const std::vector<PlaceRow>& rows)
{
  auto request = std::make_unique<SCPlaceEis>();
  for (const PlaceRow& spec : rows) {
    // Fields by position: the accessors name them after the document-PDF command's rows.
    AdjustEiWriter row;
    row.SetInt(0, spec.sourceEiId);
    row.SetInt(1, spec.placedEiId);
    row.SetInt(2, spec.value);
    request->AddAdjustEi(row);
  }
  return request;
}

// Nothing was fetched for the target, nothing checked in; the source was closed.
void CheckPasteRefused(ContentCommandsTest& test)
{
  const std::vector<SimRequest> fetches = test.Requests(kGetDocuments);
  ASSERT_EQ(fetches.size(), 1u) << "only the source";
  EXPECT_EQ(IntList(fetches[0], 1), std::vector<int>{kPasteSource});
  EXPECT_EQ(test.Requests(kContentPut).size(), 0u);
  EXPECT_EQ(test.Requests(kContentRegisterBoxes).size(), 0u);
  EXPECT_FALSE(ContentCommandsTest::IsOpen(kPasteSource));
}

// The target's pages were fetched after the source and given back; nothing was registered or
// checked in, nothing stays open.
void CheckPasteTargetFetchGivenBack(ContentCommandsTest& test)
{
  const std::vector<SimRequest> fetches = test.Requests(kGetDocuments);
  ASSERT_EQ(fetches.size(), 2u);
  EXPECT_EQ(IntList(fetches[1], 0), (std::vector<int>{622, 623, 624}));
  EXPECT_EQ(test.Requests(kUndo).size(), 1u) << "the check-out is given back";
  EXPECT_EQ(test.Requests(kContentRegisterBoxes).size(), 0u);
  EXPECT_EQ(test.Requests(kContentPut).size(), 0u);
  EXPECT_FALSE(test.store_.Document(kPasteTarget)->checkedOut);
  EXPECT_FALSE(ContentCommandsTest::IsOpen(kPasteSource));
  EXPECT_FALSE(ContentCommandsTest::IsOpen(kPasteTarget));
}

// The page document was fetched with flags 1, 1, 1, 1, given back unchanged and never checked in.
void CheckEditorFetchUndone(ContentCommandsTest& test)
{
  const std::vector<SimRequest> fetches = test.Requests(kGetDocuments);
  ASSERT_EQ(fetches.size(), 1u);
  EXPECT_EQ(IntList(fetches[0], 1), std::vector<int>{kPlaced});
  for (const std::size_t slot : kFlagSlots)
    EXPECT_EQ(BoolParam(fetches[0], slot), true) << "flag in " << slot;
  EXPECT_EQ(test.Requests(kUndo).size(), 1u);
  EXPECT_EQ(test.Requests(kContentPut).size(), 0u);
  const SimStoredDocument placed = test.store_.Document(kPlaced).value();
  EXPECT_EQ(placed.version, 1);
  EXPECT_FALSE(placed.checkedOut);
  EXPECT_FALSE(ContentCommandsTest::IsOpen(kPlaced));
  EXPECT_EQ(test.dataItems_, 0);
}

// The creation sent the document and its first page's size.
void CheckEditorCreated(ContentCommandsTest& test)
{
  const std::vector<SimRequest> creations = test.Requests(kContentCreateEditor);
  ASSERT_EQ(creations.size(), 1u);
  EXPECT_EQ(creations[0].IntParam(0), kPlaced);
  const auto& params = creations[0].params->items;
  ASSERT_GE(params.size(), 3u);
  EXPECT_EQ(params[1].real, 612.0);
  EXPECT_EQ(params[2].real, 792.0);
  const std::vector<SimRequest> uploads = test.Requests(kContentUploadEditor);
  ASSERT_EQ(uploads.size(), 1u);
  EXPECT_EQ(uploads[0].IntParam(0), 7001);
  EXPECT_EQ(uploads[0].IntParam(1), 5);
  ASSERT_EQ(uploads[0].attachments.size(), 1u);
  EXPECT_EQ(uploads[0].attachments[0].type, "EIEditorDoc");
}

struct MergeSpec
{
  int documentId = kPlaced;
  std::wstring fileName = L"e.zele";
  bool report = true;
  bool refuse = true;
};

std::unique_ptr<SoapCommand> MergeRequest(const MergeSpec& spec)
{
  auto request = std::make_unique<SCMergeRelatedInDesignDoc>();
  request->SetIntParam1(spec.documentId);
  request->SetStringParam3(spec.fileName);
  request->SetIntParam4(kPlacedEditorDocument);
  request->SetBoolParam5(false);
  request->SetBoolParam6(spec.report);
  request->AddIntParam7(kPlacedEi);
  request->SetBoolParam8(spec.refuse);
  return request;
}

// The editor document's text is in the checked-in version, which went without the editor file.
void CheckMergedAndCheckedIn(ContentCommandsTest& test)
{
  const std::vector<SimRequest> fetches = test.Requests(kGetDocuments);
  ASSERT_EQ(fetches.size(), 1u);
  EXPECT_EQ(IntList(fetches[0], 1), std::vector<int>{kPlaced});
  EXPECT_EQ(fetches[0].transactionId, kContentTransaction) << "joins the transaction";
  const std::vector<bool> flags = {false, false, true, false};
  for (std::size_t i = 0; i < flags.size(); ++i)
    EXPECT_EQ(BoolParam(fetches[0], kFlagSlots[i]), flags[i]) << "flag " << i;
  const std::vector<SimRequest> downloads = test.Requests(kContentDownloadDoc);
  ASSERT_EQ(downloads.size(), 1u);
  EXPECT_EQ(downloads[0].IntParam(2), kPlacedEditorDocument);
  const std::vector<SimRequest> puts = test.Requests(kContentPut);
  ASSERT_EQ(puts.size(), 1u);
  EXPECT_EQ(puts[0].transactionId, kContentTransaction);
  const SimStoredDocument placed = test.store_.Document(kPlaced).value();
  ASSERT_EQ(placed.version, 2);
  ASSERT_EQ(placed.puts.size(), 1u);
  for (const SimAttachment& attachment : placed.puts[0].attachments)
    EXPECT_NE(attachment.type, "EIEditorDoc") << "no editor file with the check-in";
  EXPECT_FALSE(placed.checkedOut) << "not kept in engine mode";
  EXPECT_NE(test.Listing(kPlaced, 2).find("text=\"" + EditedText() + "\""), std::string::npos)
      << test.Listing(kPlaced, 2);
  EXPECT_FALSE(ContentCommandsTest::IsOpen(kPlaced));
  EXPECT_EQ(test.dataItems_, 2);
  EXPECT_EQ(test.pdfName_, L"");
  EXPECT_FALSE(fs::exists(fs::path(test.Repository().GetTempPath()) / "e.zele")) << "the download was deleted";
}

// Nothing was checked in and the fetch was given back.
void CheckMergeRefused(ContentCommandsTest& test)
{
  EXPECT_EQ(test.Requests(kContentPut).size(), 0u);
  EXPECT_EQ(test.Requests(kUndo).size(), 1u);
  const SimStoredDocument placed = test.store_.Document(kPlaced).value();
  EXPECT_EQ(placed.version, 1);
  EXPECT_FALSE(placed.checkedOut);
  EXPECT_FALSE(ContentCommandsTest::IsOpen(kPlaced));
}

const ContentCommandCase kContentCommandCases[] = {
    {"PasteThreeSourcePagesOntoTheTargetFromTheFirstListedPage",
     [] { return PasteRequest({622, 623, 624}, 3); }, "",
     [](ContentCommandsTest& test) {
       const std::vector<SimRequest> fetches = test.Requests(kGetDocuments);
       ASSERT_EQ(fetches.size(), 2u);
       EXPECT_EQ(IntList(fetches[0], 1), std::vector<int>{kPasteSource}) << "the source first";
       EXPECT_EQ(IntList(fetches[1], 0), (std::vector<int>{622, 623, 624}));
       for (const std::size_t slot : kFlagSlots) {
         EXPECT_EQ(BoolParam(fetches[0], slot), false) << "source flag in " << slot;
         EXPECT_EQ(BoolParam(fetches[1], slot), true) << "target flag in " << slot;
       }
       EXPECT_EQ(fetches[0].transactionId, 0) << "no join";
       EXPECT_EQ(fetches[1].transactionId, 0) << "no join";

       const std::vector<SimRequest> registrations = test.Requests(kContentRegisterBoxes);
       ASSERT_EQ(registrations.size(), 1u);
       EXPECT_EQ(registrations[0].IntParam(1), 3);
       EXPECT_EQ(registrations[0].IntParam(2), kPasteTarget);
       std::vector<std::vector<int>> sent;
       for (const SimValue& row : registrations[0].params->items[0].items)
         sent.push_back({static_cast<int>(row.items.at(0).number), static_cast<int>(row.items.at(5).number)});
       EXPECT_EQ(sent, (std::vector<std::vector<int>>{{701, 622}, {703, 624}}));

       const SimStoredDocument target = test.store_.Document(kPasteTarget).value();
       ASSERT_EQ(target.version, 2);
       EXPECT_FALSE(target.checkedOut);
       ASSERT_EQ(target.eis.size(), 2u) << "the store made the pasted EIs";
       KelDocument reopened = test.Reopen(kPasteTarget, 2);
       const std::vector<std::vector<int>> frames = FramesOf(reopened);
       reopened.Close();
       ASSERT_EQ(frames.size(), 3u) << test.Listing(kPasteTarget, 2);
       EXPECT_EQ(frames[0][0], 622);
       EXPECT_EQ(frames[0][1], target.eis[0].eiId) << "the copy belongs to the new EI";
       EXPECT_EQ(frames[1][0], 623);
       EXPECT_EQ(frames[1][1], 0);
       EXPECT_EQ(frames[2][0], 624);
       EXPECT_EQ(frames[2][1], target.eis[1].eiId);
       std::vector<int> boxIds = {frames[0][2], frames[1][2], frames[2][2]};
       std::sort(boxIds.begin(), boxIds.end());
       EXPECT_EQ(boxIds, (std::vector<int>{1, 2, 3})) << "new box ids from the target's counter, not 41-43";
       EXPECT_EQ(test.store_.Document(kPasteSource)->version, 1) << "the source is not checked in";
       EXPECT_FALSE(ContentCommandsTest::IsOpen(kPasteSource));
       EXPECT_FALSE(ContentCommandsTest::IsOpen(kPasteTarget));
       EXPECT_EQ(test.dataItems_, 0);
     }},
    {"PasteWithAnEntryCountOtherThanTheSourcePages", [] { return PasteRequest({622}, 2); }, "Invalid data",
     CheckPasteRefused},
    {"PasteWithoutTargetPages", [] { return PasteRequest({}, 3); }, "Invalid data", CheckPasteRefused},
    // The server's text with an unpaired surrogate: only that unit is replaced, in the answer and
    // in the log; the code stays the server's.
    {"PasteWithTheSourceRefusedInATextWithALoneSurrogate", [] { return PasteRequest({622, 623, 624}, 3); },
     "origen \xEF\xBF\xBD bloqueado",
     [](ContentCommandsTest& test) {
       EXPECT_EQ(test.Requests(kGetDocuments).size(), 1u);
       EXPECT_EQ(test.Requests(kContentRegisterBoxes).size(), 0u);
       const std::string logs = test.Logs();
       EXPECT_NE(logs.find("what(): origen \xEF\xBF\xBD bloqueado"), std::string::npos) << logs;
       EXPECT_NE(logs.find("error_code: 9 "), std::string::npos) << logs;
     },
     [](ContentCommandsTest& test) {
       test.server_.SetAnswer(kGetDocuments,
                              SimAnswer::Error(9, L"origen " + std::wstring(1, wchar_t(0xD800)) + L" bloqueado"));
     },
     9},
    // The pasted EI is new: the server has no content for it yet. The check-in's content pass asks
    // for it, the content manager takes the server's answer as no content yet, reports nothing (an
    // answer the engine expects is no error) and the pass goes on without it (an EI without content
    // is passed over); the paste is checked in and succeeds.
    {"PasteOfAnEiWhoseContentTheServerDoesNotHave", [] { return PasteRequest({622, 623, 624}, 3); }, "",
     [](ContentCommandsTest& test) {
       const SimStoredDocument target = test.store_.Document(kPasteTarget).value();
       ASSERT_EQ(target.eis.size(), 2u);
       std::vector<int> asked;
       for (const SimRequest& request : test.Requests(kContentSchemaAndContent))
         asked.push_back(request.IntParam(0));
       EXPECT_NE(std::find(asked.begin(), asked.end(), target.eis[0].eiId), asked.end()) << "its content was asked";
       for (const server_call_test::Report& report : test.reporter_.Reports())
         EXPECT_NE(report.message, L"Editorial item not found") << "the server's answer is no error";
       EXPECT_EQ(target.version, 2) << "checked in";
       EXPECT_FALSE(ContentCommandsTest::IsOpen(kPasteTarget));
     }},
    // A download that fails reaches the server as 66 with a text that names why; the target's
    // check-out is given back and the source closed.
    {"PasteWithTheTargetDownloadCut", [] { return PasteRequest({622, 623, 624}, 3); },
     "download cut after <n> bytes", CheckPasteTargetFetchGivenBack,
     [](ContentCommandsTest& test) { test.AnswerTheTargetFetch([](SimAnswer& answer) { answer.cutAfterBytes = 1500; }); },
     ERR_ENGINE},
    {"PasteWithTheServerGoneBeforeItAnswered", [] { return PasteRequest({622, 623, 624}, 3); },
     "the server closed the connection without answering", CheckPasteTargetFetchGivenBack,
     [](ContentCommandsTest& test) { test.AnswerTheTargetFetch([](SimAnswer& answer) { answer.cutAfterBytes = 0; }); },
     ERR_ENGINE},
    {"PasteWithTheServersFault", [] { return PasteRequest({622, 623, 624}, 3); }, "store offline: disk array",
     [](ContentCommandsTest& test) {
       EXPECT_EQ(test.Requests(kContentPut).size(), 0u);
       EXPECT_FALSE(ContentCommandsTest::IsOpen(kPasteSource));
     },
     [](ContentCommandsTest& test) {
       test.AnswerTheTargetFetch([](SimAnswer& answer) {
         answer = SimAnswer::Fault(SimFault::Side::Receiver, "", "store offline", "disk array");
       });
     },
     ERR_ENGINE},
    {"PasteWhereTheTargetDocumentCannotBeSaved", [] { return PasteRequest({622, 623, 624}, 3); },
     "Cannot save to file: is a directory: target.hsd", CheckPasteTargetFetchGivenBack,
     [](ContentCommandsTest& test) {
       // A folder stands under the target's file name: the received file cannot take its place.
       const fs::path folder = test.Repository().GetPaginasPath(622);
       fs::create_directories(folder / "target.hsd" / "kept");
       test.AnswerTheTargetFetch([](SimAnswer&) {});
     },
     ERR_ENGINE},
    {"PlaceUpdatesThePlacedItemsAndPassesOverAnUnplacedOne",
     [] { return PlaceRequest({{kNewContentEi, 899, 10}, {kNewContentEi, kPlacedEi, 10}}); }, "",
     [](ContentCommandsTest& test) {
       const std::vector<SimRequest> fetches = test.Requests(kGetDocuments);
       ASSERT_EQ(fetches.size(), 1u);
       EXPECT_EQ(IntList(fetches[0], 2), (std::vector<int>{kPlacedEi, 899}));
       EXPECT_EQ(fetches[0].transactionId, 0) << "no join";
       const std::vector<bool> flags = {false, true, false, true};
       for (std::size_t i = 0; i < flags.size(); ++i)
         EXPECT_EQ(BoolParam(fetches[0], kFlagSlots[i]), flags[i]) << "flag " << i;
       std::vector<int> asked;
       for (const SimRequest& request : test.Requests(kContentSchemaAndContent))
         asked.push_back(request.IntParam(0));
       EXPECT_NE(std::find(asked.begin(), asked.end(), kNewContentEi), asked.end());

       const SimStoredDocument placed = test.store_.Document(kPlaced).value();
       ASSERT_EQ(placed.version, 2) << "checked in";
       EXPECT_FALSE(placed.checkedOut);
       EXPECT_NE(test.Listing(kPlaced, 2).find("text=\"nuevo\""), std::string::npos) << test.Listing(kPlaced, 2);
       EXPECT_FALSE(ContentCommandsTest::IsOpen(kPlaced));
       EXPECT_EQ(test.dataItems_, 0);
     }},
    {"MakeEditorCreatesAndUploadsItAndGivesThePageDocumentBack", [] { return MakeEditorRequest(kPlaced); }, "",
     [](ContentCommandsTest& test) {
       CheckEditorCreated(test);
       CheckEditorFetchUndone(test);
       const SimStoredDocument placed = test.store_.Document(kPlaced).value();
       EXPECT_EQ(placed.editorDocumentId, 7001);
       EXPECT_EQ(placed.editorFile.substr(0, 2), "\x1f\x8b") << "a gzip archive";
     }},
    {"MakeEditorWithTheUploadRefused", [] { return MakeEditorRequest(kPlaced); },
     "Error creating related editor document Id: 3301: the upload of the editor file failed: Upload refused",
     [](ContentCommandsTest& test) {
       CheckEditorCreated(test);
       CheckEditorFetchUndone(test);
       EXPECT_TRUE(test.store_.Document(kPlaced)->editorFile.empty());
       // The editor document the server made for it went again.
       const std::vector<SimRequest> withdrawals = test.Requests(57);
       ASSERT_EQ(withdrawals.size(), 1u);
       EXPECT_EQ(withdrawals[0].IntParam(0), 7);
       EXPECT_EQ(IntList(withdrawals[0], 1), (std::vector<int>{7001}));
       EXPECT_EQ(test.store_.Document(kPlaced)->editorDocumentId, 0);
     },
     [](ContentCommandsTest& test) {
       test.server_.SetAnswer(kContentUploadEditor, SimAnswer::Error(9, L"Upload refused"));
     }},
    {"MakeEditorOfADocumentTheServerDoesNotReturn", [] { return MakeEditorRequest(9999); }, "Document not found",
     [](ContentCommandsTest& test) {
       EXPECT_EQ(test.Requests(kContentCreateEditor).size(), 0u);
       EXPECT_EQ(test.Requests(kContentPut).size(), 0u);
     },
     {}, 1},
    {"MergeWithTheToleranceEqualToTheOverflow", [] { return MergeRequest({}); }, "",
     [](ContentCommandsTest& test) {
       CheckMergedAndCheckedIn(test);
       const int overflow = ContentCommandsTest::StandInOverflow(EditedText());
       EXPECT_EQ(test.overflowRows_, (std::vector<std::vector<int>>{{kPlacedEi, 2, overflow}}));
     },
     [](ContentCommandsTest& test) {
       test.StoreEditorDocument();
       const int overflow = ContentCommandsTest::StandInOverflow(EditedText());
       ASSERT_GT(overflow, 1) << "the edited text overflows its frame";
       test.loginData_->SetOverflowTolerance(overflow);
     }},
    {"MergeWithTheToleranceOneBelowTheOverflow", [] { return MergeRequest({}); }, "Overflow texts",
     CheckMergeRefused,
     [](ContentCommandsTest& test) {
       test.StoreEditorDocument();
       test.loginData_->SetOverflowTolerance(ContentCommandsTest::StandInOverflow(EditedText()) - 1);
     }},
    {"MergeWithoutReportOrRefusalReadsNoOverflow",
     [] { return MergeRequest({kPlaced, L"e.zele", false, false}); }, "",
     [](ContentCommandsTest& test) {
       CheckMergedAndCheckedIn(test);
       EXPECT_TRUE(test.overflowRows_.empty());
     },
     [](ContentCommandsTest& test) {
       test.StoreEditorDocument();
       test.loginData_->SetOverflowTolerance(0);
     }},
    {"MergeWithTheEditorDownloadRefused", [] { return MergeRequest({}); },
     "Error merging document Id: 3301: the download of the editor document failed: Download refused",
     CheckMergeRefused,
     [](ContentCommandsTest& test) {
       test.StoreEditorDocument();
       test.server_.SetAnswer(kContentDownloadDoc, SimAnswer::Error(9, L"Download refused"));
     }},
    {"MergeWithAnEditorNameThatIsNoPlainFileName", [] { return MergeRequest({kPlaced, L"a/b.zele"}); },
     "Invalid editor document",
     [](ContentCommandsTest& test) {
       CheckMergeRefused(test);
       EXPECT_EQ(test.Requests(kContentDownloadDoc).size(), 0u);
     },
     [](ContentCommandsTest& test) { test.StoreEditorDocument(); }},
    {"MergeOfADocumentTheServerDoesNotReturn", [] { return MergeRequest({9999}); }, "Document not found",
     [](ContentCommandsTest& test) { EXPECT_EQ(test.Requests(kContentPut).size(), 0u); }, {}, 1},
};

TEST_P(ContentCommandsTest, RunsAgainstTheStore)
{
  const ContentCommandCase& row = GetParam();
  if (row.arrange)
    row.arrange(*this);
  std::unique_ptr<SoapCommand> request = row.request();
  RunCommand(*request);
  if (row.error.empty()) {
    EXPECT_EQ(errorCode_, 0) << std::string(errorText_.begin(), errorText_.end());
  } else {
    EXPECT_EQ(errorCode_, row.code);
    if (const std::size_t count = row.error.find("<n>"); count != std::string::npos) {
      // A count of bytes: any number, as long as the words around it are the row's.
      const std::string text = Utf16ToUtf8(errorText_);
      EXPECT_TRUE(std::regex_match(text, std::regex(row.error.substr(0, count) + "[1-9][0-9]*" +
                                                    row.error.substr(count + 3))))
          << text;
    } else {
      EXPECT_EQ(errorText_, Utf8ToUtf16(row.error));
    }
  }
  row.check(*this);
}

INSTANTIATE_TEST_SUITE_P(Rows, ContentCommandsTest, ::testing::ValuesIn(kContentCommandCases),
                         [](const ::testing::TestParamInfo<ContentCommandCase>& info) { return info.param.name; });

// Interactive mode: the idle task keeps the documents a user fetched, so the commands give back
// what they fetched themselves on their own failure paths.
class ContentCommandsInteractiveTest : public ContentCommandsTest
{
protected:
  bool EngineMode() const override { return false; }
};

TEST_F(ContentCommandsInteractiveTest, AMergeWithAnEditorNameThatIsNoPlainFileNameGivesTheFetchBack)
{
  std::unique_ptr<SoapCommand> request = MergeRequest({kPlaced, L"a/b.zele"});
  RunCommand(*request);
  EXPECT_EQ(errorCode_, 36);
  EXPECT_EQ(errorText_, L"Invalid editor document");
  CheckMergeRefused(*this);
  EXPECT_EQ(Requests(kContentDownloadDoc).size(), 0u);
}

// Every failure after the fetch gives it back in interactive mode too: the download of the editor
// document refused (the merge is not made), and a placement without the EI content manager.
TEST_F(ContentCommandsInteractiveTest, AMergeWhoseEditorDownloadIsRefusedGivesTheFetchBack)
{
  StoreEditorDocument();
  server_.SetAnswer(kContentDownloadDoc, SimAnswer::Error(9, L"Download refused"));
  std::unique_ptr<SoapCommand> request = MergeRequest({});
  RunCommand(*request);
  EXPECT_EQ(errorCode_, 36);
  EXPECT_EQ(errorText_, L"Error merging document Id: 3301: the download of the editor document failed: Download refused");
  CheckMergeRefused(*this);
}

// The model without its EI content manager: the next host made leaves it out.
struct WithoutEiContentManager
{
  WithoutEiContentManager() { ModelWorkspaceHost::LeaveOutOfNextHost(IZelEIContentManager::kDefaultIID); }
};

class PlaceWithoutEiManagerInteractiveTest : private WithoutEiContentManager, public ContentCommandsInteractiveTest
{
};

TEST_F(PlaceWithoutEiManagerInteractiveTest, AFailedPlacementGivesTheFetchBack)
{
  std::unique_ptr<SoapCommand> request = PlaceRequest({{kNewContentEi, kPlacedEi, 10}});
  RunCommand(*request);
  EXPECT_EQ(errorCode_, 36);
  EXPECT_EQ(errorText_, L"Content manager not available");
  // As after a refused merge: nothing checked in, the fetch given back, the document closed.
  CheckMergeRefused(*this);
}

// A paste whose box registration the server refuses gives the target's fetch back in interactive
// mode too; the source is closed as after any command.
TEST_F(ContentCommandsInteractiveTest, APasteWhoseBoxRegistrationIsRefusedGivesTheTargetBack)
{
  server_.SetAnswer(kContentRegisterBoxes, SimAnswer::Error(9, L"Boxes refused"));
  std::unique_ptr<SoapCommand> request = PasteRequest({622, 623, 624}, 3);
  RunCommand(*request);
  EXPECT_EQ(errorCode_, 36) << "the paste's own failure, with the server's text";
  EXPECT_EQ(errorText_, L"Boxes refused");
  EXPECT_EQ(Requests(kUndo).size(), 1u) << "the check-out is given back";
  EXPECT_EQ(Requests(kContentPut).size(), 0u);
  EXPECT_FALSE(store_.Document(kPasteTarget)->checkedOut);
  EXPECT_FALSE(IsOpen(kPasteSource));
  EXPECT_FALSE(IsOpen(kPasteTarget));
}

// The engine's merge of the related editor document places the archived previews of the frames
// that have neither a server picture nor an embedded one (formula frames, picture cells), kept in
// a folder beside the page document, as the user's merges do: without them the merge empties those
// frames.
class ContentCommandsEngineTest : public ContentCommandsTest
{
};

TEST_F(ContentCommandsEngineTest, TheMergeOfTheEditorDocumentPlacesItsArchivedPreviews)
{
  StoreEditorDocument();
  ContentMergerCalls calls;
  std::wstring documentFile;
  const ZelContentMergerFactory previous = SetContentMergerFactory([&](KelDocument& document) {
    document.GetFilePath(documentFile);
    return std::make_unique<RecordingContentMerger>(calls);
  });
  std::unique_ptr<SoapCommand> request = MergeRequest({});
  RunCommand(*request);
  SetContentMergerFactory(previous);

  EXPECT_EQ(errorCode_, 0) << std::string(errorText_.begin(), errorText_.end());
  ASSERT_EQ(calls.paths.size(), 1u);
  EXPECT_TRUE(calls.flag) << "the archived previews are placed";
  ASSERT_FALSE(documentFile.empty());
  EXPECT_EQ(fs::path(calls.text), fs::path(documentFile).parent_path() / "previews");
}

} // namespace
