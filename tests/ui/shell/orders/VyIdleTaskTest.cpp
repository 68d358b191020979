// The idle task: the host's busy flags, the busy guard, one order per pass, the order of a pass's
// steps, the autosave period and the kill-user message.

#include "ui/shell/orders/VyIdleTask.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "FakeLoginData.h"
#include "FakeModelUtils.h"
#include "TestTemporaryHome.h"
#include "WorkspaceFake.h"
#include "common/VyLogger.h"
#include "host/testing/TestHost.h"
#include "session/ZelLoginData.h"
#include "testing/ui/ScriptedModalService.h"
#include "ui/shell/orders/IdleTaskFakes.h"
#include "ui/shell/orders/KelOrdenManager.h"
#include "ui/shell/orders/OrderHooks.h"
#include "ui/shell/orders/OrdersTestSupport.h"

namespace {

using orders_test::FakeCheckinMessage;
using orders_test::FakeKillUserMessage;
using orders_test::TestOrder;

// The two results of RunTask seen here: this one when the host's flags keep the pass from running,
// the other after a pass and also for a nested call that did nothing.
constexpr hs::uint32 kOnFlagChange = 0xFFFFFFFE;
constexpr hs::uint32 kNextEventCycle = 0xFFFFFFFD;

/// A host with the model's workspace interfaces faked, a scripted modal service, a clock the test
/// steps and every call of a step recorded in `calls_`.
class IdleTask : public ::testing::Test
{
 protected:
  IdleTask()
  {
    VyLogger::GetInstance().SetFolder(home_.Path() / "logs");
    login_ = InstallWorkspaceFake<FakeLoginData>();
    utils_ = InstallWorkspaceFake<FakeModelUtils>();
    checkins_ = InstallWorkspaceFake<FakeCheckinMessage>();
    kills_ = InstallWorkspaceFake<FakeKillUserMessage>();
    ZelLoginData::GetInstance().Attach();
  }

  ~IdleTask() override
  {
    // The hooks are static and their callbacks capture this fixture, so they are removed first,
    // while the members they use still exist.
    for (const auto& unregister : unregisters_)
      unregister();
    ZelLoginData::GetInstance().Detach();
  }

  /// Records the hooks' calls and the fakes' questions.
  void RecordEverything()
  {
    // The fakes and the hooks write into the same list, so the order of its entries is the order
    // of the steps across all of them.
    auto record = [this](const std::string& what) { calls_.push_back(what); };
    checkins_->record = record;
    kills_->record = record;
    Hook(OrderHooks::UpdateColourSchemeFromHost, [this] { calls_.push_back("brightness"); });
    // The link message comes between the two: the flag is cleared before the tag tasks.
    Hook(OrderHooks::UpdateColourSchemeFromHost,
         [this] { calls_.push_back(utils_->linkDifferentEis ? "link-pending" : "no-link-pending"); });
    // Registered before the tag-tasks entry, and callbacks run in the order of registration, so
    // the state of the link flag is noted ahead of that entry.
    Hook(OrderHooks::RunTagTasks, [this] { calls_.push_back(utils_->linkDifferentEis ? "link-pending" : "link-told"); });
    Hook(OrderHooks::RunTagTasks, [this] { calls_.push_back("tag-tasks"); });
    // This hook passes a bool, which Hook() does not take, so its removal is stored by hand.
    const int id = OrderHooks::SetDisplayStatusDisabled.Register(
        [this](bool disabled) { calls_.push_back(disabled ? "display-status-off" : "display-status-on"); });
    unregisters_.push_back([id] { OrderHooks::SetDisplayStatusDisabled.Unregister(id); });
  }

  // Registers a callback and stores its removal for the destructor. The hook is kept by reference,
  // so it has to outlive the fixture, as the static hooks do.
  void Hook(OrderHook<>& hook, std::function<void()> callback)
  {
    const int id = hook.Register(std::move(callback));
    unregisters_.push_back([&hook, id] { hook.Unregister(id); });
  }

  hs::uint32 Pass(hs::uint32 flags = 0) { return task_.RunTask(flags, nullptr); }

