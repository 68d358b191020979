#include "InDesignModel/Core/ZelModelResources.h"

#include "InDesignModel/Core/ZelModelIDs.h"
#include "InDesignModel/Interfaces/IVyDataPersist.h"
#include "InDesignModel/Interfaces/IVyPageData.h"
#include "InDesignModel/Interfaces/IZelCheckinMessage.h"
#include "InDesignModel/Interfaces/IZelKillUserMessage.h"
#include "InDesignModel/Interfaces/IZelLoginData.h"
#include "InDesignModel/Interfaces/IZelModelUtils.h"
#include "InDesignModel/Interfaces/IZelPrivileges.h"
#include "ZelIDEngine/ZelEngineIdleTask.h"
#include "host/base/HostConstants.h"
#include "host/documents/DocumentConstants.h"
#include "host/plugins/PlugInResources.h"

const hs::PlugInResources& ZelModelResources()
{
    static const hs::PlugInResources resources = [] {
        hs::PlugInResources r;
        r.id = kZelModelPluginID;
        r.name = "ZelModelPlugin";
        r.bosses = {
            {kZelMStartupShutdownBoss,
             {{hs::IID_IK2SERVICEPROVIDER, hs::kStartupShutdownProviderImpl},
              {hs::IID_ISTARTUPSHUTDOWN, kZelMStartupShutdownImpl}}},
        };
        r.addIns = {
            {hs::kSessionWorkspaceBoss,
             {{IZelLoginData::kDefaultIID, kZelLoginDataModelImpl},
              {IZelCheckinMessage::kDefaultIID, kZelCheckinMessageImpl},
              {IZelModelUtils::kDefaultIID, kZelModelUtilsImpl},
              {IZelPrivileges::kDefaultIID, kZelPrivilegesModelImpl},
              {IZelKillUserMessage::kDefaultIID, kZelKillUserMessageImpl}}},
            {hs::kSessionBoss, {{ZelEngineIdleTask::kSessionIID, kZelEngineIdleTaskImpl}}},
            {hs::kPageBoss, {{IVyPageData::kDefaultIID, kVyPageDataPersistImpl}}},
            {hs::kTextStoryBoss, {{IVyDataPersist::kDefaultIID, kZelTextModelDataPersistImpl}}},
        };
        r.serviceProviders = {{kZelMStartupShutdownBoss}};
        return r;
    }();
    return resources;
}
