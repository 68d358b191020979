#include "ui/panels/ZelTemplateBoxPalette.h"

#include "InDesignModel/Interfaces/IKelItemSuite.h"
#include "common/VyTranslations.h"
#include "host/base/UIDList.h"
#include "host/objects/InterfacePtr.h"
#include "host/selection/ActiveSelections.h"
#include "ui/session/VyLocalLoginUtils.h"
#include "ui/toolkit/VyPostInitManager.h"

#include <algorithm>

namespace
{

ZelTemplateBoxPalette* gTemplateBoxPalette = nullptr;

constexpr int kTemplateBoxMinWidth = 140;
constexpr int kTemplateBoxMinHeight = 50;
// The toggle's button colour, which marks a mixed state.
constexpr int kTemplateBoxButtonColourId = juce::TextButton::buttonColourId;
const juce::Colour kTemplateBoxMixedColour{0xFFFF0000};

// Shows a flag: red and unticked when the frames disagree, else the flag in the look and feel's
// colour (taken from the look and feel, so that it follows a change of the colour scheme).
void ShowTemplateBoxFlag(juce::ToggleButton& toggle, bool value, bool mixed)
{
    if (mixed) {
        toggle.setColour(kTemplateBoxButtonColourId, kTemplateBoxMixedColour);
        toggle.setToggleState(false, juce::dontSendNotification);
        return;
    }
    toggle.removeColour(kTemplateBoxButtonColourId);
    toggle.setToggleState(value, juce::dontSendNotification);
}

} // namespace

ZelTemplateBoxPalette::ZelTemplateBoxPalette()
    : templateToggle_(juce::String(Translate(L"Template box").c_str())),
      replaceToggle_(juce::String(Translate(L"Replace tags").c_str()))
{
    setOpaque(true);
    setEnabled(false);
    setWantsKeyboardFocus(false);
    setMouseClickGrabsKeyboardFocus(false);
    for (juce::ToggleButton* toggle : {&templateToggle_, &replaceToggle_}) {
        toggle->setEnabled(false);
        toggle->addListener(this);
        addAndMakeVisible(*toggle);
    }
    gTemplateBoxPalette = this;
    if (!VyPostInitManager::GetInstance().Register(this))
        PostInit();
    // A palette opened after the last selection change shows that selection: the next report comes
    // only with the next change.
    OnSelectionChanged(hs::selection::ActiveSelection());
}

ZelTemplateBoxPalette::~ZelTemplateBoxPalette()
{
    VyPostInitManager::GetInstance().Unregister(this);
    if (gTemplateBoxPalette == this)
        gTemplateBoxPalette = nullptr;
}

ZelTemplateBoxPalette* ZelTemplateBoxPalette::GetInstance()
{
    return gTemplateBoxPalette;
}

void ZelTemplateBoxPalette::PostInit()
{
    if (!VyLocalLoginUtils::GetInstance().IsLocalMode())
        setEnabled(true);
}

void ZelTemplateBoxPalette::OnSelectionChanged(hs::IPMUnknown* selection)
{
    frames_.clear();
    if (const hs::InterfacePtr<IKelItemSuite> items(selection, IKelItemSuite::kDefaultIID);
        items && items->IsSelectionEmpty() == hs::kSuccess) {
        hs::UIDList selected;
        items->GetSelectedItems(selected);
        for (hs::int32 i = 0; i < selected.Length(); ++i)
            frames_.emplace_back(selected.GetRef(i));
    }

    const bool isTemplate = !frames_.empty() && frames_.front().IsTemplate();
    const bool replaceTags = !frames_.empty() && frames_.front().IsReplaceTags();
    const bool mixedTemplate = std::any_of(frames_.begin(), frames_.end(),
                                           [&](const KelPageItem& frame) { return frame.IsTemplate() != isTemplate; });
    const bool mixedReplace = std::any_of(frames_.begin(), frames_.end(), [&](const KelPageItem& frame) {
        return frame.IsReplaceTags() != replaceTags;
    });
    ShowTemplateBoxFlag(templateToggle_, isTemplate, mixedTemplate);
    ShowTemplateBoxFlag(replaceToggle_, replaceTags, mixedReplace);
    templateToggle_.setEnabled(!frames_.empty());
    replaceToggle_.setEnabled(!frames_.empty());
}

void ZelTemplateBoxPalette::buttonClicked(juce::Button* button)
{
    if (button != &templateToggle_ && button != &replaceToggle_)
        return;
    button->removeColour(kTemplateBoxButtonColourId);
    const bool state = button->getToggleState();
    for (KelPageItem& frame : frames_) {
        if (button == &templateToggle_)
            frame.SetTemplate(state);
        else
            frame.SetReplaceTags(state);
    }
}

juce::Point<int> ZelTemplateBoxPalette::ConstrainSize(int width, int height)
{
    return {std::max(width, kTemplateBoxMinWidth), std::max(height, kTemplateBoxMinHeight)};
}

void ZelTemplateBoxPalette::FlagToggle::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    // The look and feel draws a toggle without its button colour; a colour set on the toggle fills
    // the tick box, which lies where the look and feel puts it: at x 4, vertically centred, as wide
    // as 1.1 times the label's font height (at most 15, three quarters of the toggle's height).
    if (isColourSpecified(kTemplateBoxButtonColourId)) {
        const float tickSide = std::min(15.0f, static_cast<float>(getHeight()) * 0.75f) * 1.1f;
        g.setColour(findColour(kTemplateBoxButtonColourId));
        g.fillRoundedRectangle(4.0f, (static_cast<float>(getHeight()) - tickSide) * 0.5f, tickSide, tickSide, 4.0f);
    }
    juce::ToggleButton::paintButton(g, highlighted, down);
}

void ZelTemplateBoxPalette::resized()
{
    templateToggle_.setBounds(5, 5, 120, 20);
    replaceToggle_.setBounds(5, 25, 120, 20);
}
