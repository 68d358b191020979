/*
 * Forwards two questions of the user-interface plug-in to the process-wide message holder and
 * server client.
 */
#include "InDesignModel/Core/ZelKillUserMessageImpl.h"

#include "InDesignModel/Core/KelServerClient.h"
#include "InDesignModel/Core/ZelKillUserMessage.h"
#include "InDesignModel/Core/ZelModelIDs.h"
#include "host/framework/ModuleRegistrations.h"

HS_REGISTER_IMPLEMENTATION(ZelKillUserMessageImpl, kZelKillUserMessageImpl);

bool ZelKillUserMessageImpl::PopMessage(ZelKillUserMessageData& message)
{
    // Take clears the message, so a second call answers false until another is posted.
    return ZelKillUserMessage::GetInstance().Take(message);
}

bool ZelKillUserMessageImpl::IsServerClientStopped() const
{
    return KelServerClient::GetInstance().IsKilled();
}
