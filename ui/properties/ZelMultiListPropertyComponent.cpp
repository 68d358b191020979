/*
 * Edits a property that holds several list ids in one comma-joined text. The body keeps that text
 * as the value and shows the matching entry texts in a read-only field; the button runs a modal
 * dialog of check boxes, whose result replaces the value, is written to the property and is told
 * to the owner. The value is parsed anew for display and for the dialog's first checks, so the raw
 * text survives until the dialog is confirmed. Just one older value is kept, the accepted one, for
 * both IsModified and RevertValue.
 */
#include "ui/properties/ZelMultiListPropertyComponent.h"

#include <optional>
#include <typeinfo>
#include <vector>

#include "common/VyConversions.h"
#include "common/VyTranslations.h"
#include "session/ZelGlobalData.h"
#include "ui/properties/detail/EditorWidgets.h"
#include "ui/toolkit/VyMessageBoxes.h"

using zel::properties::detail::ToJuce;

namespace
{
constexpr int kMultiListKinds = 1;
constexpr int kButtonWidth = 20;
constexpr int kDialogWidth = 395;
constexpr int kDialogHeight = 285;
constexpr int kDialogButtonGap = 10;

// The ids of the value's parts that read as integers, in order.
std::vector<int> IdsOf(const std::wstring& value)
{
    std::vector<int> ids;
    for (const std::wstring& part : SplitString(value, L",", true))
    {
        try
        {
            ids.push_back(ParseIntForLocale(part, "C"));
        }
        catch (const std::bad_cast&)
        {
            // not a number: shown as nothing
        }
    }
    return ids;
}
} // namespace

std::wstring ZelMultiListPropertyComponent::GetDisplayText(int listId, const std::wstring& value)
{
    const auto& list = ZelGlobalData::GetInstance().GetDefAuxDataList(listId);
    std::wstring text;
    for (int id : IdsOf(value))
    {
        // The texts follow the order of the value, and unknown ids are passed over before a comma
        // is added. If the list holds 1 "Red" and 3 "Blue", the value "3,x,9,1" shows as
        // "Blue,Red".
        const auto found = list.find(id);
        if (found == list.end())
            continue;
        if (!text.empty())
            text += L",";
        text += found->second.second;
    }
    return text;
}

// The list box gets a pointer to the model, so the model must stay declared before it: it is then
// built first and destroyed last.
ZelMultiListPropertyComponent::InternalMultiListDialog::InternalMultiListDialog(int listId, const std::wstring& value)
    : VyJuceDialogComponent(3), listBox_(std::make_unique<ZelListBox>("lbMultiList", &model_)),
      selectAll_(ToJuce(Translate(L"Select All"))), deselectAll_(ToJuce(Translate(L"Deselect All")))
{
    for (const auto& [id, entry] : ZelGlobalData::GetInstance().GetDefAuxDataList(listId))
        model_.AddItem(ToJuce(entry.second), entry.first, 0, false);
    // Runs after all rows are added, since an id can only be checked once its row exists.
    for (int id : IdsOf(value))
        model_.SetItemCheckedById(true, id, 0);
    model_.SetParentComponent(this);
    addAndMakeVisible(*listBox_);
    selectAll_.addListener(this);
    deselectAll_.addListener(this);
    addAndMakeVisible(selectAll_);
    addAndMakeVisible(deselectAll_);
    listBox_->updateContent();
    // Comes last because it triggers resized(), which places the list box and both buttons.
    setSize(kDialogWidth, kDialogHeight);
}

ZelMultiListPropertyComponent::InternalMultiListDialog::~InternalMultiListDialog()
{
    selectAll_.removeListener(this);
    deselectAll_.removeListener(this);
}

bool ZelMultiListPropertyComponent::InternalMultiListDialog::Validate()
{
    // Starts afresh, so a second OK does not append to an earlier result.
    result_.clear();
    // The result is built from the rows alone, so parts of the old value without a row drop out
    // here: "3,x,9,1" with rows 1 and 3 checked becomes "1,3".
    for (int row = 0; row < model_.getNumRows(); ++row)
    {
        int id = 0;
        if (!model_.IsItemChecked(row, &id))
            continue;
        if (!result_.empty())
            result_ += L",";
        result_ += std::to_wstring(id);
    }
    return true;
}

void ZelMultiListPropertyComponent::InternalMultiListDialog::resized()
{
    // The base goes first, so that the content area and the OK button's bounds read below are up
    // to date.
    VyJuceDialogComponent::resized();
    listBox_->setBounds(GetContentArea());
    // Level with the standard buttons, at the left end of their strip.
    const juce::Rectangle<int> strip = GetButtonArea();
    const juce::Rectangle<int> ok = GetOkButton()->getBounds();
    selectAll_.setBounds(strip.getX(), ok.getY(), GetButtonWidth(), ok.getHeight());
    // One button width and the gap further right: at a width of 80 it starts 90 from the strip's
    // left edge.
    deselectAll_.setBounds(strip.getX() + GetButtonWidth() + kDialogButtonGap, ok.getY(), GetButtonWidth(),
                           ok.getHeight());
}

