// The client operations on the active document against the simulated content server: which order
// runs (or none), the change-stage dialog and its changes on the wire, the image step, the order's
// error shown once, and the EIs the server deleted dropped from a document.

#include "ui/client/ZelDocumentOperations.h"

#include "ClientOperationsFixture.h"

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "common/ImageLibraryTestEnvironment.h"
#include "commonZi/KelPage.h"
#include "commonZi/KelPageItem.h"
#include "host/base/UIDList.h"
#include "host/database/IDataBase.h"
#include "host/layout/utils/ITransformUtils.h"
#include "host/objects/UtilsBoss.h"
#include "host/views/HostStatus.h"
#include "host/views/HostUI.h"
#include "session/ConfigCacheTestSupport.h"
#include "ui/panels/ZelChangeStageDialog.h"

namespace document_operations_test {

using namespace client_operations_test;
using config_cache_test::B;
using config_cache_test::I;
using config_cache_test::ListAnswer;
using config_cache_test::S;
using config_cache_test::ValueRow;

// Runs the check-in, undo, styles import and image upload functions on a document and judges them
// by the traces they leave: requests recorded by the simulated server, questions recorded by the
// scripted modal service, error reports, the status notice and whether the document is still open.
// A test opens its document, queues the answers to the questions it expects, calls one operation
// and then reads the records. Server and modal answers must be set before the operation, because
// the questions are answered while it runs. Tables of rows vary the flags and the expected
// outcome, and StageCheckIn adds the server data that gives the stage dialog something to show.
constexpr int kGetCE = 7;
constexpr int kPageStages = 145;
constexpr int kEiStages = 168;
constexpr int kValidNextPage = 275;
constexpr int kValidNextEI = 276;
// This id and the next must agree between the privileges granted in StageCheckIn::SetUp and the
// answers OpenHeld gives the document; the CE row uses the first as well.
constexpr int kCeId = 3;
constexpr int kScopeId = 8;
// The kinds that tell a page from an EI in the rows of the stage request, where both are sent in
// one list.
constexpr int kPageKind = 5;
constexpr int kEiKind = 6;

/// The status line's notice of the running host.
std::string Notice()
{
  // Needs a running host. The text is empty as long as no operation has left a notice, which the
  // refused orders rely on.
  return hs::HostUI::Running()->GetStatus().Get(hs::StatusField::kNotice);
}

/// A row of a table prints as its name.
template <typename Row>
  requires requires(const Row& row) { row.name; }
// GoogleTest finds this overload by argument-dependent lookup, since the rows live in the same
// namespace; otherwise a failing case would print the row's bytes. The constraint leaves types
// without a name member to the default printer.
void PrintTo(const Row& row, std::ostream* out)
{
  *out << row.name;
}

// The result becomes part of the test's name, so a row's name must be unique within its suite and
// consist of letters, digits or underscores.
template <typename Row>
std::string RowName(const ::testing::TestParamInfo<Row>& info)
{
  return info.param.name;
}

/// Page 45 (own EI 145, story EI 245) and page 46 (146, 246).
PageDocument Document812(std::set<int> held)
{
  // The set lists the EIs that are checked out; an empty set gives a document with nothing to
  // check in or release.
  return PageDocument{812, 45, std::move(held)};
}

/// An 8 x 8 PNG in the test's home folder.
fs::path WritePng(const fs::path& home)
{
  ImageLibraryTestEnvironment::Use();
  const fs::path png = home / "images" / "photo.png";
  fs::create_directories(png.parent_path());
  juce::Image image(juce::Image::RGB, 8, 8, true);
  image.clear(image.getBounds(), juce::Colours::teal);
  // The stream is flushed when it is destroyed on return, so the caller gets the path of a
  // complete file.
  juce::FileOutputStream stream(juce::File(juce::String(png.string())));
  EXPECT_TRUE(juce::PNGImageFormat().writeImageToStream(image, stream));
  return png;
}

/// Adds a graphic frame linking the file (no EI, no asset) to the document being built.
std::function<void(hs::DocBuilder&)> LinkedImage(const fs::path& file)
{
  // The path is captured by copy because the callback runs later, when the document is built.
  return [file](hs::DocBuilder& builder) {
    const hs::UID frame = builder.AddFrame(builder.GetSpreads().front(), {10, 10, 60, 60});
    EXPECT_NE(builder.AddPlacedFile(frame, hs::IDFile(file), false), hs::kInvalidUID);
  };
}

// --- Which order runs ----------------------------------------------------------------------------

struct NothingHeldRow
{
  const char* name;
  std::function<void()> operation;
};

class NothingHeld : public ClientOperationsTest, public ::testing::WithParamInterface<NothingHeldRow>
{
};

// No modal answer is queued, because these operations have to end before they ask anything. The
// document stays open, unlike after a real check-in or undo.
TEST_P(NothingHeld, APageDocumentHoldingNoEiRunsNoOrderAndSendsNothing)
{
  const KelDocument document = OpenPageDocument(Document812({}));
  GetParam().operation();
  EXPECT_TRUE(Codes().empty());
  EXPECT_TRUE(modal_.Requests().empty()) << "neither the image step nor the stage dialog nor an error";
  EXPECT_TRUE(KelDocument::FindOpenDocument(812, 1).IsValid());
}

// The first argument of CheckInActiveDocument chooses a revision, so the first two rows cover both
// ways of checking in.
INSTANTIATE_TEST_SUITE_P(
    Operations, NothingHeld,
    ::testing::Values(NothingHeldRow{"CheckIn", [] { CheckInActiveDocument(false, true, true); }},
                      NothingHeldRow{"RevisionCheckIn", [] { CheckInActiveDocument(true, true, false); }},
                      NothingHeldRow{"UndoCheckOut", [] { UndoCheckOutActiveDocument(); }}),
    RowName<NothingHeldRow>);

TEST_F(ClientOperationsTest, AnOtherDocumentTypeOrNoActiveDocumentRunsNothing)
{
  // The first three calls run with no document open at all.
  CheckInActiveDocument(false, true, true);
  UndoCheckOutActiveDocument();
  UploadDocumentImages();
  KelDocument document = OpenPageDocument(Document812({145}));
  // Changed after opening, so EI 145 is still held and the document type alone can keep the order
  // from running.
  document.SetDocType(3);
  CheckInActiveDocument(false, true, true);
  UndoCheckOutActiveDocument();
  EXPECT_TRUE(Codes().empty());
  EXPECT_TRUE(modal_.Requests().empty());
}

// The undo flag picks the operation, and revision has a meaning only when undo is false; stillOpen
// is the expected state afterwards.
struct StylesRow
{
  const char* name;
  bool undo;
  bool revision;
  bool stillOpen;
};

class StylesDocument : public ClientOperationsTest, public ::testing::WithParamInterface<StylesRow>
{
};

TEST_P(StylesDocument, IsCheckedInOrReleasedThroughItsOrderWithoutEis)
{
  const StylesRow& row = GetParam();
  OpenStylesDocument(61);
  if (row.undo)
    UndoCheckOutActiveDocument();
  else
    CheckInActiveDocument(row.revision, true, true);

  // Check-in and release of a styles document share one request code, so only the parameters tell
  // them apart.
  EXPECT_EQ(Codes(), (std::vector<int>{kCheckinDocStyles}));
  const std::vector<SimValue>& params = Requests(kCheckinDocStyles).at(0).params->items;
  // The first parameter is a list of rows that start with the document's id.
  EXPECT_EQ(params.at(0).items.at(0).items.at(0).number, 61);
  EXPECT_EQ(params.at(1).number, row.undo ? 1 : 0) << "undo";
  if (!row.undo) {
    // For the Revision row the parameters read undo 0 and keep 1, and the document stays open; for
    // CheckIn both are 0 and it closes.
    EXPECT_EQ(params.at(2).number, row.revision ? 1 : 0) << "keep checked out";
  }
  EXPECT_EQ(KelDocument::FindOpenDocument(61, 9).IsValid(), row.stillOpen);
  EXPECT_TRUE(modal_.Requests().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, StylesDocument,
                         ::testing::Values(StylesRow{"CheckIn", false, false, false},
                                           StylesRow{"Revision", false, true, true},
                                           StylesRow{"Undo", true, false, false}),
                         RowName<StylesRow>);

TEST_F(ClientOperationsTest, UndoReleasesEveryHeldEiOfThePageDocument)
{
  // Holds 246 without page 46's own EI 146, so the release must not depend on the page's own EI
  // being held.
  OpenPageDocument(Document812({145, 245, 246}));
  UndoCheckOutActiveDocument();
  const std::vector<SimRequest> undo = Requests(kUndoCheckOut);
  // One request carries the three ids together, and they are compared in order.
  ASSERT_EQ(undo.size(), 1u);
  std::vector<int> eis;
  for (const SimValue& id : undo[0].params->items.at(0).items)
    eis.push_back(static_cast<int>(id.number));
  EXPECT_EQ(eis, (std::vector<int>{145, 245, 246}));
  EXPECT_FALSE(KelDocument::FindOpenDocument(812, 1).IsValid()) << "released and closed";
  EXPECT_TRUE(modal_.Requests().empty());
}

// --- Undo Check Out of a changed document ---------------------------------------------------------

struct DiscardRow
{
  const char* name;
  bool changed;
  int answer;  // to the question; -1: no question
  bool undone;
};

class UndoCheckOutOfAChangedDocument : public ClientOperationsTest, public ::testing::WithParamInterface<DiscardRow>
{
};

/// A page document with unsaved changes asks before its check-out is undone, naming it: "Discard
/// Changes" (Return) undoes it and closes the document; Cancel (Escape) sends nothing and keeps the
/// document open with its changes. An unchanged document asks nothing.
TEST_P(UndoCheckOutOfAChangedDocument, AsksBeforeTheChangesAreLost)
{
  const DiscardRow& row = GetParam();
  // Declared outside the builder callback so that the callback can hand the new frame's id to the
  // move below.
  hs::UID frame = hs::kInvalidUID;
  KelDocument document = OpenPageDocument(Document812({145, 245}), [&](hs::DocBuilder& builder) {
    frame = builder.AddFrame(builder.GetSpreads().front(), {10, 10, 60, 60});
  });
  hs::IDataBase* db = document.GetUIDRef().GetDataBase();
  // Moves the frame 20 points after the document is open. Building the frame does not count as a
  // change, which the check of IsModified below confirms for both kinds of row before the
  // operation runs.
  if (row.changed) {
    const hs::InterfacePtr<hs::ITransformUtils> transform(hs::UtilsBoss::QueryUtils<hs::ITransformUtils>());
    ASSERT_EQ(transform->MoveItems(hs::UIDList(hs::UIDRef(db, frame)), hs::PMPoint{20, 0}, 0, 0), hs::kSuccess);
  }
  ASSERT_EQ(db->IsModified() != hs::kFalse, row.changed);
  // A row with -1 queues nothing, because no question is expected.
  if (row.answer >= 0)
    modal_.Answer(row.answer);

  UndoCheckOutActiveDocument();

  if (row.answer >= 0) {
    ASSERT_EQ(modal_.Requests().size(), 1u);
    const ScriptedRequest& question = modal_.Requests().front();
    EXPECT_EQ(question.iconKind, 2);
    EXPECT_EQ(question.title, "Undo Check Out");
    EXPECT_EQ(question.message, "Discard your changes to \"p812(00003).indd\"?\n\nUndo Check Out gives the document back "
                                "to the server as it was checked out and removes this copy: the changes made here are lost.");
    // Discard Changes is the answer 1 in the table below, and Cancel is 0, the same value as a
    // dismissed dialog.
    EXPECT_EQ(question.buttonTexts, juce::StringArray({"Discard Changes", "Cancel"}));
  } else {
    EXPECT_TRUE(modal_.Requests().empty());
  }
  EXPECT_EQ(Codes(), row.undone ? std::vector<int>{kUndoCheckOut} : std::vector<int>{});
  EXPECT_EQ(KelDocument::FindOpenDocument(812, 1).IsValid(), !row.undone);
  // The database pointer is read only in the case that keeps the document open, since an undone
  // document has been closed by now.
  if (!row.undone)
    EXPECT_TRUE(db->IsModified()) << "the changes are kept";
}

// For ChangedCancelled, answer 0 gives one question, no request code and a document that is still
// open and modified.
INSTANTIATE_TEST_SUITE_P(Cases, UndoCheckOutOfAChangedDocument,
                         ::testing::Values(DiscardRow{"Unchanged", false, -1, true},
                                           DiscardRow{"ChangedDiscarded", true, 1, true},
                                           DiscardRow{"ChangedCancelled", true, 0, false}),
                         RowName<DiscardRow>);

// --- The page check-in ---------------------------------------------------------------------------

/// The change-stage dialog has rows: unit 3's page stages Layout (12) then Proof (13) and EI stages
/// Writing (21) then Done (23); page 45 stands at 12 and story EI 245 at 21, both movable.
class StageCheckIn : public ClientOperationsTest
{
 protected:
  // Runs before a document is opened, so the server data are in place when an operation first asks
  // for them.
  void SetUp() override
  {
    ClientOperationsTest::SetUp();
    server_.SetAnswer(kGetCE, ListAnswer({CERow(kCeId)}));
    server_.SetAnswer(kPageStages, ListAnswer({StageRow(12, L"Layout", 10), StageRow(13, L"Proof", 20)}));
    server_.SetAnswer(kEiStages, ListAnswer({StageRow(21, L"Writing", 0), StageRow(23, L"Done", 0)}));
    // A row names the stage left and then the stage reached, 12 to 13 here and 21 to 23 for EIs
    // below, the same moves that the confirming test makes in the dialog.
    server_.SetAnswer(kValidNextPage, ListAnswer({ValueRow({I(0), I(12), I(13)})}));
    server_.SetAnswer(kValidNextEI, ListAnswer({ValueRow({I(0), I(21), I(23)})}));
    // The stages given here must match the starting stages in the rows above and in the privileges
    // below, or the objects could not be moved. EI 145 has no row.
    server_.SetAnswer(kGetObjectStageInfo, ListAnswer({ObjectRow(45, kPageKind, 12, L""),
                                                        ObjectRow(245, kEiKind, 21, L"Lead")}));
    // This list lives outside the fixture, so it is assigned afresh for each test. Each entry ties
    // a privilege to a stage, a CE and a scope.
    ei_stage_test::grantedStagePrivileges = {{104, 12, kCeId, kScopeId}, {1100, 21, kCeId, kScopeId}};
  }

  // Holds page 45's own EI 145 and its story EI 245, so the dialog has one page row and one EI
  // row. Page 46 holds nothing and must stay out of the stage changes.
  void OpenHeld()
  {
    const KelDocument document = OpenPageDocument(Document812({145, 245}));
    // The document has to be open before its scripted answers can be set, and they must be set
    // before the check-in compares them with the granted privileges.
    TransientData(document).getCeIdAnswer = kCeId;
    TransientData(document).getPrivilegeScopeIdAnswer = kScopeId;
  }

  static SimValue CERow(int id)
  {
    std::vector<SimValue> items{I(id), S(L"Daily"), I(102), I(1)};
    // Positions 4 to 15 are filled with zeros, which brings the row to 16 elements.
    for (int element = 4; element <= 15; ++element)
      items.push_back(I(0));
    return ValueRow(std::move(items));
  }
  // The third element is left at 0 and the order comes last, so Layout with 10 sorts before Proof
  // with 20.
  static SimValue StageRow(int id, const std::wstring& name, int order)
  {
    return ValueRow({I(id), S(name), I(0), I(order)});
  }
  // Six elements in a fixed order: id, kind, current stage, two flags and the name, which is empty
  // for the page.
  static SimValue ObjectRow(int id, int kind, int stage, const std::wstring& name)
  {
    return ValueRow({I(id), I(kind), I(stage), B(false), B(false), S(name)});
  }

  /// (id, kind, stage) of each row of the stage request.
  static std::vector<std::tuple<int, int, int>> StageRows(const SimRequest& request)
  {
    std::vector<std::tuple<int, int, int>> rows;
    for (const SimValue& row : request.params->items.at(0).items) {
      // A missing or empty third element counts as stage 0, so a row without a stage change
      // compares the same in either form. EI 145, for example, becomes (145, 6, 0).
      const int stage = row.items.size() > 2 && row.items[2].kind != SimValue::Kind::Empty
                            ? static_cast<int>(row.items[2].number)
                            : 0;
      rows.emplace_back(static_cast<int>(row.items.at(0).number), static_cast<int>(row.items.at(1).number), stage);
    }
    return rows;
  }

  // Counts dialogs and leaves out alerts, so an error box cannot pass for the stage dialog.
  std::size_t Dialogs() const
  {
    return static_cast<std::size_t>(std::count_if(modal_.Requests().begin(), modal_.Requests().end(),
                                                  [](const ScriptedRequest& request) {
                                                    return request.kind == ScriptedRequest::Kind::Dialog;
                                                  }));
  }
};

TEST_F(StageCheckIn, ConfirmedStageChangesReachTheStageRequestAndThePageSynchronisation)
{
  OpenHeld();
  // The callback runs while CheckInActiveDocument is showing the dialog, so the choices are made
  // before the order starts. A failed ASSERT in it leaves only the callback.
  modal_.AnswerDialog([](VyJuceDialogComponent& shown) {
    // The cast to a reference throws if some other dialog is shown.
    auto& dialog = dynamic_cast<ZelChangeStageDialog&>(shown);
    ASSERT_EQ(dialog.GetPageRows().size(), 1u);
    ASSERT_EQ(dialog.GetEiRows().size(), 1u) << "the page's own EI 145 has no row";
    EXPECT_EQ(dialog.GetEiId(0), 245);
    dialog.SetPageStage(0, 13);
    dialog.SetEiStage(0, 23);
    // Confirms the dialog; the two stages set above reach the order through this button.
    ScriptedModalService::PressButton(dialog, "btOk");
  });

  CheckInActiveDocument(false, true, true);

  ASSERT_EQ(Dialogs(), 1u);
  EXPECT_EQ(modal_.Requests().front().title, "Check In \"p812(00003).indd\"") << "the dialog names its document";
  const std::vector<SimRequest> stages = Requests(kGetObjectStageInfo);
  ASSERT_EQ(stages.size(), 2u) << "the dialog's rows, then the order's check";
  EXPECT_EQ(StageRows(stages[0]), (std::vector<std::tuple<int, int, int>>{{45, kPageKind, 0}, {245, kEiKind, 0}}))
      << "the dialog asks for the pages of held own EIs and the held EIs of other types";
  // The order's own check has three rows where the dialog had two: the page's own EI 145 is
  // included with no new stage, while 45 carries 13 and 245 carries 23.
  EXPECT_EQ(StageRows(stages[1]),
            (std::vector<std::tuple<int, int, int>>{{45, kPageKind, 13}, {145, kEiKind, 0}, {245, kEiKind, 23}}));

  const std::vector<SimRequest> syncs = Requests(kSyncDocPages);
  ASSERT_EQ(syncs.size(), 1u);
  // The third parameter lists both pages of the document, including the one that is not checked
  // in.
  const std::vector<SimValue>& pages = syncs[0].params->items.at(2).items;
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].items.at(1).number, 45);
  // Element 13 of a page row carries the new stage, which happens to have the same number.
  EXPECT_EQ(pages[0].items.at(13).number, 13) << "page 45's new stage";
  // The row may end before the stage or hold something other than a number there; both mean that
  // no stage is sent.
  EXPECT_TRUE(pages[1].items.size() <= 13 || pages[1].items[13].kind != SimValue::Kind::Int)
      << "page 46 is not checked in: no stage";
  const std::vector<SimValue>& eiStages = syncs[0].params->items.at(6).items;
  // EI stage changes travel in a list of their own, and 145 is missing from it because its stage
  // was not changed.
  ASSERT_EQ(eiStages.size(), 1u);
  EXPECT_EQ(eiStages[0].items.at(0).number, 245);
  EXPECT_EQ(eiStages[0].items.at(1).number, 23);
  EXPECT_EQ(CheckedInDocuments(), (std::vector<int>{812}));
  EXPECT_EQ(Notice(), "Checked in \"p812(00003).indd\".");
}

