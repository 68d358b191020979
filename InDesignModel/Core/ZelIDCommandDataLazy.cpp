/*
 * Moves a command's data to its next state each time the host asks for a delivery copy, and hands
 * that copy over.
 */
#include "InDesignModel/Core/ZelIDCommandDataLazy.h"

#include "InDesignModel/Core/ZelEntryPoint.h"
#include "InDesignModel/Interfaces/IZelIDCommandsDataManager.h"
#include "commonclient/Content/ZelIDCommandData.h"
#include "host/objects/InterfacePtr.h"

#include <memory>

hs::LazyNotificationData* ZelIDCommandDataLazy::CreateDeliveryCopy(hs::bool16 isUndo)
{
    return GuardEntryPoint<hs::LazyNotificationData*>("command data delivery", nullptr, [&]() -> hs::LazyNotificationData* {
        const hs::InterfacePtr<IZelIDCommandsDataManager> manager(document_, IZelIDCommandsDataManager::kDefaultIID);
        if (!manager)
            return nullptr;
        // Made before the state changes: if the allocation throws, the guard answers null and the
        // state stays as it was.
        auto copy = std::make_unique<ZelIDCommandDataLazy>(document_, number_);
        if (ZelIDCommandData* data = manager->GetData(number_)) {
            // From state 0 the data goes to 1 whatever isUndo says; only later rounds look at it.
            if (data->GetState() == 0)
                data->SetState(1);
            else
                data->SetState(isUndo ? 2 : 3);
        }
        return copy.release();
    });
}
