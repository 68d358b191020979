/*
 * Keeps a list of texts and ids beside the base class's items and changes how two keys act.
 * PopulateEntries only appends items, so a refill starts with ClearEntries.
 */
#include "ui/toolkit/ZelComboBox.h"

#include "common/VyTranslations.h"
#include "ui/toolkit/VyTextOrder.h"

#include <algorithm>

ZelComboBox::ZelComboBox(const juce::String& componentName) : juce::ComboBox(componentName)
{
    setTextWhenNoChoicesAvailable(juce::String(Translate(L"(no choices)").c_str()));
}

ZelComboBox::~ZelComboBox() = default;

void ZelComboBox::AddEntry(const juce::String& text, int itemId)
{
    entries_.emplace_back(text, itemId);
}

void ZelComboBox::ClearEntries(juce::NotificationType notification)
{
    clear(notification);
    entries_.clear();
}

void ZelComboBox::PopulateEntries(bool sorted)
{
    // Pointers are sorted instead of the entries, which keeps entries_ in the order added; they
    // stay valid because entries_ does not change here.
    std::vector<const std::pair<juce::String, int>*> order;
    order.reserve(entries_.size());
    for (const auto& entry : entries_)
        order.push_back(&entry);
    if (sorted)
    {
        std::sort(order.begin(), order.end(), [](const auto* a, const auto* b) {
            return IsLessIgnoringCase(a->first.toWideCharPointer(), b->first.toWideCharPointer());
        });
    }
    for (const auto* entry : order)
        addItem(entry->first, entry->second);
}

bool ZelComboBox::keyPressed(const juce::KeyPress& key)
{
    // False marks the key as unused, so JUCE offers it to the parent.
    if (key.getKeyCode() == juce::KeyPress::returnKey)
        return false;
    // The base class opens its pop-up on Return, so Space is passed on as Return.
    if (key.getKeyCode() == juce::KeyPress::spaceKey)
        return juce::ComboBox::keyPressed(juce::KeyPress(juce::KeyPress::returnKey, key.getModifiers(), 0));
    return juce::ComboBox::keyPressed(key);
}
