// The menu actions on editorial items and frames, called directly: the refusals and what each
// handler sends or changes, the insertion-point choice, the EI preview's export groups and the URLs
// it hands to the desktop (through a recording xdg-open), against the simulated content server.

#include "common/MsgfmtCatalogue.h"
#include "WaitUntil.h"
#include "WorkspaceFake.h"
#include "common/VyTranslations.h"
#include "common/VyLocalDataFolder.h"
#include "host/documents/IDocument.h"
#include "host/journal/Journal.h"
#include "host/views/HostStatus.h"
#include "host/views/HostUI.h"
#include "common/VyTextUtils.h"
#include "host/objects/UtilsBoss.h"
#include "host/testing/SelectionHooks.h"
#include "host/tools/ITool.h"
#include "host/tools/IToolBoxUtils.h"
#include "host/tracking/TrackingIDs.h"
#include "testing/model/FakeVyKelTextSuite.h"
#include "testing/model/FakeZelContentManager.h"
#include "testing/model/FakeZelTagUtils.h"
#include "session/KelRepositorioLocal.h"
#include "ui/panels/EiStageServerFixture.h"
#include "ui/panels/ComboBoxNoReturnKey.h"
#include "ui/panels/ZelCreateEIComponent.h"
#include "ui/toolkit/ZelTextEditor.h"
#include "ui/panels/SelectionPaletteItemSuite.h"
#include "ui/shell/KelActionComponent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <iterator>
#include <string>
#include <vector>

namespace item_actions_test {

namespace fs = std::filesystem;
using namespace ei_stage_test;

// The codes are the keys by which the tests script the simulated server with SetAnswer and read
// back with Requests what a handler sent. A code that differed from the handler's would leave
// Requests empty and the answer unused.
constexpr int kCheckOut = 48;
constexpr int kExportGroups = 261;
// The EI type given to ordinary frames here. It lies above 100, the highest type the
// insertion-point choice is shown to refuse, and it appears as "102" in the type lists of the
// export groups.
constexpr int kStoryType = 102;

// The test catalogue: every text the handlers may translate gets a visible translation, so that a
// box shows whether its text and title went through the catalogue.
constexpr const char* kItemActionsCatalogue = R"(msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"

msgid "Zel"
msgstr "T:Zel"

msgid "You must select one entity information."
msgstr "T:select one EI"

msgid "This entity information has no preview."
msgstr "T:no preview"

msgid "You must select an entity information box."
msgstr "T:select an EI box"

msgid "You must select one text item."
msgstr "T:select text"

msgid "The text selection tool must be active."
msgstr "T:text tool"

msgid "Cannot create insertion point."
msgstr "T:cannot create"

msgid "Selected items does not belongs to any EI."
msgstr "T:no EI"

msgid "The selected boxes have been correctly removed from the information entity."
msgstr "T:removed"

msgid "Process completed."
msgstr "T:done"

msgid "You must select some items to unassign."
msgstr "T:select to unassign"

msgid "The previews of \"{}\" will all be made again at the next check-in."
msgstr "T:previews of {} again"
)";

// SetUp binds and selects this domain and TearDown forgets it, so the three calls have to use the
// same name.
constexpr const char* kCatalogueDomain = "item-actions-test";

/** What a box showed: title and message. */
struct Shown
{
    std::string title;
    std::string message;
    // Equality over both fields lets a test compare whole vectors, so one EXPECT_EQ checks the
    // number of boxes, their order, titles and texts together.
    bool operator==(const Shown&) const = default;
};

/** One box shown. */
std::vector<Shown> OneBox(std::string title, std::string message)
{
    // Comparing with a one-element vector also fails when a second box follows the expected one,
    // which a check of the first box alone would not notice.
    return {Shown{std::move(title), std::move(message)}};
}

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of Shown. Without it a failed comparison would print the raw bytes of the objects.
void PrintTo(const Shown& shown, std::ostream* out)
{
    *out << "[" << shown.title << "] " << shown.message;
}

class ItemActionsTest : public EiStageServerTest
{
protected:
    // The base fixture comes first, then the catalogue, then the fakes. Nothing here selects a
    // frame, so each test states its own selection.
    void SetUp() override
    {
        EiStageServerTest::SetUp();
        const std::vector<std::uint8_t> mo =
            CompileCatalogue(kItemActionsCatalogue, "little", home_.Path() / "catalogue" / "test.mo");
        // The compiled catalogue goes into a member because BindDomainToMemory gets only a pointer
        // and a size. The local vector ends with SetUp, while the member outlives the ForgetDomain
        // call in TearDown.
        catalogue_ = mo;
        BindDomainToMemory(kCatalogueDomain, catalogue_.data(), catalogue_.size());
        // The current domain has to be read before the switch. Read after it, previousDomain_
        // would hold the test's own name, and TearDown would leave a forgotten domain selected for
        // the tests that follow.
        previousDomain_ = TextDomain(nullptr);
        TextDomain(kCatalogueDomain);

        tags_ = InstallWorkspaceFake<FakeZelTagUtils>();
        ASSERT_NE(tags_, nullptr);
        // The factory is installed on the selection boss before the active selection is asked for
        // the interface below, so that the query yields the fake.
        ASSERT_TRUE(hs::InstallAddIn(hs::kAbstractSelectionBoss, IVyKelTextSuite::kDefaultIID,
                                     [](hs::IPMUnknown* boss) { return new FakeVyKelTextSuite(boss); }));
        items_ = SelectionPaletteItemSuite::Install();
        ASSERT_NE(items_, nullptr);
        const hs::InterfacePtr<IVyKelTextSuite> text(hs::selection::ActiveSelection(), IVyKelTextSuite::kDefaultIID);
        // The cast holds because the factory installed above creates a FakeVyKelTextSuite for this
        // interface. text_ is a borrowed pointer through which tests set answers and read the
        // recorded calls.
        text_ = static_cast<FakeVyKelTextSuite*>(text.get());
        ASSERT_NE(text_, nullptr);
    }

