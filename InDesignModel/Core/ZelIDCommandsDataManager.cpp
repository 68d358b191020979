/*
 * Numbers a document's command data and finds it again by number.
 */
#include "InDesignModel/Core/ZelIDCommandsDataManager.h"

#include "InDesignModel/Core/ZelModelIDs.h"
#include "host/framework/ModuleRegistrations.h"

HS_REGISTER_IMPLEMENTATION(ZelIDCommandsDataManager, kZelIDCommandsDataManagerImpl);

hs::int32 ZelIDCommandsDataManager::AddData(std::unique_ptr<ZelIDCommandData> data)
{
    // Counted up before use, so the first data gets number 1.
    ++lastNumber_;
    entries_[lastNumber_] = std::move(data);
    return lastNumber_;
}

ZelIDCommandData* ZelIDCommandsDataManager::GetData(hs::int32 number) const
{
    const auto entry = entries_.find(number);
    // The pointer is borrowed: the map keeps ownership, and an unknown number answers null.
    return entry == entries_.end() ? nullptr : entry->second.get();
}
