/*
 * Fills the host's resource table with the attribute classes, fonts, table attribute access, story
 * scanner and composed style. One loop turns each catalogue entry into a boss with two interfaces,
 * so a new catalogue entry needs no line here. Classes introduced here go to bosses, while
 * interfaces for classes this code only extends, such as the session or the story, go to addIns.
 */
#include "host/textattrs/TextAttrResources.h"

#include "host/base/HostConstants.h"
#include "host/documents/DocumentConstants.h"
#include "host/fonts/FontIDs.h"
#include "host/plugins/PlugInResources.h"
#include "host/tables/TableIDs.h"
#include "host/textattrs/AttrCatalogue.h"
#include "host/textattrs/TextAttrIDs.h"

namespace hs {

void AddTextAttrResources(PlugInResources& resources) {
  for (const AttrCatalogueEntry& entry : GetAttrCatalogue()) {
    const PMIID iid(entry.valueIID);
    // The value interface varies by entry and GetAttrValueImpl picks its implementation; the
    // display text implementation is the same for all, since it looks up its boss's class in the
    // catalogue at run time.
    resources.bosses.push_back({ClassID(entry.attributeClass),
                                {{iid, GetAttrValueImpl(iid)}, {IID_ITEXTATTRDISPLAYTEXT, kTextAttrDisplayTextImpl}}});
  }

  resources.addIns.push_back({kSessionBoss, {{IID_IFONTMGR, kFontMgrImpl}}});
  for (ClassID workspace : {kSessionWorkspaceBoss, kDocWorkspaceBoss})
    resources.addIns.push_back({workspace, {{IID_IFONTGROUPLIST, kFontGroupListImpl}}});
  resources.addIns.push_back({kUtilsBoss, {{IID_IGLYPHUTILS, kGlyphUtilsImpl}}});
  resources.bosses.push_back({kPMFontBoss, {{IID_IPMFONT, kPMFontImpl}}});
  resources.bosses.push_back({kFontInstanceBoss, {{IID_IFONTINSTANCE, kFontInstanceImpl}}});
  resources.bosses.push_back({kFontFamilyBoss, {{IID_IFONTFAMILY, kFontFamilyImpl}}});

  resources.addIns.push_back(
      {kTableModelBoss, {{IID_ITABLEATTRACCESSOR, kTableAttrAccessorImpl}, {IID_ITABLEATTRSTORE, kTableAttrStoreImpl}}});
  resources.addIns.push_back({kTextStoryBoss, {{IID_ITEXTSCANNER, kTextScannerImpl}, {IID_ISTYLEFLAGS, kStyleFlagsImpl}}});
  // The scanner creates this boss by class and asks for IID_ICOMPOSEDSTYLE, so without that
  // binding it gets no style.
  resources.bosses.push_back({kComposedStyleBoss,
                              {{IID_ICOMPOSEDSTYLE, kComposedStyleImpl},
                               {IID_ICOMPOSITIONSTYLE, kCompositionStyleImpl},
                               {IID_ISPACINGSTYLE, kSpacingStyleImpl},
                               {IID_IHYPHENATIONSTYLE, kHyphenationStyleImpl},
                               {IID_IGRIDALIGNMENTSTYLE, kGridAlignmentStyleImpl},
                               {IID_ILISTSTYLE, kListStyleImpl}}});
}

}  // namespace hs
