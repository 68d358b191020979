#pragma once
// The scrolling list of property editors.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

#include "ui/properties/ZelPropertyComponent.h"

/**
    Shows property editors in sections stacked in a viewport, with one label column whose width
    the user sets by dragging any row's split (0 means automatic: a third of the panel's width, at
    most 200). SetProperties makes the right editor for each property and listens to it; property
    changes reach the panel's listeners. An empty panel shows the translated "(nothing selected)".
    Owns its sections and their editors. Message thread only; not copyable.
*/
class ZelPropertyPanel : public juce::Component, public ZelPropertyComponent::ZelPropListener
{
public:
    /** Told of a property the user changed. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void PropertyChanged(ZelProperty& property) = 0;
    };

    /** The editors of one section; a name gives it a 22-pixel title strip. */
    class SectionComponent : public juce::Component
    {
    public:
        SectionComponent(const juce::String& name, std::vector<std::unique_ptr<ZelPropertyComponent>> editors);
        ~SectionComponent() override;

        int GetPreferredHeight() const;
        const std::vector<std::unique_ptr<ZelPropertyComponent>>& GetEditors() const { return editors_; }
        void resized() override;

    private:
        std::vector<std::unique_ptr<ZelPropertyComponent>> editors_;
        int titleHeight_;
        bool open_ = true;
    };

    /** The viewed component: owns the sections in display order. */
    class PropertyHolderComponent : public juce::Component
    {
    public:
        PropertyHolderComponent();
        ~PropertyHolderComponent() override;

        /** Stacks the sections at the width and sizes itself to them. */
        void UpdateLayout(int width);
        std::vector<std::unique_ptr<SectionComponent>>& GetSections() { return sections_; }

    private:
        std::vector<std::unique_ptr<SectionComponent>> sections_;
    };

    ZelPropertyPanel();
    ~ZelPropertyPanel() override;

    /** Clears the panel and shows one section of editors made for the properties (not in filter
        mode); a property without an editor is skipped. */
    void SetProperties(const std::vector<ZelProperty>& properties);
    /** Shows the editors as a further section (also when there are none). */
    void AddSection(std::vector<std::unique_ptr<ZelPropertyComponent>> editors);
    /** Deletes every section and editor. */
    void Clear();
    bool IsEmpty() const;
    /** Appends every editor, section by section. */
    void GetEditors(std::vector<ZelPropertyComponent*>& editors) const;
    /** The label column's width: the width set, or without one a third of the panel's width (at
        most 200). */
    double GetLabelWidth() const;
    void SetLabelWidth(double width, bool relayout);
    /** In each section, clears the first editor labelled as the property (ignoring case) when its
        property differs, and dims its label background. */
    void MarkDifferingValue(const ZelProperty& property);
    /** ApplyIfModified on every editor, in order. */
    void FlushEdits();
    /** Not owned; each listener is added once. */
    void AddListener(Listener* listener);
    void RemoveListener(Listener* listener);
    juce::Viewport& GetViewport() { return viewport_; }
    const juce::String& GetEmptyMessage() const { return emptyMessage_; }

    /** Tells the panel's listeners; stops when a listener deletes the panel. */
    void PropertyChanged(ZelPropertyComponent* editor) override;

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    void UpdateHolder();

    juce::Viewport viewport_;
    std::unique_ptr<PropertyHolderComponent> holder_;
    juce::String emptyMessage_;
    std::vector<Listener*> listeners_;
    double labelWidth_ = 0.0;

    JUCE_DECLARE_NON_COPYABLE(ZelPropertyPanel)
};
