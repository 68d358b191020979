#include "ui/toolkit/VyPostInitManager.h"

#include "common/VyModuleState.h"

#include "ui/toolkit/VyPostInit.h"


VyPostInitManager& VyPostInitManager::GetInstance()
{
    static VyModuleInstance<VyPostInitManager> instance([] { return new VyPostInitManager(); });
    return instance.Get();
}

VyPostInitManager::VyPostInitManager() = default;

VyPostInitManager::~VyPostInitManager() = default;

bool VyPostInitManager::Register(VyPostInit* component)
{
    std::lock_guard lock(mutex_);
    if (done_)
        return false;
    if (component != nullptr)
        components_.insert(component);
    return true;
}

void VyPostInitManager::Unregister(VyPostInit* component)
{
    std::lock_guard lock(mutex_);
    components_.erase(component);
    called_.erase(component);
}

void VyPostInitManager::RunPostInit()
{
    // The lock is not held while a PostInit runs: a PostInit that builds a registering child would
    // otherwise deadlock. Components registered meanwhile join the run; unregistered ones drop out
    // (Unregister also forgets that one was called, so a new component at a freed address is new).
    struct CalledReset
    {
        VyPostInitManager& manager;
        ~CalledReset()
        {
            std::lock_guard lock(manager.mutex_);
            manager.called_.clear();
        }
    } reset{*this};
    for (;;)
    {
        VyPostInit* next = nullptr;
        {
            std::lock_guard lock(mutex_);
            for (VyPostInit* component : components_)
            {
                if (called_.count(component) == 0)
                {
                    next = component;
                    break;
                }
            }
            if (next == nullptr)
            {
                done_ = true;
                return;
            }
            called_.insert(next);
        }
        next->PostInit();
    }
}

bool VyPostInitManager::IsDone() const
{
    std::lock_guard lock(mutex_);
    return done_;
}
