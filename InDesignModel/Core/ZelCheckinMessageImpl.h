#pragma once
// The model plug-in's implementation of IZelCheckinMessage on the session workspace.

#include "InDesignModel/Interfaces/IZelCheckinMessage.h"
#include "host/framework/CPMUnknown.h"

/**
    Hands the queued check-in notifications (ZelCheckinMessage) to the user-interface plug-in's idle
    task unless delivery is paused. The paused flag is a flag, not a count, and lives on the main
    thread only. Created by the host on the session workspace; nothing is persistent.
*/
class ZelCheckinMessageImpl final : public hs::CPMUnknown<IZelCheckinMessage>
{
public:
    explicit ZelCheckinMessageImpl(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    bool PopMessage(ZelCheckinMessageData& message) override;
    void SetPaused(bool paused) override { paused_ = paused; }

private:
    bool paused_ = false;
};
