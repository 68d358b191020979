#pragma once
// The plug-in's say on which of the host's controls, actions and menus are suppressed.

#include "host/actions/ISuppressedUI.h"
#include "host/framework/CPMUnknown.h"

/**
    Registered under 0x18620E on the plug-in's suppressed-UI provider. In a checked-out system
    document the user may change only what the server lets them: each answer comes from the front
    document's place in the system (read on each call), the user's privileges in the document's CE
    and scope, local mode, and the selection state's two flags (ZelFrontDocContext). An ID outside
    the plug-in's tables answers false without a host call. Holds no state; host main thread.
*/
class SuppUISuppressedUI final : public hs::CPMUnknown<hs::ISuppressedUI>
{
public:
    explicit SuppUISuppressedUI(hs::IPMUnknown* boss);
    ~SuppUISuppressedUI() override;

    hs::bool16 CheckControl(const hs::IControlView* control) override;
    hs::bool16 CheckControlAlt(const hs::IControlView* control) override;
    hs::bool16 CheckDragDropControl(const hs::IControlView* control, hs::int32 kind) override;
    hs::bool16 CheckAction(hs::ActionID action) override;
    hs::bool16 CheckActionAlt(hs::ActionID action) override;
    hs::bool16 CheckMenuPath(const hs::PMString& path) override;
    /** Answers false. */
    hs::bool16 CheckOther() override;
    /** Does nothing. */
    void OtherNotification() override;
};
