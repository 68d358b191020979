#pragma once
// The host view of the template-box palette.

#include "ui/panels/host/JuceView.h"

/** Shows a ZelTemplateBoxPalette in the template-box palette's window, in local mode too. */
class ZelTemplateBoxView final : public JuceView
{
public:
    explicit ZelTemplateBoxView(hs::IPMUnknown* boss) : JuceView(boss) {}

protected:
    JuceIDPanel* CreateComponent() override;
};
