/*
 * Checks how a notification pass reaches the live containers and how it holds its items meanwhile.
 * The static notify functions are given items but no containers, so constructing and destroying a
 * container is what puts it on or off their list, and declaration order matters in these tests.
 * Each LoggingContainer appends to a log shared within its test, which turns the order of calls
 * into a vector to compare. Its optional action lets a test destroy, create or release something
 * in the middle of a pass.
 */
#include "ui/browser/ZelItemContainer.h"

#include "CountingItem.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Logs "<name>:<operation>:<item count>" and runs an optional action inside its handler.
class LoggingContainer final : public ZelItemContainer
{
public:
    LoggingContainer(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}

    void ItemsChanged(const std::vector<ZelItem*>& items) override { Handle("changed", items); }
    void ItemsAdded(const std::vector<ZelItem*>& items) override { Handle("added", items); }
    void ItemsRemoved(const std::vector<ZelItem*>& items) override { Handle("removed", items); }

    std::function<void(const std::vector<ZelItem*>&)> action;

private:
    void Handle(const char* operation, const std::vector<ZelItem*>& items)
    {
        // The entry is written before the action runs, so it is there whatever the action does to
        // containers or items.
        log_.push_back(name_ + ":" + operation + ":" + std::to_string(items.size()));
        if (action)
            action(items);
    }

    std::string name_;
    std::vector<std::string>& log_;
};

using Notify = void (*)(const std::vector<ZelItem*>&);
} // namespace

TEST(ZelItemContainerTest, EveryContainerHearsEachNotificationOnceInRegistrationOrder)
{
    std::vector<std::string> log;
    LoggingContainer first("first", log);
    auto second = std::make_unique<LoggingContainer>("second", log);
    LoggingContainer third("third", log);
    // Leaves a gap between first and third before any pass; fourth registers after it and must
    // still be called last.
    second.reset();
    LoggingContainer fourth("fourth", log);

    CountingItem* item = new CountingItem;
    const struct
    {
        Notify notify;
        const char* operation;
    } rows[] = {
        {&ZelItemContainer::NotifyItemsAdded, "added"},
        {&ZelItemContainer::NotifyItemsRemoved, "removed"},
        {&ZelItemContainer::NotifyItemsChanged, "changed"},
    };
    for (const auto& row : rows) {
        log.clear();
        // The same item listed twice must arrive as two entries, and the references taken for both
        // must be given back.
        row.notify({item, item});
        const std::string suffix = std::string(":") + row.operation + ":2";
        EXPECT_EQ(log, (std::vector<std::string>{"first" + suffix, "third" + suffix, "fourth" + suffix}));
        EXPECT_EQ(item->references, 1) << row.operation << ": counts return to their start";
    }
    item->Release();
}

TEST(ZelItemContainerTest, ContainersDestroyedOrCreatedDuringAPassAreNotCalled)
{
    std::vector<std::string> log;
    LoggingContainer first("first", log);
    auto doomed = std::make_unique<LoggingContainer>("doomed", log);
    std::unique_ptr<LoggingContainer> late;
    // Both changes hit the running pass: doomed stands after first and has not had its turn, and
    // late joins the end.
    first.action = [&](const std::vector<ZelItem*>&) {
        doomed.reset();
        late = std::make_unique<LoggingContainer>("late", log);
    };
    LoggingContainer last("last", log);

    ZelItemContainer::NotifyItemsChanged({});
    EXPECT_EQ(log, (std::vector<std::string>{"first:changed:0", "last:changed:0"}));

    log.clear();
    // With the action left in place, the next pass would replace late once more.
    first.action = nullptr;
    ZelItemContainer::NotifyItemsChanged({});
    EXPECT_EQ(log, (std::vector<std::string>{"first:changed:0", "last:changed:0", "late:changed:0"}))
        << "the container created in the last pass is registered after the others";
}

TEST(ZelItemContainerTest, ItemsOutliveAContainerDroppingItsOwnReference)
{
    std::vector<std::string> log;
    bool destroyed = false;
    CountingItem* item = new CountingItem(&destroyed); // the reference the dropping container owns
    LoggingContainer dropping("dropping", log);
    dropping.action = [item](const std::vector<ZelItem*>&) { item->Release(); };
    LoggingContainer reading("reading", log);
    bool aliveWhenRead = false;
    int referencesWhenRead = 0;
    reading.action = [&](const std::vector<ZelItem*>& items) {
        aliveWhenRead = !destroyed && items.front() == item;
        referencesWhenRead = item->references;
    };

    // The count goes from 1 to 2 when the pass takes its reference, back to 1 when dropping
    // releases, and to 0 when the pass ends.
    ZelItemContainer::NotifyItemsRemoved({item});
    EXPECT_TRUE(aliveWhenRead);
    EXPECT_EQ(referencesWhenRead, 1) << "the pass's own reference";
    EXPECT_TRUE(destroyed) << "the pass's reference was the last";
}
