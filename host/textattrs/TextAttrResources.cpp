#include "host/textattrs/TextAttrResources.h"

#include "host/plugins/PlugInResources.h"
#include "host/textattrs/AttrCatalogue.h"

namespace hs {

void AddTextAttrResources(PlugInResources& resources) {
  for (const AttrCatalogueEntry& entry : GetAttrCatalogue()) {
    const PMIID iid(entry.valueIID);
    resources.bosses.push_back({ClassID(entry.attributeClass), {{iid, GetAttrValueImpl(iid)}}});
  }
}

}  // namespace hs
