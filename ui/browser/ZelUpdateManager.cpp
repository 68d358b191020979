/*
 * Turns the lists of a server update group into cached items and passes them, one list at a time,
 * to the item containers. Apart from that, it keeps a map of file times, which its mutex guards on
 * both reading and writing.
 */
#include "ui/browser/ZelUpdateManager.h"

#include <memory>
#include <vector>

#include "common/VyFileUtils.h"
#include "soap/Commands/SOBase.h"
#include "soapH.h"
#include "ui/browser/ZelItem.h"
#include "ui/browser/ZelItemContainer.h"

namespace {

// Hands the list at index of the update group to the containers through `notify`, with the items
// of its rows; nothing for a missing or empty list.
void ApplyList(const vys__array& group, int index, bool noRefresh, void (*notify)(const std::vector<ZelItem*>&))
{
    const vys__array* rows = group.GetArray(index);
    if (rows == nullptr || rows->__sizeitem == 0)
        return;
    std::vector<ZelItem*> items;
    // Gives the references back on every way out, including an exception from a row or from
    // notify. It is declared after items, so it runs while that vector still exists.
    struct Releaser
    {
        std::vector<ZelItem*>& items;
        ~Releaser() { ZelItem::ReleaseAll(items); }
    } releaser{items};
    for (int i = 0; i < rows->__sizeitem; ++i) {
        const std::unique_ptr<SOBase> object = SOBase::CreateFromRow(rows->GetArray(i));
        if (object == nullptr)
            continue;
        if (ZelItem* item = ZelItem::CreateFromServerObject(*object, noRefresh))
            items.push_back(item);
    }
    notify(items);
}

} // namespace

ZelUpdateManager& ZelUpdateManager::GetInstance()
{
    static ZelUpdateManager instance;
    return instance;
}

ZelUpdateManager::~ZelUpdateManager() = default;

void ZelUpdateManager::ApplyUpdateGroup(const vys__array* updateGroup)
{
    if (updateGroup == nullptr)
        return;
    // The element numbers are not the processing order: 1, 2, then 0. Each call releases its items
    // before the next begins.
    ApplyList(*updateGroup, 1, false, &ZelItemContainer::NotifyItemsAdded);
    ApplyList(*updateGroup, 2, true, &ZelItemContainer::NotifyItemsRemoved);
    ApplyList(*updateGroup, 0, false, &ZelItemContainer::NotifyItemsChanged);
}

void ZelUpdateManager::RecordFileTime(const std::filesystem::path& path)
{
    // The lock is held over the check, the time query and the store, so a reader never meets a
    // half-finished map change.
    std::lock_guard lock(mutex_);
    if (std::filesystem::exists(path))
        fileTimes_[path] = GetFileTime(path);
}

std::int64_t ZelUpdateManager::GetRecordedFileTime(const std::filesystem::path& path)
{
    std::lock_guard lock(mutex_);
    const auto found = fileTimes_.find(path);
    return found != fileTimes_.end() ? found->second : 0;
}

std::int64_t ZelUpdateManager::GetFileTime(const std::filesystem::path& path)
{
    return GetLastWriteTime(path.wstring());
}
