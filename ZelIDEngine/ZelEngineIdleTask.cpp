#include "ZelIDEngine/ZelEngineIdleTask.h"

#include "InDesignModel/ContentManager/VyKelTextUpdateManager.h"
#include "InDesignModel/ContentManager/ZelDPlaceProcessor.h"
#include "InDesignModel/Core/ZelModelIDs.h"
#include "ZelIDEngine/Commands/SoapCommandEng.h"
#include "ZelIDEngine/ZelEngineCommangManager.h"
#include "ZelIDEngine/detail/EngineReply.h"
#include "commonZi/ContentManager/ZelPendingGiveBacks.h"
#include "session/ZelClientConfig.h"
#include "soap/Commands/SoapCommand.h"
#include "soapH.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/runner/MainLoop.h"

HS_REGISTER_IMPLEMENTATION(ZelEngineIdleTask, kZelEngineIdleTaskImpl);

namespace {

/// Releases the waiter and ends busy when the command's turn ends, however it ends.
class TurnEnd
{
public:
  TurnEnd(SoapCommandEng& command, bool& busy) : command_(command), busy_(busy) { busy_ = true; }
  ~TurnEnd()
  {
    command_.Done();
    busy_ = false;
  }
  TurnEnd(const TurnEnd&) = delete;
  TurnEnd& operator=(const TurnEnd&) = delete;

private:
  SoapCommandEng& command_;
  bool& busy_;
};

} // namespace

ZelEngineIdleTask::ZelEngineIdleTask(hs::IPMUnknown* boss) : CIdleTask(boss) {}

hs::uint32 ZelEngineIdleTask::RunTask(hs::uint32 appFlags, hs::IdleTimer*)
{
  if ((appFlags & kBusyFlagsMask) != 0)
    return kOnFlagChange;
  if (busy_)
    return kNextEventCycle;
  // Both never throw; the text update manager writes only once its queue has been quiet long enough.
  VyKelTextUpdateManager::GetInstance().FlushIfIdle();
  ZelDPlaceProcessor::GetInstance().ProcessPending();
  ZelEngineCommangManager& queue = ZelEngineCommangManager::GetInstance();
  if (SoapCommandEng* command = queue.Pop()) {
    Run(*command);
    // One command per call: the rest of a burst runs on the passes straight after this one.
    if (queue.HasWaiting())
      hs::WakeMainLoop();
  }
  return kNextEventCycle;
}

void ZelEngineIdleTask::Run(SoapCommandEng& command)
{
  // After Done the handler may destroy the command: nothing touches it once `turn` has ended.
  const TurnEnd turn(command, busy_);
  try {
    command.Execute();
  } catch (...) {
    engine_detail::ReplyToCurrentException(*command.GetCommand().GetResponse());
  }
  // The tidy-up runs whatever the work did and each step runs even when one before it failed. A
  // step's failure becomes the reply only while the command stands as a success: the server is told
  // why the command itself failed, and a tidy-up failure after it is only logged.
  const auto tidyUpStep = [&command](const auto& step) {
    try {
      step();
    } catch (...) {
      vys__CResponseData& response = *command.GetCommand().GetResponse();
      if (response.mError == nullptr)
        engine_detail::ReplyToCurrentException(response);
      else
        engine_detail::LogCurrentException("tidy-up after a failed command");
    }
  };
  // Interactive mode keeps the documents the user fetched: only the engine gives them back.
  tidyUpStep([&command] {
    if (ZelClientConfig::GetInstance().GetEngineMode())
      command.UndoFetchedDocuments();
  });
  tidyUpStep([&command] { command.CloseFetchedDocuments(); });
  tidyUpStep([&command] { command.Cleanup(); });
  // Give-backs of earlier commands that found the server unreachable go now that it answers again.
  ZelPendingGiveBacks::GetInstance().SendKept();
}
