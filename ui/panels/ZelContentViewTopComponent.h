#pragma once
// The upper part of the content view: the tree of rows beside the list of allowed child names.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/**
    A tree view, a vertical resizer bar and a list box side by side (tree at least 20 px, preferred
    70 %; bar 8 px; list at least 20 px, preferred 30 %). The list box has a one-pixel outline and a
    one-pixel outline is painted around the tree. The list's model is not owned. Message thread
    only; not copyable.
*/
class ZelContentViewTopComponent : public juce::Component
{
public:
    explicit ZelContentViewTopComponent(juce::ListBoxModel* namesModel);
    ~ZelContentViewTopComponent() override;

    juce::TreeView& GetTree();
    juce::ListBox& GetNamesList();

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    juce::StretchableLayoutManager layout_;
    std::unique_ptr<juce::TreeView> tree_;
    std::unique_ptr<juce::StretchableLayoutResizerBar> bar_;
    std::unique_ptr<juce::ListBox> names_;

    JUCE_DECLARE_NON_COPYABLE(ZelContentViewTopComponent)
};
