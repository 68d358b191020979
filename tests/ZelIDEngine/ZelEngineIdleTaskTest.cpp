// The engine idle task: busy flags, re-entrant calls, the error reply of each kind of failure and
// the done signal after a failing tidy-up.

#include "ZelIDEngine/ZelEngineIdleTask.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "InDesignModel/ContentManager/VyKelTextUpdateManager.h"
#include "InDesignModel/ContentManager/ZelDPlaceProcessor.h"
#include "ZelIDEngine/EngineTestSupport.h"
#include "ZelIDEngine/ZelEngineCommandHandler.h"
#include "ZelIDEngine/ZelEngineCommangManager.h"
#include "common/VyBaseException.h"
#include "common/VySoapException.h"
#include "common/VyTextUtils.h"
#include "host/runner/MainLoop.h"
#include "host/runtime/Host.h"
#include "soap/SoapWire.h"

namespace {

using engine_test::EngineTest;
using engine_test::NewRequest;
using engine_test::TestCommand;
using soap_test::WireContext;

constexpr hs::uint32 kOnFlagChange = 0xFFFFFFFE;
constexpr hs::uint32 kNextEventCycle = 0xFFFFFFFD;

class EngineIdleTask : public EngineTest
{
protected:
  /// Serves the command on a connection thread while the main thread runs idle passes; returns
  /// the response, which stays in `wire_`.
  vys__CResponseData* ServeAndPump(std::unique_ptr<SoapCommandEng> command)
  {
    vys__CResponseData* data = nullptr;
    std::atomic<bool> returned{false};
    std::thread connection([&] {
      ZelEngineCommandHandler::Serve(std::move(command), data);
      returned = true;
    });
    Pump([&] { return returned.load(); });
    connection.join();
    return data;
  }