struct DialogRow
{
  const char* name;
  bool revision;
  // The dialog's answer: confirmed unchanged, or closed; none for a revision.
  int dialogResult;
};

// Derives from StageCheckIn so that the dialog has rows to offer; a missing dialog is then due to
// the revision and not to empty data.
class StageDialogCases : public StageCheckIn, public ::testing::WithParamInterface<DialogRow>
{
};

TEST_P(StageDialogCases, TheCheckInGoesAheadWithoutStageChanges)
{
  const DialogRow& row = GetParam();
  OpenHeld();
  // A revision asks nothing, so its dialogResult is not used.
  if (!row.revision)
    modal_.Answer(row.dialogResult);

  CheckInActiveDocument(row.revision, true, true);

  EXPECT_EQ(Dialogs(), row.revision ? 0u : 1u);
  const std::vector<SimRequest> stages = Requests(kGetObjectStageInfo);
  // For DialogClosed this means one dialog and two stage requests, and the check-in still goes
  // ahead: closing the dialog drops the stage changes, not the order.
  ASSERT_EQ(stages.size(), row.revision ? 1u : 2u) << "a revision never loads the dialog's rows";
  // The last request is the order's own check in both situations, and a stage of 0 in its rows
  // means no change.
  EXPECT_EQ(StageRows(stages.back()),
            (std::vector<std::tuple<int, int, int>>{{45, kPageKind, 0}, {145, kEiKind, 0}, {245, kEiKind, 0}}));
  const std::vector<SimRequest> checkIns = Requests(kCheckIn);
  ASSERT_EQ(checkIns.size(), 1u);
  // The first parameter of the check-in is 1 for a revision and 0 for a plain check-in.
  EXPECT_EQ(checkIns[0].params->items.at(0).number, row.revision ? 1 : 0);
  // The list of EI stage changes is sent even when it is empty.
  EXPECT_TRUE(Requests(kSyncDocPages).at(0).params->items.at(6).items.empty());
  EXPECT_EQ(Notice(), row.revision ? "Saved a revision of \"p812(00003).indd\" on the server." : "Checked in \"p812(00003).indd\".");
}

