#pragma once
// Scope guard that holds back the tag utilities' notifications.

/**
    Made on the stack of work that rebuilds tagged text (the engine's page commands): suspends the
    notifications of the tag utilities (IZelTagUtils on the session workspace) and puts back, when
    it ends, the suspension the utilities had when it was made, so guards nest. Without a session
    or tag utilities it does nothing at either end. Main thread only; not copyable.
*/
class ZelTagNotifyLocker
{
public:
    ZelTagNotifyLocker();
    virtual ~ZelTagNotifyLocker() noexcept;
    ZelTagNotifyLocker(const ZelTagNotifyLocker&) = delete;
    ZelTagNotifyLocker& operator=(const ZelTagNotifyLocker&) = delete;

private:
    bool active_ = false;
    bool wasSuspended_ = false;
};
