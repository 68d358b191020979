/*
 * Puts a tree and a list box side by side with a draggable bar between them. One layout manager
 * places all three, and its item numbers 0, 1 and 2 must match the order of the parts array in
 * resized.
 */
#include "ui/panels/ZelContentViewTopComponent.h"

ZelContentViewTopComponent::ZelContentViewTopComponent(juce::ListBoxModel* namesModel)
    : tree_(std::make_unique<juce::TreeView>("ContentTree")),
      bar_(std::make_unique<juce::StretchableLayoutResizerBar>(&layout_, 1, true)),
      names_(std::make_unique<juce::ListBox>("AllowedNames", namesModel))
{
    layout_.setItemLayout(0, 20, -1.0, -0.7);
    layout_.setItemLayout(1, 8, 8, 8);
    layout_.setItemLayout(2, 20, -1.0, -0.3);
    tree_->setRootItemVisible(true);
    names_->setOutlineThickness(1);
    addAndMakeVisible(*tree_);
    addAndMakeVisible(*bar_);
    addAndMakeVisible(*names_);
}

ZelContentViewTopComponent::~ZelContentViewTopComponent() = default;

juce::TreeView& ZelContentViewTopComponent::GetTree()
{
    return *tree_;
}

juce::ListBox& ZelContentViewTopComponent::GetNamesList()
{
    return *names_;
}

void ZelContentViewTopComponent::paint(juce::Graphics& g)
{
    g.setColour(findColour(juce::ListBox::outlineColourId));
    g.drawRect(tree_->getBounds().expanded(1), 1);
}

void ZelContentViewTopComponent::resized()
{
    juce::Component* parts[] = {tree_.get(), bar_.get(), names_.get()};
    // The false lays the parts out along the width, and the true gives each of them the full
    // height.
    layout_.layOutComponents(parts, 3, 0, 0, getWidth(), getHeight(), false, true);
}
