/*
 * Carries a kill request from the server's reverse channel to the main thread in stages:
 * NotifyKillUser checks the id and kills the server client, OnStopped then posts the message, and
 * Take hands it over once.
 */
#include "InDesignModel/Core/ZelKillUserMessage.h"

#include "common/VyModuleState.h"

#include "host/runner/MainLoop.h"

#include "InDesignModel/Core/KelServerClient.h"
#include "session/ZelLoginData.h"

ZelKillUserMessage& ZelKillUserMessage::GetInstance()
{
    static VyModuleInstance<ZelKillUserMessage> instance([] { return new ZelKillUserMessage(); });
    return instance.Get();
}

ZelKillUserMessage::ZelKillUserMessage()
{
    KelServerClient::GetInstance().AddListener(this);
}

// The server client was created first, by the constructor, so it is still there.
ZelKillUserMessage::~ZelKillUserMessage()
{
    KelServerClient::GetInstance().RemoveListener(this);
}

void ZelKillUserMessage::Post(const ZelKillUserMessageData& message)
{
    {
        // The inner block ends the lock before the main loop is woken, so that Take need not wait
        // for it.
        const std::lock_guard<std::mutex> lock(mutex_);
        pending_ = message;
    }
    // The user-interface plug-in's idle pass takes it: make that pass come now.
    hs::WakeMainLoop();
}

bool ZelKillUserMessage::Take(ZelKillUserMessageData& message)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!pending_)
        return false;
    message = *pending_;
    // Cleared under the same lock as the copy, so that a message posted in between cannot be lost.
    pending_.reset();
    return true;
}

hs::int32 ZelKillUserMessage::NotifyKillUser(hs::int32 userId)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    if (userId != ZelLoginData::GetInstance().GetUserId())
        return kNotSignedInUser;
    // Kill runs with mutex_ held and Post locks it too, so OnStopped must not be called from
    // inside Kill.
    KelServerClient::GetInstance().Kill();
    return 0;
}

void ZelKillUserMessage::OnStopped()
{
    if (!KelServerClient::GetInstance().IsKilled())
        return;
    ZelKillUserMessageData message;
    message.userId = ZelLoginData::GetInstance().GetUserId();
    Post(message);
}
