#pragma once
// Scope guard that switches the model's database observer off while a bulk change runs.

/**
    Made on the stack of an operation that changes a document in bulk: sets the observer-lock flag
    of the model utilities (IZelModelUtils on the session workspace) and puts back, when it ends,
    the value the flag had when it was made, so guards nest. Without a session or without the
    model utilities it does nothing at either end. Main thread only; not copyable.
*/
class ZelDBObserverLocker
{
public:
    ZelDBObserverLocker();
    virtual ~ZelDBObserverLocker() noexcept;
    ZelDBObserverLocker(const ZelDBObserverLocker&) = delete;
    ZelDBObserverLocker& operator=(const ZelDBObserverLocker&) = delete;

private:
    bool active_ = false;
    bool wasLocked_ = false;
};
