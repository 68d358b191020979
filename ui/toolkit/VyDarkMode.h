#pragma once
// Whether the operating system's dark mode is active, through a replaceable query.

#include <functional>

/** The installed query's answer; the default asks juce::Desktop::isDarkModeActive (on Linux the
    XSETTINGS theme name). Message thread only. */
bool IsDarkModeActive();

/** Installs the query (an empty one reinstalls the default) and returns the one installed before. */
std::function<bool()> SetDarkModeQuery(std::function<bool()> query);
