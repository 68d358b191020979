#include "InDesignModel/Core/ZelCheckinMessage.h"

ZelCheckinMessage& ZelCheckinMessage::GetInstance()
{
    static ZelCheckinMessage instance;
    return instance;
}

void ZelCheckinMessage::Push(const ZelCheckinMessageData& message)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(message);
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
