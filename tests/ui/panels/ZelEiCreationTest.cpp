// Editorial-item creation against the simulated server and a stand-in document: the create-EI
// dialog's types, schemas, proposed name and validation, the sorting of the layout selection, and
// the creation with what it writes into the frames and the document.

#include "EiStageServerFixture.h"

#include "host/testing/SelectionHooks.h"
#include "host/selection/ActiveSelections.h"
#include "ui/panels/ComboBoxNoReturnKey.h"
#include "ui/panels/ZelCreateEIComponent.h"
#include "ui/panels/ZelEiCreation.h"
#include "ui/toolkit/ZelTextEditor.h"
#include "ui/toolkit/ZelToggle.h"

#include <set>
#include <string>
#include <vector>

namespace ei_creation_test {

using namespace ei_stage_test;
using config_cache_test::FlatAnswer;

// These numbers select the server's answer in SetAnswer and pick out the matching requests in
// Requests.
constexpr int kGetEiTypes = 77;
constexpr int kGetSchemas = 76;
constexpr int kCreateEi = 75;
constexpr int kStoryType = 102;
constexpr int kAdvertType = 101;

SimValue TypeRow(int id, const std::wstring& name)
{
    return ValueRow({I(id), S(name), I(0), B(false), B(false)});
}

SimValue SchemaRow(int id, const std::wstring& name)
{
    // Differs from a type row in its last column, a number instead of a flag, so the two helpers
    // cannot stand in for each other.
    return ValueRow({I(id), S(name), I(0), B(false), I(0)});
}

std::vector<std::string> ComboTexts(const juce::ComboBox& combo)
{
    std::vector<std::string> texts;
    // Joins text and id, as in "Story#102", so that one comparison checks the order of the entries
    // and which id belongs to which name.
    for (int i = 0; i < combo.getNumItems(); ++i)
        texts.push_back(combo.getItemText(i).toStdString() + "#" + std::to_string(combo.getItemId(i)));
    return texts;
}

std::string NameOf(ZelCreateEIComponent& dialog)
{
    return juce::String(dialog.GetName().c_str()).toStdString();
}

class EiCreationTest : public EiStageServerTest
{
protected:
    void SetUp() override
    {
        EiStageServerTest::SetUp();
        // The types arrive unsorted and include 100, the highest id that must be left out, so both
        // the sorting and the limit show in the combo.
        server_.SetAnswer(kGetEiTypes, FlatAnswer({TypeRow(100, L"Page"), TypeRow(kStoryType, L"Story"),
                                                   TypeRow(kAdvertType, L"Advert")}));
        // The second list carries the default schema. Schema 7 comes last by name, so a dialog
        // that simply took the first entry would end up with 5 and fail.
        server_.SetAnswer(kGetSchemas,
                          ListAnswer({SchemaRow(7, L"Zeta"), SchemaRow(5, L"Alpha"), SchemaRow(6, L"Mid")}, {I(7)}));
        // Two EIs of type Story and one Advert recorded on page 4 (id 44), one Story on page 3.
        for (int ei : {11, 12, 13, 14})
        {
            document_.SetEiInfo(ei, ei, ei == 14 ? 43 : 44, false, false);
            document_.SetEiType(ei, ei == 13 ? kAdvertType : kStoryType);
        }
    }

