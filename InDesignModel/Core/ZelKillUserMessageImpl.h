#pragma once
// The model plug-in's implementation of IZelKillUserMessage on the session workspace.

#include "InDesignModel/Interfaces/IZelKillUserMessage.h"
#include "host/framework/CPMUnknown.h"

/**
    Hands the pending kill-user message (ZelKillUserMessage) to the user-interface plug-in's idle
    task. IsServerClientStopped answers the server client's killed flag (KelServerClient::IsKilled).
    Created by the host on the session workspace; no data of its own.
*/
class ZelKillUserMessageImpl final : public hs::CPMUnknown<IZelKillUserMessage>
{
public:
    explicit ZelKillUserMessageImpl(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    bool PopMessage(ZelKillUserMessageData& message) override;
    bool IsServerClientStopped() const override;
};
