#pragma once
// The preset synchroniser with the host's preset editor: edit a server preset and send it back.

#include "commonclient/Presets/VyPresetSync.h"

/**
    A VyPresetSync that can open the host's PDF preset editor on its preset and send the edited
    preset to the server (EditPreset behind the presets dialog's Edit button). The editor belongs to
    the user interface, so these members live here and not in the shared synchroniser. Made on the
    stack for one operation on the host's main thread; not copyable.
*/
class VyPresetEditor : public VyPresetSync
{
public:
    VyPresetEditor() = default;

    /** Lets the user edit the named preset in the host's editor: true when the preset changed.
        Without a name the error text is set and the answer is false; without a preset list or
        without that preset the answer is false. */
    bool OpenPresetEditor();

    /** Installs the server's preset, opens the editor and, when the user changed it, uploads it and
        installs the server's new version. -1 failure (the error text says why, when the failing step
        set one), 0 the user changed nothing (nothing sent), 1 done. */
    int EditPreset(int presetId);
};
