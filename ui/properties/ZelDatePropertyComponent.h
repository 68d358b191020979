#pragma once
// The editor of date properties (type 4).

#include <memory>
#include <string>

#include "ui/properties/ZelOperatorFilterComponent.h"
#include "ui/properties/ZelWrappedPropertyComponent.h"
#include "ui/toolkit/VyJuceDateComponent.h"

/**
    A date field with its calendar pop-up. Values are "YYYY-MM-DD" texts read as local midnight; a
    text that does not read shows an empty field. An empty field stands for the empty value (it is
    written and compared as an empty text). Message thread only.
*/
class ZelDatePropertyComponent : public ZelWrappedPropertyComponent
{
public:
    /** The body: the date field, the operator component and the accepted and revert texts. */
    class InternalWrapperComponent : public ZelPropertyBody, public VyJuceDateComponent::Listener
    {
    public:
        InternalWrapperComponent(ZelDatePropertyComponent& owner, bool filterMode);
        ~InternalWrapperComponent() override;

        VyJuceDateComponent& GetDateField() { return field_; }
        ZelOperatorFilterComponent* GetOperator() override { return operator_.get(); }
        /** The field's date as "YYYY-MM-DD"; empty for an empty field. */
        std::string GetShownText() const;

        void ApplyToProperty() override;
        bool IsModified() const override;
        void AcceptValue() override;
        void RevertValue() override;
        void SetValueText(const std::wstring& value, const std::wstring& secondValue) override;

        void resized() override;
        void DateChanged(VyJuceDateComponent* field) override;

    private:
        void ShowDate(const std::string& text);

        ZelDatePropertyComponent& owner_;
        VyJuceDateComponent field_;
        std::unique_ptr<ZelOperatorFilterComponent> operator_;
        std::string acceptedText_;
        std::string revertText_;
    };

    ZelDatePropertyComponent(const ZelProperty& property, bool filterMode);
    ~ZelDatePropertyComponent() override;

    InternalWrapperComponent& GetBody() { return static_cast<InternalWrapperComponent&>(GetBodyBase()); }
};
