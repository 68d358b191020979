#pragma once
// The user-interface plug-in object: the one object the host receives from GetPlugIn.

#include "host/framework/PlugIn.h"

#include <memory>

class VyHeadlessModalService;
class VyModalService;
class ZelHostCallWaiter;
class VyUserActionWatcher;
class ZelErrorManager;
class ZelLookAndFeel;

/**
    Hands the host the plug-in's registrations (through their own records) and its resource table.
    Load sets up the logger, the XML parser, the resources folder, the image library, the
    translations, the widget toolkit, the plug-in's look and feel, the error manager as the
    session layer's reporter (ZelPluginLoadSteps) and, when there is no display, the headless modal
    service, which hands every question to the host's scripted alerts, and registers the asset
    store's binary actions and the subsystems' order hooks (among them the idle pass's colour-scheme
    follower and the start-up's display-status switch); Unload unregisters them, puts the modal service back and takes the toolkit, the look and feel and
    the parser (only when Load initialised it) down again; the logger and the translations stay.
    Neither lets an exception reach the host: one ERROR line is logged instead. One static
    instance lives as long as the library. A load that follows an unload in the same process (the
    dynamic loader may keep the library, as it does one whose thread-local objects are alive) first
    forgets what the earlier load kept (VyModuleState), so that it starts as the first did. Main
    thread.
*/
class VyPlugin final : public hs::PlugIn
{
public:
    VyPlugin();
    ~VyPlugin() override;

    hs::bool16 Load(hs::ISession* session) override;
    hs::bool16 Unload() override;

private:
    // A load before this one in the same process (see Load).
    bool loadedBefore_ = false;
    bool xmlParserInitialized_ = false;
    bool toolkitStarted_ = false;
    std::unique_ptr<ZelLookAndFeel> lookAndFeel_;
    std::unique_ptr<ZelErrorManager> errorManager_;
    std::unique_ptr<VyUserActionWatcher> userActionWatcher_;
    std::unique_ptr<ZelHostCallWaiter> callWaiter_;
    std::unique_ptr<VyHeadlessModalService> headlessModalService_;
    VyModalService* previousModalService_ = nullptr;
    // The registration of the idle pass's colour-scheme follower; 0 while not registered.
    int colourSchemeHook_ = 0;
};
