#pragma once
// The host view of the asset palette.

#include "ui/panels/host/JuceView.h"

/** Shows a ZelDAMPanel in the asset palette's window. */
class ZelDAMView final : public JuceView
{
public:
    explicit ZelDAMView(hs::IPMUnknown* boss) : JuceView(boss) {}

protected:
    JuceIDPanel* CreateComponent() override;
};
