#pragma once
// The base of the annotation tools.

#include "host/tools/CTool.h"
#include "ui/annotations/AnnotGuard.h"
#include "ui/annotations/AnnotToolIDs.h"
#include "ui/session/VyLocalLoginUtils.h"

/** A tool named by its key with its toolbox widget, answering 'none' to the code query; selecting
    it asks for the local login (shown later, in local mode with nobody logged in). */
class AnnotTool : public hs::CTool
{
public:
    AnnotTool(hs::IPMUnknown* boss, hs::int32 toolTypes, const char* nameKey, hs::WidgetID widget)
        : CTool(boss, toolTypes), nameKey_(nameKey), widget_(widget)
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
