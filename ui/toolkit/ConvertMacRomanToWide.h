#pragma once
// Mac Roman bytes to wide text.

#include <string>
#include <string_view>

/** The bytes read as Mac Roman, as wide text; empty when the conversion fails (and for no bytes).
    Uses the calling thread's own converter. */
std::wstring ConvertMacRomanToWide(std::string_view bytes);
