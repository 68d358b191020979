#include "ui/toolkit/VyTextOrder.h"

#include <algorithm>
#include <cwctype>

bool IsLessIgnoringCase(std::wstring_view a, std::wstring_view b)
{
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t index = 0; index < common; ++index)
    {
        const std::wint_t left = std::towlower(static_cast<std::wint_t>(a[index]));
        const std::wint_t right = std::towlower(static_cast<std::wint_t>(b[index]));
        if (left != right)
            return left < right;
    }
    return a.size() < b.size();
}
