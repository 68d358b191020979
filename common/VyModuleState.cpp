#include "common/VyModuleState.h"

#include <algorithm>
#include <vector>

namespace
{

struct Registry
{
    std::mutex mutex;
    std::vector<VyForgettable*> made;
    std::vector<VyForgettable*> watched;
};

Registry& TheRegistry()
{
    // Never destroyed: holders destroyed at exit, in whatever order, still tell it they are gone.
    static Registry* const registry = new Registry();
    return *registry;
}

void Remove(std::vector<VyForgettable*>& list, VyForgettable* kept)
{
    list.erase(std::remove(list.begin(), list.end(), kept), list.end());
}

} // namespace

void VyModuleState::Made(VyForgettable* kept)
{
    Registry& registry = TheRegistry();
    const std::lock_guard<std::mutex> lock(registry.mutex);
    Remove(registry.made, kept);
    registry.made.push_back(kept);
}

void VyModuleState::Watch(VyForgettable* kept)
{
    Registry& registry = TheRegistry();
    const std::lock_guard<std::mutex> lock(registry.mutex);
    Remove(registry.watched, kept);
    registry.watched.push_back(kept);
}

void VyModuleState::Released(VyForgettable* kept)
{
    Registry& registry = TheRegistry();
    const std::lock_guard<std::mutex> lock(registry.mutex);
    Remove(registry.made, kept);
    Remove(registry.watched, kept);
}

void VyModuleState::ForgetAll()
{
    Registry& registry = TheRegistry();
    // What is forgotten may make or release other things (a destructor that asks an instance): the
    // registry is not held meanwhile, and what is made meanwhile stays for the next time.
    std::vector<VyForgettable*> made;
    std::vector<VyForgettable*> watched;
    {
        const std::lock_guard<std::mutex> lock(registry.mutex);
        made.swap(registry.made);
        watched = registry.watched;
    }
    for (auto it = made.rbegin(); it != made.rend(); ++it)
        (*it)->Forget();
    for (auto it = watched.rbegin(); it != watched.rend(); ++it)
        (*it)->Forget();
}

/** For testing/runner, which asks for it between the cases of one process when the program has it. */
extern "C" void VyForgetModuleState()
{
    VyModuleState::ForgetAll();
}
