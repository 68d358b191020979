#pragma once
// The host view of the annotation palette.

#include "ui/panels/host/JuceView.h"

/** Shows a ZelAnnotPanel in the annotation palette's window. */
class VyAnnotView final : public JuceView
{
public:
    explicit VyAnnotView(hs::IPMUnknown* boss) : JuceView(boss) {}

protected:
    JuceIDPanel* CreateComponent() override;
};
