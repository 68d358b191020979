#pragma once
// The compact query chooser above an item list: a combo box of queries and a refresh button.

#include "ui/toolkit/detail/OrderedListeners.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class QuerySelectorCompListener;
class ZelButtonIcon;

/**
    A combo box "Queries" (filled by its owner) and a square refresh button on its right. The user's
    choice of another query and refresh clicks go to the listeners in registration order. The
    selected id is the last one chosen or set; refilling the box without notification keeps it.
    Message thread only; not copyable.
*/
class QuerySelectorComp : public juce::Component, public juce::ComboBox::Listener, public juce::Button::Listener
{
public:
    QuerySelectorComp();
    ~QuerySelectorComp() override;

    /** Ignores null and a listener already added. Not owned. */
    void AddListener(QuerySelectorCompListener* listener);
    juce::ComboBox& GetQueriesComboBox();
    ZelButtonIcon& GetRefreshButton();
    int GetSelectedQueryId() const;
    /** Stores the id and selects it without notification; an unlisted id clears the selection. */
    void SetSelectedQueryId(int queryId);

    void resized() override;
    void comboBoxChanged(juce::ComboBox* box) override;
    void buttonClicked(juce::Button* button) override;

private:
    std::unique_ptr<juce::ComboBox> queries_;
    zel::toolkit::detail::OrderedListeners<QuerySelectorCompListener> listeners_;
    std::unique_ptr<ZelButtonIcon> refreshButton_;
    int selectedQueryId_ = 0;

    JUCE_DECLARE_NON_COPYABLE(QuerySelectorComp)
};