    // Undoes SetUp in reverse: the former domain is selected again before the test's domain is
    // forgotten, and the base fixture is taken down last.
    void TearDown() override
    {
        TextDomain(previousDomain_.c_str());
        ForgetDomain(kCatalogueDomain);
        EiStageServerTest::TearDown();
    }

    // The interface is queried anew on each call, so the result follows document_ when a derived
    // fixture opens another file in it.
    hs::IDocument* Document() const
    {
        const hs::InterfacePtr<hs::IDocument> document(document_.GetUIDRef(), hs::IID_IDOCUMENT);
        return document.get();
    }

    /** The boxes shown since the last call, in order. */
    std::vector<Shown> TakeShown()
    {
        // The modal service keeps all its requests, and seen_ marks how many were already handed
        // out. With seen_ at 1 and three requests recorded, this returns the requests at index 1
        // and 2 and moves seen_ to 3. Dialogs are counted as well as message boxes.
        std::vector<Shown> shown;
        const std::vector<ScriptedRequest>& requests = modal_->Requests();
        for (std::size_t i = seen_; i < requests.size(); ++i)
            shown.push_back({requests[i].title.toStdString(), requests[i].message.toStdString()});
        // Only the mark moves and the requests stay, so a test can still look at
        // modal_->Requests().back() after taking the boxes.
        seen_ = requests.size();
        return shown;
    }

    /** A frame on the first master spread storing the EI id and type. */
    KelPageItem AddMasterFrame(int eiId, int eiType)
    {
        // The master spread is made at the first call and used again afterwards, so all master
        // frames of a test share one spread and a test without them gets none.
        if (master_ == hs::kInvalidUID)
            master_ = builder_->AddMasterSpread(1);
        KelPageItem item(hs::UIDRef(builder_->GetDataBase(), builder_->AddFrame(master_, {0, 0, 20, 20})));
        item.SetEiId(eiId);
        item.SetEiType(eiType);
        return item;
    }

    // A failed ASSERT leaves only this helper and not the calling test, which then goes on with
    // the former tool and the failure already recorded.
    static void MakeToolActive(hs::ClassID toolClass)
    {
        const hs::InterfacePtr<hs::IToolBoxUtils> tools(hs::UtilsBoss::QueryUtils<hs::IToolBoxUtils>());
        ASSERT_TRUE(tools);
        const hs::InterfacePtr<hs::ITool> tool(tools->QueryTool(toolClass));
        ASSERT_TRUE(tool);
        tools->SetActiveTool(tool.get(), hs::kDefaultToolType);
    }

    std::vector<std::uint8_t> catalogue_;
    std::string previousDomain_;
    // The three fakes are borrowed: SetUp fills the pointers and the fixture never deletes them.
    FakeZelTagUtils* tags_ = nullptr;
    FakeVyKelTextSuite* text_ = nullptr;
    SelectionPaletteItemSuite* items_ = nullptr;
    // Stays invalid until the first AddMasterFrame.
    hs::UID master_ = hs::kInvalidUID;
    // Count of modal requests that TakeShown has already returned.
    std::size_t seen_ = 0;
};

// --- Check-out and detach ---------------------------------------------------------------------

TEST_F(ItemActionsTest, CheckOutAndDetachRefuseSelectionsWithoutAnEiOfTheirOwn)
{
    // AddFrame takes the page index, then the EI id and type. Type 1 marks the EI of the page
    // itself, which counts for these actions as no EI of the frame's own, just like a frame
    // storing none.
    const KelPageItem pageOwn = AddFrame(0, 50, 1);
    const KelPageItem free = AddFrame(0);
    const KelPageItem masterOwn = AddMasterFrame(50, 1);
    const KelPageItem masterFree = AddMasterFrame(0, 0);
    struct Row
    {
        const char* name;
        bool detach;
        std::vector<KelPageItem> selection;
        std::string message;
    };
    // The catalogue does translate "Selected items does not belongs to any EI." to "T:no EI".
    // Seeing the English text in the box therefore proves that these handlers show it
    // untranslated, and the plain "Zel" title proves the same for the title.
    const std::vector<Row> rows{
        {"check-out, nothing selected", false, {}, "You must select some items to checkout."},
        {"check-out, page EI frames", false, {pageOwn, free}, "Selected items does not belongs to any EI."},
        {"detach, nothing selected", true, {}, "You must select some items to detach."},
        {"detach, page EI frames", true, {masterOwn, masterFree}, "Selected items does not belongs to any EI."},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        hs::SetLayoutSelection(List(row.selection));
        // The answer is queued before the handler runs, because the box is shown and answered
        // inside the call.
        modal_->Answer(1);
        if (row.detach)
            KelActionComponent::DetachMasterFrames(Document());
        else
            KelActionComponent::CheckOutSelection(Document(), true, true);
        EXPECT_EQ(TakeShown(), OneBox("Zel", row.message)) << "shown as it stands";
        EXPECT_EQ(modal_->Requests().back().iconKind, 3);
    }
    // Checked once after all rows: a refusal sends no request, touches no tags and leaves the
    // stored EI id as it was.
    EXPECT_TRUE(Requests(kCheckOut).empty());
    EXPECT_TRUE(tags_->Calls().empty());
    EXPECT_EQ(masterOwn.GetStoredEiId(), 50);
}

