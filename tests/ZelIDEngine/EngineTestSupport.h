#pragma once
// Test support: a host with the engine idle task on its session, a log folder, test-only engine
// commands and requests in SOAP contexts.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "TestTemporaryHome.h"
#include "WaitUntil.h"
#include "session/ServerCallTestSupport.h"
#include "ZelIDEngine/Commands/SoapCommandEng.h"
#include "ZelIDEngine/ZelEngineIdleTask.h"
#include "common/VyLogger.h"
#include "host/base/HostConstants.h"
#include "host/framework/PlugIn.h"
#include "host/idle/IIdleTask.h"
#include "host/idle/IdleTaskManager.h"
#include "host/journal/Journal.h"
#include "host/objects/InterfacePtr.h"
#include "host/session/ISession.h"
#include "host/testing/TestHost.h"
#include "InDesignModel/Core/ZelModelIDs.h"
#include "soap/Commands/SCMakePDF.h"
#include "soapH.h"

namespace engine_test {

/// A request of `code` made in `context` (null: on the heap, owned by the caller).
inline vys__CRequest* NewRequest(struct soap* context, int code)
{
  vys__CRequest* request = soap_new_vys__CRequest(context);
  request->mCommandType = code;
  return request;
}

/// An engine command whose work and cleanup the test supplies (without one, the base's cleanup);
/// built on a request of code 101.
class TestCommand final : public SCMakePDF, public SoapCommandEng
{
public:
  using Step = std::function<void(TestCommand&)>;

  TestCommand(vys__CRequest* request, Step work, Step tidyUp = {})
    : SCMakePDF(request), SoapCommandEng(static_cast<SCMakePDF&>(*this)), work_(std::move(work)),
      tidyUp_(std::move(tidyUp))
  {
  }

  void Execute() override
  {
    if (work_)
      work_(*this);
  }
  void Cleanup() override
  {
    if (tidyUp_)
      tidyUp_(*this);
    else
      SoapCommandEng::Cleanup();
  }

  ZelDocFromServer& FirstFetcher() { return fetch1_; }
  ZelDocFromServer& SecondFetcher() { return fetch2_; }

private:
  Step work_;
  Step tidyUp_;
};

/**
    A fresh host whose session holds the engine idle task, installed as the model plug-in installs
    it; the profile folder (and so the client configuration the tidy-up reads) and the log are in a
    temporary folder. Pump runs the host's idle passes on the test's main
    thread. Every test ends with no alert recorded by the host: nothing on the engine's path may
    ask for one.
*/
class EngineTest : public ::testing::Test
{
protected:
  EngineTest()
  {
    home_.UseAsHome();
    VyLogger::GetInstance().SetFolder(home_.Path() / "logs");
    VyLogger::GetInstance().SetName("engine");
    resources_.id = hs::PluginID(0x7E7000);
    resources_.name = "EngineTestPlugIn";
    resources_.addIns = {{hs::kSessionBoss, {{ZelEngineIdleTask::kSessionIID, kZelEngineIdleTaskImpl}}}};
    host_ = std::make_unique<hs::TestHost>();
    EXPECT_TRUE(host_->LoadPlugIn(&plugin_));
    task_ = hs::InterfacePtr<hs::IIdleTask>((*host_)->GetSession(), ZelEngineIdleTask::kSessionIID);
    EXPECT_TRUE(task_);
    EXPECT_NE(dynamic_cast<ZelEngineIdleTask*>(task_.get()), nullptr);
    if (task_)
      task_->InstallTask(0);
  }

  ~EngineTest() override
  {
    EXPECT_EQ(host_->GetJournal().Count("alert"), 0u) << "the engine asked for an alert";
    if (task_)
      task_->UninstallTask();
    task_ = {};
    host_.reset();
  }

  /// Runs idle passes until `finished` holds; fails after the tests' event deadline (generous: the
  /// thread sanitizer's build on a busy machine is many times slower).
  void Pump(const std::function<bool()>& finished)
  {
    const auto deadline = std::chrono::steady_clock::now() + kEventDeadline;
    while (!finished()) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the engine did not finish in time";
      (*host_)->GetIdleTasks().RunIdleOnce();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }

  hs::IIdleTask& Task() { return *task_; }

  /// Every log line written so far.
  std::string Logs() const { return server_call_test::ReadLogs(home_.Path() / "logs"); }

  TestTemporaryHome home_;
  hs::PlugInResources resources_;
  hs::PlugIn plugin_{&resources_};
  std::unique_ptr<hs::TestHost> host_;
  hs::InterfacePtr<hs::IIdleTask> task_;
};

} // namespace engine_test
