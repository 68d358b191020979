#pragma once
// What a module keeps for the life of the process, forgotten together as unloading the module would.

#include <atomic>
#include <mutex>

/**
    Something a module keeps for the life of the process (an instance its GetInstance makes, a
    setting or a count held by one that is never destroyed), and how it is forgotten.

    A host that unloads a plug-in and loads it again starts the plug-in afresh: every instance and
    count of its code is gone. A program that links a module's code instead (a test program running
    one case after another in one process, testing/runner) asks VyModuleState::ForgetAll between its
    cases for the same start.
*/
class VyForgettable
{
public:
    /** Drops what is kept, as a fresh load of the module would find it. */
    virtual void Forget() = 0;

protected:
    ~VyForgettable() = default;
};

namespace VyModuleState
{
/** The thing was made: the next ForgetAll forgets it (once; made again, it is again to forget). */
void Made(VyForgettable* kept);
/** Every ForgetAll forgets the thing (after the things made) until Released. */
void Watch(VyForgettable* kept);
/** The thing is gone: no ForgetAll touches it any more. */
void Released(VyForgettable* kept);
/**
    Forgets everything made since the last call, the newest first (a thing's destructor may still
    use what was made before it), then everything watched, the newest first. Only while the module
    is at rest, as at an unload: no call into it under way, none of its threads running.
*/
void ForgetAll();
} // namespace VyModuleState

/**
    A module's process-wide instance of T, for its GetInstance:
        static VyModuleInstance<T> instance([] { return new T(); });
        return instance.Get();
    The first instance is made with the holder (so holders are destroyed at exit in the order their
    first instances were made, as plain function statics are); ForgetAll destroys the instance, and
    the next Get makes a new one. Get is thread-safe.
*/
template <class T>
class VyModuleInstance final : private VyForgettable
{
public:
    using Make = T* (*)();

    explicit VyModuleInstance(Make make) : make_(make) { Get(); }
    ~VyModuleInstance()
    {
        VyModuleState::Released(this);
        delete instance_.exchange(nullptr);
    }
    VyModuleInstance(const VyModuleInstance&) = delete;
    VyModuleInstance& operator=(const VyModuleInstance&) = delete;

    T& Get()
    {
        if (T* made = instance_.load(std::memory_order_acquire))
            return *made;
        const std::lock_guard<std::mutex> lock(mutex_);
        T* made = instance_.load(std::memory_order_relaxed);
        if (made == nullptr) {
            made = make_();
            instance_.store(made, std::memory_order_release);
            VyModuleState::Made(this);
        }
        return *made;
    }

private:
    void Forget() override { delete instance_.exchange(nullptr); }

    Make make_;
    std::mutex mutex_;
    std::atomic<T*> instance_{nullptr};
};
