#pragma once
// Pictures of the host's windows, for people and tests to look at.

#include "host/base/HostTypes.h"

#include <filesystem>

namespace hs {

class NativeWindows;

// Writes the window's pixels as a PNG file (the folders made as needed); false, journaled, when
// there is no such window or the file cannot be written. The root window (0) is the whole screen.
bool WriteWindowPng(NativeWindows& windows, uint64 window, const std::filesystem::path& file);

}  // namespace hs
