#pragma once
// The editor of folder path properties (type 6).

#include <memory>
#include <string>

#include "ui/properties/ZelOperatorFilterComponent.h"
#include "ui/properties/ZelWrappedPropertyComponent.h"

/**
    A folder chooser (the name cannot be typed). Paths set by RevertValue or SetValueText are not
    added to the recently used list. Message thread only.
*/
class ZelPathPropertyComponent : public ZelWrappedPropertyComponent
{
public:
    /** The body: the folder chooser, the operator component and the accepted and revert paths. */
    class InternalWrapperComponent : public ZelPropertyBody, public juce::FilenameComponentListener
    {
    public:
        InternalWrapperComponent(ZelPathPropertyComponent& owner, bool filterMode);
        ~InternalWrapperComponent() override;

        juce::FilenameComponent& GetChooser() { return chooser_; }
        ZelOperatorFilterComponent* GetOperator() override { return operator_.get(); }

        void ApplyToProperty() override;
        bool IsModified() const override;
        void AcceptValue() override;
        void RevertValue() override;
        void SetValueText(const std::wstring& value, const std::wstring& secondValue) override;

        void resized() override;
        void filenameComponentChanged(juce::FilenameComponent* component) override;

    private:
        void ShowPath(const std::wstring& path);
        std::wstring GetShownPath() const;

        ZelPathPropertyComponent& owner_;
        juce::FilenameComponent chooser_;
        std::unique_ptr<ZelOperatorFilterComponent> operator_;
        std::wstring acceptedPath_;
        std::wstring revertPath_;
    };

    ZelPathPropertyComponent(const ZelProperty& property, bool filterMode);
    ~ZelPathPropertyComponent() override;

    InternalWrapperComponent& GetBody() { return static_cast<InternalWrapperComponent&>(GetBodyBase()); }
};
