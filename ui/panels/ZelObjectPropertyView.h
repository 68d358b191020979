#pragma once
// The host view of the object property palette.

#include "ui/panels/host/JuceView.h"

/** Shows a ZelObjectPropertyPalette in the object property palette's window; nothing in local mode. */
class ZelObjectPropertyView final : public JuceView
{
public:
    explicit ZelObjectPropertyView(hs::IPMUnknown* boss) : JuceView(boss) {}

protected:
    JuceIDPanel* CreateComponent() override;
};
