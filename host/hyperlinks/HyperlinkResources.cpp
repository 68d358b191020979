/*
 * Declares which implementation answers each interface on the hyperlink bosses, and appends these
 * tables to resources the caller already holds. The implementation IDs must match those the
 * implementations register under, since the ID is the only link between the two.
 */
#include "host/hyperlinks/HyperlinkResources.h"

#include "host/hyperlinks/HyperlinkIDs.h"
#include "host/layout/LayoutIDs.h"
#include "host/plugins/PlugInResources.h"

namespace hs {

void AddHyperlinkResources(PlugInResources& r) {
  // Both source bosses share kHyperlinkSourceImpl, which tells them apart by class; a further
  // page-item source class would report itself as text.
  r.bosses.insert(r.bosses.end(), {
      {kHyperlinkBoss, {{IID_IHYPERLINK, kHyperlinkImpl}}},
      {kHyperlinkTextSourceBoss,
       {{IID_IHYPERLINKSOURCE, kHyperlinkSourceImpl}, {IID_IHYPERLINKSOURCERANGEDATA, kHyperlinkSourceRangeDataImpl}}},
      {kHyperlinkPageItemSourceBoss,
       {{IID_IHYPERLINKSOURCE, kHyperlinkSourceImpl}, {IID_IPAGEITEMHYPERLINKSOURCE, kPageItemHyperlinkSourceImpl}}},
      {kHyperlinkDestinationBoss,
       {{IID_IHYPERLINKDESTINATION, kHyperlinkDestinationImpl}, {IID_IHYPERLINKANCHORDATA, kHyperlinkAnchorDataImpl}}},
      {kHyperlinkTextPositionBoss, {{IID_IANCHOREDTEXTPOSITION, kAnchoredTextPositionImpl}}},
      {kBookmarkBoss, {{IID_IHYPERLINKBOOKMARK, kHyperlinkBookmarkImpl}}},
      {kTextRangeBoss, {{IID_ITEXTRANGE, kTextRangeImpl}}},
  });
  // Add-ins give interfaces to bosses named here but not declared here.
  r.addIns.insert(r.addIns.end(), {
      {kDocBoss, {{IID_IHYPERLINKTABLE, kHyperlinkTableImpl}}},
      {kUtilsBoss, {{IID_IHYPERLINKUTILS, kHyperlinkUtilsImpl}}},
  });
}

}  // namespace hs