void ZelMultiListPropertyComponent::InternalMultiListDialog::buttonClicked(juce::Button* button)
{
    if (button == &selectAll_ || button == &deselectAll_)
    {
        CheckAll(button == &selectAll_);
        return;
    }
    // Clicks on the other buttons go on to the base class; without this, OK and Cancel would end
    // here.
    VyJuceDialogComponent::buttonClicked(button);
}

void ZelMultiListPropertyComponent::InternalMultiListDialog::CheckAll(bool checked)
{
    for (int row = 0; row < model_.getNumRows(); ++row)
        model_.SetItemChecked(row, checked);
    listBox_->updateContent();
    listBox_->repaint();
}

// The accepted value is copied from value_, so value_ must stay declared before it. As both start
// equal, no AcceptValue call is needed.
ZelMultiListPropertyComponent::InternalWrapperComponent::InternalWrapperComponent(ZelMultiListPropertyComponent& owner,
                                                                                bool filterMode)
    : chooseButton_("..."), owner_(owner), value_(owner.GetProperty().GetTextValue()), accepted_(value_)
{
    zel::properties::detail::HideOutline(editor_);
    // The field shows entry texts, not ids, so typed text could not be turned back into a value.
    editor_.setReadOnly(true);
    addAndMakeVisible(editor_);
    chooseButton_.addListener(this);
    chooseButton_.setEnabled(owner.GetProperty().IsEditable());
    if (filterMode)
    {
        operator_ = std::make_unique<ZelOperatorFilterComponent>(kMultiListKinds, &editor_, nullptr);
        addAndMakeVisible(*operator_);
    }
    // Added after the operator component, so the button lies in front wherever the two overlap.
    addAndMakeVisible(chooseButton_);
    ShowValue();
}

ZelMultiListPropertyComponent::InternalWrapperComponent::~InternalWrapperComponent()
{
    chooseButton_.removeListener(this);
}

void ZelMultiListPropertyComponent::InternalWrapperComponent::ShowValue()
{
    editor_.setText(ToJuce(GetDisplayText(owner_.GetProperty().GetListId(), value_)), juce::dontSendNotification);
}

void ZelMultiListPropertyComponent::InternalWrapperComponent::ApplyToProperty()
{
    owner_.GetProperty().SetTextValue(value_);
}

bool ZelMultiListPropertyComponent::InternalWrapperComponent::IsModified() const
{
    // Compares the texts, not the sets of ids: "1,3" and "3,1" count as different.
    return value_ != accepted_;
}

void ZelMultiListPropertyComponent::InternalWrapperComponent::AcceptValue()
{
    accepted_ = value_;
}

void ZelMultiListPropertyComponent::InternalWrapperComponent::RevertValue()
{
    // Changes the kept value and the display only; the property is not written here.
    value_ = accepted_;
    ShowValue();
}

void ZelMultiListPropertyComponent::InternalWrapperComponent::SetValueText(const std::wstring& value,
                                                                         const std::wstring&)
{
    // Kept exactly as given, including parts that show nothing, and both written and accepted
    // below without telling the owner.
    value_ = value;
    ShowValue();
    owner_.GetProperty().SetTextValue(value);
    accepted_ = value;
}

void ZelMultiListPropertyComponent::InternalWrapperComponent::resized()
{
    // The button takes the last 20 pixels: at a width of 200 the text field gets 180 and the
    // button starts at 180.
    editor_.setBounds(0, 0, getWidth() - kButtonWidth, getHeight());
    chooseButton_.setBounds(getWidth() - kButtonWidth, 0, kButtonWidth, getHeight());
    if (operator_ != nullptr)
        operator_->LayOut();
}

void ZelMultiListPropertyComponent::InternalWrapperComponent::buttonClicked(juce::Button*)
{
    const ZelProperty& property = owner_.GetProperty();
    InternalMultiListDialog dialog(property.GetListId(), value_);
    // Blocks until the dialog closes; with a result other than 1 the value, the display and the
    // property stay as they were.
    if (RunModalDialog(dialog, property.GetLabel(), false) != 1)
        return;
    // accepted_ is left alone, so the new value counts as modified and RevertValue can still bring
    // the old one back.
    value_ = dialog.GetResult();
    ShowValue();
    owner_.GetProperty().SetTextValue(value_);
    owner_.NotifyValueChanged();
}

ZelMultiListPropertyComponent::ZelMultiListPropertyComponent(const ZelProperty& property, bool filterMode)
    : ZelWrappedPropertyComponent(property)
{
    // The body reads the property through this object, so it is made after the base has been built
    // with the property.
    SetBody(std::make_unique<InternalWrapperComponent>(*this, filterMode));
}

ZelMultiListPropertyComponent::~ZelMultiListPropertyComponent() = default;
