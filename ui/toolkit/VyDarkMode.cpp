/*
 * Keeps the question of dark mode behind one stored function, created on first use, which a caller
 * can swap and later put back.
 */
#include "ui/toolkit/VyDarkMode.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
bool AskDesktop()
{
    return juce::Desktop::getInstance().isDarkModeActive();
}

std::function<bool()>& InstalledQuery()
{
    static std::function<bool()> query = AskDesktop;
    return query;
}
} // namespace

bool IsDarkModeActive()
{
    return InstalledQuery()();
}

std::function<bool()> SetDarkModeQuery(std::function<bool()> query)
{
    std::function<bool()> previous = std::move(InstalledQuery());
    // Calling an empty std::function throws, so the desktop query takes its place.
    InstalledQuery() = query ? std::move(query) : std::function<bool()>(AskDesktop);
    return previous;
}