  WireContext wire_;
};

TEST_F(EngineIdleTask, NameAndBusyFlags)
{
  EXPECT_STREQ(Task().TaskName(), "Engine idle task");
  struct Row {
    hs::uint32 flags;
    bool runs;
  };
  const Row rows[] = {{0x02, false}, {0x04, false}, {0x08, false}, {0x10, false}, {0x1E, false},
                      {0x01, true},  {0x20, true},  {0x00, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.flags);
    int runs = 0;
    TestCommand command(NewRequest(wire_.get(), 101), [&](TestCommand&) { ++runs; });
    ZelEngineCommangManager::GetInstance().Push(&command);
    const hs::uint32 result = Task().RunTask(row.flags, nullptr);
    EXPECT_EQ(result, row.runs ? kNextEventCycle : kOnFlagChange);
    EXPECT_EQ(runs, row.runs ? 1 : 0);
    if (!row.runs) {
      EXPECT_EQ(ZelEngineCommangManager::GetInstance().Pop(), &command) << "nothing was popped";
      continue;
    }
    command.WaitDone();
    EXPECT_EQ(ZelEngineCommangManager::GetInstance().Pop(), nullptr);
  }
  EXPECT_EQ(Task().RunTask(0, nullptr), kNextEventCycle) << "an empty queue";
}

// The text update manager's turn reads its clock once; the place processor's turn empties its
// queues (a frame of no document waits there until then).
TEST_F(EngineIdleTask, ThePeriodicTurnsComeOncePerCallAndNeverWhileBusy)
{
  int clockReads = 0;
  VyKelTextUpdateManager& textUpdates = VyKelTextUpdateManager::GetInstance();
  textUpdates.SetClock([&clockReads] {
    ++clockReads;
    return std::int64_t{0};
  });
  ZelDPlaceProcessor& processor = ZelDPlaceProcessor::GetInstance();
  const hs::UIDRef frameOfNoDocument(nullptr, hs::UID{5});
  struct Row {
    hs::uint32 flags;
    bool turns;
  };
  const Row rows[] = {{0x00, true},  {0x01, true},  {0x20, true},  {0x02, false},
                      {0x04, false}, {0x08, false}, {0x10, false}, {0x1E, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.flags);
    clockReads = 0;
    processor.SetLinkedFrame(frameOfNoDocument);
    Task().RunTask(row.flags, nullptr);
    EXPECT_EQ(clockReads, row.turns ? 1 : 0);
    EXPECT_EQ(processor.HasPending(), !row.turns);
    processor.ProcessPending();
  }

  // A call that comes in while a command runs gives neither a turn.
  int nestedReads = -1;
  bool pendingAfterNested = false;
  TestCommand command(NewRequest(wire_.get(), 101), [&](TestCommand&) {
    const int before = clockReads;
    processor.SetLinkedFrame(frameOfNoDocument);
    Task().RunTask(0, nullptr);
    nestedReads = clockReads - before;
    pendingAfterNested = processor.HasPending();
  });
  ZelEngineCommangManager::GetInstance().Push(&command);
  clockReads = 0;
  Task().RunTask(0, nullptr);
  command.WaitDone();
  EXPECT_EQ(clockReads, 1) << "one turn before the command";
  EXPECT_EQ(nestedReads, 0);
  EXPECT_TRUE(pendingAfterNested);
  processor.ProcessPending();
  textUpdates.SetClock({});
}

TEST_F(EngineIdleTask, AReentrantCallWhileBusyRunsNothing)
{
  std::vector<int> order;
  hs::uint32 nested = 0;
  TestCommand second(NewRequest(wire_.get(), 101), [&](TestCommand&) { order.push_back(2); });
  TestCommand first(NewRequest(wire_.get(), 101), [&](TestCommand&) {
    order.push_back(1);
    nested = Task().RunTask(0, nullptr);
    (*host_)->GetIdleTasks().RunIdleOnce();
  });
  ZelEngineCommangManager::GetInstance().Push(&first);
  ZelEngineCommangManager::GetInstance().Push(&second);
  EXPECT_EQ(Task().RunTask(0, nullptr), kNextEventCycle);
  EXPECT_EQ(nested, kNextEventCycle);
  EXPECT_EQ(order, std::vector<int>{1}) << "the second command did not start inside the first";
  first.WaitDone();
  EXPECT_EQ(Task().RunTask(0, nullptr), kNextEventCycle);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  second.WaitDone();
}

/// An exception of the family that carries no code of its own.
struct CodelessFailure : virtual VyException {
  CodelessFailure() : VyException(std::string("Template missing")) {}
};

struct ErrorRow {
  const char* name;
  std::function<void()> fail;
  int code;
  std::wstring text;
  bool hasInfo;
  std::string infoStart;  ///< the information text starts with it
  std::string logLine;    ///< the ERROR line starts with it
};

TEST_F(EngineIdleTask, EachKindOfFailureGivesItsErrorReply)
{
  const ErrorRow rows[] = {
      {"soap exception", [] { ThrowSoapException(VySoapException(36, "Page not found")); }, 36, L"Page not found",
       true, "exception: struct VySoapException", "exception: 36 Desc: exception: struct VySoapException"},
      {"coded exception",
       [] {
         VyException error(std::string("Locked by another user"));
         error.SetCode(52);
         ThrowException(error);
       },
       52, L"Locked by another user", true, "exception: struct VyException", "exception: 52 Desc: exception: struct VyException"},
      {"family member without a code", [] { throw CodelessFailure(); }, 36, L"Template missing", true,
       "exception: struct ", "exception: 36 Desc: exception: struct "},
      {"std exception", [] { throw std::runtime_error("disk full \xc3\xa9"); }, 36, L"disk full \u00e9", true,
       "disk full \xc3\xa9", "std exception: disk full \xc3\xa9"},
      // The cause goes to the server, the engine's own folders only to the information and the log.
      {"file-system error",
       [] {
         throw std::filesystem::filesystem_error("cannot create directories", "/srv/engine/Zel-LOCAL/Temp",
                                                 std::make_error_code(std::errc::read_only_file_system));
       },
       36, L"filesystem error: cannot create directories: Read-only file system", true,
       "filesystem error: cannot create directories: Read-only file system [/srv/engine/Zel-LOCAL/Temp]",
       "std exception: filesystem error: cannot create directories: Read-only file system [/srv/engine"},
      {"anything else", [] { throw 42; }, 36, L"unknown exception", false, "", "unknown exception"},
  };
  int throwSites = 0;
  for (const ErrorRow& row : rows) {
    SCOPED_TRACE(row.name);
    auto command = std::make_unique<TestCommand>(NewRequest(wire_.get(), 101), [&](TestCommand&) { row.fail(); });
    vys__CResponseData* response = ServeAndPump(std::move(command));
    ASSERT_NE(response, nullptr);
    EXPECT_EQ(response->mRunStatus, 3) << "the command ran to its end";
    ASSERT_NE(response->mError, nullptr);
    ASSERT_EQ(response->mError->__sizeitem, 2);
    EXPECT_EQ(response->mError->GetInt(0), row.code);
    EXPECT_EQ(response->mError->GetString(1), row.text);
    if (!row.hasInfo) {
      EXPECT_EQ(response->mInfo, nullptr);
    } else {
      ASSERT_NE(response->mInfo, nullptr);
      ASSERT_EQ(response->mInfo->__sizeitem, 2) << "one pair";
      EXPECT_EQ(response->mInfo->GetInt(0), 0);
      EXPECT_EQ(response->mInfo->GetString(1).rfind(Utf8ToUtf16(row.infoStart), 0), 0u)
          << Utf16ToUtf8(response->mInfo->GetString(1));
      // The server learns the throw site's file name, never the folders of the build machine.
      const std::string info = Utf16ToUtf8(response->mInfo->GetString(1));
      const std::size_t site = info.find("throw_site: ");
      if (site != std::string::npos) {
        ++throwSites;
        EXPECT_EQ(info.compare(site, 38, "throw_site: ZelEngineIdleTaskTest.cpp:"), 0) << info;
      }
    }
    EXPECT_NE(Logs().find("[ERROR] " + row.logLine), std::string::npos) << Logs();
  }
  EXPECT_NE(Logs().find("what(): Page not found"), std::string::npos) << "the diagnostic text is logged";
  EXPECT_NE(Logs().find("error_code: 36"), std::string::npos) << Logs();
  EXPECT_GE(throwSites, 2) << "the stamped exceptions carry their throw site";
  EXPECT_NE(Logs().find(std::string("throw_site: ") + __FILE__ + ":"), std::string::npos) << "the local log keeps the path";
}

TEST_F(EngineIdleTask, AFailingTidyUpStillReleasesTheHandler)
{
  int tidyUps = 0;
  auto command = std::make_unique<TestCommand>(
      NewRequest(wire_.get(), 101), [](TestCommand& self) { self.AllocateResMembers(1); },
      [&](TestCommand&) {
        ++tidyUps;
        throw std::runtime_error("temporary file is busy");
      });
  vys__CResponseData* response = ServeAndPump(std::move(command));
  ASSERT_NE(response, nullptr);
  EXPECT_EQ(tidyUps, 1);
  EXPECT_EQ(response->mRunStatus, 3);
  ASSERT_NE(response->mError, nullptr);
  EXPECT_EQ(response->mError->GetInt(0), 36);
  ASSERT_NE(response->mInfo, nullptr);
  EXPECT_EQ(response->mInfo->GetString(1), L"temporary file is busy");
  ASSERT_NE(response->mData, nullptr);
  ASSERT_NE(response->mData->GetItem(0), nullptr);
  EXPECT_TRUE(response->mData->GetItem(0)->IsEmpty()) << "the missing item was filled";
  EXPECT_EQ(Task().RunTask(0, nullptr), kNextEventCycle) << "busy was cleared";
}

// A lone command and a burst of four pushed from another thread while the main loop waits all start
// without the loop's tick: the push wakes the loop and the idle task asks for the next pass at once
// while commands wait. The tick is longer than the test waits, so a command that waited for it is
// still queued when the test's deadline stops the loop.
TEST_F(EngineIdleTask, APushWakesTheMainLoop)
{
  hs::MainLoop& loop = (*host_)->GetMainLoop();
  loop.SetTickMilliseconds(static_cast<hs::uint32>(std::chrono::milliseconds(2 * kEventDeadline).count()));
  int stop[2];
  ASSERT_EQ(::pipe2(stop, O_NONBLOCK | O_CLOEXEC), 0);
  loop.SetWakeDescriptor(stop[0]);
  for (const int burst : {1, 4}) {
    SCOPED_TRACE(burst);
    std::atomic<int> ran{0};
    std::vector<std::unique_ptr<TestCommand>> commands;
    for (int i = 0; i < burst; ++i)
      commands.push_back(std::make_unique<TestCommand>(NewRequest(wire_.get(), 101), [&](TestCommand&) {
        if (++ran == burst)
          loop.Stop(0);
      }));
    std::thread connection([&] {
      // Long enough for the loop to be in its wait after the first dispatch.
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      for (auto& command : commands)
        ZelEngineCommangManager::GetInstance().Push(command.get());
      if (!WaitUntil([&] { return ran.load() == burst; }, kEventDeadline))
        (void)!::write(stop[1], "x", 1);
      for (auto& command : commands)
        command->WaitDone();
    });
    loop.Run();
    const int ranInTheRun = ran.load();
    // Commands a failed run left queued are run by the idle task itself (the stopped loop runs no
    // more passes), so that the connection's wait ends.
    while (ran.load() < burst)
      Task().RunTask(0, nullptr);
    connection.join();
    EXPECT_EQ(ranInTheRun, burst) << "the commands waited for the tick";
  }
  loop.SetWakeDescriptor(-1);
  ::close(stop[0]);
  ::close(stop[1]);
}

} // namespace
