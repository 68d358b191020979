/*
 * Declares which implementations make up the abstract, layout and text selection bosses, so that
 * creating a boss by class ID yields objects that find each other by querying their own boss.
 */
#include "host/selection/SelectionResources.h"

#include "host/plugins/PlugInResources.h"
#include "host/selection/SelectionIDs.h"

namespace hs {

void AddSelectionResources(PlugInResources& r) {
  // The text selection suite is bound on all three bosses because it works only from the story
  // passed to it, so it can be called before any text is selected.
  r.bosses.insert(r.bosses.end(), {
      {kAbstractSelectionBoss,
       {{IID_ISELECTIONMANAGER, kSelectionManagerImpl},
        {IID_IINTEGRATORTARGET, kIntegratorTargetImpl},
        {IID_ISELECTIONDATA, kSelectionDataImpl},
        {IID_ITEXTSELECTIONSUITE, kTextSelectionSuiteImpl}}},
      {kLayoutSelectionBoss,
       {{IID_ISELECTIONOWNER, kSelectionOwnerImpl},
        {IID_ILAYOUTTARGET, kLayoutTargetImpl},
        {IID_ILAYOUTSELECTIONSUITE, kLayoutSelectionSuiteImpl},
        {IID_ITEXTSELECTIONSUITE, kTextSelectionSuiteImpl}}},
      {kTextSelectionBoss,
       {{IID_ISELECTIONOWNER, kSelectionOwnerImpl},
        {IID_ITEXTTARGET, kTextTargetImpl},
        {IID_ITEXTSELECTIONSUITE, kTextSelectionSuiteImpl}}},
  });
  r.addIns.push_back({kApplicationBoss, {{IID_IACTIVESELECTIONS, kActiveSelectionsImpl}}});
}

}  // namespace hs
