#pragma once
// The editor of colour properties (type 8).

#include <memory>
#include <string>

#include "ui/properties/ZelOperatorFilterComponent.h"
#include "ui/properties/ZelWrappedPropertyComponent.h"
#include "ui/toolkit/ZelColourSelector.h"

/**
    A colour swatch; a press opens a colour selector in a call-out box. Values are 0xRRGGBB written
    as decimal integers (alpha dropped). A text that does not read as an integer leaves the colour.
    Message thread only.
*/
class ZelColourPropertyComponent : public ZelWrappedPropertyComponent
{
public:
    class InternalWrapperComponent;

    /** The swatch: the shown colour over a checkerboard with its hexadecimal text. */
    class ColourPropertyComponent : public juce::Component, public ZelColourSelector::Listener
    {
    public:
        explicit ColourPropertyComponent(InternalWrapperComponent& owner);
        /** Closes a call-out still open, so its selector never calls back into a deleted swatch. */
        ~ColourPropertyComponent() override;

        juce::Colour GetColour() const { return colour_; }
        void SetColour(juce::Colour colour);
        /** The open call-out box, null when none. */
        juce::CallOutBox* GetCallOutBox() const;

        void paint(juce::Graphics& g) override;
        void mouseDown(const juce::MouseEvent& event) override;
        void ColourSelected(juce::Colour colour) override;
        void SelectionCancelled() override;

    private:
        void CloseCallOut();

        InternalWrapperComponent& owner_;
        juce::Colour colour_;
        juce::Component::SafePointer<juce::CallOutBox> callOut_;

        JUCE_DECLARE_NON_COPYABLE(ColourPropertyComponent)
    };

    /** The body: the swatch, the operator component and the accepted and revert colours. */
    class InternalWrapperComponent : public ZelPropertyBody
    {
    public:
        InternalWrapperComponent(ZelColourPropertyComponent& owner, bool filterMode);
        ~InternalWrapperComponent() override;

        ColourPropertyComponent& GetSwatch() { return *swatch_; }
        ZelOperatorFilterComponent* GetOperator() override { return operator_.get(); }
        /** The shown colour as 0xRRGGBB. */
        int GetShownValue() const;

        void ApplyToProperty() override;
        bool IsModified() const override;
        void AcceptValue() override;
        void RevertValue() override;
        void SetValueText(const std::wstring& value, const std::wstring& secondValue) override;

        void resized() override;
        /** The user chose a colour in the selector. */
        void ColourChosen(juce::Colour colour);

    private:
        ZelColourPropertyComponent& owner_;
        std::unique_ptr<ColourPropertyComponent> swatch_;
        std::unique_ptr<ZelOperatorFilterComponent> operator_;
        int accepted_ = 0;
        int revert_ = 0;
    };

    ZelColourPropertyComponent(const ZelProperty& property, bool filterMode);
    ~ZelColourPropertyComponent() override;

    InternalWrapperComponent& GetBody() { return static_cast<InternalWrapperComponent&>(GetBodyBase()); }

    /** The opaque colour of a 0xRRGGBB value. */
    static juce::Colour ColourOf(int rgb);
};