INSTANTIATE_TEST_SUITE_P(Cases, StageDialogCases,
                         ::testing::Values(DialogRow{"Revision", true, 0}, DialogRow{"DialogClosed", false, 0},
                                           DialogRow{"DialogConfirmedUnchanged", false, 1}),
                         RowName<DialogRow>);

TEST_F(ClientOperationsTest, NoLoginDataMeansNeitherImageStepNorDialog)
{
  // Must be set before the check-in, which otherwise would offer its dialogs; the order itself
  // still runs to the end.
  login_->initialised = false;
  OpenPageDocument(Document812({245}));
  CheckInActiveDocument(false, true, true);
  EXPECT_TRUE(modal_.Requests().empty());
  EXPECT_EQ(CheckedInDocuments(), (std::vector<int>{812}));
  const std::vector<SimRequest> stages = Requests(kGetObjectStageInfo);
  ASSERT_EQ(stages.size(), 1u) << "the order's own check only";
  EXPECT_EQ(stages[0].params->items.at(0).items.size(), 1u) << "EI 245 alone: no page has a held own EI";
}

TEST_F(ClientOperationsTest, ADeclinedImageStepSendsNothing)
{
  // The linked file has no asset yet, which gives the image step something to offer and so a
  // dialog to decline.
  OpenPageDocument(Document812({145, 245}), LinkedImage(WritePng(home_.Path())));
  modal_.Answer(0);

  CheckInActiveDocument(false, true, true);

  ASSERT_EQ(modal_.Requests().size(), 1u) << "the images dialog, declined";
  // The image step may talk to the server itself, so the test rules out the codes of the check-in
  // order instead of expecting no request at all.
  for (const int code : Codes())
    EXPECT_TRUE(code != kGetObjectStageInfo && code != kSyncDocPages && code != kCheckIn) << code;
  EXPECT_TRUE(KelDocument::FindOpenDocument(812, 1).IsValid());
}

