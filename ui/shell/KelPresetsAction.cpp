// The menu action that opens the PDF presets dialog.

#include "ui/shell/KelActionComponent.h"
#include "ui/shell/VyPresetsDialog.h"
#include "ui/toolkit/VyMessageBoxes.h"

void KelActionComponent::ShowPdfPresets()
{
    VyPresetsDialog dialog;
    dialog.setBounds(0, 0, 415, 300);
    RunModalDialog(dialog, L"Zel Presets", false); // the answer is not used: the dialog did its work
}
