/*
 * Edits a property whose value is one id out of a list, shown in a combo box. The items come from
 * the property's own choices or else from the shared server list; Select and GetShownValue
 * translate between property values and item ids and must stay each other's inverse. A choice made
 * in the box is written to the property and then told to the owner, while SetValueText writes and
 * accepts without telling it.
 */
#include "ui/properties/ZelListPropertyComponent.h"

#include <algorithm>
#include <typeinfo>
#include <vector>

#include "common/VyConversions.h"
#include "session/ZelGlobalData.h"
#include "ui/properties/detail/EditorWidgets.h"

using zel::properties::detail::ToJuce;

namespace
{
constexpr int kListKinds = 16;

juce::String ShownText(const std::wstring& text)
{
    // A juce::ComboBox does not take items with empty text, so without the blank such an entry
    // would be missing.
    return text.empty() ? juce::String(" ") : ToJuce(text);
}

std::u16string Utf16Of(const std::wstring& text)
{
    return zel::properties::detail::ToUtf16Units(text);
}
} // namespace

ZelListPropertyComponent::InternalWrapperComponent::InternalWrapperComponent(ZelListPropertyComponent& owner,
                                                                            bool filterMode)
    : owner_(owner)
{
    zel::properties::detail::HideOutline(combo_);
    combo_.setEditableText(false);
    combo_.addListener(this);
    FillItems();
    Select(owner.GetProperty().GetIntValue());
    combo_.setEnabled(owner.GetProperty().IsEditable());
    addAndMakeVisible(combo_);
    if (filterMode)
    {
        operator_ = std::make_unique<ZelOperatorFilterComponent>(kListKinds, &combo_, nullptr);
        addAndMakeVisible(*operator_);
    }
    // A property value that matches no item is accepted as 0, so it does not count as modified.
    AcceptValue();
}

ZelListPropertyComponent::InternalWrapperComponent::~InternalWrapperComponent()
{
    combo_.removeListener(this);
}

void ZelListPropertyComponent::InternalWrapperComponent::FillItems()
{
    const ZelProperty& property = owner_.GetProperty();
    if (!property.GetChoices().empty())
    {
        // Own choices keep the order the property gives them; the sort flag below applies to the
        // server list only.
        for (const auto& [id, text] : property.GetChoices())
            combo_.addItem(ShownText(text), id + kOwnChoiceOffset);
        return;
    }
    // Copies, so that sorting leaves the shared list as it is.
    std::vector<ZelGlobalData::DefAuxDataValue> entries;
    for (const auto& [id, entry] : ZelGlobalData::GetInstance().GetDefAuxDataList(property.GetListId()))
        entries.push_back(entry);
    if (property.IsSortChoices())
    {
        // Compares code units, not language order: "Z" (90) comes before "a" (97). Equal texts
        // keep their order from the list.
        std::stable_sort(entries.begin(), entries.end(), [](const auto& left, const auto& right) {
            return Utf16Of(left.second) < Utf16Of(right.second);
        });
    }
    for (const auto& [id, text] : entries)
        combo_.addItem(ShownText(text), id);
}

int ZelListPropertyComponent::InternalWrapperComponent::GetShownValue() const
{
    const int id = combo_.getSelectedId();
    // Without this, an empty selection would come out as 0 - 3 = -3 for own choices.
    if (id == 0)
        return 0;
    return owner_.GetProperty().GetChoices().empty() ? id : id - kOwnChoiceOffset;
}

void ZelListPropertyComponent::InternalWrapperComponent::Select(int value)
{
    const int id = owner_.GetProperty().GetChoices().empty() ? value : value + kOwnChoiceOffset;
    combo_.setSelectedId(id, juce::dontSendNotification);
}

void ZelListPropertyComponent::InternalWrapperComponent::ApplyToProperty()
{
    owner_.GetProperty().SetIntValue(GetShownValue());
}

bool ZelListPropertyComponent::InternalWrapperComponent::IsModified() const
{
    return GetShownValue() != accepted_;
}

void ZelListPropertyComponent::InternalWrapperComponent::AcceptValue()
{
    accepted_ = revert_ = GetShownValue();
}

void ZelListPropertyComponent::InternalWrapperComponent::RevertValue()
{
    Select(revert_);
    AcceptValue();
}

void ZelListPropertyComponent::InternalWrapperComponent::SetValueText(const std::wstring& value, const std::wstring&)
{
    if (value.empty())
    {
        // Not Select(0): with own choices that would pick item 3, the choice with id 0.
        combo_.setSelectedId(0, juce::dontSendNotification);
    }
    else
    {
        try
        {
            Select(ParseIntForLocale(value, "C"));
        }
        catch (const std::bad_cast&)
        {
            // not a number: the selection stays
        }
    }
    ApplyToProperty();
    AcceptValue();
}

void ZelListPropertyComponent::InternalWrapperComponent::resized()
{
    combo_.setBounds(getLocalBounds());
    if (operator_ != nullptr)
        operator_->LayOut();
}

void ZelListPropertyComponent::InternalWrapperComponent::comboBoxChanged(juce::ComboBox*)
{
    // With 4 accepted and 6 chosen, RevertValue goes back to 4.
    revert_ = accepted_;
    ApplyToProperty();
    owner_.NotifyValueChanged();
}

ZelListPropertyComponent::ZelListPropertyComponent(const ZelProperty& property, bool filterMode)
    : ZelWrappedPropertyComponent(property)
{
    SetBody(std::make_unique<InternalWrapperComponent>(*this, filterMode));
}

ZelListPropertyComponent::~ZelListPropertyComponent() = default;
