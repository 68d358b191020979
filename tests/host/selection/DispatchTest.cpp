// The selection as the model's suites reach it: the integrator's concrete suites per kind of
// selection, the abstract suite's sequence dispatch, the layout and text targets.

#include "SelectionFixture.h"

#include "host/commands/CommandProcessor.h"
#include "host/commands/ErrorUtils.h"
#include "host/database/IDataBase.h"
#include "host/objects/InterfacePtr.h"
#include "host/runtime/Host.h"
#include "host/selection/ActiveSelections.h"
#include "host/selection/IIntegratorTarget.h"
#include "host/selection/ILayoutSelectionSuite.h"
#include "host/selection/ILayoutTarget.h"
#include "host/selection/ISelectionManager.h"
#include "host/selection/ITextSelectionSuite.h"
#include "host/selection/ITextTarget.h"
#include "host/testing/SelectionHooks.h"

#include <gtest/gtest.h>

#include <functional>

namespace selectiontest {
namespace {

std::string Story(const SelectionDocument& doc) { return std::to_string(doc.story); }

// Both members are functions because the UIDs exist only once a document is built: select puts
// that document into the case's state, and described then works out the expected text from the
// same document.
struct DispatchCase {
  const char* name;
  std::function<void(SelectionDocument&)> select;
  std::function<std::string(const SelectionDocument&)> described;
};

class DispatchTest : public ::testing::TestWithParam<DispatchCase> {};

// Runs one case from selection to description. The suite is fetched through the active context,
// not from the document, so the test also covers the way from the context's selection to the
// abstract suite and on through the integrator.
TEST_P(DispatchTest, TheIntegratorGivesTheConcreteSuiteOfTheSelectionsKind) {
  SelectionFixture fixture;
  SelectionDocument doc;
  GetParam().select(doc);
  InterfacePtr<IFakeSuite> suite = fixture.ContextItemSuite();
  ASSERT_TRUE(suite);
  EXPECT_EQ(suite->Describe(), GetParam().described(doc));
}

// TwoFrames lists b before a, so a suite that sorted the items by UID instead of keeping the
// selection's order would fail. Caret shows that an empty range still counts as a text selection:
// it is described as [3, 3), not as "no suites".
INSTANTIATE_TEST_SUITE_P(
    Selections, DispatchTest,
    ::testing::Values(
        DispatchCase{"TwoFrames", [](SelectionDocument& d) { SetLayoutSelection(Items(d.db, {d.b, d.a})); },
                     [](const SelectionDocument& d) { return "layout " + ItemsText({d.b, d.a}); }},
        DispatchCase{"TextRange", [](SelectionDocument& d) { SetTextSelection(UIDRef(d.db, d.story), 1, 4); },
                     [](const SelectionDocument& d) { return "text " + Story(d) + " [1, 4)"; }},
        DispatchCase{"Caret", [](SelectionDocument& d) { SetTextSelection(UIDRef(d.db, d.story), 3, 3); },
                     [](const SelectionDocument& d) { return "text " + Story(d) + " [3, 3)"; }},
        DispatchCase{"Nothing", [](SelectionDocument&) {}, [](const SelectionDocument&) { return "no suites"; }},
        DispatchCase{"DeselectedAll",
                     [](SelectionDocument& d) {
                       SetLayoutSelection(Items(d.db, {d.a}));
                       // Clearing an existing selection must end in the same answer as the Nothing
                       // case, where none was ever made.
                       InterfacePtr<ISelectionManager>(selection::SelectionOf(d.db), IID_ISELECTIONMANAGER)->DeselectAll();
                     },
                     [](const SelectionDocument&) { return "no suites"; }}),
    [](const ::testing::TestParamInfo<DispatchCase>& info) { return std::string(info.param.name); });

// The concrete Apply deletes doc.a first and only then answers kFailure, so there is real work
// inside the sequence to undo. The item must be valid again, no undo step may remain, and the
// selection must still describe both items.
TEST(SelectionDispatch, AConcreteSuiteAnsweringOneAbortsTheSequenceAndLeavesGlobalErrorOne) {
  SelectionFixture fixture;
  SelectionDocument doc;
  SetLayoutSelection(Items(doc.db, {doc.a, doc.b}));
  // This has to follow the fixture's construction, because its constructor sets the result back to
  // kSuccess.
  SetConcreteResult(kFailure);
  InterfacePtr<IFakeSuite> suite = fixture.ContextItemSuite();

  EXPECT_EQ(suite->Apply(), kFailure);
  EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kFailure);
  EXPECT_TRUE(doc.db->IsValidUID(doc.a)) << "the deletion inside the aborted sequence is rolled back";
  EXPECT_EQ(fixture.Host()->GetCommands().GetUndoStepCount(doc.db), 0);
  EXPECT_EQ(suite->Describe(), "layout " + ItemsText({doc.a, doc.b}));
}

// The counterpart of the aborted sequence: the result stays at the kSuccess set by the fixture, so
// the deletion of doc.a stands. The description goes from [a, b] to [b] without a new selection
// call.
TEST(SelectionDispatch, ASucceedingSequenceKeepsItsWorkAndTheDeletedItemLeavesTheSelection) {
  SelectionFixture fixture;
  SelectionDocument doc;
  SetLayoutSelection(Items(doc.db, {doc.a, doc.b}));
  InterfacePtr<IFakeSuite> suite = fixture.ContextItemSuite();

  EXPECT_EQ(suite->Apply(), kSuccess);
  EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
  EXPECT_FALSE(doc.db->IsValidUID(doc.a));
  // The deletion ran as a command inside the sequence, yet the two together count as one undo
  // step.
  EXPECT_EQ(fixture.Host()->GetCommands().GetUndoStepCount(doc.db), 1);
  EXPECT_EQ(suite->Describe(), "layout " + ItemsText({doc.b}));
}

// Holds on to one target while the selection changes from layout to text, to show that the target
// reads the current selection on each call and does not keep what it saw when it was queried.
TEST(LayoutTarget, GivesAFreshListPerCallAndNoneOnceTheSelectionIsText) {
  SelectionFixture fixture;
  SelectionDocument doc;
  SetLayoutSelection(Items(doc.db, {doc.a, doc.c}));
  InterfacePtr<IIntegratorTarget> integrator(selection::SelectionOf(doc.db), IID_IINTEGRATORTARGET);
  auto suites = integrator->GetTarget(IID_ILAYOUTSELECTIONSUITE);
  // An assertion that stops the test, since the front() calls below are undefined on an empty
  // vector.
  ASSERT_EQ(suites.size(), 1u);
  InterfacePtr<ILayoutTarget> target(suites.front().get(), IID_ILAYOUTTARGET);

  // The caller owns this list. The two edits turn {a, c} into {c, b}, and neither a second call
  // nor the layout suite's own item list may show them.
  std::unique_ptr<UIDList> first = target->GetUIDList();
  first->Remove(0);
  first->Append(doc.b);
  EXPECT_EQ(target->GetUIDList()->GetUIDs(), (std::vector<UID>{doc.a, doc.c}));
  EXPECT_EQ(InterfacePtr<ILayoutSelectionSuite>(suites.front().get(), IID_ILAYOUTSELECTIONSUITE)->GetItemList().GetUIDs(),
            (std::vector<UID>{doc.a, doc.c}));

  // The text suite is queried from the same object that answered as layout suite, so switching the
  // kind of selection needs no new selection object.
  InterfacePtr<ITextSelectionSuite> text(suites.front().get(), IID_ITEXTSELECTIONSUITE);
  ASSERT_EQ(text->SetTextSelection(UIDRef(doc.db, doc.story), 0, 0), kSuccess);
  // The layout target obtained earlier now answers null, not an empty or outdated list, so callers
  // have to test the pointer before using it.
  EXPECT_EQ(target->GetUIDList(), nullptr);
  EXPECT_TRUE(integrator->GetTarget(IID_ILAYOUTSELECTIONSUITE).empty());
  InterfacePtr<ITextTarget> textTarget(integrator->GetTarget(IID_ITEXTTARGET).front().get(), IID_ITEXTTARGET);
  EXPECT_EQ(textTarget->GetStart(), textTarget->GetEnd()) << "a caret";
  EXPECT_TRUE(textTarget->IsValid());
}

// A half-open range of text positions and whether the suite should take it. With a story of 14
// units, {0, 14} is the longest range accepted and {3, 15} ends one past it; {5, 2} is reversed
// and {-1, 2} starts before the story.
struct RangeCase {
  int32 start;
  int32 end;
  bool accepted;
};

class TextSelectionSuiteTest : public ::testing::TestWithParam<RangeCase> {};

// A layout selection is made first so that a refusal can be seen in the state: the kind must still
// be kLayout, which shows that a rejected range leaves the old selection alone. An accepted one
// replaces it with kText.
TEST_P(TextSelectionSuiteTest, AcceptsOnlyARangeInsideTheStory) {
  SelectionFixture fixture;
  SelectionDocument doc;
  SetLayoutSelection(Items(doc.db, {doc.a}));
  InterfacePtr<ITextSelectionSuite> suite(selection::SelectionOf(doc.db), IID_ITEXTSELECTIONSUITE);
  const RangeCase& range = GetParam();
  EXPECT_EQ(suite->SetTextSelection(UIDRef(doc.db, doc.story), range.start, range.end), range.accepted ? kSuccess : kFailure);
  EXPECT_EQ(selection::GetState(doc.db).kind, range.accepted ? SelectionState::Kind::kText : SelectionState::Kind::kLayout);
}

// The story holds "Selected text" and its final character: 14 units.
INSTANTIATE_TEST_SUITE_P(Ranges, TextSelectionSuiteTest,
                         ::testing::Values(RangeCase{0, 0, true}, RangeCase{0, 14, true}, RangeCase{5, 2, false},
                                           RangeCase{-1, 2, false}, RangeCase{3, 15, false}));

// Uses the empty range 0 to 0, which is valid in a real story, so that only the story reference
// can cause the refusal. The three references are a null one, an existing object of another kind,
// and a UID the document is not expected to hold.
TEST(TextSelectionSuite, RefusesADeletedOrMissingStory) {
  SelectionFixture fixture;
  SelectionDocument doc;
  InterfacePtr<ITextSelectionSuite> suite(selection::SelectionOf(doc.db), IID_ITEXTSELECTIONSUITE);
  EXPECT_EQ(suite->SetTextSelection(UIDRef(), 0, 0), kFailure);
  EXPECT_EQ(suite->SetTextSelection(UIDRef(doc.db, doc.a), 0, 0), kFailure) << "a frame is no story";
  EXPECT_EQ(suite->SetTextSelection(UIDRef(doc.db, UID(9999)), 0, 0), kFailure);
}

}  // namespace
}  // namespace selectiontest
