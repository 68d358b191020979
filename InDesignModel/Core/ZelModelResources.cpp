#include "InDesignModel/Core/ZelModelResources.h"

#include "InDesignModel/Core/ZelModelIDs.h"
#include "InDesignModel/Interfaces/IZelModelUtils.h"
#include "host/base/HostConstants.h"
#include "host/plugins/PlugInResources.h"

const hs::PlugInResources& ZelModelResources()
{
    static const hs::PlugInResources resources = [] {
        hs::PlugInResources r;
        r.id = kZelModelPluginID;
        r.name = "ZelModelPlugin";
        r.addIns = {
            {hs::kSessionWorkspaceBoss, {{IZelModelUtils::kDefaultIID, kZelModelUtilsImpl}}},
        };
        return r;
    }();
    return resources;
}
