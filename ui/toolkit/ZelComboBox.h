#pragma once
// The program's combo box: entries collected first and added in one go, optionally sorted.

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>
#include <vector>

/**
    A juce::ComboBox that leaves Return to the enclosing dialog and opens its pop-up on Space. Its
    owner collects entries with AddEntry and shows them with PopulateEntries; the collected entries
    stay until ClearEntries, so populating again adds them again. Without items the box shows the
    translation of "(no choices)". Message thread only.
*/
class ZelComboBox : public juce::ComboBox
{
public:
    explicit ZelComboBox(const juce::String& componentName);
    ~ZelComboBox() override;

    /** Collects an entry; nothing is shown until PopulateEntries. */
    void AddEntry(const juce::String& text, int itemId);
    /** Clears the box (with the notification) and forgets the collected entries. */
    void ClearEntries(juce::NotificationType notification);
    /** Adds every collected entry as an item, in the order added or, with sorted, in the
        case-insensitive order of IsLessIgnoringCase (equal texts in no guaranteed order). The
        collected entries are kept as they are. JUCE refuses item id 0 and empty texts. */
    void PopulateEntries(bool sorted);

    bool keyPressed(const juce::KeyPress& key) override;

private:
    std::vector<std::pair<juce::String, int>> entries_;
};
