#pragma once
// The editor of one-choice list properties (type 7).

#include <memory>
#include <string>

#include "ui/properties/ZelOperatorFilterComponent.h"
#include "ui/properties/ZelWrappedPropertyComponent.h"

/**
    A combo box of the property's own choices (item id = choice id + 3, so that ids down to -2 stay
    above the combo's "nothing selected" 0) or, without own choices, of the server list with the
    property's list id (item id = entry id; by ascending id, or by text when the property sorts its
    choices). An empty text shows as one blank. A value that matches no item leaves nothing selected
    (value 0). Message thread only.
*/
class ZelListPropertyComponent : public ZelWrappedPropertyComponent
{
public:
    /** The body: the combo box, the operator component and the accepted and revert values. */
    class InternalWrapperComponent : public ZelPropertyBody, public juce::ComboBox::Listener
    {
    public:
        InternalWrapperComponent(ZelListPropertyComponent& owner, bool filterMode);
        ~InternalWrapperComponent() override;

        juce::ComboBox& GetComboBox() { return combo_; }
        ZelOperatorFilterComponent* GetOperator() override { return operator_.get(); }
        /** The selected item's value (less 3 with own choices); 0 when nothing is selected. */
        int GetShownValue() const;

        void ApplyToProperty() override;
        bool IsModified() const override;
        void AcceptValue() override;
        void RevertValue() override;
        void SetValueText(const std::wstring& value, const std::wstring& secondValue) override;

        void resized() override;
        void comboBoxChanged(juce::ComboBox* box) override;

    private:
        void FillItems();
        void Select(int value);

        ZelListPropertyComponent& owner_;
        juce::ComboBox combo_;
        std::unique_ptr<ZelOperatorFilterComponent> operator_;
        int accepted_ = 0;
        int revert_ = 0;
    };

    ZelListPropertyComponent(const ZelProperty& property, bool filterMode);
    ~ZelListPropertyComponent() override;

    InternalWrapperComponent& GetBody() { return static_cast<InternalWrapperComponent&>(GetBodyBase()); }

    /** How far own choice ids are moved to make item ids. */
    static constexpr int kOwnChoiceOffset = 3;
};
