#include "ui/toolkit/VyPostInit.h"
#include "ui/toolkit/VyPostInitManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>

namespace
{
// A component following the registration pattern against a manager of its own test.
class CountingComponent : public VyPostInit
{
public:
    explicit CountingComponent(VyPostInitManager& manager, std::function<void()> action = {})
        : manager_(manager), action_(std::move(action))
    {
        if (!manager_.Register(this))
            PostInit();
    }
    ~CountingComponent() override { manager_.Unregister(this); }

    void PostInit() override
    {
        ++calls;
        if (action_)
            action_();
    }

    int calls = 0;

private:
    VyPostInitManager& manager_;
    std::function<void()> action_;
};

// Runs the deferred initialisation on a thread and gives up after a few seconds: a deadlock fails
// the test instead of hanging it.
void RunWithTimeOut(VyPostInitManager& manager)
{
    std::packaged_task<void()> task([&manager] { manager.RunPostInit(); });
    std::future<void> done = task.get_future();
    std::thread runner(std::move(task));
    if (done.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
    {
        ADD_FAILURE() << "RunPostInit did not finish (deadlock)";
        std::_Exit(1);
    }
    runner.join();
    done.get();
}

TEST(VyPostInitManagerTest, RegisteredTwiceRunsOnceAndUnregisteredIsNotCalled)
{
    VyPostInitManager manager;
    CountingComponent twice(manager);
    EXPECT_TRUE(manager.Register(&twice));
    CountingComponent gone(manager);
    manager.Unregister(&gone);
    EXPECT_EQ(twice.calls, 0);

    manager.RunPostInit();

    EXPECT_EQ(twice.calls, 1);
    EXPECT_EQ(gone.calls, 0);
    EXPECT_TRUE(manager.IsDone());
}

TEST(VyPostInitManagerTest, AfterTheRunRegisterRefusesAndComponentsInitialiseThemselves)
{
    VyPostInitManager manager;
    manager.RunPostInit();
    CountingComponent late(manager);
    EXPECT_FALSE(manager.Register(&late));
    EXPECT_EQ(late.calls, 1);
    manager.RunPostInit(); // the late component was never in the register
    EXPECT_EQ(late.calls, 1);
}

TEST(VyPostInitManagerTest, PostInitBuildingARegisteringChildFinishes)
{
    VyPostInitManager manager;
    std::unique_ptr<CountingComponent> child;
    CountingComponent parent(manager, [&] { child = std::make_unique<CountingComponent>(manager); });

    RunWithTimeOut(manager);

    EXPECT_EQ(parent.calls, 1);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->calls, 1); // registered during the run, called in the same run, once
    EXPECT_TRUE(manager.IsDone());
}

TEST(VyPostInitManagerTest, ComponentDestroyedByAnEarlierPostInitIsSkipped)
{
    VyPostInitManager manager;
    // Array order is address order, which is the order of the run.
    std::optional<CountingComponent> slots[2];
    slots[1].emplace(manager);
    slots[0].emplace(manager, [&] { slots[1].reset(); });

    RunWithTimeOut(manager); // AddressSanitizer would catch a call on the destroyed one

    EXPECT_EQ(slots[0]->calls, 1);
    EXPECT_FALSE(slots[1].has_value());
}

TEST(VyPostInitManagerTest, ThrowingPostInitLeavesTheManagerCollecting)
{
    VyPostInitManager manager;
    bool fail = true;
    CountingComponent component(manager, [&] {
        if (fail)
            throw std::runtime_error("not ready");
    });

    EXPECT_THROW(manager.RunPostInit(), std::runtime_error);
    EXPECT_FALSE(manager.IsDone());
    CountingComponent another(manager);
    EXPECT_EQ(another.calls, 0); // Register still accepted it

    fail = false;
    manager.RunPostInit();
    EXPECT_EQ(component.calls, 2);
    EXPECT_EQ(another.calls, 1);
    EXPECT_TRUE(manager.IsDone());
}

TEST(VyPostInitManagerTest, OneInstanceForTheProcess)
{
    EXPECT_EQ(&VyPostInitManager::GetInstance(), &VyPostInitManager::GetInstance());
}
} // namespace
