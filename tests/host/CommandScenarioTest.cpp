// Processing commands and sequences: notification order, results, rollback and error display.

#include "CommandTestPlugIn.h"

#include "host/commands/CmdUtils.h"
#include "host/commands/CommandProcessor.h"
#include "host/commands/ErrorUtils.h"
#include "host/commands/ICommand.h"
#include "host/commands/ICommandSequence.h"
#include "host/journal/Faults.h"
#include "host/journal/Journal.h"
#include "host/runner/MainLoop.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace cmdtest;

// Builds the line TestObserver::Update writes for a command notification, so the two formats must
// change together. U(2) ends in "change 0x7E5003 state 2".
std::string U(int state, ClassID command = kSetCounterCmd) {
  return "obs Update 0x1012 change " + ToHex(command) + " state " + std::to_string(state);
}
// State 1 shows that the delivery copy was made once: CreateDeliveryCopy moves a fresh record from
// 0 to 1. It is defined above kScenarios because the table copies it during static initialization,
// which follows the order of definition.
const std::string kLazy = "obs LazyUpdate 0x7E5007 state 1";

// The events are compared before the dispatch ends and the alerts after it; counter is the value
// left once any rollback is done.
struct Scenario {
  const char* name;
  std::function<ErrorCode(Fixture&, TestObserver&)> run;
  ErrorCode result;
  int32 counter;
  std::vector<std::string> events;
  std::vector<std::string> alerts;
};

// The results of commands inside the body are dropped; what counts is the error state when the
// sequence ends, which EndCommandSequence turns into the result.
ErrorCode InSequence(const std::function<void()>& body) {
  ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
  body();
  return CmdUtils::EndCommandSequence(sequence);
}

const Scenario kScenarios[] = {
    {"plain command", [](Fixture& f, TestObserver&) { return f.Set(5); }, kSuccess, 5,
     {U(0), "Do 5", "DoNotify", U(2), kLazy}, {}},
    {"observer refuses at state 2",
     [](Fixture& f, TestObserver& obs) {
       // The refusal comes after Do has already stored 5, so the expected 0 proves a rollback, and
       // the missing kLazy line shows that no lazy change is delivered for it.
       obs.FailAtState(2, "msg");
       return f.Set(5);
     },
     kFailure, 0, {U(0), "Do 5", "DoNotify", U(2)}, {"error 1 \"msg\""}},
    {"second command of a sequence fails",
     [](Fixture& f, TestObserver&) {
       return InSequence([&] {
         f.Set(5);
         // Do stops at the negative value, so there is no second DoNotify. The failure also takes
         // back the 5 of the first command, which had succeeded by itself.
         f.Set(-1);
       });
     },
     kFailure, 0, {U(0), "Do 5", "DoNotify", U(2), U(0), "Do -1", U(2)}, {"error 1 \"negative value\""}},
    {"error reset before the sequence ends",
     [](Fixture& f, TestObserver&) {
       return InSequence([&] {
         f.Set(5);
         f.Set(-1);
         // With the error cleared in time the sequence succeeds and keeps the 5, and the first
         // command's lazy change is delivered at the end.
         ErrorUtils::PMSetGlobalErrorCode(kSuccess);
       });
     },
     kSuccess, 5, {U(0), "Do 5", "DoNotify", U(2), U(0), "Do -1", U(2), kLazy}, {}},
    {"lazy observer refuses",
     [](Fixture& f, TestObserver& obs) {
       // Lazy delivery comes after the change is final, so the result is a failure while the
       // counter stays at 5.
       obs.FailInLazyUpdate("msg");
       return f.Set(5);
     },
     kFailure, 5, {U(0), "Do 5", "DoNotify", U(2), kLazy}, {"error 1 \"msg\""}},
    {"error pending",
     [](Fixture& f, TestObserver&) {
       PMString message("pending");
       // An error that is already set makes the processor skip the command altogether: no events,
       // and the first message is the one shown.
       ErrorUtils::PMSetGlobalErrorCode(kFailure, &message);
       return f.Set(5);
     },
     kFailure, 0, {}, {"error 1 \"pending\""}},
    {"nested commands",
     [](Fixture& f, TestObserver&) {
       // The inner command runs from state 0 to 2 within the outer one's Do, and the single lazy
       // change waits until the outer command has finished too.
       InterfacePtr<ICommand> outer(CmdUtils::CreateCommand(kOuterCmd));
       outer->SetItemList(UIDList(f.DocRef()));
       return CmdUtils::ProcessCommand(outer);
     },
     kSuccess, 7,
     {U(0, kOuterCmd), "Do outer", U(0), "Do 7", "DoNotify", U(2), U(2, kOuterCmd), kLazy}, {}},
};

class CommandScenarios : public ::testing::TestWithParam<Scenario> {};

