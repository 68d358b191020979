// The abstract item suite's dispatch over zero, one and two concrete suites: an integrator
// target on a test selection class lists recording suites that journal their calls.

#include "SelectionSuiteFixture.h"

#include "InDesignModel/Core/KelItemSuiteASB.h"
#include "InDesignModel/Interfaces/IKelItemSuite.h"
#include "TestTemporaryHome.h"
#include "common/VyLogger.h"
#include "commonZi/KelTagCajaInfo.h"
#include "host/base/UIDList.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ErrorUtils.h"
#include "host/commands/ICommand.h"
#include "host/database/IDataBase.h"
#include "host/framework/CPMUnknown.h"
#include "host/journal/Journal.h"
#include "host/layout/LayoutIDs.h"
#include "host/objects/ClassTable.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/runtime/Host.h"
#include "host/selection/IIntegratorTarget.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/InstallAddIn.h"
#include "host/testing/TestHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace suitedispatchtest
{
namespace
{

// The first class carries the abstract suite together with the integrator target, the second a
// single recording suite.
constexpr hs::ClassID kDispatchSelectionClass{0x7E3100};
constexpr hs::ClassID kRecordingSuiteClass{0x7E3101};
constexpr int kThrows = -1;

// What each recording suite answers, by its place in the integrator's list; kThrows throws.
std::vector<int> gAnswers;
// Held outside the fixture because the integrator and the suites are created by factories that
// receive nothing but the boss. The pointers keep the recording suites alive while the integrator
// lists them.
std::vector<hs::InterfacePtr<hs::IPMUnknown>> gSuites;
int gCreated = 0;

// Journals "suite: <place> <operation>" and answers its row of gAnswers. UnassignItem first
// deletes the given item with a command, so that a rolled-back sequence shows.
class RecordingItemSuite final : public hs::CPMUnknown<IKelItemSuite>
{
public:
    // The place is the order of creation. UseSuites creates and appends in one loop, so it is also
    // the index in gSuites and gAnswers.
    explicit RecordingItemSuite(hs::IPMUnknown* boss) : CPMUnknown(boss), place_(gCreated++) {}

    void GetSelectedItems(hs::UIDList&) override { Answer("GetSelectedItems"); }
    void CheckSelectionFree(bool&) override { Answer("CheckSelectionFree"); }
    hs::bool16 IsItemPairSelected() override { return hs::bool16(Answer("IsItemPairSelected")); }
    hs::bool16 SelectionHasMarkedItem() override { return hs::bool16(Answer("SelectionHasMarkedItem")); }
    hs::bool16 IsSingleFreeItem() override { return hs::bool16(Answer("IsSingleFreeItem")); }
    hs::ErrorCode AssignSelectedItem(KelTagCajaInfo&) override { return Result("AssignSelectedItem"); }
    void GetSelectedItemInfo(KelTagCajaInfo&) override { Answer("GetSelectedItemInfo"); }
    hs::ErrorCode PlaceContentInSelectedItem(XERCES_CPP_NAMESPACE::DOMDocument*, XERCES_CPP_NAMESPACE::DOMElement*,
                                             hs::int32, KelXMLContent*) override
    {
        return Result("PlaceContentInSelectedItem");
    }
    hs::ErrorCode UnassignItem(const hs::UIDRef& item) override
    {
        // The deletion runs as a command so that the surrounding sequence can undo it. It happens
        // before the suite answers, so a suite that reports failure has changed the document too.
        hs::InterfacePtr<hs::ICommand> remove(hs::CmdUtils::CreateCommand(hs::kDeleteCmdBoss));
        remove->SetItemList(hs::UIDList(item));
        hs::CmdUtils::ProcessCommand(remove);
        return Result("UnassignItem");
    }
    hs::ErrorCode UnassignSelectedItem() override { return Result("UnassignSelectedItem"); }
    hs::ErrorCode IsSelectionEmpty() override { return Result("IsSelectionEmpty"); }
    void GetSelectedStories(hs::UIDList&) override { Answer("GetSelectedStories"); }
    void ApplyConfiguredObjectAction() override { Answer("ApplyConfiguredObjectAction"); }

private:
    // The journal entry is written before the answer is looked up, so the call of a throwing suite
    // shows as well. A place without a row in gAnswers makes at() throw.
    int Answer(const char* operation) const
    {
        hs::Journal::Write("suite", std::to_string(place_) + " " + operation);
        if (gAnswers.at(static_cast<std::size_t>(place_)) == kThrows)
            throw std::runtime_error("suite broke");
        return gAnswers.at(static_cast<std::size_t>(place_));
    }
    // The answer doubles as the error code: 0 is success, 1 is failure.
    hs::ErrorCode Result(const char* operation) const { return hs::ErrorCode(Answer(operation)); }

    int place_;
};

class ListIntegrator final : public hs::CPMUnknown<hs::IIntegratorTarget>
{
public:
    explicit ListIntegrator(hs::IPMUnknown* boss) : CPMUnknown(boss) {}
    std::vector<hs::InterfacePtr<hs::IPMUnknown>> GetTarget(hs::PMIID iid) const override
    {
        // Reads gSuites at the time of the call, so suites installed after the abstract suite was
        // created are found. A request for another interface gets an empty list.
        return iid == IKelItemSuite::kDefaultIID ? gSuites : std::vector<hs::InterfacePtr<hs::IPMUnknown>>();
    }
};

class SuiteDispatchTest : public ::testing::Test
{
protected:
    SuiteDispatchTest()
    {
        VyLogger::GetInstance().SetFolder(logs_.Path());
        VyLogger::GetInstance().SetName("dispatch");
        // Places must start at 0 in each test; a count left over from an earlier one would point
        // past the end of gAnswers.
        gCreated = 0;
        // The members are constructed before this body runs, so host_ is already there when the
        // current host is asked for its classes.
        hs::ClassTable& classes = hs::Host::Get()->GetClasses();
        // The order is fixed: a class is defined before an implementation is added to it, and both
        // come before an object of it is created.
        classes.Define({kDispatchSelectionClass, {}}, 0);
        classes.Define({kRecordingSuiteClass, {}}, 0);
        hs::InstallAddIn(kDispatchSelectionClass, IKelItemSuite::kDefaultIID,
                         [](hs::IPMUnknown* boss) { return new KelItemSuiteASB(boss); });
        hs::InstallAddIn(kDispatchSelectionClass, hs::IID_IINTEGRATORTARGET,
                         [](hs::IPMUnknown* boss) { return new ListIntegrator(boss); });
        hs::InstallAddIn(kRecordingSuiteClass, IKelItemSuite::kDefaultIID,
                         [](hs::IPMUnknown* boss) { return new RecordingItemSuite(boss); });
        // The abstract suite shares its boss with the list integrator, through which it reaches
        // the recording suites.
        abstract_ = hs::InterfacePtr<IKelItemSuite>(hs::CreateObject2<IKelItemSuite>(kDispatchSelectionClass));
    }
    ~SuiteDispatchTest() override
    {
        // A destructor's body runs before the members are destroyed, so the suites are released
        // while host_ still exists. Left in the globals, they would outlive the host that made
        // them.
        gSuites.clear();
        gAnswers.clear();
    }

    // Installs recording suites answering the values, in the integrator's order.
    void UseSuites(const std::vector<int>& answers)
    {
        gAnswers = answers;
        for (std::size_t i = 0; i < answers.size(); ++i)
            gSuites.emplace_back(static_cast<hs::IPMUnknown*>(hs::CreateObject2<IKelItemSuite>(kRecordingSuiteClass)));
        // Drops whatever creating the suites has written, so the journal starts with the dispatch.
        host_.GetJournal().Clear();
    }

    std::size_t CountErrorLines() const { return CountLogErrorLines(logs_.Path()); }

    // The order of the members matters for the end of a test: abstract_ is released first, then
    // the host goes, and the log folder last.
    TestTemporaryHome logs_;
    hs::TestHost host_;
    hs::InterfacePtr<IKelItemSuite> abstract_;
};

// The three ways of dispatching: kEach calls all the suites whatever they answer, kAny stops at
// the first true, and kSequence stops at the first error code and runs inside a command sequence.
enum class Kind { kEach, kAny, kSequence };

struct DispatchRow {
    const char* name;
    Kind kind;
    std::vector<int> answers;           // by place in the integrator's list
    std::vector<std::string> called;    // the suites' journal, in call order
    int result;                         // any: 0 or 1; sequence: the error code
};

class SuiteDispatchTableTest : public SuiteDispatchTest, public ::testing::WithParamInterface<DispatchRow>
{
};

TEST_P(SuiteDispatchTableTest, CallsTheConcreteSuitesLastFirst)
{
    const DispatchRow& row = GetParam();
    UseSuites(row.answers);
    // The global error code is not tied to a single call, so it is reset here; the sequence rows
    // compare it with their own result afterwards.
    hs::ErrorUtils::PMSetGlobalErrorCode(hs::kSuccess);
    host_.GetJournal().Clear();
    switch (row.kind) {
    case Kind::kEach: {
        hs::UIDList stories;
        abstract_->GetSelectedStories(stories);
        break;
    }
    case Kind::kAny:
        EXPECT_EQ(abstract_->IsSingleFreeItem(), row.result);
        break;
    case Kind::kSequence:
        EXPECT_EQ(abstract_->UnassignSelectedItem(), row.result);
        // The failing suite's code must arrive both as the return value and as the global error
        // code.
        EXPECT_EQ(hs::ErrorUtils::PMGetGlobalErrorCode(), row.result);
        // One sequence leaves two entries in the journal. Without suites none is opened, and the
        // result is still success.
        EXPECT_EQ(host_.GetJournal().Count("sequence"), row.answers.empty() ? 0u : 2u) << "one sequence, or none";
        break;
    }
    EXPECT_EQ(host_.GetJournal().Texts("suite"), row.called);
    // An answer of false or a returned error code is an ordinary result and must not be logged as
    // an error.
    EXPECT_EQ(CountErrorLines(), 0u);
}

const std::string kStories = "GetSelectedStories";
const std::string kFree = "IsSingleFreeItem";
const std::string kUnassign = "UnassignSelectedItem";

// "First" and "Last" in the row names mean the place in the list, not the order of the calls,
// which runs from the last place to the first. With answers {0, 1}, place 1 is asked first and
// says 1, so place 0 is never called. With {1, 0}, place 1 says 0 and the dispatch goes on to
// place 0, whose 1 becomes the result.
INSTANTIATE_TEST_SUITE_P(
    Rows, SuiteDispatchTableTest,
    ::testing::Values(
        DispatchRow{"EachNone", Kind::kEach, {}, {}, 0},
        DispatchRow{"EachOne", Kind::kEach, {1}, {"0 " + kStories}, 0},
        DispatchRow{"EachTwoNeverStops", Kind::kEach, {1, 1}, {"1 " + kStories, "0 " + kStories}, 0},
        DispatchRow{"AnyNone", Kind::kAny, {}, {}, 0},
        DispatchRow{"AnyOneFalse", Kind::kAny, {0}, {"0 " + kFree}, 0},
        DispatchRow{"AnyTwoFirstTrue", Kind::kAny, {1, 0}, {"1 " + kFree, "0 " + kFree}, 1},
        DispatchRow{"AnyTwoLastTrueStops", Kind::kAny, {0, 1}, {"1 " + kFree}, 1},
        DispatchRow{"SequenceNone", Kind::kSequence, {}, {}, 0},
        DispatchRow{"SequenceOne", Kind::kSequence, {0}, {"0 " + kUnassign}, 0},
        DispatchRow{"SequenceTwo", Kind::kSequence, {0, 0}, {"1 " + kUnassign, "0 " + kUnassign}, 0},
        DispatchRow{"SequenceFirstFails", Kind::kSequence, {1, 0}, {"1 " + kUnassign, "0 " + kUnassign}, 1},
        DispatchRow{"SequenceLastFailsStops", Kind::kSequence, {0, 1}, {"1 " + kUnassign}, 1}),
    [](const ::testing::TestParamInfo<DispatchRow>& info) { return std::string(info.param.name); });

TEST_F(SuiteDispatchTest, AFailingSecondSuiteRollsTheSequenceBack)
{
    hs::DocBuilder document;
    const hs::UIDRef frame(document.GetDataBase(), document.AddFrame(document.GetSpreads().front(), {0, 0, 50, 50}));
    // Place 1 is called first, deletes the frame and reports success; place 0 follows and answers
    // 1, which makes the sequence fail after a change has been made.
    UseSuites({1, 0});

    EXPECT_EQ(abstract_->UnassignItem(frame), 1);
    EXPECT_EQ(hs::ErrorUtils::PMGetGlobalErrorCode(), 1);
    EXPECT_EQ(host_.GetJournal().Texts("suite"), (std::vector<std::string>{"1 UnassignItem", "0 UnassignItem"}));
    EXPECT_TRUE(host_.GetJournal().Contains("sequence", "rolled back"));
    // The frame's UID is valid again only if the rollback has restored it, since the deletion had
    // already been carried out.
    EXPECT_TRUE(document.GetDataBase()->IsValidUID(frame.GetUID())) << "the first suite's deletion is undone";
}

TEST_F(SuiteDispatchTest, ASuiteThatThrowsLeavesOneErrorLineAndFailure)
{
    UseSuites({kThrows});
    KelTagCajaInfo info;
    // An exception in a suite turns into the failure value of the operation: error code 1 for the
    // sequence, false for the query that follows.
    EXPECT_EQ(abstract_->AssignSelectedItem(info), 1);
    EXPECT_FALSE(abstract_->IsItemPairSelected());
    // Two calls were made and each hit the throwing suite once, which gives one line per call.
    EXPECT_EQ(CountErrorLines(), 2u);
    EXPECT_EQ(host_.GetJournal().Count("exception"), 0u) << "nothing reaches the host's own guard";
}

} // namespace
} // namespace suitedispatchtest
