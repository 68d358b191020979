/*
 * Stacks property editors in sections inside a scrolling viewport and keeps one label width for
 * all of them. SetProperties builds the editors and registers the panel as their listener,
 * AddSection takes ownership of them, and UpdateHolder recomputes heights and widths after each
 * change. Changes flow back from an editor through the virtual PropertyChanged, which a subclass
 * can replace. Clear deletes the editors, so pointers obtained from GetEditors are valid only
 * until then.
 */
#include "ui/properties/ZelPropertyPanel.h"

#include <algorithm>

#include "common/VyTextUtils.h"
#include "common/VyTranslations.h"
#include "ui/properties/detail/ComponentListeners.h"
#include "ui/properties/detail/EditorWidgets.h"
#include "ui/toolkit/ZelLookAndFeel.h"

namespace
{
constexpr int kSectionTitleHeight = 22;
constexpr int kEmptyMessageHeight = 30;

std::u16string LoweredUnits(const std::wstring& text)
{
    return zel::properties::detail::ToUtf16Units(juce::String(text.c_str()).toLowerCase().toWideCharPointer());
}

// Equal ignoring case: same length in UTF-16 code units, equal unit by unit after lowering.
bool EqualsIgnoringCase(const std::wstring& left, const std::wstring& right)
{
    return LoweredUnits(left) == LoweredUnits(right);
}
} // namespace

// An empty name means no title strip, which is the case for the sections AddSection makes.
ZelPropertyPanel::SectionComponent::SectionComponent(const juce::String& name,
                                                     std::vector<std::unique_ptr<ZelPropertyComponent>> editors)
    : juce::Component(name), editors_(std::move(editors)), titleHeight_(name.isNotEmpty() ? kSectionTitleHeight : 0)
{
    for (const auto& editor : editors_)
        addAndMakeVisible(*editor);
}

ZelPropertyPanel::SectionComponent::~SectionComponent() = default;

int ZelPropertyPanel::SectionComponent::GetPreferredHeight() const
{
    int height = titleHeight_;
    // A closed section is only as high as its title. An open one without a title that holds two
    // inline rows and one of 88 is 22 + 22 + 88 = 132 high.
    if (open_)
    {
        for (const auto& editor : editors_)
            height += editor->GetPreferredHeight();
    }
    return height;
}

void ZelPropertyPanel::SectionComponent::resized()
{
    int y = titleHeight_;
    // Rows are placed even while the section is closed; they then lie below its bounds and are
    // clipped.
    for (const auto& editor : editors_)
    {
        const int height = editor->GetPreferredHeight();
        editor->setBounds(1, y, getWidth() - 2, height);
        y += height;
    }
}

ZelPropertyPanel::PropertyHolderComponent::PropertyHolderComponent() = default;

ZelPropertyPanel::PropertyHolderComponent::~PropertyHolderComponent() = default;

void ZelPropertyPanel::PropertyHolderComponent::UpdateLayout(int width)
{
    int y = 0;
    for (const auto& section : sections_)
    {
        const int height = section->GetPreferredHeight();
        section->setBounds(0, y, width, height);
        y += height;
    }
    setSize(width, y);
    repaint();
}

ZelPropertyPanel::ZelPropertyPanel()
    : holder_(std::make_unique<PropertyHolderComponent>()), emptyMessage_(Translate(L"(nothing selected)").c_str())
{
    addAndMakeVisible(viewport_);
    // False leaves ownership with holder_; the viewport must not delete it as well.
    viewport_.setViewedComponent(holder_.get(), false);
}

ZelPropertyPanel::~ZelPropertyPanel()
{
    // Detached first so that the viewport never refers to a holder that is already destroyed.
    viewport_.setViewedComponent(nullptr, false);
}

// Rows keep the order of the list. An empty list still adds a section, so the panel then counts as
// not empty and shows no message; use Clear to get the message back.
void ZelPropertyPanel::SetProperties(const std::vector<ZelProperty>& properties)
{
    Clear();
    std::vector<std::unique_ptr<ZelPropertyComponent>> editors;
    for (const ZelProperty& property : properties)
    {
        std::unique_ptr<ZelPropertyComponent> editor = property.CreateEditor(false);
        if (editor == nullptr)
            continue;
        editor->AddListener(this);
        editors.push_back(std::move(editor));
    }
    AddSection(std::move(editors));
}

// Does not register the panel with the editors. A caller that passes its own must add the
// listener, as SetProperties does, for their changes to arrive here.
void ZelPropertyPanel::AddSection(std::vector<std::unique_ptr<ZelPropertyComponent>> editors)
{
    // The first section has to wipe the empty message painted by the panel itself.
    if (IsEmpty())
        repaint();
    auto section = std::make_unique<SectionComponent>(juce::String(), std::move(editors));
    holder_->addAndMakeVisible(*section);
    holder_->GetSections().push_back(std::move(section));
    UpdateHolder();
}