TEST_P(CommandScenarios, JournalResultAndStateAfter) {
  const Scenario& scenario = GetParam();
  Fixture f;
  InterfacePtr<IObserver> observer = f.NewObserver("obs");
  // One observer is attached twice, under different protocols, so its regular and lazy
  // notifications land in one list and their relative order can be checked.
  f.DocSubject()->AttachObserver(observer, IID_ICOMMANDMGR, IID_IOBSERVER, ISubject::kRegularAttachment);
  f.DocSubject()->AttachObserver(observer, kLazyProtocol, IID_IOBSERVER, ISubject::kLazyAttachment);

  EXPECT_EQ(scenario.run(f, *TestObserver::Of(observer)), scenario.result);
  EXPECT_EQ(f.Counter(), scenario.counter);
  EXPECT_EQ(f.TestEvents(), scenario.events);
  EXPECT_TRUE(f.Host().GetJournal().Texts("alert").empty()) << "errors are shown only at the end of the dispatch";
  f.Host()->GetMainLoop().RunDispatch();
  EXPECT_EQ(f.Host().GetJournal().Texts("alert"), scenario.alerts);
  // Showing the error also clears it, so the next dispatch starts without one.
  EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
}

INSTANTIATE_TEST_SUITE_P(Table, CommandScenarios, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           // Test names may hold only letters, digits and underscores, so "plain
                           // command" becomes "plain_command"; scenario names must still differ
                           // after this. The cast matters because isalnum is undefined for
                           // negative char values.
                           for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

TEST(Commands, SkippedCommandsAreVisibleInTheJournal) {
  Fixture f;
  PMString message("pending");
  ErrorUtils::PMSetGlobalErrorCode(kFailure, &message);
  EXPECT_EQ(f.Set(5), kFailure);
  EXPECT_TRUE(f.Host().GetJournal().Contains("command", "skipped 0x7E5003, error 1 pending"));
}

TEST(Commands, JournalNamesTheCommandAndItsItems) {
  Fixture f;
  EXPECT_EQ(f.Set(3), kSuccess);
  // The name appears as its untranslated key, and [1] is the UID of the document's root.
  EXPECT_EQ(f.Host().GetJournal().Texts("command"),
            (std::vector<std::string>{"begin 0x7E5003 \"0x7e5000kSetCounterKey\" items [1] depth 1", "0x7E5003 state 0",
                                      "0x7E5003 state 2", "end 0x7E5003 result 0"}));
}

TEST(Commands, UnknownOrFaultedClassesGiveNoCommand) {
  Fixture f;
  EXPECT_EQ(CmdUtils::CreateCommand(ClassID(0x7E59FF)), nullptr);
  // The same class could be created without the fault, so null here comes from the fault and not
  // from a missing registration.
  f.Host()->GetFaults().FailCreateObject(kSetCounterCmd);
  EXPECT_EQ(CmdUtils::CreateCommand(kSetCounterCmd), nullptr);
}

TEST(Commands, FaultedCommandClassFailsWithoutRunning) {
  Fixture f;
  // Unlike FailCreateObject, this fault lets the command be created, which Set relies on when it
  // fills in the item list; only processing fails.
  f.Host()->GetFaults().FailCommandClass(kSetCounterCmd);
  EXPECT_EQ(f.Set(5), kFailure);
  EXPECT_EQ(f.Counter(), 0);
  EXPECT_TRUE(f.TestEvents().empty());
}

TEST(Commands, ScheduledCommandsRunAtTheEndOfTheDispatchInOrder) {
  Fixture f;
  // Scheduling only queues the command, hence the counter of 0 until RunDispatch. No observer is
  // attached, so the events hold no Update lines.
  for (int32 value : {4, 9}) EXPECT_EQ(CmdUtils::ScheduleCommand(f.SetCommand(value), 1), kSuccess);
  EXPECT_EQ(f.Counter(), 0);
  f.Host()->GetMainLoop().RunDispatch();
  EXPECT_EQ(f.TestEvents(), (std::vector<std::string>{"Do 4", "DoNotify", "Do 9", "DoNotify"}));
  EXPECT_EQ(f.Counter(), 9);
}

TEST(Commands, ExecuteCommandMakesNoUndoStep) {
  Fixture f;
  EXPECT_EQ(CmdUtils::ExecuteCommand(f.SetCommand(2)), kSuccess);
  EXPECT_EQ(f.Counter(), 2);
  // This command class is not among the test plug-in's bosses; the host itself supplies it.
  InterfacePtr<ICommand> refresh(CmdUtils::CreateCommand(kDocumentCmdBoss));
  ASSERT_TRUE(refresh);
  refresh->SetItemList(UIDList(f.DocRef()));
  EXPECT_EQ(CmdUtils::ExecuteCommand(refresh), kSuccess);
  EXPECT_EQ(f.Host().GetJournal().Texts("document"), (std::vector<std::string>{"refresh uid 1"}));
  EXPECT_EQ(f.Host()->GetCommands().GetUndoStepCount(&f.Doc()), 0);
}

TEST(Commands, ExceptionOutOfDoFailsTheCommandAndIsJournaled) {
  Fixture f;
  InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kThrowingCmd));
  command->SetItemList(UIDList(f.DocRef()));
  EXPECT_EQ(CmdUtils::ProcessCommand(command), kFailure);
  EXPECT_TRUE(f.Host().GetJournal().Contains("exception", "ICommand::Do: std::bad_cast"));
  f.Host()->GetMainLoop().RunDispatch();
  // The throwing command sets no message, so the alert falls back to the text "Error 1".
  EXPECT_EQ(f.Host().GetJournal().Texts("alert"), (std::vector<std::string>{"error 1 \"Error 1\""}));
}

}  // namespace
