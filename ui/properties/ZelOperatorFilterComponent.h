#pragma once
// The operator selector of a filter-mode property editor.

#include <juce_gui_basics/juce_gui_basics.h>

/**
    A combo box of comparison operators whose item ids are the filter operator codes: 19 "Unused",
    6 "Equal", 9 "Distinct", 12 "Contain", 13 "Starts With", 16 "Ends With", 10 "Between", 18 "<=",
    8 "<", 7 ">", 17 ">=". It offers the operators of the editor's kind set (1 text, 4 numbers,
    8 dates and colours, 16 lists, 32 paths, 64 booleans), enables the value fields while an operator
    other than "Unused" is chosen, shows the second field only for "Between", and lays out itself
    and the fields side by side across its parent. The value fields are not owned. Message thread
    only; not copyable.
*/
class ZelOperatorFilterComponent : public juce::ComboBox, public juce::ComboBox::Listener
{
public:
    enum Code
    {
        Unused = 19,
        Equal = 6,
        Distinct = 9,
        Contain = 12,
        StartsWith = 13,
        EndsWith = 16,
        Between = 10,
        LessOrEqual = 18,
        Less = 8,
        Greater = 7,
        GreaterOrEqual = 17
    };

    /** Offers the operators whose kind set holds every bit of the given set, then selects "Unused"
        with a synchronous notification (fields disabled, the second hidden). */
    ZelOperatorFilterComponent(int kindSet, juce::Component* firstValue, juce::Component* secondValue);
    ~ZelOperatorFilterComponent() override;

    void comboBoxChanged(juce::ComboBox* box) override;
    /** Nothing without a parent; otherwise places the combo and the fields across the parent. */
    void resized() override;

    /** Places the combo and the value fields across the parent's area. */
    void LayOut();

    /** The combo's width at the height when the parent has room: 90, or wider when the longest
        operator offered needs more to show whole (its text in the combo's font at that height, the
        text's margins and the arrow). */
    int GetRoomyWidth(int height);

private:
    juce::Component* firstValue_;
    juce::Component* secondValue_;

    JUCE_DECLARE_NON_COPYABLE(ZelOperatorFilterComponent)
};
