// The menu action that opens the PDF presets dialog.

#include "ui/shell/KelActionComponent.h"

void KelActionComponent::ShowPdfPresets() {}
