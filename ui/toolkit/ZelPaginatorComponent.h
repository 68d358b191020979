#pragma once
// A one-line bar that pages through a result list fetched a page at a time.

#include "ui/toolkit/ZelPaginatorListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ZelButtonIcon;

/**
    First, previous, next and last icon buttons around a centred "page/pages" indicator. It keeps
    the index of the first row shown and the total number of rows; the page size P is the user's
    query page size (ZelLoginData::GetQueryPageSize), read afresh on every update and click. A
    button moves the first index, tells the listeners, then updates the indicator; the owner fetches
    that page and passes the new total back with SetTotal. With a page size of 0 or below the
    indicator is empty and every button is disabled; a click that still arrives does nothing.
    Message thread only; not copyable.
*/
class ZelPaginatorComponent : public juce::Component, public juce::Button::Listener
{
public:
    ZelPaginatorComponent();
    ~ZelPaginatorComponent() override;

    int GetFirstIndex() const { return firstIndex_; }
    /** Stores the first index and updates the indicator; no listener is told. */
    void SetFirstIndex(int firstIndex);
    /** Stores the total and updates the indicator; no listener is told. */
    void SetTotal(int total);
    int GetTotal() const { return total_; }
    /** Adds the listener unless it is null or already registered; not owned. */
    void AddListener(ZelPaginatorListener* listener);
    /** Enables the buttons that lead somewhere and sets the indicator text without notification. */
    void UpdateIndicator();

    void resized() override;
    void buttonClicked(juce::Button* button) override;

private:
    std::unique_ptr<ZelButtonIcon> nextButton_;
    std::unique_ptr<ZelButtonIcon> previousButton_;
    std::unique_ptr<ZelButtonIcon> firstButton_;
    std::unique_ptr<ZelButtonIcon> lastButton_;
    std::unique_ptr<juce::Label> pageIndicator_;
    juce::ListenerList<ZelPaginatorListener> listeners_;
    int firstIndex_ = 0;
    int total_ = 0;

    JUCE_DECLARE_NON_COPYABLE(ZelPaginatorComponent)
};
