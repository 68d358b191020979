#pragma once
// The host view of the content palette.

#include "ui/panels/host/JuceView.h"

/** Shows a ZelContentPalette in the content palette's window; the host owns the view. */
class VyContentView final : public JuceView
{
public:
    explicit VyContentView(hs::IPMUnknown* boss) : JuceView(boss) {}

protected:
    JuceIDPanel* CreateComponent() override;
};
