/*
 * Lays out and paints one property row and passes the user's edits on to its listeners. The row
 * has no label width of its own: it asks the nearest ZelPropertyPanel, so all rows of a panel
 * share one column. A drag runs from hasBeenMoved to the panel's SetLabelWidth, which calls
 * resized on each row, and resized moves the bar, its layout and the widget together. Edits pass
 * through ApplyIfModified, which writes the property before anyone is told.
 */
#include "ui/properties/ZelPropertyComponent.h"

#include <algorithm>

#include "ui/properties/detail/ComponentListeners.h"
#include "ui/properties/ZelOperatorFilterComponent.h"
#include "ui/properties/ZelPropertyPanel.h"
#include "ui/toolkit/ZelLookAndFeel.h"

namespace
{
constexpr int kMinimumSide = 20;
constexpr int kBarWidth = 4;
// A StretchableLayoutManager reads negative sizes as shares of the total, so -1.0 lets a side grow
// up to the full row width.
constexpr double kNoMaximum = -1.0;
constexpr double kHalf = -0.5;
} // namespace

ZelPropertyComponent::ZelStretchableLayoutResizerBarWrapper::ZelStretchableLayoutResizerBarWrapper(
    ZelPropertyComponent& row)
    : juce::StretchableLayoutResizerBar(&splitLayout, 1, true), row_(row)
{
    splitLayout.setItemLayout(0, kMinimumSide, kNoMaximum, kHalf);
    splitLayout.setItemLayout(1, kBarWidth, kBarWidth, kBarWidth);
    splitLayout.setItemLayout(2, kMinimumSide, kNoMaximum, kHalf);
}

ZelPropertyComponent::ZelStretchableLayoutResizerBarWrapper::~ZelStretchableLayoutResizerBarWrapper() = default;

// The three preferred sizes add up to the row width, so the layout has nothing to stretch. For a
// row of 600 with a label of 200, the widget side gets 600 - 200 - 4 = 396.
void ZelPropertyComponent::ZelStretchableLayoutResizerBarWrapper::Synchronise(int labelWidth, int rowWidth)
{
    splitLayout.setItemLayout(0, kMinimumSide, kNoMaximum, labelWidth);
    splitLayout.setItemLayout(2, kMinimumSide, kNoMaximum, rowWidth - labelWidth - kBarWidth);
    LayOut(rowWidth);
}

// Replaces the base behaviour of calling resized on the parent. The panel's relayout reaches this
// row along with the others.
void ZelPropertyComponent::ZelStretchableLayoutResizerBarWrapper::hasBeenMoved()
{
    LayOut(row_.getWidth());
    if (auto* panel = row_.findParentComponentOfClass<ZelPropertyPanel>())
        panel->SetLabelWidth(splitLayout.getItemCurrentAbsoluteSize(0), true);
}

void ZelPropertyComponent::ZelStretchableLayoutResizerBarWrapper::LayOut(int rowWidth)
{
    // The bar itself is placed by the row (around the widget's left edge), so it is left out here.
    juce::Component* items[] = {&labelSide_, nullptr, &widgetSide_};
    // The first false lays the items out side by side, the second leaves their heights alone. A
    // null entry is skipped but still takes up its width.
    splitLayout.layOutComponents(items, 3, 0, 0, rowWidth, row_.getHeight(), false, false);
}

ZelPropertyComponent::ZelPropertyComponent(const ZelProperty& property, int preferredHeight)
    : property_(property), preferredHeight_(preferredHeight),
      splitBar_(std::make_unique<ZelStretchableLayoutResizerBarWrapper>(*this))
{
    addAndMakeVisible(*splitBar_);
}

ZelPropertyComponent::~ZelPropertyComponent() = default;

void ZelPropertyComponent::AddListener(ZelPropListener* listener)
{
    zel::properties::detail::AddListenerOnce(listeners_, listener);
}

void ZelPropertyComponent::RemoveListener(ZelPropListener* listener)
{
    zel::properties::detail::RemoveListenerFrom(listeners_, listener);
}

void ZelPropertyComponent::NotifyValueChanged()
{
    zel::properties::detail::CallListenersWhileAlive(*this, listeners_,
                                                     [&](ZelPropListener& listener) { listener.PropertyChanged(this); });
}

