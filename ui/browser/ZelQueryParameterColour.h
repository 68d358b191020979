#pragma once
// A colour query parameter.

#include "ui/browser/ZelQueryParameter.h"
#include "ui/toolkit/ZelColourSelector.h"

/**
    Kind 6: an RGB colour sent as a decimal integer (0xRRGGBB) and shown as six upper-case hexadecimal
    digits (the value masked with 0xFFFFFF, so -1 shows FFFFFF). Its editor is a swatch that opens a
    ZelColourSelector in a call-out box. Message thread only.
*/
class ZelQueryParameterColour : public ZelQueryParameter
{
public:
    /** The swatch: shows the colour and its text; a press opens the selector in a call-out. */
    class ColourPropertyComponent : public juce::Component, public ZelColourSelector::Listener
    {
    public:
        ColourPropertyComponent(ZelQueryParameterColour& owner, juce::Colour colour);
        /** Closes a call-out still open, so its selector never calls back into a deleted swatch. */
        ~ColourPropertyComponent() override;

        juce::Colour GetColour() const;
        /** The open call-out box, null when none. */
        juce::CallOutBox* GetCallOutBox() const;

        void paint(juce::Graphics& g) override;
        void mouseDown(const juce::MouseEvent& event) override;
        void ColourSelected(juce::Colour colour) override;
        void SelectionCancelled() override;

    private:
        ZelQueryParameterColour& owner_;
        juce::Colour colour_;
        juce::Component::SafePointer<juce::CallOutBox> callOut_;

        JUCE_DECLARE_NON_COPYABLE(ColourPropertyComponent)
    };

    ZelQueryParameterColour(std::wstring name, int markerFlag);
    ~ZelQueryParameterColour() override;

    /** Both texts from an RGB value. */
    void SetColour(int rgb);

    std::unique_ptr<juce::Component> CreateEditor() override;
    const std::wstring& GetDisplayText() override;
    const std::wstring& GetValue() override;
    /** The value text as given; the display text from it when it reads as an integer, else it stays. */
    void SetValue(const std::wstring& text) override;
    std::unique_ptr<ZelQueryParameter> Clone() const override;

private:
    std::wstring value_;
    std::wstring display_;
};
