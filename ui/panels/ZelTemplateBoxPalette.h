#pragma once
// The template-box palette: the template-box and replace-tags flags of the selected frames.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

#include "commonZi/KelPageItem.h"
#include "ui/toolkit/JuceIDPanel.h"
#include "ui/toolkit/VyPostInit.h"

namespace hs {
class IPMUnknown;
}

/**
    Two toggles that show and set the template-box and replace-tags flags of the frames of the last
    layout selection. A toggle whose flag differs between the frames is shown unticked in red; a
    click gives every frame the toggle's state. Both toggles are disabled without frames. A palette
    made while frames are selected shows them at once. Only one
    palette lives at a time (GetInstance, null while there is none). Starts disabled; post-
    initialisation enables it outside local mode. Message thread only; not copyable.
*/
class ZelTemplateBoxPalette : public JuceIDPanel, public juce::Button::Listener, public VyPostInit
{
public:
    ZelTemplateBoxPalette();
    ~ZelTemplateBoxPalette() override;

    static ZelTemplateBoxPalette* GetInstance();

    /** The selection observer's report (the front document's abstract selection, or null): keeps
        the selected items of the model's item suite as the frames and shows their flags. */
    void OnSelectionChanged(hs::IPMUnknown* selection);

    /** A toggle that shows a button colour set on it (the frames' mixed state) as the fill of its
        tick box; without one it looks as the look and feel draws it. */
    class FlagToggle : public juce::ToggleButton
    {
    public:
        explicit FlagToggle(const juce::String& text) : juce::ToggleButton(text) {}

    protected:
        void paintButton(juce::Graphics& g, bool highlighted, bool down) override;
    };

    juce::ToggleButton& GetTemplateToggle() { return templateToggle_; }
    juce::ToggleButton& GetReplaceToggle() { return replaceToggle_; }
    const std::vector<KelPageItem>& GetFrames() const { return frames_; }

    // JuceIDPanel: at least 140 by 50.
    juce::Point<int> ConstrainSize(int width, int height) override;
    void resized() override;

    void buttonClicked(juce::Button* button) override;

    // VyPostInit
    void PostInit() override;

private:
    FlagToggle templateToggle_;
    FlagToggle replaceToggle_;
    std::vector<KelPageItem> frames_;

    JUCE_DECLARE_NON_COPYABLE(ZelTemplateBoxPalette)
};
