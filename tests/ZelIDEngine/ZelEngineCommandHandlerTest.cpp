// The hand-off of engine commands from connection threads to the main thread: concurrent pushes,
// one command at a time in queue order, the replies, the compressed-response header and shut-down.

#include "ZelIDEngine/ZelEngineCommandHandler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ZelIDEngine/EngineTestSupport.h"
#include "ZelIDEngine/ZelEngineCommangManager.h"
#include "soap/SoapWire.h"

namespace {

using engine_test::EngineTest;
using engine_test::NewRequest;
using engine_test::TestCommand;
using soap_test::WireContext;

constexpr int kEngineCodes[] = {101, 202, 208, 236, 272, 282, 285, 293};
// More than one connection, so that pushes from several threads really compete for the queue.
constexpr int kConnections = 4;

using EngineHandOff = EngineTest;

/// The error code and text each code answers to a request without parameters: the page commands
/// refuse the rows, a fetch without any id is refused, a fetch of document 0 fails without a
/// session (66, no text).
std::pair<int, std::wstring> EmptyRequestError(int code)
{
  switch (code) {
  case 202:
  case 208:
    return {36, L"Invalid data"};
  case 101:
  case 272:
    return {36, L"no page, document or third-set id to fetch documents for"};
  default:
    // No server to fetch from: the transport says why.
    return {66, L"Connection refused: connect failed in tcp_connect()"};
  }
}

// EngineExecCommand blocks until the main thread has run the command, so the requests come from
// four threads while Pump makes the idle passes here. That gives 32 commands, eight for each
// connection.
TEST_F(EngineHandOff, FourConnectionsGetTheErrorReplyOfEachCodeToAnEmptyRequest)
{
  // One context for each thread, since a gSOAP context must not be used by two threads at once.
  // Each thread also fills only its own list of answers, which is read after the join.
  std::vector<WireContext> contexts(kConnections);
  std::vector<std::vector<vys__CResponseData*>> answers(kConnections);
  std::atomic<int> returned{0};
  std::vector<std::thread> connections;
  for (int c = 0; c < kConnections; ++c) {
    // The index is captured by value because the loop changes it while the thread runs.
    connections.emplace_back([&, c] {
      for (int code : kEngineCodes) {
        vys__CResponseData* data = nullptr;
        const int status =
            ZelEngineCommandHandler::EngineExecCommand(*contexts[c].get(), NewRequest(contexts[c].get(), code), data);
        EXPECT_EQ(status, SOAP_OK);
        answers[c].push_back(data);
      }
      // Counted after the last code, so Pump keeps making idle passes until no thread has a
      // command left to be run.
      ++returned;
    });
  }
  Pump([&] { return returned.load() == kConnections; });
  for (std::thread& connection : connections)
    connection.join();

  for (int c = 0; c < kConnections; ++c) {
    ASSERT_EQ(answers[c].size(), std::size(kEngineCodes));
    for (std::size_t i = 0; i < answers[c].size(); ++i) {
      const vys__CResponseData* data = answers[c][i];
      SCOPED_TRACE(kEngineCodes[i]);
      ASSERT_NE(data, nullptr);
      // The reply must come from the context of its own connection; a mix-up between threads would
      // show here.
      EXPECT_EQ(data->soap, contexts[c].get());
      EXPECT_EQ(data->mCommandType, kEngineCodes[i]);
      EXPECT_EQ(data->mRunStatus, 3);
      ASSERT_NE(data->mError, nullptr);
      ASSERT_EQ(data->mError->__sizeitem, 2);
      const auto [code, text] = EmptyRequestError(kEngineCodes[i]);
      EXPECT_EQ(data->mError->GetInt(0), code);
      EXPECT_EQ(data->mError->GetString(1), text);
      ASSERT_NE(data->mInfo, nullptr);
      EXPECT_EQ(data->mInfo->__sizeitem, 2);
    }
  }
}

TEST_F(EngineHandOff, CommandsRunOneAtATimeInQueueOrderAndMissingItemsAreFilled)
{
  constexpr int kPerConnection = 6;
  std::vector<WireContext> contexts(kConnections);
  std::vector<std::uint64_t> executed;  // main thread only
  int running = 0;
  int mostAtOnce = 0;
  // Sized in advance so that each thread writes its own elements without a lock: connection 2 with
  // k = 3 writes index 2 * 6 + 3 = 15.
  std::vector<vys__CResponseData*> answers(kConnections * kPerConnection, nullptr);
  std::atomic<int> returned{0};
  std::vector<std::thread> connections;
  for (int c = 0; c < kConnections; ++c) {
    connections.emplace_back([&, c] {
      for (int k = 0; k < kPerConnection; ++k) {
        auto command = std::make_unique<TestCommand>(NewRequest(contexts[c].get(), 101), [&](TestCommand& self) {
          // The work runs on the main thread only, so plain counters are enough. A command started
          // inside another one would raise the maximum to 2.
          mostAtOnce = std::max(mostAtOnce, ++running);
          executed.push_back(self.GetQueueNumber());
          // Three items are allocated and only the middle one is written; items 0 and 2 must
          // arrive as empty items, not as null pointers.
          self.AllocateResMembers(3);
          self.GetCommand().GetResponse()->mData->SetString(1, L"written");
          --running;
        });
        // Serve is called directly, past the factory, so that the command can carry the test's own
        // work. It takes over the ownership.
        ZelEngineCommandHandler::Serve(std::move(command), answers[c * kPerConnection + k]);
      }
      ++returned;
    });
  }
  Pump([&] { return returned.load() == kConnections; });
  for (std::thread& connection : connections)
    connection.join();

  EXPECT_EQ(mostAtOnce, 1);
  ASSERT_EQ(executed.size(), answers.size());
  // Threads may push in any order, so the test compares queue numbers, not connections: each must
  // be greater than the one executed before it.
  for (std::size_t i = 1; i < executed.size(); ++i)
    EXPECT_LT(executed[i - 1], executed[i]) << "execution follows the order of the pushes";
  for (const vys__CResponseData* data : answers) {
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->mRunStatus, 3);
    EXPECT_EQ(data->mError, nullptr);
    ASSERT_NE(data->mData, nullptr);
    ASSERT_EQ(data->mData->__sizeitem, 3);
    EXPECT_TRUE(data->mData->GetItem(0)->IsEmpty());
    EXPECT_EQ(data->mData->GetString(1), L"written");
    EXPECT_TRUE(data->mData->GetItem(2)->IsEmpty());
  }
}

