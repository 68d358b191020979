#pragma once
// The contents of the annotation panel: who made the shape and when, its text and its look.

#include "ui/toolkit/VyPostInit.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <vector>

class VyAnnotShape;

/**
    Shows the selected annotation shapes, or the defaults of new shapes when none is selected, and
    tells its listeners what the user changes. Modes: 0 nothing selected (the controls edit the
    defaults, which are set and saved as they change), 1 one text note, 2 one shape of another kind,
    3 several shapes, 4 one shape the user may not change (only the information labels). The
    initial values come from the defaults in the post-initialisation step. Colours are shown packed
    as ARGB. Message thread only.
*/
class VyAnnotMainComp : public juce::Component,
                        public juce::Button::Listener,
                        public juce::TextEditor::Listener,
                        public juce::Slider::Listener,
                        public VyPostInit
{
public:
    /** Told of every change the user makes; the base ignores all. */
    class VyAnnotMainCompListener
    {
    public:
        virtual ~VyAnnotMainCompListener();
        virtual void TextChanged(const juce::String& text);
        virtual void LineColourChanged(juce::Colour colour);
        virtual void BackgroundColourChanged(juce::Colour colour);
        virtual void TextColourChanged(juce::Colour colour);
        virtual void LineWidthChanged(double width);
        virtual void TextSizeChanged(double size);
    };

    VyAnnotMainComp();
    ~VyAnnotMainComp() override;

    /** Shows the shapes (not owned) and picks the mode; with focus, the text editor of a note the
        user may change takes the keyboard focus. */
    void SetShapes(const std::vector<VyAnnotShape*>& shapes, bool focus);
    /** Adds the listener (not owned) once. */
    void AddListener(VyAnnotMainCompListener* listener);
    /** The author and time labels for the shapes shown. */
    void UpdateInfo();

    int GetMode() const { return mode_; }
    bool IsEditingDefaults() const { return editingDefaults_; }
    std::uint32_t GetLineColour() const { return lineColour_; }
    std::uint32_t GetBackgroundColour() const { return backgroundColour_; }
    std::uint32_t GetTextColour() const { return textColour_; }

    juce::Label& GetAuthorLabel() { return author_; }
    juce::Label& GetCreationLabel() { return creation_; }
    juce::Label& GetModificationLabel() { return modification_; }
    juce::TextEditor& GetTextEditor() { return text_; }
    juce::Slider& GetLineWidthSlider() { return lineWidth_; }
    juce::Slider& GetTextSizeSlider() { return textSize_; }
    juce::TextButton& GetLineColourButton() { return lineColourButton_; }
    juce::TextButton& GetBackgroundColourButton() { return backgroundButton_; }
    juce::TextButton& GetTextColourButton() { return textColourButton_; }
    juce::Label& GetLineColourSwatch() { return lineColourSwatch_; }
    juce::Label& GetBackgroundSwatch() { return backgroundSwatch_; }
    juce::Label& GetTextColourSwatch() { return textColourSwatch_; }

    /** Swatches and sliders from the defaults of new shapes. */
    void PostInit() override;
    void resized() override;
    void buttonClicked(juce::Button* button) override;
    void textEditorTextChanged(juce::TextEditor& editor) override;
    void sliderValueChanged(juce::Slider* slider) override;

private:
    /** Enables the controls of the mode; mode 0 shows the defaults unless told not to (before the
        post-initialisation step). */
    void SetMode(int mode, bool showDefaults = true);
    void ShowDefaults();
    void ShowColour(juce::Label& swatch, std::uint32_t& shown, std::uint32_t colour);
    /** Runs the colour dialog on the shown colour; true with the new colour when confirmed. */
    static bool SelectColour(std::uint32_t shown, std::uint32_t& chosen);
    template <class Call>
    void Notify(Call call);

    juce::Label author_;
    juce::Label creation_;
    juce::Label modification_;
    juce::TextEditor text_;
    juce::Label lineWidthCaption_;
    juce::Slider lineWidth_;
    juce::Label lineColourCaption_;
    juce::Label lineColourSwatch_;
    juce::TextButton lineColourButton_;
    juce::Label backgroundCaption_;
    juce::Label backgroundSwatch_;
    juce::TextButton backgroundButton_;
    juce::Label textColourCaption_;
    juce::Label textColourSwatch_;
    juce::TextButton textColourButton_;
    juce::Label textSizeCaption_;
    juce::Slider textSize_;

    std::uint32_t lineColour_ = 0;
    std::uint32_t backgroundColour_ = 0;
    std::uint32_t textColour_ = 0;
    int mode_ = 0;
    bool editingDefaults_ = true;
    bool registered_ = false;
    std::vector<VyAnnotShape*> shapes_;
    std::vector<VyAnnotMainCompListener*> listeners_;
};
