#pragma once
// The host view of the tool-information palette.

#include "ui/panels/host/JuceView.h"

/** Shows a ZelToolInfoPalette in the tool-information palette's window, in local mode too. */
class ZelToolInfoView final : public JuceView
{
public:
    explicit ZelToolInfoView(hs::IPMUnknown* boss) : JuceView(boss) {}

protected:
    JuceIDPanel* CreateComponent() override;
};