TEST_F(EngineHandOff, UnknownCodesAreAnsweredAtOnceWithoutData)
{
  WireContext wire;
  // The pointer starts at a real object, so a null afterwards shows that it was cleared and not
  // just left alone.
  vys__CResponseData earlier;
  // These calls are made on the main thread without Pump; a command that was queued would never be
  // run and the test would hang.
  for (int code : {102, 999, 0, -1}) {
    vys__CResponseData* data = &earlier;
    EXPECT_EQ(ZelEngineCommandHandler::EngineExecCommand(*wire.get(), NewRequest(wire.get(), code), data), SOAP_OK);
    EXPECT_EQ(data, nullptr) << code;
  }
  vys__CResponseData* data = nullptr;
  EXPECT_EQ(ZelEngineCommandHandler::EngineExecCommand(*wire.get(), nullptr, data), SOAP_OK);
  EXPECT_EQ(data, nullptr);
}

TEST_F(EngineHandOff, TheRequestHeaderDecidesTheCompressedResponse)
{
  struct Row {
    const char* name;
    bool hasHeader;
    bool asksCompressed;
    bool compressedBefore;
    bool compressedAfter;
  };
  // The rows cover a mode switched on, kept, switched off and, without a header, left as it was.
  const Row rows[] = {
      {"asks for it", true, true, false, true},
      {"asks for it, already set", true, true, true, true},
      {"does not ask", true, false, true, false},
      {"no header leaves the mode", false, false, true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WireContext wire;
    struct soap* serving = wire.get();
    if (row.compressedBefore)
      soap_set_omode(serving, SOAP_ENC_ZLIB);
    if (row.hasHeader) {
      serving->header = soap_new_SOAP_ENV__Header(serving);
      serving->header->h__compresedResponse = row.asksCompressed;
    }
    vys__CResponseData* data = nullptr;
    // Code 102 makes no command, so the header is shown to count even for a request that gets no
    // data, and no idle pass is needed.
    ZelEngineCommandHandler::EngineExecCommand(*serving, NewRequest(serving, 102), data);
    EXPECT_EQ((serving->omode & SOAP_ENC_ZLIB) != 0, row.compressedAfter);
  }
}

TEST_F(EngineHandOff, CloseAnswersTheWaitingCommandsAndLetsTheRunningOneFinish)
{
  std::vector<WireContext> contexts(3);
  vys__CResponseData* answers[3] = {};
  // Plain pointers to commands owned by their serving threads. They are read only until Close,
  // after which the commands may be gone.
  TestCommand* waiting[2] = {};
  std::atomic<int> returned{0};
  std::vector<std::thread> connections;
  bool closedWhileRunning = false;

  auto serve = [&](int c, std::unique_ptr<TestCommand> command) {
    // The command is moved into the thread's function, which is mutable because Serve then moves
    // it out again.
    connections.emplace_back([&, c, command = std::move(command)]() mutable {
      ZelEngineCommandHandler::Serve(std::move(command), answers[c]);
      ++returned;
    });
  };
  auto running = std::make_unique<TestCommand>(NewRequest(contexts[0].get(), 101), [&](TestCommand& self) {
    // While this command runs, two more arrive and wait; then the engine stops.
    for (int c = 1; c <= 2; ++c) {
      auto command = std::make_unique<TestCommand>(NewRequest(contexts[c].get(), 101),
                                                   [](TestCommand&) { ADD_FAILURE() << "a waiting command ran"; });
      waiting[c - 1] = command.get();
      serve(c, std::move(command));
    }
    // The queue number is 0 until a command has been pushed, so this waits until both are really
    // in the queue; closing earlier would test a late push instead.
    while (waiting[0]->GetQueueNumber() == 0 || waiting[1]->GetQueueNumber() == 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Close is called from another thread and joined inside the running work, so a Close that
    // waited for the running command would hang here.
    std::thread stopping([] { ZelEngineCommangManager::GetInstance().Close(); });
    stopping.join();
    // Both waiting callers must get their answers while this command is still at work, without any
    // further idle pass.
    while (returned.load() < 2)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    closedWhileRunning = true;
    self.AllocateResMembers(1);
    self.GetCommand().GetResponse()->mData->SetString(0, L"written");
  });
  // The work above calls serve during Pump, which is also on this thread, so the list of
  // connections needs no lock.
  serve(0, std::move(running));
  Pump([&] { return returned.load() == 3; });
  for (std::thread& connection : connections)
    connection.join();

  EXPECT_TRUE(closedWhileRunning);
  ASSERT_NE(answers[0], nullptr);
  EXPECT_EQ(answers[0]->mRunStatus, 3) << "the running command completed normally";
  EXPECT_EQ(answers[0]->mError, nullptr);
  EXPECT_EQ(answers[0]->mData->GetString(0), L"written");
  for (int c = 1; c <= 2; ++c) {
    const vys__CResponseData* data = answers[c];
    ASSERT_NE(data, nullptr);
    // Status 0 is the value a new response starts with; a command that ran, even one that failed,
    // ends with 3.
    EXPECT_EQ(data->mRunStatus, 0) << "it did not run";
    ASSERT_NE(data->mError, nullptr);
    ASSERT_EQ(data->mError->__sizeitem, 2);
    EXPECT_EQ(data->mError->GetInt(0), 36);
    EXPECT_EQ(data->mError->GetString(1), L"Engine stopping");
  }

  // A push after the close is answered at once, with no idle pass.
  WireContext late;
  vys__CResponseData* data = nullptr;
  // Called on the main thread with nobody pumping, so it can return only if the closed queue
  // refuses the command.
  ZelEngineCommandHandler::EngineExecCommand(*late.get(), NewRequest(late.get(), 236), data);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->mRunStatus, 0);
  ASSERT_NE(data->mError, nullptr);
  EXPECT_EQ(data->mError->GetString(1), L"Engine stopping");
  // The refused command must not stay behind in the queue.
  EXPECT_EQ(ZelEngineCommangManager::GetInstance().Pop(), nullptr);
}

} // namespace
