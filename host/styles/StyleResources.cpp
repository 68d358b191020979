#include "host/styles/StyleResources.h"

#include "host/base/HostConstants.h"
#include "host/documents/DocumentConstants.h"
#include "host/plugins/PlugInResources.h"
#include "host/styles/StyleIDs.h"

namespace hs {

void AddStyleResources(PlugInResources& resources) {
  for (ClassID workspace : {kSessionWorkspaceBoss, kDocWorkspaceBoss})
    resources.addIns.push_back({workspace, {{IID_IPARASTYLEGROUPMANAGER, kStyleGroupManagerImpl}}});
  resources.bosses.push_back({kParaStyleBoss,
                              {{IID_ISTYLEGROUPHIERARCHY, kStyleGroupHierarchyImpl},
                               {IID_ISTYLEINFO, kStyleInfoImpl},
                               {IID_ISTYLEATTRIBUTES, kStyleAttributesImpl}}});
  resources.bosses.push_back(
      {kParaStyleGroupBoss, {{IID_ISTYLEGROUPHIERARCHY, kStyleGroupHierarchyImpl}, {IID_ISTYLEGROUP, kStyleGroupImpl}}});
}

}  // namespace hs
