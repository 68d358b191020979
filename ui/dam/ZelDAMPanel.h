#pragma once
// The asset palette's component.

#include "ui/toolkit/JuceIDPanel.h"
#include "ui/toolkit/VyPostInit.h"

#include <memory>

class JuceView;
class VyDAMMainComp;

/**
    Holds the main component and is the source of the drags that place an asset: a drag starts over
    a row or thumbnail of the list and carries the id of the last selected binary in the asset
    flavour, without an outline. Disabled until PostInit finds a server session and privilege 1114.
    Message thread only.
*/
class ZelDAMPanel : public JuceIDPanel, public VyPostInit
{
public:
    explicit ZelDAMPanel(JuceView* view);
    ~ZelDAMPanel() override;

    VyDAMMainComp& GetMainComp() { return *main_; }

    void PostInit() override;
    void resized() override;

    bool WillDrag(const hs::DragStart& event) override;
    bool DoAddDragContent(hs::IDragDropController* controller) override;
    bool DoMakeDragOutlineRegion(hs::SysRgn& region) override;

private:
    std::unique_ptr<VyDAMMainComp> main_;
    bool postInitRegistered_ = false;
};
