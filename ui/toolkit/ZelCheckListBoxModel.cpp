/*
 * Builds list rows out of live components. refreshComponentForRow makes or reuses one
 * InternalCheckWrapper per visible row, and Update binds it to an entry. A press on the row or on
 * its check box goes through SelectRow; a completed click on the box also reaches the model
 * through buttonClicked and CheckChanged. The entry's flag lives in the model, and the toggle
 * state is a copy of it that Update refreshes.
 */
#include "ui/toolkit/ZelCheckListBoxModel.h"

#include "ui/toolkit/VyFonts.h"

#include <algorithm>

// The check box ---------------------------------------------------------------------------------

ZelCheckListBoxModel::InternalToggleButtonWrapper::InternalToggleButtonWrapper(InternalCheckWrapper& owner)
    : juce::ToggleButton(juce::String()), owner_(owner)
{
    setWantsKeyboardFocus(false);
    setMouseClickGrabsKeyboardFocus(false);
}

ZelCheckListBoxModel::InternalToggleButtonWrapper::~InternalToggleButtonWrapper() = default;

void ZelCheckListBoxModel::InternalToggleButtonWrapper::mouseDown(const juce::MouseEvent& event)
{
    // The row is selected on the press, so the selection is already right when the release flips
    // the box.
    owner_.SelectRow(event);
    juce::ToggleButton::mouseDown(event);
}

void ZelCheckListBoxModel::InternalToggleButtonWrapper::mouseUp(const juce::MouseEvent& event)
{
    // The base class fires the click in here, so the flag has changed before the focus moves.
    juce::ToggleButton::mouseUp(event);
    owner_.FocusListBox();
}

// The row ---------------------------------------------------------------------------------------

ZelCheckListBoxModel::InternalCheckWrapper::InternalCheckWrapper(ZelCheckListBoxModel& model, int row)
    : checkBox_(std::make_unique<InternalToggleButtonWrapper>(*this)), model_(model), row_(row)
{
    addAndMakeVisible(*checkBox_);
    checkBox_->setToggleState(model_.IsItemChecked(row_), juce::dontSendNotification);
    checkBox_->addListener(this);
    setWantsKeyboardFocus(false);
    setMouseClickGrabsKeyboardFocus(false);
}

ZelCheckListBoxModel::InternalCheckWrapper::~InternalCheckWrapper()
{
    checkBox_->removeListener(this);
}

void ZelCheckListBoxModel::InternalCheckWrapper::Update(int row)
{
    // Set first, because the lines below and paint look the entry up by row_; the list box reuses
    // a row component for other entries as it scrolls.
    row_ = row;
    // A notification here would come back through buttonClicked as if the user had clicked.
    checkBox_->setToggleState(model_.IsItemChecked(row_), juce::dontSendNotification);
    repaint();
}

void ZelCheckListBoxModel::InternalCheckWrapper::SelectRow(const juce::MouseEvent& event)
{
    // Passing true handles the press like a release: a plain click on one of several selected rows
    // leaves just that row selected at once.
    if (juce::ListBox* box = model_.GetListBox())
        box->selectRowsBasedOnModifierKeys(row_, event.mods, true);
    // The list box reports only changes of selection; this call also tells the model of a press on
    // a row already selected.
    model_.selectedRowsChanged(row_);
}

void ZelCheckListBoxModel::InternalCheckWrapper::FocusListBox()
{
    if (juce::ListBox* box = model_.GetListBox())
        box->grabKeyboardFocus();
}

void ZelCheckListBoxModel::InternalCheckWrapper::mouseDown(const juce::MouseEvent& event)
{
    SelectRow(event);
}

void ZelCheckListBoxModel::InternalCheckWrapper::mouseUp(const juce::MouseEvent&)
{
    FocusListBox();
}

void ZelCheckListBoxModel::InternalCheckWrapper::paint(juce::Graphics& g)
{
    // The text starts at x = 29, 5 pixels after the check box, which ends at 24 at its full width.
    const juce::Rectangle<int> area = getLocalBounds().reduced(2, 1).withTrimmedLeft(27);
    const juce::Font font = PlainFont(15.0f);
    const juce::ListBox* box = model_.GetListBox();
    const bool enabled = box == nullptr || box->isEnabled();
    g.setColour(findColour(juce::ListBox::textColourId).withMultipliedAlpha(enabled ? 1.0f : 0.5f));
    g.setFont(font);
    // As many whole lines as fit, but at least one: an area 38 high with a font height of 15 gives
    // 2.
    const int lines = std::max(1, static_cast<int>(static_cast<float>(area.getHeight()) / font.getHeight()));
    g.drawFittedText(juce::String(model_.GetItemText(row_).c_str()), area, juce::Justification::centredLeft, lines,
                     1.0f);
}

void ZelCheckListBoxModel::InternalCheckWrapper::resized()
{
    // The clamps keep narrow rows from giving negative sizes: a row 12 wide gets a box of 8, one
    // of 3 wide gets 0.
    checkBox_->setBounds(2, 1, std::min(22, std::max(0, getWidth() - 4)), std::max(0, getHeight() - 2));
}

void ZelCheckListBoxModel::InternalCheckWrapper::buttonClicked(juce::Button* button)
{
    if (button != checkBox_.get())
        return;
    // The button has flipped its state before it calls its listeners, so this is the new state.
    model_.CheckChanged(row_, checkBox_->getToggleState());
}

// The model -------------------------------------------------------------------------------------

ZelCheckListBoxModel::ZelCheckListBoxModel() : VySimpleListBoxModel(true, true)
{
}

ZelCheckListBoxModel::~ZelCheckListBoxModel() = default;

void ZelCheckListBoxModel::paintListBoxItem(int rowNumber, juce::Graphics& g, int width, int height,
                                            bool rowIsSelected)
{
    PaintBackground(g, rowNumber, width, height, rowIsSelected);
}

juce::Component* ZelCheckListBoxModel::refreshComponentForRow(int rowNumber, bool,
                                                              juce::Component* existingComponentToUpdate)
{
    auto* wrapper = dynamic_cast<InternalCheckWrapper*>(existingComponentToUpdate);
    // Reached both for null, where the delete does nothing, and for a component of another type.
    if (wrapper == nullptr)
    {
        delete existingComponentToUpdate; // the list box expects it gone when another is returned
        wrapper = new InternalCheckWrapper(*this, rowNumber);
    }
    // A reused wrapper may still show another row or an outdated flag.
    wrapper->Update(rowNumber);
    return wrapper;
}
