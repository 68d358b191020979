/*
 * Builds the combo box and refresh button and turns their JUCE callbacks into calls to the
 * registered listeners. A user's choice is stored before the listeners hear of it, while
 * SetSelectedQueryId changes the selection silently.
 */
#include "ui/browser/QuerySelectorComp.h"

#include "ui/browser/QuerySelectorCompListener.h"
#include "ui/toolkit/ZelButtonIcon.h"

QuerySelectorComp::QuerySelectorComp()
{
    queries_ = std::make_unique<juce::ComboBox>("Queries");
    queries_->addListener(this);
    addAndMakeVisible(*queries_);
    refreshButton_ = std::make_unique<ZelButtonIcon>(0, "Refresh");
    refreshButton_->setButtonText("Refresh");
    refreshButton_->addListener(this);
    refreshButton_->setEnabled(true);
    addAndMakeVisible(*refreshButton_);
}

QuerySelectorComp::~QuerySelectorComp()
{
    refreshButton_.reset();
    queries_.reset();
}

void QuerySelectorComp::AddListener(QuerySelectorCompListener* listener)
{
    listeners_.Add(listener);
}

juce::ComboBox& QuerySelectorComp::GetQueriesComboBox()
{
    return *queries_;
}

ZelButtonIcon& QuerySelectorComp::GetRefreshButton()
{
    return *refreshButton_;
}

int QuerySelectorComp::GetSelectedQueryId() const
{
    return selectedQueryId_;
}

void QuerySelectorComp::SetSelectedQueryId(int queryId)
{
    selectedQueryId_ = queryId;
    // Without notification comboBoxChanged does not run, so a selection set by code isn't reported
    // as the user's choice.
    queries_->setSelectedId(queryId, juce::dontSendNotification);
}

void QuerySelectorComp::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // The button is a square as high as the component, with a gap of 4 before it. At 200 × 24 the
    // box is 172 wide and the button starts at 176.
    queries_->setBounds(0, 0, w - h - 4, h);
    refreshButton_->setBounds(w - h, 0, h, h);
}

void QuerySelectorComp::comboBoxChanged(juce::ComboBox* box)
{
    if (box != queries_.get())
        return;
    selectedQueryId_ = queries_->getSelectedId();
    // Id 0 is the combo box's value for no selection: it is stored but not announced.
    if (selectedQueryId_ != 0)
    {
        // A local copy gives each listener the same id, even if one of them sets another selection
        // during the call.
        const int queryId = selectedQueryId_;
        listeners_.Call([queryId](QuerySelectorCompListener& listener) { listener.QuerySelected(queryId); });
    }
}

void QuerySelectorComp::buttonClicked(juce::Button* button)
{
    if (button != refreshButton_.get())
        return;
    const juce::ModifierKeys modifiers = refreshButton_->GetLastModifiers();
    listeners_.Call([modifiers](QuerySelectorCompListener& listener) { listener.RefreshRequested(modifiers); });
}
