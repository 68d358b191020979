#pragma once
// The annotation palette's component: the selected shapes and their look, or the defaults.

#include "commonZi/Annotations/VyAnnotLayer.h"
#include "ui/annotations/VyAnnotMainComp.h"
#include "ui/toolkit/JuceIDPanel.h"

#include <vector>

/**
    Holds the main component and applies its changes to the shapes it shows: each change touches the
    shape and refreshes it (its area redrawn in the front view, the front document marked modified,
    the information labels updated). While it exists it is the process-wide current panel, which
    the annotation tools and the document's annotations reach through GetCurrent. Accepts no size
    below 390 × 250. Message thread only.

    The shapes belong to the spreads' annotation layers, which the host frees and rebuilds
    underneath the panel (a page deleted or moved, an undo or redo that reads a layer back): the
    panel watches the layers of the shapes it shows and lets go of a shape before it leaves its
    layer, showing what is left. A shape that no layer holds is its caller's to keep alive.
*/
class ZelAnnotPanel : public JuceIDPanel,
                      public VyAnnotMainComp::VyAnnotMainCompListener,
                      private VyAnnotLayer::Watcher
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
    void ShapeLeaving(VyAnnotLayer& layer, VyAnnotShape& shape) override;
    void LayerGoing(VyAnnotLayer& layer) override;
    /** Watches the layers of the shapes shown, and only those. */
    void WatchLayers();
    /** Redraws the shape in the front view and marks the front document modified. */
    void Refresh(VyAnnotShape* shape);
    /** Touches and refreshes the shape. */
    void Changed(VyAnnotShape* shape);

    VyAnnotMainComp main_;
    std::vector<VyAnnotShape*> shapes_;
    std::vector<VyAnnotLayer*> layers_;
};
