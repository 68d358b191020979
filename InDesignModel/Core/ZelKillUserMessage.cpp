#include "InDesignModel/Core/ZelKillUserMessage.h"

#include "session/ZelLoginData.h"

namespace
{
// Whether the server client's session was killed; no server client, no kill.
bool IsServerClientKilled()
{
    return false;
}
} // namespace

ZelKillUserMessage& ZelKillUserMessage::GetInstance()
{
    static ZelKillUserMessage instance;
    return instance;
}

ZelKillUserMessage::ZelKillUserMessage() = default;

ZelKillUserMessage::~ZelKillUserMessage() = default;

void ZelKillUserMessage::Post(const ZelKillUserMessageData& message)
{
    auto copy = std::make_unique<ZelKillUserMessageData>(message);
    const std::lock_guard<std::mutex> lock(mutex_);
    pending_ = std::move(copy);
}

bool ZelKillUserMessage::Take(ZelKillUserMessageData& message)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!pending_)
        return false;
    message = *pending_;
    pending_.reset();
    return true;
}

hs::int32 ZelKillUserMessage::NotifyKillUser(hs::int32 userId)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    if (userId != ZelLoginData::GetInstance().GetUserId())
        return kNotSignedInUser;
    return 0;
}

void ZelKillUserMessage::OnStopped()
{
    if (!IsServerClientKilled())
        return;
    ZelKillUserMessageData message;
    message.userId = ZelLoginData::GetInstance().GetUserId();
    Post(message);
}
