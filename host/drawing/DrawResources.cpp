/*
 * Appends the drawing entries to the given resources: an add-in puts the PDF query on the utils
 * boss, and a new boss joins an adorned run's three interfaces in one object.
 */
#include "host/drawing/DrawResources.h"

#include "host/base/HostConstants.h"
#include "host/drawing/AdornmentIDs.h"
#include "host/drawing/DrawIDs.h"
#include "host/text/ComposedLineIDs.h"
#include "host/plugins/PlugInResources.h"

namespace hs {

void AddDrawResources(PlugInResources& r) {
  r.addIns.push_back({kUtilsBoss, {{IID_IPDFDRAWUTILS, kPDFDrawUtilsImpl}}});
  r.bosses.push_back({kAdornedRunBoss,
                      {{IID_IADORNEDRUN, kAdornedRunImpl},
                       {IID_IGLYPHRUN, kAdornedRunGlyphsImpl},
                       {IID_ILINESEGMENT, kAdornedRunSegmentImpl}}});
}

}  // namespace hs
