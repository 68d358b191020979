#pragma once
// The program's case-insensitive order of texts shown in lists.

#include <string_view>

/** Whether a sorts before b: the first differing character after towlower decides (code points,
    under the current LC_CTYPE); without one, the shorter text (a proper prefix) comes first.
    Equal texts compare false both ways. */
bool IsLessIgnoringCase(std::wstring_view a, std::wstring_view b);
