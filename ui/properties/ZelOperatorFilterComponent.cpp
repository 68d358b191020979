/*
 * Fills a combo box with the comparison operators that suit one kind of value and keeps the value
 * fields beside it in step with the choice. The component listens to itself: a changed selection
 * first sets the fields' visibility and enabled state, then calls LayOut, which reads that
 * visibility to share out the parent's width. The constructor already runs this path, so the
 * fields passed in must exist by then and outlive later selections and layouts.
 */
#include "ui/properties/ZelOperatorFilterComponent.h"

#include "common/VyTranslations.h"

#include <algorithm>
#include <cmath>

namespace
{
struct OperatorEntry
{
    const wchar_t* label;
    int code;
    int kindSet;
};

constexpr OperatorEntry kOperators[] = {
    {L"Unused", ZelOperatorFilterComponent::Unused, 0x7F},
    {L"Equal", ZelOperatorFilterComponent::Equal, 0x7F},
    {L"Distinct", ZelOperatorFilterComponent::Distinct, 0x3F},
    {L"Contain", ZelOperatorFilterComponent::Contain, 0x01},
    {L"Starts With", ZelOperatorFilterComponent::StartsWith, 0x01},
    {L"Ends With", ZelOperatorFilterComponent::EndsWith, 0x01},
    {L"Between", ZelOperatorFilterComponent::Between, 0x0E},
    {L"<=", ZelOperatorFilterComponent::LessOrEqual, 0x0E},
    {L"<", ZelOperatorFilterComponent::Less, 0x0E},
    {L">", ZelOperatorFilterComponent::Greater, 0x0E},
    {L">=", ZelOperatorFilterComponent::GreaterOrEqual, 0x0E},
};

constexpr int kTwoFieldsNarrow = 270;
constexpr int kOneFieldNarrow = 180;
constexpr int kOperatorWidth = 90;
constexpr int kFieldGap = 4;
} // namespace

ZelOperatorFilterComponent::ZelOperatorFilterComponent(int kindSet, juce::Component* firstValue,
                                                       juce::Component* secondValue)
    : firstValue_(firstValue), secondValue_(secondValue)
{
    for (const OperatorEntry& entry : kOperators)
    {
        // All the asked bits must be present: 32 is in 0x7F and 0x3F but not in 0x01 or 0x0E, so a
        // path editor gets Unused, Equal and Distinct.
        if ((entry.kindSet & kindSet) == kindSet)
            addItem(juce::String(Translate(entry.label).c_str()), entry.code);
    }
    addListener(this);
    // Runs comboBoxChanged before the constructor returns, which is why the listener is added
    // first; LayOut then finds no parent and does nothing.
    setSelectedId(Unused, juce::sendNotificationSync);
}

ZelOperatorFilterComponent::~ZelOperatorFilterComponent()
{
    removeListener(this);
}

void ZelOperatorFilterComponent::comboBoxChanged(juce::ComboBox* box)
{
    if (box != this)
        return;
    const int code = getSelectedId();
    if (secondValue_ != nullptr)
    {
        secondValue_->setVisible(code == Between);
        secondValue_->setEnabled(code != Unused);
    }
    if (firstValue_ != nullptr)
        firstValue_->setEnabled(code != Unused);
    LayOut();
}

void ZelOperatorFilterComponent::resized()
{
    LayOut();
}

int ZelOperatorFilterComponent::GetRoomyWidth(int height)
{
    // As the look and feel lays the combo's text out: in a font of 0.85 of its height (16 at most),
    // in a label that leaves 30 pixels for the arrow, with a border of 5 on each side and 1 around.
    constexpr int kArrowAndMargins = 30 + 2 * 5 + 2;
    const juce::Font font(std::min(16.0f, static_cast<float>(height) * 0.85f));
    float longest = 0.0f;
    for (int i = 0; i < getNumItems(); ++i)
        longest = std::max(longest, font.getStringWidthFloat(getItemText(i)));
    // A longest text of 60.2 pixels gives 61 + 42 = 103; up to 48 pixels the width stays 90.
    return std::max(kOperatorWidth, static_cast<int>(std::ceil(longest)) + kArrowAndMargins);
}

void ZelOperatorFilterComponent::LayOut()
{
    juce::Component* parent = getParentComponent();
    if (parent == nullptr)
        return;
    const int width = parent->getWidth();
    const int height = parent->getHeight();
    const bool two = secondValue_ != nullptr && secondValue_->isVisible();
    int operatorWidth = GetRoomyWidth(height);
    // A narrow parent overrides the roomy width: at 240 with two fields the combo gets 80, at 150
    // with one field 75.
    if (two && width < kTwoFieldsNarrow)
        operatorWidth = width / 3;
    else if (!two && width < kOneFieldNarrow)
        operatorWidth = width / 2;
    int valueWidth = width - operatorWidth;
    // At width 400 with an operator width of 90, each field gets 310 / 2 - 4 = 151; the second
    // starts at 245 and ends at 396.
    if (two)
        valueWidth = (width - operatorWidth) / 2 - kFieldGap;
    // A changed size makes JUCE call resized, which enters LayOut again; the nested call sets the
    // same bounds, so the recursion ends there.
    setBounds(0, 0, operatorWidth, height);
    if (firstValue_ != nullptr)
        firstValue_->setBounds(operatorWidth, 0, valueWidth, height);
    if (two)
        secondValue_->setBounds(operatorWidth + valueWidth + kFieldGap, 0, valueWidth, height);
    // The override of resized replaces the base version, which places the combo's text label, so
    // that one is called here by name.
    juce::ComboBox::resized();
}
