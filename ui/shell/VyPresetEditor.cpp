#include "ui/shell/VyPresetEditor.h"

#include "host/export/IPDFPresetList.h"
#include "host/objects/InterfacePtr.h"

namespace {

// The user's edit of an entry in the host's preset editor (the list's mode 0).
constexpr hs::int32 kPresetEditorMode = 0;

} // namespace

bool VyPresetEditor::OpenPresetEditor()
{
    if (!IsPresetNameSet()) {
        SetErrorText(L"No hay nombre en removepreset.");
        return false;
    }
    const hs::InterfacePtr<hs::IPDFPresetList> list(GetWorkspaceRef(), hs::IID_IPDFPRESETLIST);
    if (!list)
        return false;
    return list->EditPreset(GetPresetIndex(), kPresetEditorMode) != 0;
}

int VyPresetEditor::EditPreset(int presetId)
{
    if (!SyncPreset(presetId))
        return -1;
    if (!OpenPresetEditor())
        return 0;
    const bool uploaded = UploadCurrentPreset();
    // The server's new version replaces the edited copy, with its version in the description.
    const bool installed = SyncPreset(presetId);
    return uploaded && installed ? 1 : -1;
}
