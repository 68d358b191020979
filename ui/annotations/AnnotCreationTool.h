#pragma once
// The base of the annotation tools that create shapes.

#include "host/framework/CTool.h"
#include "ui/annotations/AnnotGuard.h"
#include "ui/annotations/AnnotToolIDs.h"
#include "ui/session/VyLocalLoginUtils.h"

/** A creation tool named by its key with its toolbox widget; selecting it asks for the local
    login (shown later, in local mode with nobody logged in). */
class AnnotCreationTool : public hs::CTool
{
public:
    AnnotCreationTool(hs::IPMUnknown* boss, const char* nameKey, hs::WidgetID widget)
        : CTool(boss, kCreationToolType), nameKey_(nameKey), widget_(widget)
    {
    }

    void Init() override
    {
        AnnotGuardedCall("annotation tool set-up", [this] {
            SetName(hs::PMString(nameKey_));
            InitWidget(widget_);
        });
    }
    hs::uint32 GetToolCode() const override { return kAnnotToolCode; }
    void Select() override
    {
        AnnotGuardedCall("annotation tool selection", [this] {
            CTool::Select();
            VyLocalLoginUtils::GetInstance().RequestLogin();
        });
    }

private:
    const char* nameKey_;
    hs::WidgetID widget_;
};
