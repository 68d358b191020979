#pragma once
// The tab container of the object property component.

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/**
    A juce::TabbedComponent with its tabs at the top that tells its listeners which tab became
    current and keeps every tab's background in the look and feel's widget background (colour 4).
    Listeners are not owned, each added once, told in the order they were added; one may remove
    itself or delete the component while being told (the rest are then not called). Message thread
    only; not copyable.
*/
class ZelTabbedComponent : public juce::TabbedComponent
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void TabChanged(int newTabIndex) = 0;
    };

    ZelTabbedComponent();
    ~ZelTabbedComponent() override;

    void AddListener(Listener* listener);
    void RemoveListener(Listener* listener);

    void currentTabChanged(int newCurrentTabIndex, const juce::String& newCurrentTabName) override;
    void lookAndFeelChanged() override;

private:
    std::vector<Listener*> listeners_;

    JUCE_DECLARE_NON_COPYABLE(ZelTabbedComponent)
};