    static void SelectType(ZelCreateEIComponent& dialog, int typeId)
    {
        // The synchronous notification runs the dialog's reaction before this returns. Tests can
        // therefore look at the schemas and the proposed name straight away.
        dialog.GetTypeCombo().setSelectedId(typeId, juce::sendNotificationSync);
    }
};

TEST_F(EiCreationTest, OffersTypesAboveHundredAndTheSchemasOfTheSelectedType)
{
    ZelCreateEIComponent dialog;
    EXPECT_EQ(ComboTexts(dialog.GetTypeCombo()), (std::vector<std::string>{"Advert#101", "Story#102"}))
        << "type 100 is never offered; sorted by name";
    EXPECT_EQ(dialog.GetSchemaCombo().getNumItems(), 0) << "no type selected yet";
    // Building the dialog loads the types only; schemas are requested once a type is known.
    EXPECT_TRUE(Requests(kGetSchemas).empty());
    EXPECT_EQ(dialog.getWidth(), 400);
    EXPECT_EQ(dialog.getHeight(), 200);

    SelectType(dialog, kStoryType);
    const std::vector<SimRequest> sent = Requests(kGetSchemas);
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_TRUE(sent[0].params.has_value());
    EXPECT_EQ(sent[0].params->items.at(0).number, kStoryType);
    EXPECT_EQ(sent[0].params->items.at(1).number, kUserId);
    EXPECT_EQ(ComboTexts(dialog.GetSchemaCombo()), (std::vector<std::string>{"Alpha#5", "Mid#6", "Zeta#7"}));
    EXPECT_EQ(dialog.GetSchemaId(), 7) << "the server's default schema";

    // Moves away from the default to show that a schema choice neither sends a second request nor
    // disturbs the selected type.
    dialog.GetSchemaCombo().setSelectedId(5, juce::sendNotificationSync);
    EXPECT_EQ(Requests(kGetSchemas).size(), 1u) << "a schema change loads nothing";
    EXPECT_EQ(dialog.GetTypeId(), kStoryType);

    // This answer has no second list and so no default. The id must fall back to 0 and not keep
    // the 5 chosen above.
    server_.SetAnswer(kGetSchemas, ListAnswer({SchemaRow(9, L"Only")}));
    SelectType(dialog, kAdvertType);
    EXPECT_EQ(ComboTexts(dialog.GetSchemaCombo()), std::vector<std::string>{"Only#9"}) << "the old entries are gone";
    EXPECT_EQ(dialog.GetSchemaId(), 0) << "no default in the answer";
}

TEST_F(EiCreationTest, ProposesANameUntilTheUserTypesOne)
{
    ZelCreateEIComponent dialog;
    // The page id 44 decides which EIs are counted, while the page name "4" supplies the "p4" at
    // the end of the proposal.
    dialog.SetContext(document_.GetUIDRef(), 44, L"4");
    SelectType(dialog, kStoryType);
    // The number is the count of that type on the page plus one: EIs 11 and 12 give 2 + 1 = 3. EI
    // 14 is a Story too but belongs to page 43, so it does not count. For Advert, EI 13 alone
    // gives 1 + 1 = 2.
    EXPECT_EQ(NameOf(dialog), "Story_3_p4") << "two Story EIs already on page 44";
    SelectType(dialog, kAdvertType);
    EXPECT_EQ(NameOf(dialog), "Advert_2_p4") << "an untouched proposal follows the type";

    // The second argument asks for the change to be reported, as it would be for typed text.
    dialog.GetNameEditor().setText("Front story", true);
    SelectType(dialog, kStoryType);
    EXPECT_EQ(NameOf(dialog), "Front story") << "a typed name is kept";

    dialog.GetNameEditor().setText("", true);
    SelectType(dialog, kAdvertType);
    EXPECT_EQ(NameOf(dialog), "Advert_2_p4") << "an emptied field gets a proposal again";
}

TEST_F(EiCreationTest, ValidatesNameThenSchemaThenType)
{
    // One answer for each of the three failing checks; the last Validate succeeds and shows no
    // box.
    for (int i = 0; i < 3; ++i)
        modal_->Answer(1);
    ZelCreateEIComponent dialog;
    EXPECT_FALSE(dialog.Validate());
    dialog.GetNameEditor().setText("Lead", false);
    EXPECT_FALSE(dialog.Validate());
    SelectType(dialog, kStoryType);
    // The type is cleared without a notification, so the schemas stay loaded with 7 selected. That
    // gets past the schema check and lets the type check be reached.
    dialog.GetTypeCombo().setSelectedId(0, juce::dontSendNotification);
    ASSERT_EQ(dialog.GetSchemaId(), 7);
    EXPECT_FALSE(dialog.Validate());
    SelectType(dialog, kStoryType);
    EXPECT_TRUE(dialog.Validate());

    EXPECT_EQ(Alerts(), (std::vector<std::string>{"The name can't be empty.", "You must select the schema.",
                                                  "You must select the type."}));
    for (const ScriptedRequest& request : modal_->Requests())
    {
        EXPECT_EQ(request.title, "Create EI");
        EXPECT_EQ(request.iconKind, 2);
    }
}

TEST_F(EiCreationTest, ReturnInAComboIsLeftToTheDialog)
{
    ZelCreateEIComponent dialog;
    // False tells JUCE that the key was not used, so it can travel on. The OK button has Return as
    // its shortcut, which would not be reached if a combo consumed the key.
    EXPECT_FALSE(dialog.GetTypeCombo().keyPressed(juce::KeyPress(juce::KeyPress::returnKey)));
    EXPECT_FALSE(dialog.GetSchemaCombo().keyPressed(juce::KeyPress(juce::KeyPress::returnKey)));
    ASSERT_NE(dialog.GetOkButton(), nullptr);
    EXPECT_TRUE(dialog.GetOkButton()->isRegisteredForShortcut(juce::KeyPress(juce::KeyPress::returnKey)));
}

// --- The selection ----------------------------------------------------------------------------

// EI 20 is checked out (content and layout), EI 30 is not, EI 40 is checked out but of type 5;
// page 1's own EI 50 is checked out, page 2's own EI 60 is not.
class EiSelectionTest : public EiStageServerTest
{
protected:
    void SetUp() override
    {
        EiStageServerTest::SetUp();
        document_.SetEiInfo(20, 20, 41, true, true);
        // One of the two flags is not enough: the frame of EI 30 is still treated as foreign.
        document_.SetEiInfo(30, 30, 41, true, false);
        document_.SetEiInfo(40, 40, 41, true, true);
        document_.SetEiInfo(50, 50, 41, true, true);
        document_.SetEiInfo(60, 60, 42, false, false);
        VyZiPageData(document_.GetPageByIndex(0)).SetEiId(50);
        VyZiPageData(document_.GetPageByIndex(1)).SetEiId(60);
        free_ = AddFrame(0);
        checkedOut_ = AddFrame(0, 20, 0);
        foreign_ = AddFrame(0, 30, 0);
        // EI 40 is checked out, so it is the frame's type 5 alone that makes it foreign.
        otherType_ = AddFrame(0, 40, 5);
        // Its EI is the page's own but is not checked out, so the box id 77 must not get into the
        // box id set.
        pageOwn_ = AddFrame(1, 60, 1, 77);
    }