  TestTemporaryHome home_;
  hs::TestHost host_;
  FakeLoginData* login_ = nullptr;
  FakeModelUtils* utils_ = nullptr;
  FakeCheckinMessage* checkins_ = nullptr;
  FakeKillUserMessage* kills_ = nullptr;
  ScriptedModalService modal_;
  std::vector<std::string> calls_;
  std::vector<std::function<void()>> unregisters_;
  KelOrdenManager queue_;
  // The test's clock. It starts at the epoch and moves only when a test sets it, so the autosave
  // tests need no sleeping.
  std::chrono::steady_clock::time_point now_{};
  int saveRounds_ = 0;
  // Declared last because its callbacks use the members above. The save callback notes whether the
  // link message was still pending, which places the autosave before or after that message.
  VyIdleTask task_{nullptr, queue_, [this] { return now_; }, [this] {
                     ++saveRounds_;
                     calls_.push_back(utils_->linkDifferentEis ? "autosave" : "autosave, link told");
                   }};
};

TEST_F(IdleTask, HostFlagsDecideWhetherThePassRuns)
{
  EXPECT_STREQ(task_.TaskName(), "0x186200kVyIdleTaskKey");
  struct Row {
    hs::uint32 flags;
    bool runs;
  };
  // 0x01 and 0x20 let the pass run, alone or together; 0x02, 0x04, 0x08 and 0x10 each stop it.
  // 0x03 combines 0x01 with 0x02 and is refused, so one blocking flag is enough.
  const Row rows[] = {{0x00, true}, {0x01, true}, {0x20, true}, {0x21, true},  {0x02, false},
                      {0x04, false}, {0x08, false}, {0x10, false}, {0x1E, false}, {0x03, false}};
  RecordEverything();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.flags);
    calls_.clear();
    int runs = 0;
    TestOrder order([&] { ++runs; });
    queue_.Push(&order);
    EXPECT_EQ(Pass(row.flags), row.runs ? kNextEventCycle : kOnFlagChange);
    EXPECT_EQ(runs, row.runs ? 1 : 0);
    if (row.runs) {
      EXPECT_EQ(queue_.Size(), 0u);
      EXPECT_TRUE(order.WaitDone());
    } else {
      EXPECT_TRUE(calls_.empty()) << "nothing of the pass ran";
      // The refused order is still queued but dies at the end of this round, while the queue lives
      // on. Left there, it would be run through a dangling pointer in a later pass.
      queue_.Remove(&order);
    }
  }
}

TEST_F(IdleTask, ANestedCallDuringTheGuardedStepsDoesNothing)
{
  hs::uint32 nested = 0;
  int brightnessCalls = 0;
  Hook(OrderHooks::UpdateColourSchemeFromHost, [&] {
    // Only the first call nests. Without the count, a task that lost its guard would recurse
    // without end instead of failing the checks.
    if (++brightnessCalls == 1)
      nested = Pass();
  });
  int runs = 0;
  TestOrder first([&] { ++runs; });
  TestOrder second([&] { ++runs; });
  queue_.Push(&first);
  queue_.Push(&second);
  EXPECT_EQ(Pass(), kNextEventCycle);
  // The nested call returns the same value as a full pass, so the result cannot show that it was
  // refused; the counts of steps and orders do.
  EXPECT_EQ(nested, kNextEventCycle);
  EXPECT_EQ(brightnessCalls, 1) << "the nested call ran no step";
  EXPECT_EQ(runs, 1) << "one order per pass";
  EXPECT_EQ(queue_.First(), &second);
  EXPECT_EQ(Pass(), kNextEventCycle);
  EXPECT_EQ(runs, 2) << "the second order waited for the next pass";
  EXPECT_EQ(queue_.Size(), 0u);
}

TEST_F(IdleTask, AnOrderRunningKeepsANestedPassFromStartingTheNext)
{
  int runs = 0;
  TestOrder second([&] { ++runs; });
  TestOrder first([&] {
    ++runs;
    // The guard also covers the running order, for instance one that shows a dialog and lets the
    // host call the task again. The second order must stay queued until the first has ended.
    EXPECT_EQ(Pass(), kNextEventCycle);
  });
  queue_.Push(&first);
  queue_.Push(&second);
  Pass();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(queue_.First(), &second);
  // The order is a local and the queue a member, so it is taken out before it goes out of scope.
  queue_.Remove(&second);
}

TEST_F(IdleTask, AFailingOrderLeavesTheNextPassNormal)
{
  TestOrder failing([] { throw std::runtime_error("broken"); });
  bool ran = false;
  TestOrder next([&] { ran = true; });
  queue_.Push(&failing);
  queue_.Push(&next);
  // The order turns the exception into its error 36, so the pass ends normally and the busy guard
  // is released. A guard still held would make the next pass do nothing.
  Pass();
  EXPECT_TRUE(failing.WaitDone());
  EXPECT_EQ(failing.GetErrorCode(), 36);
  Pass();
  EXPECT_TRUE(ran);
  EXPECT_FALSE(next.HasError());
}

TEST_F(IdleTask, DeleteAfterRunIsReadBeforeTheOrderRuns)
{
  // No one waits for this order, hence notifyOnDone false. With the delete flag set the task owns
  // it, and the pointer must not be used after the pass.
  auto* order = new TestOrder({}, false);
  order->SetDeleteAfterRun(true);
  queue_.Push(order);
  Pass();  // deletes it: a leak or a double delete shows under the sanitizers
  EXPECT_EQ(queue_.Size(), 0u);
}

