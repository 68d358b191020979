// The content tree panel turns the content view's gestures into tagging, adding and deleting nodes
// through the document interface, under its rules, with its messages and questions.

#include "ui/panels/ZelContentMainComp.h"

#include "ContentMainCompFixture.h"
#include "commonclient/Content/KelXMLContent.h"
#include "ui/toolkit/ZelButtonIcon.h"

#include <xercesc/dom/DOMDocument.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
using Strings = std::vector<std::string>;

// These texts are compared whole and in order with the boxes shown; the first five are messages
// with one button, the last two are Yes/No questions.
const std::string kClickInANode = "Please click in a node.";
const std::string kCannotTag = "Cannot apply any tag to the current selection.";
const std::string kWrongPosition = "You can't add a node at this position.";
const std::string kCannotDelete = "This node can not be deleted.";
const std::string kHasContent = "Cannot delete a node or subnode containing content.";
const std::string kNotEmptyQuestion = "This node is not empty.\nDo you want to continue?";
const std::string kRemoveQuestion = "Do you want to remove the node and its child nodes?";

// One row of the table: what the user does, how the boxes are answered and what must be left. The
// gesture takes the fixture, so one test body serves all cases.
struct GestureCase
{
    const char* name;
    std::function<void(ContentMainCompFixture&)> gesture;
    std::vector<int> answers; // to every box in order: messages 1, questions 1 yes or 2 no
    // Holds messages and questions alike, in the order shown.
    Strings alerts;
    // The document interface calls in order, including a PlaceNode that was made to fail.
    Strings calls;
    int watchedNodeId; // the element whose child elements are compared
    std::string childrenAfter;
};

// GoogleTest finds this by argument lookup and prints the case name on a failure instead of the
// raw bytes of the struct.
void PrintTo(const GestureCase& row, std::ostream* out)
{
    *out << row.name;
}

class ContentMainCompGestureTest : public ContentMainCompFixture, public ::testing::WithParamInterface<GestureCase>
{
};

// BOX#18 holds PARA#19 and EXTRA#20; the content's last id is 20. The EI is editable.
TEST_P(ContentMainCompGestureTest, GestureGivesItsCallsMessagesAndNodes)
{
    const GestureCase& row = GetParam();
    // The content must be shown before the gesture runs, because the gestures look up rows by node
    // id.
    Show(1);
    ASSERT_NE(View().GetRootRow(), nullptr);
    // Queued first, since the boxes open and are answered inside the gesture.
    for (const int answer : row.answers)
        modal_->Answer(answer);

    row.gesture(*this);

    EXPECT_EQ(Alerts(), row.alerts);
    EXPECT_EQ(document_.calls, row.calls);
    // Looked up after the gesture, so the watched node must survive it: a case that deletes
    // PARA#19 watches its parent 18, and one that deletes HEAD#2 watches 1.
    ZelXMLTreeViewItem* watched = Row(row.watchedNodeId);
    ASSERT_NE(watched, nullptr);
    // The document tree and the rows are compared with the same text, so a change made to only one
    // of them fails.
    EXPECT_EQ(ChildElements(watched->GetNode()), row.childrenAfter);
    EXPECT_EQ(ChildRows(watched), row.childrenAfter) << "the rows follow the nodes";
    for (const ScriptedRequest& request : modal_->Requests())
    {
        EXPECT_EQ(request.title, "Zel");
        // Two buttons mark a question with icon 1; a plain message has icon 2.
        const bool question = request.buttonTexts.size() == 2;
        EXPECT_EQ(request.iconKind, question ? 1 : 2) << request.message;
        if (question)
            EXPECT_EQ(request.buttonTexts, juce::StringArray({"Yes", "No"}));
    }
}

// The children of nodes 18 and 1 before any gesture; a case that expects no change reuses them.
const std::string kBox = "PARA#19,EXTRA#20";
const std::string kHeadAndBody = "HEAD#2,BODY#4";