void ZelPropertyPanel::Clear()
{
    if (IsEmpty())
        return;
    // The sections are taken out of the component tree before they are destroyed along with their
    // editors.
    holder_->removeAllChildren();
    holder_->GetSections().clear();
    UpdateHolder();
    repaint();
}

bool ZelPropertyPanel::IsEmpty() const
{
    return holder_->GetSections().empty();
}

// Appends to the vector without clearing it. The sections keep ownership of the editors.
void ZelPropertyPanel::GetEditors(std::vector<ZelPropertyComponent*>& editors) const
{
    for (const auto& section : holder_->GetSections())
    {
        for (const auto& editor : section->GetEditors())
            editors.push_back(editor.get());
    }
}

double ZelPropertyPanel::GetLabelWidth() const
{
    // Zero or less means that no width has been set; the default then follows the panel's width,
    // not that of a row.
    if (labelWidth_ > 0.0)
        return labelWidth_;
    return std::min(getWidth() / 3, 200);
}

void ZelPropertyPanel::SetLabelWidth(double width, bool relayout)
{
    labelWidth_ = width;
    if (!relayout)
        return;
    std::vector<ZelPropertyComponent*> editors;
    GetEditors(editors);
    for (ZelPropertyComponent* editor : editors)
    {
        // Called directly because the row's bounds stay the same, so setting them again would not
        // trigger a layout. It does not lead back to hasBeenMoved, so a drag cannot loop.
        editor->resized();
        editor->repaint();
    }
    holder_->repaint();
}

// Editors are matched by label, and only the first match in each section is considered. A label
// without an editor here is ignored.
void ZelPropertyPanel::MarkDifferingValue(const ZelProperty& property)
{
    for (const auto& section : holder_->GetSections())
    {
        const auto& editors = section->GetEditors();
        const auto found = std::find_if(editors.begin(), editors.end(), [&](const auto& editor) {
            return EqualsIgnoringCase(editor->GetProperty().GetLabel(), property.GetLabel());
        });
        if (found == editors.end() || !(*found)->GetProperty().Differs(property))
            continue;
        ZelPropertyComponent& editor = **found;
        // Clearing also accepts the empty value, so the field does not count as modified and is
        // not sent as an edit.
        editor.ClearValue();
        const int id = juce::BooleanPropertyComponent::backgroundColourId;
        // The base colour comes from the section, not the editor, so marking the same row for a
        // third item keeps the factor at 0.6 instead of lowering it to 0.36.
        editor.setColour(id, section->findColour(id).withMultipliedAlpha(0.6f));
        editor.repaint();
    }
}

void ZelPropertyPanel::FlushEdits()
{
    std::vector<ZelPropertyComponent*> editors;
    GetEditors(editors);
    // Notifies as a user change does, so each pending edit ends up in PropertyChanged.
    for (ZelPropertyComponent* editor : editors)
        editor->ApplyIfModified();
}

void ZelPropertyPanel::AddListener(Listener* listener)
{
    zel::properties::detail::AddListenerOnce(listeners_, listener);
}

void ZelPropertyPanel::RemoveListener(Listener* listener)
{
    zel::properties::detail::RemoveListenerFrom(listeners_, listener);
}

void ZelPropertyPanel::PropertyChanged(ZelPropertyComponent* editor)
{
    zel::properties::detail::CallListenersWhileAlive(*this, listeners_,
                                                     [&](Listener& listener) { listener.PropertyChanged(editor->GetProperty()); });
}

void ZelPropertyPanel::paint(juce::Graphics& g)
{
    g.fillAll(findColour(ZelLookAndFeel::WidgetBackgroundColourId));
    if (!IsEmpty())
        return;
    g.setColour(findColour(ZelLookAndFeel::DefaultTextColourId));
    g.setFont(14.0f);
    g.drawText(emptyMessage_, 0, 0, getWidth(), kEmptyMessageHeight, juce::Justification::centred, true);
}

void ZelPropertyPanel::resized()
{
    viewport_.setBounds(getLocalBounds());
    UpdateHolder();
}

// The first layout may make the scroll bar appear or vanish, which changes the visible width. If
// 300 shrinks to 288, say, the rows are laid out again at 288. Row heights do not depend on the
// width, so the second pass keeps the total height and no third is needed.
void ZelPropertyPanel::UpdateHolder()
{
    const int width = viewport_.getMaximumVisibleWidth();
    holder_->UpdateLayout(width);
    const int widthAfter = viewport_.getMaximumVisibleWidth();
    if (widthAfter != width)
        holder_->UpdateLayout(widthAfter);
}
