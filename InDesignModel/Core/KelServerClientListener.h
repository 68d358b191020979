#pragma once
// The events of the model plug-in's server connection that other parts of the plug-in hear about.

/**
    Told of the reverse channel's events by the server client: a lost connection and the attempts
    to log in again, the end of the channel (refused, killed or stopped), a successful connection
    and a serving error. Every event is empty by default; a listener overrides the ones it needs.
    Events run on the reverse-channel thread, except OnConnected after the first login, which runs
    on the thread that logged in. A listener stays alive while it is registered.
*/
class KelServerClientListener
{
public:
    virtual ~KelServerClientListener() = default;

    virtual void OnReconnecting() {}
    virtual void OnReconnectFailed() {}
    virtual void OnReconnectEnded() {}
    virtual void OnStopped() {}
    virtual void OnConnected() {}
    virtual void OnServeError() {}
};
