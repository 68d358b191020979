#pragma once
// The body of a typed property editor: its widgets and its accepted and revert values.

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

class ZelOperatorFilterComponent;

/**
    What a ZelWrappedPropertyComponent forwards its value operations to (the editor contract of
    ZelPropertyComponent). The body fills the editor's widget area. Message thread only.
*/
class ZelPropertyBody : public juce::Component
{
public:
    ~ZelPropertyBody() override = default;

    virtual void ApplyToProperty() = 0;
    virtual bool IsModified() const = 0;
    virtual void AcceptValue() = 0;
    virtual void RevertValue() = 0;
    virtual void SetValueText(const std::wstring& value, const std::wstring& secondValue) = 0;
    /** The operator component in filter mode, else null. */
    virtual ZelOperatorFilterComponent* GetOperator() = 0;
};
