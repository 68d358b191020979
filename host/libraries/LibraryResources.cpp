/*
 * Declares which implementations make up the library bosses, appending to the tables of the
 * resources passed in, so entries already there stay.
 */
#include "host/libraries/LibraryResources.h"

#include "host/layout/LayoutIDs.h"
#include "host/libraries/LibraryIDs.h"
#include "host/links/LinkIDs.h"
#include "host/plugins/PlugInResources.h"

namespace hs {

void AddLibraryResources(PlugInResources& r) {
  // Each pair ties an interface ID to the implementation that answers for it on that boss.
  r.bosses.insert(r.bosses.end(), {
      {kLibraryBoss,
       {{IID_ILIBRARYMETADATA, kLibraryMetadataImpl},
        {IID_IHIERARCHY, kHierarchyImpl},
        {IID_ITRANSFORM, kTransformImpl},
        {IID_ILINKMANAGER, kLinkManagerImpl}}},
      {kLibraryPanelServiceBoss,
       {{IID_IK2SERVICEPROVIDER, kLibraryServiceProviderImpl}, {IID_ILIBRARYPANELSERVICE, kLibraryPanelServiceImpl}}},
      {kLibraryPanelEntryBoss, {{IID_ILIBRARYREFERENCE, kLibraryReferenceImpl}}},
      {kCloseLibraryCmdBoss, {{IID_ICOMMAND, kCloseLibraryCmdImpl}, {IID_IUIDDATA, kUIDDataImpl}}},
  });
  // The boss defined above is also listed here as a service provider.
  r.serviceProviders.push_back({kLibraryPanelServiceBoss});
  // These add interfaces to the application and utilities bosses instead of defining new ones.
  r.addIns.insert(r.addIns.end(), {
      {kApplicationBoss, {{IID_ILIBRARYLIST, kLibraryListImpl}}},
      {kUtilsBoss, {{IID_ILIBRARYUTILS, kLibraryUtilsImpl}}},
  });
}

}  // namespace hs