// The two flags name the two places where an error can reach the user: reported by the server
// call, or shown by the operation afterwards. Exactly one of them is set in each row below.
struct ErrorRow
{
  const char* name;
  int refusedCode;
  bool reported;
  bool shownAfter;
};

class OrderErrors : public ClientOperationsTest, public ::testing::WithParamInterface<ErrorRow>
{
};

TEST_P(OrderErrors, AnErrorAlreadyShownIsNotShownAgain)
{
  const ErrorRow& row = GetParam();
  // Keeps the image step and the stage dialog out, so a recorded modal request can only be the
  // error box.
  login_->initialised = false;
  OpenPageDocument(Document812({245}));
  server_.SetAnswer(row.refusedCode, SimAnswer::Error(40, L"Pages locked"));
  // The box needs a queued answer only in the row where the operation shows it.
  if (row.shownAfter)
    modal_.Answer(1);

  CheckInActiveDocument(false, true, true);

  EXPECT_EQ(reporter_.Reports().size(), row.reported ? 1u : 0u);
  ASSERT_EQ(modal_.Requests().size(), row.shownAfter ? 1u : 0u);
  if (row.shownAfter) {
    const ScriptedRequest& box = modal_.Requests().front();
    EXPECT_EQ(box.iconKind, 2);
    EXPECT_EQ(box.title, "Zel");
    EXPECT_TRUE(box.message.contains("Pages locked")) << box.message;
  }
  // The stage check and the synchronisation both come before the check-in, so a refusal of either
  // must keep it from being sent.
  EXPECT_TRUE(Requests(kCheckIn).empty());
  EXPECT_EQ(Notice(), "") << "nothing was checked in";
}