// The selection holds the EIs 30, 50, 20 and 30 in that order. The request carries 20 and 30: the
// page's own EI is dropped, the repeated 30 is sent once and the rest is sorted. The arguments
// false and true arrive as 0 and 1.
TEST_F(ItemActionsTest, CheckOutSendsTheSelectedEisAscendingWithTheFlags)
{
    const KelPageItem story = AddFrame(0, 30, kStoryType);
    const KelPageItem typed = AddFrame(1, 20, 5);
    const KelPageItem pageOwn = AddFrame(1, 50, 1);
    const KelPageItem again = AddFrame(2, 30, kStoryType);
    server_.SetAnswer(kCheckOut, ListAnswer({}));
    hs::SetLayoutSelection(List({story, pageOwn, typed, again}));

    KelActionComponent::CheckOutSelection(Document(), false, true);

    const std::vector<SimRequest> sent = Requests(kCheckOut);
    ASSERT_EQ(sent.size(), 1u);
    // The positions used below are 1 for the layout flag, 2 for the content flag, 3 for the list
    // of pages and 4 for the list of EIs.
    const std::vector<SimValue>& params = sent[0].params->items;
    EXPECT_EQ(params.at(1).number, 0) << "layout";
    EXPECT_EQ(params.at(2).number, 1) << "content";
    // An ASSERT rather than an EXPECT, since the lines after it index two elements.
    ASSERT_EQ(params.at(4).items.size(), 2u) << "EI 50 is the page's own";
    EXPECT_EQ(params.at(4).items[0].number, 20);
    EXPECT_EQ(params.at(4).items[1].number, 30);
    EXPECT_TRUE(params.at(3).items.empty()) << "no page";
    EXPECT_TRUE(TakeShown().empty());
}

TEST_F(ItemActionsTest, DetachStopsAtTheFirstItemOffTheMasters)
{
    // Three frames store the same EI 70, two on the master and one on a page. One master frame is
    // locked beforehand, so that the later check shows that detaching also unlocks.
    KelPageItem master = AddMasterFrame(70, kStoryType);
    const KelPageItem otherMaster = AddMasterFrame(70, kStoryType);
    const KelPageItem onPage = AddFrame(0, 70, kStoryType);
    master.SetEditLocked(true);

    modal_->Answer(1);
    // The page frame stands second, after a master frame that could be detached. That first frame
    // keeping its EI shows that the whole selection is checked before anything changes.
    hs::SetLayoutSelection(List({master, onPage, otherMaster}));
    KelActionComponent::DetachMasterFrames(Document());
    EXPECT_EQ(TakeShown(), OneBox("Zel", "You can only detach EI on master pages."));
    EXPECT_EQ(master.GetStoredEiId(), 70) << "nothing detached";
    EXPECT_TRUE(tags_->Calls().empty());

    // Only one of the two master frames is selected now, yet both lose the EI: the handler goes
    // from the selected item to its EI and from there to the other master frames storing it.
    hs::SetLayoutSelection(List({otherMaster}));
    KelActionComponent::DetachMasterFrames(Document());
    EXPECT_TRUE(TakeShown().empty()) << "no message follows";
    for (const KelPageItem& frame : {master, otherMaster})
    {
        // A KelPageItem reads what the document stores, so objects made before the action, even
        // const ones, show its effect.
        EXPECT_EQ(frame.GetStoredEiId(), 0) << "every master frame of the EI";
        EXPECT_EQ(frame.GetEiType(), 0);
    }
    EXPECT_FALSE(master.IsEditLocked());
    EXPECT_EQ(onPage.GetStoredEiId(), 70) << "frames of the pages are left";
    // One tag removal for each of the two master frames; the page frame brings no third call.
    EXPECT_EQ(tags_->Names(), (std::vector<std::string>{"RemoveTagsFromTable", "RemoveTagsFromTable"}));
}

// --- Insertion points -------------------------------------------------------------------------

TEST_F(ItemActionsTest, ChoosingNeedsOneEiAboveTheLastPageType)
{
    const KelPageItem first = AddFrame(0, 11, kStoryType);
    const KelPageItem second = AddFrame(0, 12, kStoryType);
    const KelPageItem small = AddFrame(0, 13, 100);
    const KelPageItem free = AddFrame(0);
    struct Row
    {
        const char* name;
        std::vector<KelPageItem> frames;
    };
    // Each row breaks the rule of exactly one EI with a type above 100 in its own way: 11 and 12
    // together are too many, a free frame or an empty selection gives none, and type 100 is just
    // too low where 102 would pass.
    for (const Row& row : std::vector<Row>{{"two EIs", {first, free, second}},
                                           {"no EI", {free}},
                                           {"type 100", {small}},
                                           {"nothing", {}}})
    {
        SCOPED_TRACE(row.name);
        items_->selected = List(row.frames);
        modal_->Answer(1);
        KelActionComponent::ChooseInsertionPointEi(Document());
        EXPECT_EQ(TakeShown(), OneBox("T:Zel", "T:select one EI")) << "text and title translated";
        // With the text tool active and a page document open, a missing choice is the one thing
        // left that can make CanCreateInsertionPoint false.
        MakeToolActive(hs::kTextToolBoss);
        EXPECT_FALSE(KelActionComponent::CanCreateInsertionPoint(Document())) << "nothing remembered";
    }
}

