#pragma once
// The program's case-insensitive order of texts shown in lists.

#include <string_view>

/** Whether a sorts before b, as a reader of a Latin-script language expects: letters compare
    without case and without accents first (the Latin-1 and Latin Extended-A letters as their base
    letter, every other character as its towlower code point), so "Artículos" sorts among the
    "Articulos..." texts, and a proper prefix comes first; texts that differ only in accents then
    compare by their lower-case code points (unaccented first). Case alone makes no difference:
    equal texts, and texts that differ only in case, compare false both ways. */
bool IsLessIgnoringCase(std::wstring_view a, std::wstring_view b);
