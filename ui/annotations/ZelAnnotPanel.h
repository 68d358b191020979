#pragma once
// The annotation palette's component: the selected shapes and their look, or the defaults.

#include "ui/annotations/VyAnnotMainComp.h"
#include "ui/toolkit/JuceIDPanel.h"

#include <vector>

/**
    Holds the main component and applies its changes to the shapes it shows: each change touches the
    shape and refreshes it (its area redrawn in the front view, the front document marked modified,
    the information labels updated). While it exists it is the process-wide current panel, which
    the annotation tools and the document's annotations reach through GetCurrent. Accepts no size
    below 390 × 250. Message thread only.
*/
class ZelAnnotPanel : public JuceIDPanel, public VyAnnotMainComp::VyAnnotMainCompListener
{
public:
    /** The panel that exists, or null. */
    static ZelAnnotPanel* GetCurrent();

    ZelAnnotPanel();
    ~ZelAnnotPanel() override;

    /** Remembers the shapes (not owned) and shows them. */
    void SetShapes(const std::vector<VyAnnotShape*>& shapes, bool focus);
    const std::vector<VyAnnotShape*>& GetShapes() const { return shapes_; }
    VyAnnotMainComp& GetMainComp() { return main_; }

    juce::Point<int> ConstrainSize(int width, int height) override;
    void resized() override;

    void TextChanged(const juce::String& text) override;
    void LineColourChanged(juce::Colour colour) override;
    void BackgroundColourChanged(juce::Colour colour) override;
    void TextColourChanged(juce::Colour colour) override;
    void LineWidthChanged(double width) override;
    void TextSizeChanged(double size) override;

private:
    /** Redraws the shape in the front view and marks the front document modified. */
    void Refresh(VyAnnotShape* shape);
    /** Touches and refreshes the shape. */
    void Changed(VyAnnotShape* shape);

    VyAnnotMainComp main_;
    std::vector<VyAnnotShape*> shapes_;
};
