#pragma once
// The host view of the import palette.

#include "ui/panels/host/JuceView.h"

/** Shows a ZelImportPalette in the import palette's window; nothing in local mode. */
class ZelImportView final : public JuceView
{
public:
    explicit ZelImportView(hs::IPMUnknown* boss) : JuceView(boss) {}

protected:
    JuceIDPanel* CreateComponent() override;
};
