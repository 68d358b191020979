/*
 * Registers PalettePanelView as the default panel view, adding no behaviour.
 */
#include "host/panels/PalettePanelView.h"

#include "host/framework/ModuleRegistrations.h"

namespace hs {

HS_REGISTER_IMPLEMENTATION(PalettePanelView, kDefaultPanelViewImpl);

}  // namespace hs
