#include "host/drawing/DrawResources.h"

#include "host/base/HostConstants.h"
#include "host/drawing/DrawIDs.h"
#include "host/plugins/PlugInResources.h"

namespace hs {

void AddDrawResources(PlugInResources& r) {
  r.addIns.push_back({kUtilsBoss, {{IID_IPDFDRAWUTILS, kPDFDrawUtilsImpl}}});
}

}  // namespace hs
