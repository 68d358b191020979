#pragma once
// Collects the components waiting for the plug-in's start-up and initialises them once it has run.

#include <mutex>
#include <set>

class VyPostInit;

/**
    The process-wide register of deferred initialisation. Components register until RunPostInit has
    run; from then on Register refuses and they initialise themselves.

    RunPostInit calls each registered component's PostInit in address order without holding the lock,
    so a PostInit may construct further components that register (they are called in the same run) or
    unregister others (a component unregistered before its turn is skipped). A PostInit that throws
    ends the run with the exception and leaves the manager collecting: done stays false. Components
    are not owned; one that registered must stay alive until the run or unregister in its destructor.
    Thread-safe.
*/
class VyPostInitManager
{
public:
    /** The one instance, built on first use. */
    static VyPostInitManager& GetInstance();

    VyPostInitManager();
    virtual ~VyPostInitManager();

    /** Adds the component (once) and returns true while the run has not happened; false after it. */
    bool Register(VyPostInit* component);
    /** Removes the component; nothing when it is not registered. */
    void Unregister(VyPostInit* component);
    /** Calls PostInit on every registered component, then marks the run as done. The register is
        kept. Meant to be called once, by the plug-in's start-up. */
    void RunPostInit();

    /** Whether RunPostInit has completed. */
    bool IsDone() const;

    VyPostInitManager(const VyPostInitManager&) = delete;
    VyPostInitManager& operator=(const VyPostInitManager&) = delete;

private:
    bool done_ = false;
    std::set<VyPostInit*> components_;
    std::set<VyPostInit*> called_; // during RunPostInit: the components already called
    mutable std::mutex mutex_;
};
