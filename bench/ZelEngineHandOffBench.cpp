// The engine's hand-off: the time from Push on a connection thread to the start of Execute on the
// main thread, through the real queue, the engine idle task and the stand-in's main loop, for a lone
// command and bursts of 4 and 16, at the default 5 ms tick and at a 50 ms tick. Each push lands at a
// random point of the tick. The iteration time is the whole burst's (push of the first command to
// the start of the last); the counters give the median and the worst wait of a burst's first command.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "InDesignModel/Core/ZelModelIDs.h"
#include "ZelIDEngine/Commands/SoapCommandEng.h"
#include "ZelIDEngine/ZelEngineCommangManager.h"
#include "ZelIDEngine/ZelEngineIdleTask.h"
#include "host/base/HostConstants.h"
#include "host/framework/PlugIn.h"
#include "host/idle/IIdleTask.h"
#include "host/objects/InterfacePtr.h"
#include "host/runner/MainLoop.h"
#include "host/session/ISession.h"
#include "host/testing/TestHost.h"
#include "soap/Commands/SCMakePDF.h"
#include "soapH.h"

namespace {

using Clock = std::chrono::steady_clock;

/// An engine command whose work notes when it started; the last of a burst stops the main loop.
class StampCommand final : public SCMakePDF, public SoapCommandEng
{
public:
  StampCommand(vys__CRequest* request, hs::MainLoop& loop, bool last)
    : SCMakePDF(request), SoapCommandEng(static_cast<SCMakePDF&>(*this)), loop_(loop), last_(last)
  {
  }

  void Execute() override
  {
    started = Clock::now();
    if (last_)
      loop_.Stop(0);
  }

  Clock::time_point started;

private:
  hs::MainLoop& loop_;
  bool last_;
};

/// A host whose session holds the engine idle task, installed as the model plug-in installs it.
class EngineHost
{
public:
  EngineHost()
  {
    resources_.id = hs::PluginID(0x7E7001);
    resources_.name = "EngineHandOffBench";
    resources_.addIns = {{hs::kSessionBoss, {{ZelEngineIdleTask::kSessionIID, kZelEngineIdleTaskImpl}}}};
    host_.LoadPlugIn(&plugin_);
    task_ = hs::InterfacePtr<hs::IIdleTask>(host_->GetSession(), ZelEngineIdleTask::kSessionIID);
    if (task_)
      task_->InstallTask(0);
  }
  ~EngineHost()
  {
    if (task_)
      task_->UninstallTask();
  }

  bool IsReady() const { return static_cast<bool>(task_); }
  hs::MainLoop& GetLoop() { return host_->GetMainLoop(); }

private:
  hs::PlugInResources resources_;
  hs::PlugIn plugin_{&resources_};
  hs::TestHost host_;
  hs::InterfacePtr<hs::IIdleTask> task_;
};

void HandOff(benchmark::State& state)
{
  const auto burst = static_cast<int>(state.range(0));
  const auto tick = static_cast<hs::uint32>(state.range(1));
  EngineHost host;
  if (!host.IsReady()) {
    state.SkipWithError("the engine idle task is not installed");
    return;
  }
  hs::MainLoop& loop = host.GetLoop();
  loop.SetTickMilliseconds(tick);
  std::minstd_rand random(12345);
  std::vector<double> firstWaits;
  for (auto _ : state) {
    std::vector<std::unique_ptr<vys__CRequest>> requests;
    std::vector<std::unique_ptr<StampCommand>> commands;
    for (int i = 0; i < burst; ++i) {
      requests.emplace_back(soap_new_vys__CRequest(nullptr));
      requests.back()->mCommandType = 101;
      commands.push_back(std::make_unique<StampCommand>(requests.back().get(), loop, i + 1 == burst));
    }
    // The push lands somewhere in a tick after the loop's first dispatch.
    const auto delay = std::chrono::microseconds(1000 + random() % (tick * 1000));
    Clock::time_point pushed;
    std::thread connection([&] {
      std::this_thread::sleep_for(delay);
      pushed = Clock::now();
      for (auto& command : commands)
        ZelEngineCommangManager::GetInstance().Push(command.get());
      for (auto& command : commands)
        command->WaitDone();
    });
    loop.Run();
    connection.join();
    const std::chrono::duration<double> whole = commands.back()->started - pushed;
    state.SetIterationTime(whole.count());
    firstWaits.push_back(std::chrono::duration<double, std::milli>(commands.front()->started - pushed).count());
  }
  std::sort(firstWaits.begin(), firstWaits.end());
  if (!firstWaits.empty()) {
    state.counters["first_median_ms"] = firstWaits[firstWaits.size() / 2];
    state.counters["first_max_ms"] = firstWaits.back();
  }
}

} // namespace

BENCHMARK(HandOff)
    ->ArgNames({"burst", "tick_ms"})
    ->ArgsProduct({{1, 4, 16}, {5, 50}})
    ->UseManualTime()
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