// A new node gets id 21, one above the last id, whether it goes before a child or at the end.
// Calls name the content by kind and id, and MarkContentUsed follows only when nodes really
// changed: tagging an existing row places it without that call.
INSTANTIATE_TEST_SUITE_P(
    Gestures, ContentMainCompGestureTest,
    ::testing::Values(
        GestureCase{"ClickOutsideAnyRow", [](auto& f) { f.panel_->NodeClicked(nullptr, 0); }, {1}, {kClickInANode}, {}, 18, kBox},
        GestureCase{"CtrlClickTagsARowWithoutOwnText", [](auto& f) { f.panel_->NodeClicked(f.Row(19), f.kCtrl); }, {}, {},
                    {"PlaceNode PARA nodeid=19 tag=PARA 6:5"}, 18, kBox},
        GestureCase{"CtrlClickTagsARowWhoseDescendantsHaveText",
                    [](auto& f) { f.panel_->NodeClicked(f.Row(2), f.kCtrl); }, {}, {},
                    {"PlaceNode HEAD nodeid=2 tag=HEAD 6:5"}, 1, kHeadAndBody},
        GestureCase{"TaggingARowWithOwnTextFails", [](auto& f) { f.panel_->NodeClicked(f.Row(3), f.kCtrl); }, {1},
                    {kCannotTag}, {}, 18, kBox},
        GestureCase{"TaggingFailsWhenThePlacementFails",
                    [](auto& f) {
                        // The next PlaceNode is recorded but answers false, so the call is listed
                        // together with the message.
                        f.document_.placeNodeAnswers = {false};
                        f.panel_->NodeClicked(f.Row(19), f.kCtrl);
                    },
                    {1}, {kCannotTag}, {"PlaceNode PARA nodeid=19 tag=PARA 6:5"}, 18, kBox},
        GestureCase{"CtrlPickThenClickOnANonChild",
                    [](auto& f) {
                        // Ctrl with a name pick only remembers the insertion into row 18. Row 5 is
                        // not a child of it, so the click gives the position message and drops the
                        // insertion; the later click on 20 then adds nothing.
                        f.panel_->NodeNamePicked(f.Row(18), L"PARA", f.kCtrl);
                        f.panel_->NodeClicked(f.Row(5), 0);
                        f.panel_->NodeClicked(f.Row(20), 0); // the pending insertion is gone
                    },
                    {1}, {kWrongPosition}, {}, 18, kBox},
        GestureCase{"CtrlPickThenClickOnAChildInsertsBeforeIt",
                    [](auto& f) {
                        // The second click names the child to insert before: 21 lands between 19
                        // and 20 and is placed at once.
                        f.panel_->NodeNamePicked(f.Row(18), L"PARA", f.kCtrl);
                        f.panel_->NodeClicked(f.Row(20), 0);
                    },
                    {}, {}, {"PlaceNode PARA nodeid=21 tag=PARA 6:5", "MarkContentUsed 6:5"}, 18,
                    "PARA#19,PARA#21,EXTRA#20"},
        GestureCase{"AltPickAppendsWithoutPlacing",
                    [](auto& f) { f.panel_->NodeNamePicked(f.Row(18), L"PARA", f.kAlt); }, {}, {},
                    {"MarkContentUsed 6:5"}, 18, "PARA#19,EXTRA#20,PARA#21"},
        GestureCase{"PlainPickAppendsAndPlaces", [](auto& f) { f.panel_->NodeNamePicked(f.Row(18), L"PARA", 0); }, {},
                    {}, {"PlaceNode PARA nodeid=21 tag=PARA 6:5", "MarkContentUsed 6:5"}, 18,
                    "PARA#19,EXTRA#20,PARA#21"},
        GestureCase{"PlainPickWithAFailingPlacementAddsNothing",
                    [](auto& f) {
                        // When placement fails, node 21 does not stay in the content, and the
                        // content is not marked as used.
                        f.document_.placeNodeAnswers = {false};
                        f.panel_->NodeNamePicked(f.Row(18), L"PARA", 0);
                    },
                    {1}, {kCannotTag}, {"PlaceNode PARA nodeid=21 tag=PARA 6:5"}, 18, kBox},
        GestureCase{"PickWithoutARowAddsNothing", [](auto& f) { f.panel_->NodeNamePicked(nullptr, L"PARA", 0); }, {},
                    {}, {}, 18, kBox},
        GestureCase{"DeleteTheRoot", [](auto& f) { f.panel_->DeleteRequested(f.Row(1), f.kAlt); }, {1},
                    {kCannotDelete}, {}, 1, kHeadAndBody},
        GestureCase{"DeleteWithContentWithoutAlt", [](auto& f) { f.panel_->DeleteRequested(f.HeadOpened(), 0); }, {1},
                    {kHasContent}, {}, 1, kHeadAndBody},
        GestureCase{"DeleteWithContentWithAltAnsweredNo", [](auto& f) { f.panel_->DeleteRequested(f.HeadOpened(), f.kAlt); },
                    {2}, {kNotEmptyQuestion}, {}, 1, kHeadAndBody},
        GestureCase{"DeleteWithContentWithAltThenNo", [](auto& f) { f.panel_->DeleteRequested(f.HeadOpened(), f.kAlt); },
                    {1, 2}, {kNotEmptyQuestion, kRemoveQuestion}, {}, 1, kHeadAndBody},
        GestureCase{"DeleteWithContentWithAltTwiceYes", [](auto& f) { f.panel_->DeleteRequested(f.HeadOpened(), f.kAlt); },
                    {1, 1}, {kNotEmptyQuestion, kRemoveQuestion}, {"MarkContentUsed 6:5"}, 1, "BODY#4"},
        GestureCase{"DeleteAnEmptyNodeAnsweredNo", [](auto& f) { f.panel_->DeleteRequested(f.Row(19), 0); }, {2},
                    {kRemoveQuestion}, {}, 18, kBox},
        GestureCase{"DeleteAnEmptyNode", [](auto& f) { f.panel_->DeleteRequested(f.Row(19), 0); }, {1},
                    {kRemoveQuestion}, {"MarkContentUsed 6:5"}, 18, "EXTRA#20"},
        GestureCase{"DeleteWithoutARow", [](auto& f) { f.panel_->DeleteRequested(nullptr, f.kAlt); }, {}, {}, {}, 18,
                    kBox}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContentMainCompFixture, AnAddedNodeTakesTheSchemaDefaultsAndTheRowIsSelectedOnlyWhenNotPlaced)
{
    Show(1);
    // With Alt the node is added without being placed, and its row becomes the selection.
    panel_->NodeNamePicked(Row(18), L"PARA", kAlt);
    ZelXMLTreeViewItem* unplaced = View().GetSelectedRow();
    ASSERT_NE(unplaced, nullptr);
    EXPECT_EQ(Describe(unplaced->GetNode()), "PARA#21");
    // The content's last id moves from 20 to 21, so the next node gets 22 and ids do not collide.
    EXPECT_EQ(content_->GetLastId(), 21);

    // This pick also places the node, so the selection stays on the row added before it.
    panel_->NodeNamePicked(Row(18), L"TITLE", 0);
    EXPECT_EQ(View().GetSelectedRow(), unplaced) << "a placed node is not selected";
    const auto* title = Row(18)->GetNode()->getLastElementChild();
    EXPECT_EQ(Describe(title), "TITLE#22");
    // The pick supplied just the name; the value comes from the schema default of the attribute.
    EXPECT_EQ(std::u16string_view(title->getAttribute(u"lang")), u"es");
}

TEST_F(ContentMainCompFixture, DeletingSelectsTheParentRowAndForgetsThePendingInsertion)
{
    Show(1);
    // Leaves an insertion into row 18 pending, the state that the deletion below has to clear.
    panel_->NodeNamePicked(Row(18), L"PARA", kCtrl);
    // Node 18 has children but no content, so even without Alt only the removal question comes up,
    // and this says Yes to it.
    modal_->Answer(1);
    panel_->DeleteRequested(Row(18), 0);
    // Row 4 is the parent of the deleted row.
    EXPECT_EQ(View().GetSelectedRow(), Row(4));
    EXPECT_EQ(ChildElements(Row(4)->GetNode()), "PARA#5,IMAGE#7,TABLE#10,IMAGE#14,FORMULA#16,NOTE#");
    // With an insertion still pending, this click on a row that is not a child of 18 would add the
    // wrong-position message to the alerts.
    panel_->NodeClicked(Row(5), 0);
    EXPECT_EQ(Alerts(), Strings{kRemoveQuestion}) << "no insertion is pending";
}

TEST_F(ContentMainCompFixture, TheRootRowIsNeverDeletedWhateverItsName)
{
    // Serves content whose root element is named EI in place of the fixture's, before Show loads
    // it, to prove that the refusal depends on the row being the root and not on its name.
    KelXMLContent* other = manager_->Serve(kEiKind, kFixtureEiId,
                                           R"(<?xml version="1.0"?><EI nodeid="1" lastid="2"><PARA nodeid="2"/></EI>)",
                                           ReadContentViewData("content-view.xsd"), L"Article");
    Show(1);
    // One answer closes the refusal message; a question would show up as a different alert.
    modal_->Answer(1);
    panel_->DeleteRequested(View().GetRootRow(), kAlt);
    EXPECT_EQ(Alerts(), Strings{kCannotDelete});
    EXPECT_EQ(Describe(other->GetDocument()->getDocumentElement()), "EI#1");
    EXPECT_TRUE(document_.calls.empty());
}

TEST_F(ContentMainCompFixture, UnmarkFollowsTheTagPrivilegeAfterTaggingAndAdding)
{
    Show(1);
    // The button is set when a gesture ends, not when the privilege changes, so each step changes
    // the privilege first and then acts. Clicking row 19 with Ctrl again is enough to enable it.
    privileges_->granted = false;
    panel_->NodeClicked(Row(19), kCtrl);
    EXPECT_FALSE(panel_->GetUnmarkButton().isEnabled());
    privileges_->granted = true;
    panel_->NodeClicked(Row(19), kCtrl);
    EXPECT_TRUE(panel_->GetUnmarkButton().isEnabled());
    privileges_->granted = false;
    // Adding a node refreshes the button too, even with Alt, where nothing is placed.
    panel_->NodeNamePicked(Row(18), L"PARA", kAlt);
    EXPECT_FALSE(panel_->GetUnmarkButton().isEnabled());
}

struct NotEditableCase
{
    const char* name;
    int kind;
    int editable;
};

class ContentMainCompNotEditableTest : public ContentMainCompFixture,
                                       public ::testing::WithParamInterface<NotEditableCase>
{
};

TEST_P(ContentMainCompNotEditableTest, NamePicksClicksAndDeletesChangeNothingButDoubleClicksPlace)
{
    // The second case shows kind 4, which needs content of its own under the same id.
    manager_->Serve(4, kFixtureEiId, ReadContentViewData("content-view.xml"), ReadContentViewData("content-view.xsd"),
                    L"Article");
    Show(GetParam().editable, GetParam().kind);
    ASSERT_NE(View().GetRootRow(), nullptr);

    // In editable content this pair would insert before 19, so it covers the pending insertion as
    // well as the pick.
    panel_->NodeNamePicked(Row(18), L"PARA", kCtrl);
    panel_->NodeClicked(Row(19), 0);
    panel_->NodeNamePicked(Row(18), L"PARA", 0);
    panel_->NodeNamePicked(Row(18), L"PARA", kAlt);
    panel_->NodeClicked(Row(19), kCtrl);
    // The click outside any row is silent here, whereas editable content answers it with a
    // message.
    panel_->NodeClicked(nullptr, 0);
    panel_->DeleteRequested(Row(19), kAlt);
    EXPECT_EQ(ChildElements(Row(18)->GetNode()), "PARA#19,EXTRA#20");
    // No answer was queued, as none of these gestures may open a box.
    EXPECT_TRUE(modal_->Requests().empty());
    EXPECT_TRUE(document_.calls.empty());

    // Placing a node's existing content changes no nodes, so the double click still works, and its
    // call carries the kind that was shown.
    panel_->NodeDoubleClicked(Row(5));
    EXPECT_EQ(document_.calls,
              Strings{"PlaceNodeContent PARA nodeid=5 " + std::to_string(GetParam().kind) + ":5"});
}

// Either condition alone blocks editing: kind 6 with the flag at 0, or kind 4 even with the flag
// at 1.
INSTANTIATE_TEST_SUITE_P(Items, ContentMainCompNotEditableTest,
                         ::testing::Values(NotEditableCase{"EiWithPosition34Zero", 6, 0},
                                           NotEditableCase{"FunctionObject", 4, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContentMainCompFixture, ItemDoubleClicksRelinkByThePosition31Value)
{
    // Pairs each item with the call expected from it, an empty text meaning none; the lambda fills
    // the vector so that it can stay const.
    const std::vector<std::pair<ZelItemRef, std::string>> rows = [] {
        std::vector<std::pair<ZelItemRef, std::string>> made;
        // The last value decides the second number of the call: 10 is passed on, while 7 and 0
        // both become 0. An item of kind 4 relinks nothing.
        made.emplace_back(MakeItem(kEiKind, 5, 1, 1, 10), "RelinkSelectionToEi 5 10");
        made.emplace_back(MakeItem(kEiKind, 6, 1, 1, 7), "RelinkSelectionToEi 6 0");
        made.emplace_back(MakeItem(kEiKind, 7, 0, 0, 0), "RelinkSelectionToEi 7 0");
        made.emplace_back(MakeItem(4, 8, 1, 1, 10), "");
        return made;
    }();
    for (const auto& [item, call] : rows)
    {
        // Cleared for each item, so a call left from the one before cannot satisfy the comparison.
        document_.calls.clear();
        panel_->ItemDoubleClicked(item.Get());
        EXPECT_EQ(document_.calls, call.empty() ? Strings{} : Strings{call}) << item.Get()->GetId();
    }
    document_.calls.clear();
    // Neither a missing item nor a missing document may lead to a call. The last click uses the
    // first item, which did relink while the document was set.
    panel_->ItemDoubleClicked(nullptr);
    panel_->SetDocumentImpl(nullptr);
    panel_->ItemDoubleClicked(rows[0].first.Get());
    EXPECT_TRUE(document_.calls.empty());
}
} // namespace