// The choice is state that outlives a single call: ChooseInsertionPointEi stores it, a later
// choice replaces it, and CreateInsertionPoint consumes it whether or not the insertion succeeds.
TEST_F(ItemActionsTest, TheSecondChoiceWinsAndEveryAttemptUsesItUp)
{
    const KelPageItem first = AddFrame(0, 11, kStoryType);
    const KelPageItem second = AddFrame(1, 12, kStoryType);
    const KelPageItem free = AddFrame(1);
    MakeToolActive(hs::kTextToolBoss);

    items_->selected = List({first});
    KelActionComponent::ChooseInsertionPointEi(Document());
    // The free frame beside the second one stores no EI, so the selection still names exactly one
    // EI, 12, and the choice is accepted without a box.
    items_->selected = List({free, second});
    KelActionComponent::ChooseInsertionPointEi(Document());
    EXPECT_TRUE(TakeShown().empty());
    EXPECT_TRUE(KelActionComponent::CanCreateInsertionPoint(Document()));

    // An answer of 1 lets the handler go on to the insertion, while 0 makes it stop with "T:cannot
    // create", as a row further down shows.
    text_->checkCaretStateAnswer = 1;
    KelActionComponent::CreateInsertionPoint(Document());
    EXPECT_TRUE(TakeShown().empty());
    EXPECT_EQ(text_->Names(), (std::vector<std::string>{"CheckCaretState", "InsertInsertionPointAtSelection"}));
    // The fake records arguments as text, so EI 12 appears as "12". An 11 here would mean that the
    // first choice had been kept.
    EXPECT_EQ(text_->Calls().back().arguments, std::vector<std::string>{"12"}) << "the second choice";
    EXPECT_FALSE(KelActionComponent::CanCreateInsertionPoint(Document())) << "one insertion point per choice";

    modal_->Answer(1);
    KelActionComponent::CreateInsertionPoint(Document());
    EXPECT_EQ(TakeShown(), OneBox("T:Zel", "T:select one EI"));

    // Each failure uses the choice up as well.
    struct Row
    {
        const char* name;
        std::function<void()> arrange;
        std::string message;
    };
    const std::vector<Row> rows{
        {"the arrow tool", [] { MakeToolActive(hs::kDefaultToolBoss); }, "T:text tool"},
        {"no caret", [this] { text_->checkCaretStateAnswer = 0; }, "T:cannot create"},
        {"refused insertion", [this] { text_->insertInsertionPointAtSelectionAnswer = hs::kFailure; },
         "T:cannot create"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Tool, caret and insertion answer are reset to their favourable values in each round, so
        // that a row fails for its own reason and not for what the row before left behind.
        MakeToolActive(hs::kTextToolBoss);
        text_->checkCaretStateAnswer = 1;
        text_->insertInsertionPointAtSelectionAnswer = hs::kSuccess;
        items_->selected = List({first});
        KelActionComponent::ChooseInsertionPointEi(Document());
        // Runs after the reset and the choice, and spoils exactly one of the three favourable
        // conditions.
        row.arrange();
        modal_->Answer(1);
        KelActionComponent::CreateInsertionPoint(Document());
        EXPECT_EQ(TakeShown(), OneBox("T:Zel", row.message));
        // The arrow tool row leaves the wrong tool active. Without this line the next check would
        // be false because of the tool and would say nothing about the choice being used up.
        MakeToolActive(hs::kTextToolBoss);
        EXPECT_FALSE(KelActionComponent::CanCreateInsertionPoint(Document()));
        modal_->Answer(1);
        KelActionComponent::CreateInsertionPoint(Document());
        EXPECT_EQ(TakeShown(), OneBox("T:Zel", "T:select one EI")) << "the choice is gone";
    }
}

// Covers the conditions that do not consume the choice. The wrong tool only disables the action as
// long as it is not run, and outside a page document even running it returns before the choice is
// touched.
TEST_F(ItemActionsTest, InsertionPointsNeedAPageDocumentAndTheTextTool)
{
    const KelPageItem frame = AddFrame(0, 11, kStoryType);
    items_->selected = List({frame});
    KelActionComponent::ChooseInsertionPointEi(Document());
    MakeToolActive(hs::kDefaultToolBoss);
    EXPECT_FALSE(KelActionComponent::CanCreateInsertionPoint(Document()));
    MakeToolActive(hs::kTextToolBoss);
    EXPECT_TRUE(KelActionComponent::CanCreateInsertionPoint(Document()));

    // Type 1 is a page document for these handlers and 9 is not. The type is set back below, and
    // the same choice is then usable again, unlike after the failed attempts of the test before.
    document_.SetDocType(9);
    EXPECT_FALSE(KelActionComponent::CanCreateInsertionPoint(Document()));
    KelActionComponent::CreateInsertionPoint(Document());
    EXPECT_TRUE(TakeShown().empty()) << "nothing happens outside a page document";
    EXPECT_TRUE(text_->Calls().empty());
    document_.SetDocType(1);
    EXPECT_TRUE(KelActionComponent::CanCreateInsertionPoint(Document())) << "the choice was kept";
    EXPECT_FALSE(KelActionComponent::CanCreateInsertionPoint(nullptr));
}

// --- Box removal, commit and the clean-ups -----------------------------------------------------

TEST_F(ItemActionsTest, BoxRemovalCommitAndCleanUpsTellWhatTheyDid)
{
    const KelPageItem story = AddFrame(0, 20, kStoryType);
    const KelPageItem other = AddFrame(1, 21, kStoryType);

    // Both silent cases come first and share one check: an empty selection in a valid document,
    // and a null document reference.
    hs::SetLayoutSelection(List({}));
    KelActionComponent::RemoveBoxes(document_.GetUIDRef(), false);
    KelActionComponent::RemoveBoxes(hs::UIDRef(), false);
    EXPECT_TRUE(TakeShown().empty()) << "nothing selected, no document: no message";

    hs::SetLayoutSelection(List({story}));
    modal_->Answer(1);
    KelActionComponent::RemoveBoxes(document_.GetUIDRef(), true);
    // The catalogue turns "Zel" into "T:Zel", so a plain title shows that only the text was
    // translated. The orphan clean-up below translates both.
    EXPECT_EQ(TakeShown(), OneBox("Zel", "T:removed")) << "text translated, title not";
    EXPECT_EQ(story.GetStoredEiId(), 0);
    EXPECT_EQ(other.GetStoredEiId(), 21);

    modal_->Answer(1);
    KelActionComponent::RemoveOrphanInsertionPoints(document_.GetUIDRef());
    EXPECT_EQ(TakeShown(), OneBox("T:Zel", "T:done"));

    modal_->Answer(1);
    KelActionComponent::VerifyTags(document_.GetUIDRef());
    ASSERT_EQ(TakeShown().size(), 1u) << "an untagged document: the verification's closing message only";
    EXPECT_EQ(modal_->Requests().back().message, "Verification finalized");

    KelActionComponent::Commit(nullptr);
    // The list is empty from the start of the test, so this also shows that the box removal and
    // the two clean-ups made no recorded tag call. The first name found after the real commit is
    // therefore the commit's own.
    EXPECT_TRUE(tags_->Calls().empty()) << "a commit needs the context's document";
    // The commit reports through the host's alert, which the journal records, and not through the
    // modal service behind TakeShown. The boxes shown earlier in this test left no entry here.
    EXPECT_TRUE(host_.GetJournal().Texts("alert").empty());
    KelActionComponent::Commit(Document());
    EXPECT_EQ(tags_->Names().front(), "ApplyTagChanges");
    const std::vector<std::string> alerts = host_.GetJournal().Texts("alert");
    ASSERT_EQ(alerts.size(), 1u) << "the commit reports no failure: the alert always follows";
    // The entry is searched for parts instead of being compared whole, so the test fixes the
    // string key, the default button and the icon but not the wording around them.
    EXPECT_NE(alerts[0].find("0x186200kCommitCompletedStringKey"), std::string::npos) << alerts[0];
    EXPECT_NE(alerts[0].find("default 1 icon 1"), std::string::npos) << alerts[0];
}

TEST_F(ItemActionsTest, ResettingPreviewSnapshotsForgetsThoseOfCheckedOutFrames)
{
    // Gives the document check-out information for EI 20 only. EI 30 stays unknown to it, and its
    // frame serves as the counterexample.
    document_.SetEiInfo(20, 20, 41, true, true);
    KelPageItem held = AddFrame(0, 20, kStoryType);
    KelPageItem foreign = AddFrame(0, 30, kStoryType);
    for (KelPageItem* frame : {&held, &foreign})
    {
        frame->SetHasPreview(true);
        frame->SetPreviewSnapshot("snapshot");
    }
    // The call takes no document, yet the status line checked below names this one.
    KelActionComponent::ResetPreviewSnapshots();
    EXPECT_TRUE(held.GetPreviewSnapshot().empty());
    EXPECT_EQ(foreign.GetPreviewSnapshot(), "snapshot") << "an EI not checked out keeps its snapshot";
    EXPECT_TRUE(TakeShown().empty());
    // The document's name fills the {} of the message. The original text has quotation marks
    // around the name and the translation has none, so their absence also proves that the
    // catalogue was used.
    EXPECT_EQ(host_->GetUI().GetStatus().Get(hs::StatusField::kNotice), "T:previews of " + Utf16ToUtf8Lossy(document_.GetName()) + " again")
        << "the status line says what was done";
}

TEST_F(ItemActionsTest, UnassignSaysSoWhenNothingIsSelectedAndTakesTheSelectionOutOtherwise)
{
    const KelPageItem story = AddFrame(0, 30, kStoryType);
    // Counts the recorded calls by which the handler starts taking text out. The fake's list keeps
    // growing, so the expected values are totals: 0 after the refusal and 1 after the real run.
    const auto unassigned = [this] {
        const std::vector<std::string> names = text_->Names();
        return std::count(names.begin(), names.end(), "CheckSelectionTagRuns");
    };
    modal_->Answer(1);
    KelActionComponent::UnassignSelectedItems(document_.GetUIDRef());
    EXPECT_EQ(TakeShown(), OneBox("Zel", "T:select to unassign")) << "as the actions beside it say";
    EXPECT_EQ(unassigned(), 0) << "nothing taken out";

    // This handler reads the palette's items, so no layout selection is needed.
    items_->selected = List({story});
    KelActionComponent::UnassignSelectedItems(document_.GetUIDRef());
    EXPECT_TRUE(TakeShown().empty());
    EXPECT_EQ(unassigned(), 1);
}

// --- The EI preview ---------------------------------------------------------------------------

/** An export group row: the URL template and the EI types it serves. */
SimValue ExportGroupRow(const std::wstring& urlTemplate, const std::wstring& types)
{
    // The template is the third column and the type list the fourth. The two columns before them
    // are left empty, since these tests do not depend on them.
    return ValueRow({SimValue::Empty(), SimValue::Empty(), S(urlTemplate), S(types)});
}

/** Puts a recording "xdg-open" first on PATH for the fixture's lifetime: each run writes its
    argument count and first argument to a file of the folder. */
class ItemActionsPreviewTest : public ItemActionsTest
{
protected:
    void SetUp() override
    {
        ItemActionsTest::SetUp();
        // bin_ has to be set before the script is written, because Record() builds its path from
        // it.
        bin_ = home_.Path() / "bin";
        fs::create_directories(bin_);
        const fs::path script = bin_ / "xdg-open";
        std::ofstream(script) << "#!/bin/sh\n"
                              << "out='" << Record().string() << "'\n"
                              << "{ printf '%s\\n' \"$#\"; printf '%s' \"$1\"; } > \"$out.part\" && mv \"$out.part\" \"$out\"\n";
        fs::permissions(script, fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        // Copied into a string at once, because the pointer from getenv may no longer be valid
        // after the setenv below.
        savedPath_ = path != nullptr ? path : "";
        // The folder goes first so that this xdg-open is found before an installed one. The former
        // value has to follow, because the script itself needs mv from it.
        setenv("PATH", (bin_.string() + ":" + savedPath_).c_str(), 1);
        // The value that takes the place of %idinstpub% in the templates, seen as p=333 in the
        // expected address.
        TransientData().getInstPubIdAnswer = 333;
    }

    // The environment belongs to the whole process, so without this the tests that follow would
    // still look for programs in the removed folder first.
    void TearDown() override
    {
        setenv("PATH", savedPath_.c_str(), 1);
        ItemActionsTest::TearDown();
    }

    fs::path Record() const { return bin_ / "opened.txt"; }

    /** The argument count and first argument of the xdg-open run, waited for; empty when none came. */
    std::string WaitForOpened() const
    {
        // The program runs as a process of its own and may finish after the handler has returned,
        // hence the polling. After ten seconds the empty result makes the comparison fail instead
        // of blocking the run.
        if (!WaitUntil([this] { return fs::exists(Record()); }, std::chrono::seconds(10)))
            return {};
        std::ifstream in(Record(), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        // Removing the record lets the next round wait for its own run and lets a refusing row
        // check that no record exists.
        fs::remove(Record());
        return text;
    }

    fs::path bin_;
    std::string savedPath_;
};

TEST_F(ItemActionsPreviewTest, TheFirstGroupServingTheTypeWithATemplateIsOpened)
{
    const KelPageItem story = AddFrame(0, 12, kStoryType);
    const KelPageItem advert = AddFrame(0, 13, 205);
    struct Row
    {
        const char* name;
        KelPageItem frame;
        std::vector<SimValue> groups;
        std::string opened;  // empty: nothing opened, the no-preview message
    };
    const std::vector<Row> rows{
        {"an empty template is never used", story,
         {ExportGroupRow(L"", L""), ExportGroupRow(L"", L"102"), ExportGroupRow(L"http://a/%id%", L"102")},
         "http://a/12"},
        {"an empty type list serves every type", advert,
         {ExportGroupRow(L"http://s/%id%", L"101,102"), ExportGroupRow(L"http://all/%id%", L"")},
         "http://all/13"},
        {"every field replaced", story,
         {ExportGroupRow(L"http://x/%id%/%id%?p=%idinstpub%&q=%idinstpub%", L",7,,102,")},
         "http://x/12/12?p=333&q=333"},
        {"no group serves the type", story, {ExportGroupRow(L"http://s/%id%", L"101"), ExportGroupRow(L"", L"")}, ""},
        {"a type that is no number", story, {ExportGroupRow(L"http://s/%id%", L"story, 1o2")}, ""},
        {"no groups", story, {}, ""},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        server_.SetAnswer(kExportGroups, ListAnswer(row.groups));
        hs::SetLayoutSelection(List({row.frame}));
        // An answer is queued only for rows that expect the box, since a preview that opens shows
        // none.
        if (row.opened.empty())
            modal_->Answer(1);
        KelActionComponent::PreviewEi(Document());
        if (row.opened.empty())
        {
            EXPECT_EQ(TakeShown(), OneBox("Zel", "T:no preview")) << "text translated, title not";
            EXPECT_FALSE(fs::exists(Record()));
        }
        else
        {
            EXPECT_EQ(WaitForOpened(), "1\n" + row.opened);
            EXPECT_TRUE(TakeShown().empty());
        }
    }
    const std::vector<SimRequest> sent = Requests(kExportGroups);
    // One request per row: the groups are asked for again at each preview and not kept from the
    // one before, which is also what lets every row supply its own groups.
    ASSERT_EQ(sent.size(), rows.size());
    EXPECT_EQ(sent[0].params->items.at(0).kind, SimValue::Kind::Bool);
    EXPECT_EQ(sent[0].params->items.at(0).number, 1);
}

// The address is checked after the fields are replaced and then handed over as a single program
// argument, with no shell in between that could interpret it.
TEST_F(ItemActionsPreviewTest, OnlyHttpAddressesReachTheBrowserAsTheirOneArgument)
{
    const KelPageItem story = AddFrame(0, 12, kStoryType);
    hs::SetLayoutSelection(List({story}));
    struct Row
    {
        std::wstring urlTemplate;
        std::string opened;  // empty: refused
    };
    // The scheme may be written in capitals and is passed on unchanged. Other schemes are refused,
    // and so is white space anywhere: before the address, inside it or as a line break.
    const std::vector<Row> rows{
        // White space makes it no address that may be opened; shell words without it reach the
        // browser as they are.
        {L"http://x/%id%&touch pwned", ""},
        {L"http://x/%id%&touch${IFS}pwned;$(touch${IFS}pwned2)`touch${IFS}pwned`",
         "http://x/12&touch${IFS}pwned;$(touch${IFS}pwned2)`touch${IFS}pwned`"},
        {L"HTTPS://X/%id%", "HTTPS://X/12"},
        {L"file:///etc/passwd", ""},
        {L"javascript:alert(1)", ""},
        {L"ftp://x", ""},
        {L" http://x", ""},
        {L"http://x/\n%id%", ""},
    };
    for (const Row& row : rows)
    {
        // Copying wide characters one by one into a narrow string works here because the templates
        // contain ASCII only.
        SCOPED_TRACE(std::string(row.urlTemplate.begin(), row.urlTemplate.end()));
        // An empty type list serves every type, so the form of the address alone decides the
        // outcome.
        server_.SetAnswer(kExportGroups, ListAnswer({ExportGroupRow(row.urlTemplate, L"")}));
        if (row.opened.empty())
            modal_->Answer(1);
        KelActionComponent::PreviewEi(Document());
        if (row.opened.empty())
        {
            EXPECT_EQ(TakeShown(), OneBox("Zel", "T:no preview"));
            EXPECT_FALSE(fs::exists(Record()));
        }
        else
        {
            // The leading 1 is the argument count. The text ${IFS} and the backquotes arriving
            // unchanged show that no shell expanded them on the way.
            EXPECT_EQ(WaitForOpened(), "1\n" + row.opened) << "one argument, as built";
            EXPECT_TRUE(TakeShown().empty());
        }
    }
    // A shell run on the address would have executed touch and left these files in its working
    // folder, so both likely folders are searched.
    for (const char* name : {"pwned", "pwned2"})
    {
        EXPECT_FALSE(fs::exists(fs::current_path() / name)) << name;
        EXPECT_FALSE(fs::exists(bin_ / name)) << name;
    }
}

TEST_F(ItemActionsPreviewTest, ASelectionWithoutAnEiBoxOrAFailedRequestShowsNoPreview)
{
    const KelPageItem pageOwn = AddFrame(0, 50, 1);
    const KelPageItem story = AddFrame(0, 12, kStoryType);

    // The second frame has an EI that could be previewed, but the page's own EI stands first and
    // leads to the refusal, before any request is sent.
    hs::SetLayoutSelection(List({pageOwn, story}));
    modal_->Answer(1);
    KelActionComponent::PreviewEi(Document());
    EXPECT_EQ(TakeShown(), OneBox("Zel", "T:select an EI box")) << "the first item decides";
    EXPECT_TRUE(Requests(kExportGroups).empty());

    // Two messages result from the failure: the error with code 12 goes to the reporter, and the
    // handler then shows its own box because it has no groups to choose from.
    server_.SetAnswer(kExportGroups, SimAnswer::Error(12, L"no groups for you"));
    hs::SetLayoutSelection(List({story}));
    modal_->Answer(1);
    KelActionComponent::PreviewEi(Document());
    EXPECT_EQ(TakeShown(), OneBox("Zel", "T:no preview"));
    ASSERT_EQ(reporter_.Reports().size(), 1u) << "the server call showed the error";
    EXPECT_EQ(reporter_.Reports()[0].code, 12);
    EXPECT_FALSE(fs::exists(Record()));
}

// --- EI creation from frames of a page whose check-out is held -------------------------------

constexpr int kCheckIn = 50;
constexpr int kCreateEi = 75;
constexpr int kGetSchemas = 76;
constexpr int kGetEiTypes = 77;
constexpr int kGetObjectStageInfo = 121;
constexpr int kSyncDocPages = 53;
// One id serves in three places: it selects the repository folder of the file, is stored in the
// document, and comes back in the scripted check-out answer.
constexpr int kPageDocumentId = 812;

// Builds a row of the given length that is empty except for the listed positions: a count of 21
// with {0, I(1)} gives a 1 followed by 20 empty fields. A position beyond the count makes at()
// throw instead of being dropped silently.
SimValue ItemActionFields(std::size_t count, const std::map<std::size_t, SimValue>& set)
{
    std::vector<SimValue> fields(count, SimValue::Empty());
    for (const auto& [index, value] : set)
        fields.at(index) = value;
    return SimValue::Array(fields);
}

/** A checked-out page document p812(00003).indd in the user's repository, open in front: page 45
    of EI 9 (held for layout and content), page 46 of EI 10 (not held). A frame on page 45 stores
    EI 10 with type 1 and box id 88: the page's EI is held, the frame's own is not. */
class ItemActionsCreateEiTest : public ItemActionsTest
{
protected:
    // Replaces the document of the base fixture by one read from a file in the user's repository.
    // The file has to be written and closed first, then opened, then given its page and EI data,
    // and the frame is added and selected last.
    void SetUp() override
    {
        ItemActionsTest::SetUp();
        // Has to be the name given to GetLocalDataFolder below, so that the logged-in user and the
        // repository folder belong together.
        login_->loginName = L"ana";
        login_->initialised = true;
        contents_ = InstallWorkspaceFake<FakeZelContentManager>();
        ASSERT_NE(contents_, nullptr);
        contents_->exportEiContentAnswer = true;

        const KelRepositorioLocal repository(GetLocalDataFolder(L"ana"));
        const fs::path file = fs::path(repository.GetPaginasPath(kPageDocumentId)) / "p812(00003).indd";
        {
            // The inner block ends the life of this builder before the same file is opened again
            // through document_. The folder is made before WriteFile because the file goes
            // straight into it.
            hs::DocumentSetup setup;
            setup.pageCount = 2;
            hs::DocBuilder written(setup);
            fs::create_directories(file.parent_path());
            ASSERT_TRUE(written.WriteFile(hs::IDFile(file)));
            ZiDocument(written.GetDocument()).Close();
        }
        ASSERT_TRUE(document_.Open(file.wstring(), true));
        // The former builder still refers to the base fixture's document. Frames added through it
        // would not land in the one just opened.
        builder_ = std::make_unique<hs::DocBuilder>(document_.GetUIDRef());
        document_.SetDocumentId(kPageDocumentId);
        document_.SetDocType(1);
        document_.SetVersion(3);
        // Gives page 45 order 1, index 0 and EI 9, and page 46 order 2, index 1 and EI 10.
        for (int i = 0; i < 2; ++i)
        {
            VyZiPageData data(document_.GetPageByIndex(i));
            data.SetPageId(45 + i);
            data.SetOrder(i + 1);
            data.SetPageIndex(i);
            data.SetEiId(9 + i);
        }
        // EI 9 gets the layout and content marks and EI 10 gets neither. This difference is what
        // makes the handler check out EI 10 alone.
        document_.SetEiInfo(9, 9, 45, true, true);
        document_.SetEiLayoutCheckout(9, true, true);
        document_.SetEiContentCheckout(9, true, true);
        document_.SetEiInfo(10, 10, 46, false, false);
        // Type 1 makes both the EIs of their pages, in the sense the selection tests use.
        for (int ei : {9, 10})
            document_.SetEiType(ei, 1);
        // The box id 88 lets the frame be recognised after the check-out. The frame is added
        // before the saves below, so it is part of the file.
        frame_ = AddFrame(0, 10, 1, 88);
        document_.SaveDocData();
        ASSERT_TRUE(document_.Save());

        server_.SetAnswer(kGetEiTypes, config_cache_test::FlatAnswer({ValueRow({I(kStoryType), S(L"Story"), I(0),
                                                                                 B(false), B(false)})}));
        server_.SetAnswer(kGetSchemas, ListAnswer({ValueRow({I(7), S(L"Only"), I(0), B(false), I(0)})}, {I(7)}));
        // The new EI gets the id 501, which the test later expects on the frame in place of 10.
        server_.SetAnswer(kCreateEi, SimAnswer::Data({I(501), I(0), I(kStoryType), I(501), SimValue::Empty(),
                                                      SimValue::Empty(), SimValue::Empty(), SimValue::Empty(),
                                                      I(kStoryType)}));
        // One row for each page, naming the ids 45 and 46 that the page data above uses.
        server_.SetAnswer(kSyncDocPages,
                          SimAnswer::Data({SimValue::Array({ItemActionFields(21, {{0, I(1)}, {1, I(45)}, {2, I(1)},
                                                                                  {6, I(0)}}),
                                                            ItemActionFields(21, {{0, I(2)}, {1, I(46)}, {2, I(2)},
                                                                                  {6, I(0)}})}),
                                           SimValue::Empty(), B(false), I(0)}));
        // Comes last because the frame belongs to the document opened here and not to the one of
        // the base fixture.
        hs::SetLayoutSelection(List({frame_}));
    }

    /** The check-out answer: the open document, EI 10 now held for layout and content. */
    static SimAnswer CheckOutAnswer()
    {
        const SimValue ei = ItemActionFields(22, {{0, I(10)}, {1, B(true)}, {2, B(true)}, {3, B(true)},
                                                  {4, I(46)}, {11, I(1)}, {20, I(10)}});
        // Page 45 goes with EI 9 and page 46 with EI 10, the same pairs as in the page data of
        // SetUp.
        const SimValue pages = SimValue::Array({ItemActionFields(20, {{0, I(45)}, {7, I(1)}, {8, I(1)}, {19, I(9)}}),
                                                ItemActionFields(20, {{0, I(46)}, {7, I(2)}, {8, I(2)}, {19, I(10)}})});
        return ListAnswer({ItemActionFields(29, {{0, I(kPageDocumentId)}, {1, I(3)}, {2, S(L"srv812.indd")},
                                                 {7, pages}, {8, SimValue::Array({ei})}, {9, I(3)},
                                                 {12, I(4)}, {13, I(5)}, {14, I(6)}})});
    }

    // Queues the answer to the creation dialog. The function runs only when the dialog is shown,
    // so this has to be called before the handler.
    void AnswerCreateDialog()
    {
        modal_->AnswerDialog([](VyJuceDialogComponent& component) {
            // A cast to a reference throws when some other dialog turns up, so the steps below
            // cannot act on the wrong one.
            auto& dialog = dynamic_cast<ZelCreateEIComponent&>(component);
            // The synchronous notification lets the dialog react to the type before the name is
            // set and OK is pressed; a deferred one would arrive too late.
            dialog.GetTypeCombo().setSelectedId(kStoryType, juce::sendNotificationSync);
            dialog.GetNameEditor().setText("Lead", true);
            ScriptedModalService::PressButton(dialog, "btOk");
        });
    }

    FakeZelContentManager* contents_ = nullptr;
    KelPageItem frame_;
};

// Follows the whole chain: check-out of what is missing, dialog, creation, and check-in of just
// what was checked out for the purpose. EI 9 was held before, so it appears in neither the
// check-out nor the release.
TEST_F(ItemActionsCreateEiTest, ChecksOutThePagesNotHeldCreatesTheEiAndChecksThemBackIn)
{
    server_.SetAnswer(kCheckOut, CheckOutAnswer());
    AnswerCreateDialog();
    // Queued after the dialog's answer, in the order in which the two appear.
    modal_->Answer(1);  // "The information Item was successfully inserted."
    frame_.SetEditLocked(false);

    KelActionComponent::CreateEiFromSelection(Document());

    const std::vector<SimRequest> checkOuts = Requests(kCheckOut);
    ASSERT_EQ(checkOuts.size(), 1u);
    const std::vector<SimValue>& out = checkOuts[0].params->items;
    EXPECT_EQ(out.at(1).number, 1) << "layout";
    EXPECT_EQ(out.at(2).number, 1) << "content";
    ASSERT_EQ(out.at(4).items.size(), 1u) << "only the page EI not held";
    EXPECT_EQ(out.at(4).items[0].number, 10);

    const std::vector<SimRequest> created = Requests(kCreateEi);
    ASSERT_EQ(created.size(), 1u) << "the frame found again by its box id";
    EXPECT_EQ(frame_.GetStoredEiId(), 501);

    const std::vector<SimRequest> checkIns = Requests(kCheckIn);
    ASSERT_EQ(checkIns.size(), 1u);
    const std::vector<SimValue>& in = checkIns[0].params->items;
    EXPECT_EQ(in.at(0).number, 0) << "not a revision";
    // The check-in may list EIs that stay checked out. Only a row whose third or fourth field is
    // not zero counts as released, so 9 and 501 may be present with both at zero.
    std::vector<int> released;
    for (const SimValue& ei : in.at(10).items)
    {
        if (ei.items.at(2).number != 0 || ei.items.at(3).number != 0)
            released.push_back(static_cast<int>(ei.items.at(0).number));
    }
    EXPECT_EQ(released, std::vector<int>{10}) << "the EI of the page checked out for the creation; 9 and 501 kept";
    const std::vector<SimRequest> stages = Requests(kGetObjectStageInfo);
    ASSERT_EQ(stages.size(), 1u);
    std::vector<std::pair<int, int>> checkedIn;  // (id, kind 5 page or 6 EI)
    for (const SimValue& row : stages[0].params->items.at(0).items)
        checkedIn.emplace_back(static_cast<int>(row.items.at(0).number), static_cast<int>(row.items.at(1).number));
    EXPECT_EQ(checkedIn, (std::vector<std::pair<int, int>>{{46, 5}, {10, 6}})) << "page 46 and its EI only";
    // TakeShown counts every modal request, so the dialog is one of the two.
    EXPECT_TRUE(TakeShown().size() == 2u) << "the creation dialog and its success message, nothing else";
}

// The refusal ends the action at its first step. No dialog answer is queued, because none may be
// shown.
TEST_F(ItemActionsCreateEiTest, ARefusedCheckOutCreatesNothingAndChecksNothingIn)
{
    server_.SetAnswer(kCheckOut, SimAnswer::Error(31, L"page locked"));
    // Unlocked on purpose, so that finding the frame locked at the end can only come from the
    // handler and not from how the fixture left it.
    frame_.SetEditLocked(false);

    KelActionComponent::CreateEiFromSelection(Document());

    EXPECT_EQ(Requests(kCheckOut).size(), 1u);
    EXPECT_TRUE(Requests(kCreateEi).empty());
    EXPECT_TRUE(Requests(kCheckIn).empty());
    EXPECT_TRUE(Requests(kGetEiTypes).empty()) << "no creation dialog";
    EXPECT_EQ(frame_.GetStoredEiId(), 10);
    EXPECT_TRUE(frame_.IsEditLocked()) << "the locks follow the check-out marks again";
    ASSERT_EQ(reporter_.Reports().size(), 1u) << "the server's refusal, shown once";
    EXPECT_EQ(reporter_.Reports()[0].code, 31);
}

}  // namespace item_actions_test
