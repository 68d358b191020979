#pragma once
// The model plug-in object: the one object the host receives from GetPlugIn.

#include <memory>

#include "host/framework/PlugIn.h"
#include "InDesignModel/Core/ZelModelErrorReporter.h"
#include "session/ZelHostCallWaiter.h"

/**
    Registers nothing itself (the implementations register through their own records) and hands
    the host the model's resource table. Load sets the plug-in up (ZelModelLoadSteps); Unload
    terminates the XML parser when Load initialised it and removes the crash handler, whose code
    goes when the host closes the library. Between the two, server errors are reported through
    ZelModelErrorReporter (log lines in engine mode, host alerts otherwise), and outside engine mode
    the server calls a person waits on go through a ZelHostCallWaiter. Neither lets an exception reach the host: one ERROR
    line is logged instead. One static instance lives as long as the library. A load that follows
    an unload in the same process (the dynamic loader may keep the library, as it does one whose
    thread-local objects are alive) first forgets what the earlier load kept (VyModuleState), so
    that it starts as the first did. Main thread.
*/
class VyModelPlugin final : public hs::PlugIn
{
public:
    VyModelPlugin();

    hs::bool16 Load(hs::ISession* session) override;
    hs::bool16 Unload() override;

private:
    // A load before this one in the same process (see Load).
    bool loadedBefore_ = false;
    bool xmlParserInitialized_ = false;
    std::unique_ptr<ZelModelErrorReporter> errorReporter_;
    std::unique_ptr<ZelHostCallWaiter> callWaiter_;
};