TEST_F(IdleTask, APassTakesItsStepsInOrder)
{
  RecordEverything();
  // A period of one minute and a clock moved on by 60 seconds make the autosave due in this very
  // pass.
  login_->SetAutoSaveMinutes(1);
  login_->SetUserId(7);
  utils_->linkDifferentEis = true;
  // The same id as the signed-in user's, so the kill message takes effect and its step shows up in
  // the list.
  kills_->pending = 7;
  now_ += std::chrono::seconds(60);
  TestOrder order([this] { calls_.push_back("order"); });
  queue_.Push(&order);
  // The answers are used in the order in which the messages appear: the link message during the
  // early steps, the disconnection after the order has run.
  modal_.Answer(1);  // the link message
  modal_.Answer(1);  // the disconnection message
  Pass();
  // The flag is still set at "link-pending" and at "autosave", and cleared by "link-told", so the
  // link message falls between the autosave and the tag tasks. The display status goes off last,
  // after the kill-user question.
  const std::vector<std::string> expected{"brightness", "link-pending", "autosave", "link-told",  "tag-tasks",
                                          "checkin",    "order",        "kill-user", "display-status-off"};
  EXPECT_EQ(calls_, expected);
  ASSERT_EQ(modal_.Requests().size(), 2u);
  EXPECT_EQ(modal_.Requests()[0].title, "Zel");
  EXPECT_EQ(modal_.Requests()[0].iconKind, 2);
  EXPECT_EQ(modal_.Requests()[0].message, "You can not link elements belonging to different eis");
  EXPECT_FALSE(utils_->linkDifferentEis);
}

TEST_F(IdleTask, WithoutHooksThePassStillRunsItsOrder)
{
  bool ran = false;
  TestOrder order([&] { ran = true; });
  queue_.Push(&order);
  // RecordEverything is not called, so no callbacks are registered by this test; the pass must
  // cope with that and still reach the queue.
  EXPECT_EQ(Pass(), kNextEventCycle);
  EXPECT_TRUE(ran);
  EXPECT_TRUE(modal_.Requests().empty());
}

TEST_F(IdleTask, AutosaveInWholeMinutes)
{
  struct Step {
    int seconds;
    bool saves;
  };
  login_->SetAutoSaveMinutes(1);
  // The period counts from the last save: 60 saves, 61 and 119 are less than a minute later, and
  // 120 saves again. The jump to 300 skips several periods but gives one save, not one for each.
  const Step steps[] = {{59, false}, {60, true}, {61, false}, {119, false}, {120, true}, {300, true}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.seconds);
    now_ = std::chrono::steady_clock::time_point{} + std::chrono::seconds(step.seconds);
    // The counter runs on through all the steps, so each step is judged by the difference it
    // makes.
    const int before = saveRounds_;
    Pass();
    EXPECT_EQ(saveRounds_ - before, step.saves ? 1 : 0);
  }
}

TEST_F(IdleTask, AnAutosavePeriodOfZeroNeverSaves)
{
  // Zero switches the autosave off. Read as a period it would be due in each pass, and the three
  // passes here would save.
  login_->SetAutoSaveMinutes(0);
  for (int minutes : {1, 60, 6000}) {
    now_ = std::chrono::steady_clock::time_point{} + std::chrono::minutes(minutes);
    Pass();
  }
  EXPECT_EQ(saveRounds_, 0);
}

TEST_F(IdleTask, KillUserMessageOnlyForTheSignedInUser)
{
  RecordEverything();
  login_->SetUserId(7);
  // A message for another user is still taken from the queue of messages, but it shows nothing and
  // leaves the display status alone.
  kills_->pending = 8;
  Pass();
  EXPECT_FALSE(kills_->pending.has_value()) << "consumed";
  EXPECT_TRUE(modal_.Requests().empty());
  EXPECT_EQ(std::count(calls_.begin(), calls_.end(), "display-status-off"), 0);

  kills_->pending = 7;
  modal_.Answer(1);
  Pass();
  EXPECT_FALSE(kills_->pending.has_value());
  ASSERT_EQ(modal_.Requests().size(), 1u);
  EXPECT_EQ(modal_.Requests()[0].iconKind, 2);
  EXPECT_EQ(modal_.Requests()[0].message, "You have been disconnected.\nSave your documents locally and close indesign.");
  // calls_ is not cleared between the two passes, so a count of 1 covers both: none from the
  // message for user 8 and one from the message for user 7.
  EXPECT_EQ(std::count(calls_.begin(), calls_.end(), "display-status-off"), 1);
}

} // namespace
