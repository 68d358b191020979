#pragma once
// The user-interface plug-in's start-up and shut-down service.

#include "host/framework/CPMUnknown.h"
#include "host/services/IStartupShutdownService.h"

#include <memory>

class KelMiniSSvrImpl;

/**
    The host calls Startup once after every plug-in is loaded (the model plug-in's start-up, which
    logs in, runs first) and Shutdown once before the plug-ins are unloaded, both on the main thread.

    Startup attaches the login data and decides the mode once: standalone (no server session) stops
    saving panel layouts on the server; engine mode ("ZelENGINE.EngineMode") does nothing of the
    server side; interactive restores the model's content cache, empties the repository's
    "SoloLectura" and "Temp" folders when there is a session, installs the idle task, keeps the main
    window's handle, attaches the selection observer, gives the workspace the login name, registers
    the request handlers and starts the local listener on "localhost" at HOST.LocalPort1 (a listener
    that does not come up is one start-up alert, and start-up goes on without it), then starts the
    math manager and the AI set-up. Every mode closes the system documents left open and runs the
    deferred panel initialisations; interactive mode then loads the schema translations and checks
    the libraries out again. The operations of the subsystems above the shell are reached through
    OrderHooks.

    Shutdown stops the thumbnail download; in interactive mode it stops the math manager, removes
    the idle task, fails every queued order ("The client is shutting down"), stops the listener (whose
    stop token releases every handler still waiting) and deletes it; then it releases the privileges,
    the current selection and the login data. No step lets an exception reach the host: it becomes
    one ERROR line and the next step runs. The host owns the object.
*/
class VyStartupShutdown final : public hs::CPMUnknown<hs::IStartupShutdownService>
{
public:
    explicit VyStartupShutdown(hs::IPMUnknown* boss);
    ~VyStartupShutdown() override;

    void Startup() override;
    void Shutdown() override;

    // The local listener, null while none serves (tests).
    KelMiniSSvrImpl* GetListener() const { return listener_.get(); }

private:
    void StartInteractive();
    void StartListener();

    std::unique_ptr<KelMiniSSvrImpl> listener_;
    // The mode decided at start-up: interactive (neither standalone nor engine).
    bool interactive_ = false;
};
