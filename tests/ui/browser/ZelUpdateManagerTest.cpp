// The update manager: order of the steps, refresh rules, references, file-time records.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "soap/Commands/SOBase.h"
#include "soapH.h"
#include "testing/SimServerRow.h"
#include "tests/TestTemporaryHome.h"
#include "ui/browser/ZelCacheItems.h"
#include "ui/browser/ZelItem.h"
#include "ui/browser/ZelItemContainer.h"
#include "ui/browser/ZelItemRef.h"
#include "ui/browser/ZelUpdateManager.h"

namespace update_manager_test {

// Records "<step> <item ids>" and keeps each step's first item name seen; runs an optional action.
class RecordingContainer final : public ZelItemContainer
{
public:
    // The log is held by reference and shared by several containers, so its order shows the
    // sequence of the calls; it must outlive the containers built on it.
    explicit RecordingContainer(std::vector<std::string>& log) : log_(log) {}

    void ItemsAdded(const std::vector<ZelItem*>& items) override { Record("created", items); }
    void ItemsRemoved(const std::vector<ZelItem*>& items) override { Record("deleted", items); }
    void ItemsChanged(const std::vector<ZelItem*>& items) override { Record("modified", items); }

    std::function<void(const std::vector<ZelItem*>&)> action;
    std::vector<std::wstring> names;

private:
    void Record(const char* step, const std::vector<ZelItem*>& items)
    {
        std::string line = step;
        for (ZelItem* item : items) {
            line += " " + std::to_string(item->GetId());
            names.push_back(item->GetName());
        }
        // The line is stored before the action runs, so a step whose action throws still leaves
        // its trace. Without items the line is the bare step word, such as "created".
        log_.push_back(line);
        if (action)
            action(items);
    }

