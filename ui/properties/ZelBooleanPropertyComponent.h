#pragma once
// The editor of boolean properties (type 5).

#include <memory>
#include <string>

#include "ui/properties/ZelOperatorFilterComponent.h"
#include "ui/properties/ZelWrappedPropertyComponent.h"

/** A toggle button; a click is a user change. Values travel as "1" and "0". Message thread only. */
class ZelBooleanPropertyComponent : public ZelWrappedPropertyComponent
{
public:
    /** The body: the toggle, the operator component and the accepted and revert values. */
    class InternalWrapperComponent : public ZelPropertyBody, public juce::Button::Listener
    {
    public:
        InternalWrapperComponent(ZelBooleanPropertyComponent& owner, bool filterMode);
        ~InternalWrapperComponent() override;

        juce::ToggleButton& GetToggle() { return toggle_; }
        ZelOperatorFilterComponent* GetOperator() override { return operator_.get(); }

        void ApplyToProperty() override;
        bool IsModified() const override;
        void AcceptValue() override;
        void RevertValue() override;
        /** Empty: off; "0" or "1" (blanks around allowed): that state; anything else: unchanged. */
        void SetValueText(const std::wstring& value, const std::wstring& secondValue) override;

        void resized() override;
        void buttonClicked(juce::Button* button) override;

    private:
        ZelBooleanPropertyComponent& owner_;
        juce::ToggleButton toggle_;
        std::unique_ptr<ZelOperatorFilterComponent> operator_;
        bool accepted_ = false;
        bool revert_ = false;
    };

    ZelBooleanPropertyComponent(const ZelProperty& property, bool filterMode);
    ~ZelBooleanPropertyComponent() override;

    InternalWrapperComponent& GetBody() { return static_cast<InternalWrapperComponent&>(GetBodyBase()); }
};