void ZelPropertyComponent::ApplyIfModified()
{
    if (!IsModified())
        return;
    // The property is written first because listeners read the new value from GetProperty.
    ApplyToProperty();
    NotifyValueChanged();
}

int ZelPropertyComponent::GetPreferredHeight() const
{
    return property_.IsInline() ? preferredHeight_ : kNotInlineHeight;
}

int ZelPropertyComponent::GetFilterOperator()
{
    return operator_ != nullptr ? operator_->getSelectedId() : 0;
}

void ZelPropertyComponent::SetFilterOperator(int code)
{
    if (operator_ != nullptr)
        operator_->setSelectedId(code, juce::sendNotificationAsync);
}

void ZelPropertyComponent::ClearValue()
{
    SetValueText({}, {});
}

int ZelPropertyComponent::GetLabelWidth() const
{
    if (const auto* panel = findParentComponentOfClass<ZelPropertyPanel>())
        return static_cast<int>(panel->GetLabelWidth());
    // A width of 450 gives 150, while 900 gives 200 rather than 300.
    return std::min(getWidth() / 3, 200);
}

juce::Rectangle<int> ZelPropertyComponent::GetWidgetArea() const
{
    const int w = getWidth();
    const int h = getHeight();
    // The label strip sits on top here. With a preferred height of 22 and a row of 300 by 88, the
    // widget gets x 1, y 22, width 298 and height 64, which leaves two pixels free at the bottom.
    if (!property_.IsInline())
        return {1, preferredHeight_, w - 2, h - preferredHeight_ - 2};
    const int labelWidth = GetLabelWidth();
    return {labelWidth, 1, w - labelWidth - 1, h - 3};
}

juce::Rectangle<int> ZelPropertyComponent::GetLabelArea() const
{
    const int w = getWidth();
    if (!property_.IsInline())
        return {1, 1, w - 2, preferredHeight_ - 2};
    return {1, 1, GetLabelWidth() - 1, getHeight() - 2};
}

void ZelPropertyComponent::paint(juce::Graphics& g)
{
    const juce::Rectangle<int> widget = GetWidgetArea();
    g.setColour(findColour(juce::BooleanPropertyComponent::backgroundColourId));
    g.fillRect(GetLabelArea());
    if (property_.IsInline())
    {
        g.setColour(findColour(juce::BooleanPropertyComponent::outlineColourId));
        // Drawn after the label fill, whose last column it covers.
        g.drawVerticalLine(widget.getX() - 1, 0.0f, static_cast<float>(getHeight()));
        g.drawHorizontalLine(getHeight() - 1, 0.0f, static_cast<float>(getWidth()));
    }
    const float alpha = property_.IsEditable() && isEnabled() ? 1.0f : 0.5f;
    g.setColour(findColour(ZelLookAndFeel::DefaultTextColourId).withMultipliedAlpha(alpha));
    // The height is capped at 20, so rows of 22 and of 88 both get a font height of 13.
    g.setFont(static_cast<float>(std::min(getHeight(), 20)) * 0.65f);
    const juce::Rectangle<int> text =
        property_.IsInline() ? juce::Rectangle<int>(3, widget.getY(), GetLabelWidth() - 5, widget.getHeight())
                             : juce::Rectangle<int>(2, 2, getWidth() - 4, preferredHeight_ - 4);
    g.drawFittedText(juce::String(property_.GetLabel().c_str()), text, juce::Justification::centredLeft, 1, 1.0f);
}

void ZelPropertyComponent::resized()
{
    const juce::Rectangle<int> widget = GetWidgetArea();
    // The grab area is wider than the 4 pixels the layout reserves: with the widget at x 100 it
    // covers 95 to 102.
    splitBar_->setBounds(widget.getX() - 5, widget.getY(), 8, widget.getHeight());
    // A drag starts from the position stored in the layout, not from the bar's bounds, so the
    // layout must follow each resize.
    splitBar_->Synchronise(GetLabelWidth(), getWidth());
    // Child 0 is the split bar. The result is null until the subclass has added its widget, and
    // then only the bar is placed.
    if (juce::Component* body = getChildComponent(1))
        body->setBounds(widget);
}
