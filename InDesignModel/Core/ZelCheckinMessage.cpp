/*
 * Carries check-in messages from the reverse-channel thread to the main thread through one locked
 * queue. Push appends and then wakes the main loop; Pop takes one message a call.
 */
#include "InDesignModel/Core/ZelCheckinMessage.h"

#include "common/VyModuleState.h"

#include "host/runner/MainLoop.h"

ZelCheckinMessage& ZelCheckinMessage::GetInstance()
{
    static VyModuleInstance<ZelCheckinMessage> instance([] { return new ZelCheckinMessage(); });
    return instance.Get();
}

void ZelCheckinMessage::Push(const ZelCheckinMessageData& message)
{
    {
        // Released before the wake-up, so the woken thread need not wait for this one to let go.
        const std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(message);
    }
    // The user-interface plug-in's idle pass takes it: make that pass come now.
    hs::WakeMainLoop();
}

bool ZelCheckinMessage::Pop(ZelCheckinMessageData& message)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    if (queue_.empty())
        return false;
    message = queue_.front();
    queue_.pop_front();
    return true;
}