    std::vector<std::string>& log_;
};

SimServerRow User(int id, const wchar_t* name)
{
    return SimServerRow::ServerObject(13, id, 6).Text(4, name);
}

// The arguments and the slots 0, 1 and 2 go modified, created, deleted, which is not the order in
// which the manager runs the steps.
std::unique_ptr<vys__array> Group(std::vector<SimServerRow> modified, std::vector<SimServerRow> created,
                                  std::vector<SimServerRow> deleted)
{
    return SimServerRow(3).Rows(0, modified).Rows(1, created).Rows(2, deleted).ToArray();
}

TEST(ZelUpdateManager, StepsRunCreatedDeletedModifiedOncePerNonEmptyList)
{
    std::vector<std::string> log;
    RecordingContainer first(log);
    RecordingContainer second(log);
    std::unique_ptr<RecordingContainer> late;
    first.action = [&](const std::vector<ZelItem*>&) {
        // The first call builds the third container while the created step is still going on, so
        // that step logs two lines and the deleted and modified steps log three.
        if (!late)
            late = std::make_unique<RecordingContainer>(log); // registered during a step: not called in it
    };
    const std::size_t cacheBefore = ZelCacheItems::GetInstance().GetSize();

    // A row of a kind without an item class and a row that is no row still make a step.
    auto group = Group({User(3, L"m")}, {User(1, L"c"), SimServerRow::ServerObject(10, 9)}, {User(2, L"d")});
    // The deleted list grows to two elements, the second a plain number instead of a row; the step
    // must pass over it and still report item 2.
    group->GetArray(2)->Resize(2);
    group->GetArray(2)->SetInt(1, 5);
    ZelUpdateManager::GetInstance().ApplyUpdateGroup(group.get());
    EXPECT_EQ(log, (std::vector<std::string>{"created 1", "created 1", "deleted 2", "deleted 2", "deleted 2",
                                             "modified 3", "modified 3", "modified 3"}));
    EXPECT_EQ(ZelCacheItems::GetInstance().GetSize(), cacheBefore) << "no view kept an item";

    log.clear();
    // Three empty lists, a group without elements and a null group must all leave the views
    // uncalled.
    ZelUpdateManager::GetInstance().ApplyUpdateGroup(Group({}, {}, {}).get());
    ZelUpdateManager::GetInstance().ApplyUpdateGroup(SimServerRow(0).ToArray().get());
    ZelUpdateManager::GetInstance().ApplyUpdateGroup(nullptr);
    EXPECT_TRUE(log.empty());

    // The late container is still alive, so three lines are expected. The row of kind 11 yields no
    // item, which leaves the bare step word.
    ZelUpdateManager::GetInstance().ApplyUpdateGroup(Group({}, {SimServerRow::ServerObject(11, 4)}, {}).get());
    EXPECT_EQ(log, (std::vector<std::string>{"created", "created", "created"})) << "a list with rows but no items";
}

TEST(ZelUpdateManager, CachedItemsAreTheSameObjectsRefreshedExceptWhenDeleted)
{
    std::vector<std::string> log;
    RecordingContainer view(log);
    // The reference held here keeps the item cached for the whole test, so a row with id 20 must
    // lead back to this object rather than to a new one.
    ZelItemRef shown = ZelItemRef::Adopt(ZelItem::CreateFromServerObject(
        *SOBase::CreateFromRow(User(20, L"before").ToArray().get()), false));
    ZelItem* seen = nullptr;
    view.action = [&](const std::vector<ZelItem*>& items) {
        if (!items.empty())
            seen = items.front();
    };

    ZelUpdateManager::GetInstance().ApplyUpdateGroup(Group({}, {}, {User(20, L"deleted row")}).get());
    EXPECT_EQ(seen, shown.Get());
    EXPECT_EQ(shown->GetName(), L"before") << "a deleted row does not overwrite the item";

    ZelUpdateManager::GetInstance().ApplyUpdateGroup(Group({}, {User(20, L"created row")}, {}).get());
    EXPECT_EQ(seen, shown.Get());
    EXPECT_EQ(shown->GetName(), L"created row");

    ZelUpdateManager::GetInstance().ApplyUpdateGroup(Group({User(20, L"modified row")}, {}, {}).get());
    EXPECT_EQ(shown->GetName(), L"modified row");
    // The names were copied inside the calls, so this list shows that a created or modified item
    // is refreshed before the views hear of it.
    EXPECT_EQ(view.names, (std::vector<std::wstring>{L"before", L"created row", L"modified row"}));
    // The one reference left is the one shown holds; a higher count would keep the item cached
    // after its last view has gone.
    EXPECT_EQ(shown->GetReferenceCount(), 1) << "the manager gave every reference back";
}

TEST(ZelUpdateManager, AHandlerErrorPassesThroughAndTheStepStillReleasesItsItems)
{
    std::vector<std::string> log;
    RecordingContainer view(log);
    // The throw comes in the created step, so the modified step for item 31 is not reached and the
    // log holds a single line.
    view.action = [](const std::vector<ZelItem*>&) { throw std::runtime_error("handler failed"); };
    const std::size_t cacheBefore = ZelCacheItems::GetInstance().GetSize();
    EXPECT_THROW(ZelUpdateManager::GetInstance().ApplyUpdateGroup(Group({User(31, L"m")}, {User(30, L"c")}, {}).get()),
                 std::runtime_error);
    EXPECT_EQ(log, std::vector<std::string>{"created 30"});
    EXPECT_EQ(ZelCacheItems::GetInstance().GetSize(), cacheBefore);
}

TEST(ZelUpdateManager, FileTimesKeepTheLatestRecordOfAnExistingFile)
{
    TestTemporaryHome folder;
    const std::filesystem::path file = folder.Path() / "edited.tif";
    TestTemporaryHome::WriteFile(file, "1");
    // Takes seconds since 1970 and converts them to the file clock, whose own epoch the standard
    // leaves open, so the recorded values can be compared with plain numbers.
    const auto setTime = [&](std::int64_t seconds) {
        std::filesystem::last_write_time(
            file, std::filesystem::file_time_type::clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(seconds))));
    };
    ZelUpdateManager& manager = ZelUpdateManager::GetInstance();

    setTime(1000000000);
    manager.RecordFileTime(file);
    EXPECT_EQ(manager.GetRecordedFileTime(file), 1000000000);
    setTime(1700000000);
    manager.RecordFileTime(file);
    EXPECT_EQ(manager.GetRecordedFileTime(file), 1700000000);

    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    EXPECT_EQ(ZelUpdateManager::GetFileTime(file), status.st_mtime);

    // Recording a file that does not exist must neither throw nor leave a time; 0 stands for "no
    // time" in both queries.
    const std::filesystem::path missing = folder.Path() / "missing.tif";
    manager.RecordFileTime(missing);
    EXPECT_EQ(manager.GetRecordedFileTime(missing), 0);
    EXPECT_EQ(ZelUpdateManager::GetFileTime(missing), 0);
}

} // namespace update_manager_test
