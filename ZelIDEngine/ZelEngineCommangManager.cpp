#include "ZelIDEngine/ZelEngineCommangManager.h"

#include <cassert>
#include <utility>

#include "ZelIDEngine/Commands/SoapCommandEng.h"
#include "ZelIDEngine/detail/EngineReply.h"
#include "soap/Commands/SoapCommand.h"
#include "common/SCErrorTypes.h"
#include "common/VyModuleState.h"
#include "host/runner/MainLoop.h"

ZelEngineCommangManager& ZelEngineCommangManager::GetInstance()
{
  // Never destroyed: the engine's threads and its tear-down reach the queue on every exit path
  // (an exit() from any thread, the unloading of the plug-in), in whatever order the process's
  // static objects go. It owns nothing that must be released.
  static ZelEngineCommangManager* const instance = [] {
    auto* made = new ZelEngineCommangManager;
    VyModuleState::Watch(made);
    return made;
  }();
  return *instance;
}

void ZelEngineCommangManager::Forget()
{
  // As a fresh load finds it: open and empty (the module is at rest: nobody waits on a command).
  const std::lock_guard lock(mutex_);
  queue_.clear();
  pushed_ = 0;
  closed_ = false;
}

void ZelEngineCommangManager::Push(SoapCommandEng* command)
{
  assert(command != nullptr && "only commands are queued");
  bool closed = true;
  {
    const std::lock_guard lock(mutex_);
    command->SetQueueNumber(++pushed_);
    if (!closed_) {
      queue_.push_back(command);
      closed = false;
    }
  }
  if (closed) {
    AnswerStopped(*command);
    return;
  }
  // The main thread takes the command on its next pass: make that pass come now.
  hs::WakeMainLoop();
}

SoapCommandEng* ZelEngineCommangManager::Pop()
{
  const std::lock_guard lock(mutex_);
  if (queue_.empty())
    return nullptr;
  SoapCommandEng* front = queue_.front();
  queue_.pop_front();
  return front;
}

bool ZelEngineCommangManager::HasWaiting()
{
  const std::lock_guard lock(mutex_);
  return !queue_.empty();
}

void ZelEngineCommangManager::Close()
{
  std::deque<SoapCommandEng*> waiting;
  {
    const std::lock_guard lock(mutex_);
    closed_ = true;
    waiting.swap(queue_);
  }
  for (SoapCommandEng* command : waiting)
    AnswerStopped(*command);
}

void ZelEngineCommangManager::AnswerStopped(SoapCommandEng& command)
{
  engine_detail::SetError(*command.GetCommand().GetResponse(), ERR_ERROR_INTERNO, "Engine stopping");
  command.SetNotRun();
  command.Done();
}
