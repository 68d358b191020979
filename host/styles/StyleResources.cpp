/*
 * Fills the host's resource table with the style classes, pairing each interface ID with the
 * implementation that serves it. Only IDs are recorded here; the implementations are registered
 * under the same IDs in their own source files, so the two must agree.
 */
#include "host/styles/StyleResources.h"

#include "host/base/HostConstants.h"
#include "host/documents/DocumentConstants.h"
#include "host/plugins/PlugInResources.h"
#include "host/styles/StyleIDs.h"

namespace hs {

void AddStyleResources(PlugInResources& resources) {
  // The managers are add-ins to the workspace classes, while the styles, groups and commands below
  // are entered as whole classes.
  for (ClassID workspace : {kSessionWorkspaceBoss, kDocWorkspaceBoss})
    resources.addIns.push_back({workspace,
                                {{IID_IPARASTYLEGROUPMANAGER, kStyleGroupManagerImpl},
                                 {IID_ICHARSTYLEGROUPMANAGER, kCharStyleGroupManagerImpl}}});
  // Paragraph and character styles share one set of implementations; only their class IDs tell
  // them apart.
  for (ClassID style : {kParaStyleBoss, kCharStyleBoss})
    resources.bosses.push_back({style,
                                {{IID_ISTYLEGROUPHIERARCHY, kStyleGroupHierarchyImpl},
                                 {IID_ISTYLEINFO, kStyleInfoImpl},
                                 {IID_ISTYLEATTRIBUTES, kStyleAttributesImpl}}});
  for (ClassID group : {kParaStyleGroupBoss, kCharStyleGroupBoss})
    resources.bosses.push_back({group, {{IID_ISTYLEGROUPHIERARCHY, kStyleGroupHierarchyImpl}, {IID_ISTYLEGROUP, kStyleGroupImpl}}});
  resources.bosses.push_back({kRenameStyleCmdBoss, {{IID_ICOMMAND, kRenameStyleCmdImpl}, {IID_ISTRINGDATA, kStringDataImpl}}});
  resources.bosses.push_back({kLoadStylesCmdBoss,
                              {{IID_ICOMMAND, kLoadStylesCmdImpl},
                               {IID_IBOOLDATA, kBoolDataImpl},
                               {IID_ISYSFILEDATA, kSysFileDataImpl},
                               {IID_IBOOLDATA2, kIntDataImpl},
                               {IID_ILOADSTYLESOPTIONDATA, kLoadStylesOptionDataImpl}}});
}

}  // namespace hs