// The stage check reports its refusal, so no box follows. The synchronisation reports nothing, so
// the operation shows one box with the server's text.
INSTANTIATE_TEST_SUITE_P(Cases, OrderErrors,
                         ::testing::Values(ErrorRow{"StageCheckRefusedAndReported", kGetObjectStageInfo, true, false},
                                           ErrorRow{"SynchronisationRefusedSilently", kSyncDocPages, false, true}),
                         RowName<ErrorRow>);

// --- Styles import and image upload --------------------------------------------------------------

constexpr int kImportDocStyles = 134;

// A refusal and a missing file fail at different points: the first after the request is sent, the
// second before it.
struct ImportRow
{
  const char* name;
  // The server refuses the import; the document was never saved to a file.
  bool refused;
  bool withoutFile;
};

class StylesImport : public ClientOperationsTest, public ::testing::WithParamInterface<ImportRow>
{
};

TEST_P(StylesImport, RunsTheImportOrderAndShowsAnErrorOnlyWhenNotShownYet)
{
  const ImportRow& row = GetParam();
  hs::DocBuilder builder;
  KelDocument document(builder.GetDocument());
  // Without this block the document exists only in memory and has no path to import from.
  if (!row.withoutFile) {
    const fs::path file = home_.Path() / "work" / "house.indd";
    fs::create_directories(file.parent_path());
    ASSERT_TRUE(builder.WriteFile(hs::IDFile(file)));
    // The built document is closed before its file is opened again, so the import works on a
    // document that was read from disk.
    ZiDocument(builder.GetDocument()).Close();
    ASSERT_TRUE(document.Open(file.wstring(), true));
  }
  if (row.refused)
    server_.SetAnswer(kImportDocStyles, SimAnswer::Error(40, L"Name taken"));
  // The missing file leads to an alert by the operation itself, which needs an answer; a refusal
  // needs none.
  if (row.withoutFile)
    modal_.Answer(1);

  ImportDocumentStyles(document);

  // The document without a file never gets as far as a request.
  EXPECT_EQ(Requests(kImportDocStyles).size(), row.withoutFile ? 0u : 1u);
  EXPECT_EQ(reporter_.Reports().size(), row.refused ? 1u : 0u) << "a refusal is shown by the server call";
  ASSERT_EQ(modal_.Requests().size(), row.withoutFile ? 1u : 0u);
  if (row.withoutFile) {
    EXPECT_EQ(modal_.Requests()[0].iconKind, 2);
    EXPECT_EQ(modal_.Requests()[0].title, "Zel");
  } else {
    // Searched by path, since the styles file was not opened under a document id. For Refused it
    // must still be open, so that the user keeps it.
    EXPECT_EQ(KelDocument::FindOpenDocumentByPath((home_.Path() / "work" / "house.indd").wstring()).IsValid(),
              row.refused) << "an imported document closes";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, StylesImport,
                         ::testing::Values(ImportRow{"Imported", false, false}, ImportRow{"Refused", true, false},
                                           ImportRow{"WithoutFile", false, true}),
                         RowName<ImportRow>);

// The document holds no EI, which would stop a check-in at once, but the upload still offers its
// images.
TEST_F(ClientOperationsTest, UploadRunsTheImageStepOnTheActiveDocumentWithMessages)
{
  const fs::path png = WritePng(home_.Path());
  OpenPageDocument(Document812({}), LinkedImage(png));
  // Declines the images dialog, so the image is still not inserted when the second upload runs.
  modal_.Answer(0);
  UploadDocumentImages();
  ASSERT_EQ(modal_.Requests().size(), 1u);
  EXPECT_EQ(modal_.Requests()[0].kind, ScriptedRequest::Kind::Dialog) << "the images dialog";

  // With the linked file gone nothing is left to offer, which the upload says.
  fs::remove(png);
  // This answer closes the notice that there is nothing to insert.
  modal_.Answer(1);
  UploadDocumentImages();
  // The records accumulate over both uploads, so the notice is the second entry.
  ASSERT_EQ(modal_.Requests().size(), 2u);
  EXPECT_EQ(modal_.Requests()[1].message, "There are no images to insert.");
  for (const int code : Codes())
    EXPECT_TRUE(code != kGetObjectStageInfo && code != kSyncDocPages && code != kCheckIn) << code;
}

} // namespace document_operations_test
