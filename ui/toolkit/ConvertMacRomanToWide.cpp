/*
 * Converts in two steps, with UTF-8 as the intermediate form.
 */
#include "ui/toolkit/ConvertMacRomanToWide.h"

#include "common/VyTextUtils.h"

std::wstring ConvertMacRomanToWide(std::string_view bytes)
{
    return Utf8ToUtf16(MacRomanToUtf8(bytes));
}
