#pragma once
// The mixin of components whose set-up waits until the plug-in's services have started.

/**
    A component that needs the running session (server data, the local listener) derives from this
    mixin and, in its constructor, registers with VyPostInitManager; when the manager refuses (the
    services are already up), it calls its own PostInit at once. A component that registered
    unregisters in its destructor. A panel that also derives from JuceIDPanel overrides the one
    PostInit that both bases declare.
*/
class VyPostInit
{
public:
    virtual ~VyPostInit();

    /** Builds what depends on the running session. Empty here. Called once, on the message thread. */
    virtual void PostInit();
};