    std::vector<hs::UID> Selected() const
    {
        // Reads the host's current layout selection, which shows what was deselected independently
        // of the list that the call fills.
        return hs::selection::GetState(builder_->GetDataBase()).items;
    }

    KelPageItem free_;
    KelPageItem checkedOut_;
    KelPageItem foreign_;
    KelPageItem otherType_;
    KelPageItem pageOwn_;
};

TEST_F(EiSelectionTest, NothingSelectedIsTold)
{
    hs::UIDList frames(builder_->GetDataBase());
    modal_->Answer(1);
    // Null stands for a caller that does not want box ids; frames can then be taken through the
    // list only.
    CollectSelectionForEi(frames, nullptr);
    EXPECT_TRUE(frames.IsEmpty());
    EXPECT_EQ(Alerts(), std::vector<std::string>{"You must select some items."});
    EXPECT_EQ(modal_->Requests().at(0).title, "Zel");
    EXPECT_EQ(modal_->Requests().at(0).iconKind, 3);
}

TEST_F(EiSelectionTest, OnlyForeignFramesAreRefused)
{
    // One frame is foreign for want of a check-out and the other because of its type. Nothing
    // usable is left, so there is a plain refusal and no question about continuing.
    hs::SetLayoutSelection(List({foreign_, otherType_}));
    hs::UIDList frames(builder_->GetDataBase());
    modal_->Answer(1);
    CollectSelectionForEi(frames, nullptr);
    EXPECT_TRUE(frames.IsEmpty());
    EXPECT_EQ(Alerts(), std::vector<std::string>{"This cannot be done: the selected items belong to another information entity."});
}

TEST_F(EiSelectionTest, MixedSelectionDeselectsTheForeignFramesAndAsks)
{
    struct Case
    {
        int answer;
        std::vector<hs::UID> expected;
    };
    // Only answer 1 continues. Answer 0 has the same effect as 2: the list stays empty. With 1,
    // the frames come in the order of the selection, less the foreign ones.
    const std::vector<Case> cases{{2, {}}, {0, {}}, {1, {checkedOut_.GetUIDRef().GetUID(), free_.GetUIDRef().GetUID()}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.answer);
        // Set again for each case, because the call before has taken the foreign frames out of the
        // selection.
        hs::SetLayoutSelection(List({checkedOut_, foreign_, free_, otherType_}));
        hs::UIDList frames(builder_->GetDataBase());
        // The service keeps its requests over all three cases, so one new box is measured against
        // the count before the call.
        const std::size_t before = modal_->Requests().size();
        modal_->Answer(c.answer);
        CollectSelectionForEi(frames, nullptr);
        // Holds for each answer: the frames are deselected before the question is asked, and a No
        // does not bring them back.
        EXPECT_EQ(Selected(), (std::vector<hs::UID>{checkedOut_.GetUIDRef().GetUID(), free_.GetUIDRef().GetUID()}))
            << "the foreign frames were deselected";
        ASSERT_EQ(modal_->Requests().size(), before + 1);
        const ScriptedRequest& question = modal_->Requests().back();
        EXPECT_EQ(question.title, "Zel");
        EXPECT_EQ(question.message,
                  "Some of the selected boxes belong to another information entity.\nThey have been deselected. Do you want to continue?");
        std::vector<hs::UID> got;
        for (int i = 0; i < frames.Length(); ++i)
            got.push_back(frames[i]);
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(EiSelectionTest, BoxIdSetKeepsFramesOfCheckedOutPages)
{
    // Page 1's EI 50 is checked out: the frame of its own EI 60 (not checked out) on page 1 goes
    // to the set by its box id.
    KelPageItem onCheckedOutPage = AddFrame(0, 60, 1, 88);
    struct Case
    {
        std::vector<KelPageItem> selection;
        int answer;  // the answer to the one box shown; -1: none shown
        std::set<int> boxIds;
        std::size_t frames;
        std::vector<std::string> alerts;
    };
    const std::string question =
        "Some of the selected boxes belong to another information entity.\nThey have been deselected. Do you want to continue?";
    // A frame of the checked-out page goes to the set and not to the list, so the first case ends
    // with 0 frames and no alert. In the third, id 88 is still usable, so the user is asked
    // instead of refused. In the fourth, No empties both results, though 88 and the free frame
    // were usable. In the last, page 2's own EI is not checked out, so its frame is refused.
    const std::vector<Case> cases{
        {{onCheckedOutPage}, -1, {88}, 0, {}},
        {{onCheckedOutPage, free_}, -1, {88}, 1, {}},
        {{onCheckedOutPage, foreign_}, 1, {88}, 0, {question}},
        {{onCheckedOutPage, foreign_, free_}, 2, {}, 0, {question}},
        {{pageOwn_}, 1, {}, 0, {"This cannot be done: the selected items belong to another information entity."}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        // Each case gets its own service (the old one must be gone first: it puts back the one before).
        modal_.reset();
        modal_ = std::make_unique<ScriptedModalService>();
        // With -1 nothing is queued, and the empty alert list expected below confirms that no box
        // came up.
        if (c.answer >= 0)
            modal_->Answer(c.answer);
        hs::SetLayoutSelection(List(c.selection));
        hs::UIDList frames(builder_->GetDataBase());
        std::set<int> boxIds;
        CollectSelectionForEi(frames, &boxIds);
        EXPECT_EQ(boxIds, c.boxIds);
        EXPECT_EQ(static_cast<std::size_t>(frames.Length()), c.frames);
        EXPECT_EQ(Alerts(), c.alerts);
    }
}

// --- The creation -----------------------------------------------------------------------------

class EiCreationServerTest : public EiCreationTest
{
protected:
    // Fills the dialog as a user would (type Story, the default schema 7, the name and the template
    // toggle) and presses OK.
    void AnswerDialog(const juce::String& name, bool isTemplate)
    {
        // The callback runs later, when the dialog is shown, so the name and the flag are captured
        // by value.
        modal_->AnswerDialog([name, isTemplate](VyJuceDialogComponent& component) {
            // A cast to a reference throws if another dialog comes up, so a wrong dialog cannot
            // pass unnoticed.
            auto& dialog = dynamic_cast<ZelCreateEIComponent&>(component);
            // The type comes first: its notification loads the schemas, selects the default 7 and
            // proposes a name, which the next line then replaces.
            dialog.GetTypeCombo().setSelectedId(kStoryType, juce::sendNotificationSync);
            dialog.GetNameEditor().setText(name, true);
            dialog.GetTemplateToggle().setToggleState(isTemplate, juce::dontSendNotification);
            ScriptedModalService::PressButton(dialog, "btOk");
        });
    }
};

TEST_F(EiCreationServerTest, CreatesTheEiAndMarksFramesAndDocument)
{
    // An arbitrary value that must turn up again in slot 4 of the request.
    TransientData().getInstPubIdAnswer = 333;
    // The later page is put first in the list, so the 42 expected in slot 7 cannot come from
    // simply taking the page of the first frame, which would give 44.
    const KelPageItem onPage4 = AddFrame(3);
    const KelPageItem onPage2 = AddFrame(1);
    // Answer: id 501, type 102 at 2 and 8, extra id 9501.
    server_.SetAnswer(kCreateEi, SimAnswer::Data({I(501), I(0), I(kStoryType), I(9501), SimValue::Empty(),
                                                  SimValue::Empty(), SimValue::Empty(), SimValue::Empty(),
                                                  I(kStoryType)}));
    AnswerDialog("Lead story", true);
    // Answers the success message that follows the dialog.
    modal_->Answer(1);

    int newEiId = 0;
    ASSERT_TRUE(CreateEiFromSelection(document_.GetUIDRef(), List({onPage4, onPage2}), newEiId));
    EXPECT_EQ(newEiId, 501);

    const std::vector<SimRequest> sent = Requests(kCreateEi);
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_TRUE(sent[0].params.has_value());
    const std::vector<SimValue>& slots = sent[0].params->items;
    // Stops the test before slot 14 is read from a list that is too short.
    ASSERT_GE(slots.size(), 15u);
    EXPECT_EQ(slots[1].text, L"Lead story");
    EXPECT_EQ(slots[2].number, kUserId);
    EXPECT_EQ(slots[3].number, 7);
    EXPECT_EQ(slots[4].number, 333);
    EXPECT_EQ(slots[7].number, 42) << "the page of the frames that comes first (page 2)";
    EXPECT_EQ(slots[8].number, kStoryType);
    EXPECT_EQ(slots[10].kind, SimValue::Kind::Bool);
    EXPECT_EQ(slots[10].number, 1);
    for (int slot : {11, 12, 13})
    {
        EXPECT_EQ(slots[static_cast<std::size_t>(slot)].kind, SimValue::Kind::Bool) << slot;
        EXPECT_EQ(slots[static_cast<std::size_t>(slot)].number, 1) << slot;
    }
    EXPECT_EQ(slots[14].number, kClientType);
    // The kind is checked, not the number, because an empty slot is not the same thing as a 0 that
    // was sent.
    for (int slot : {0, 5, 6, 9})
        EXPECT_EQ(slots[static_cast<std::size_t>(slot)].kind, SimValue::Kind::Empty) << slot;

    for (const KelPageItem& frame : {onPage4, onPage2})
    {
        // The frames store the extra id 9501 from the answer, whereas the document files its
        // record under the new id 501 and keeps 9501 as its extra id.
        EXPECT_EQ(frame.GetStoredEiId(), 9501);
        EXPECT_EQ(frame.GetEiType(), kStoryType);
    }
    EXPECT_EQ(document_.GetExtraEiId(501), 9501);
    EXPECT_EQ(document_.GetEiPageId(501), 42);
    EXPECT_EQ(document_.GetEiType(501), kStoryType);
    // Both start as false, so the calls have to write true for the checks to pass.
    bool content = false;
    bool layout = false;
    document_.IsEiContentCheckedOut(501, content);
    document_.IsEiLayoutCheckedOut(501, layout);
    EXPECT_TRUE(content);
    EXPECT_TRUE(layout);

    ASSERT_EQ(modal_->Requests().size(), 2u);
    EXPECT_EQ(modal_->Requests()[0].kind, ScriptedRequest::Kind::Dialog);
    EXPECT_EQ(modal_->Requests()[0].title, "Create EI");
    EXPECT_EQ(Alerts(), std::vector<std::string>{"The information Item was successfully inserted."});
    EXPECT_EQ(modal_->Requests()[1].title, "Create EI");
}

TEST_F(EiCreationServerTest, AnErrorListWritesNothing)
{
    const KelPageItem frame = AddFrame(3);
    // The user fills in the dialog correctly and the server refuses, so this covers the failure
    // after the request was sent.
    server_.SetAnswer(kCreateEi, SimAnswer::Error(31, L"name in use"));
    AnswerDialog("Lead story", false);
    modal_->Answer(1);

    int newEiId = 0;
    EXPECT_FALSE(CreateEiFromSelection(document_.GetUIDRef(), List({frame}), newEiId));
    EXPECT_EQ(newEiId, 0);
    EXPECT_EQ(frame.GetStoredEiId(), 0);
    std::set<int> eis;
    document_.GetEiIds(eis);
    // Just the four EIs from SetUp: the failed creation added no record to the document.
    EXPECT_EQ(eis, (std::set<int>{11, 12, 13, 14}));
    EXPECT_EQ(Alerts(), std::vector<std::string>{"Error for creation information Item."});
    EXPECT_EQ(modal_->Requests().back().iconKind, 2);
}

TEST_F(EiCreationServerTest, CancellingSendsNothing)
{
    const KelPageItem frame = AddFrame(3);
    // No further answer is queued, as cancelling leads to no message box. The type is not chosen
    // either, so the dialog is left without its input being validated.
    modal_->AnswerDialog([](VyJuceDialogComponent& dialog) { ScriptedModalService::PressButton(dialog, "btCancel"); });
    int newEiId = 0;
    EXPECT_FALSE(CreateEiFromSelection(document_.GetUIDRef(), List({frame}), newEiId));
    // Nothing was sent, so the frame must keep the stored id 0 it had before.
    EXPECT_TRUE(Requests(kCreateEi).empty());
    EXPECT_EQ(frame.GetStoredEiId(), 0);
}

} // namespace ei_creation_test
