/*
 * Splits colon-separated attribute values into fields, joins them again, and converts numbers to
 * and from text. The functions keep no state, and a colon inside a field is not escaped, so a
 * field that holds one comes back from Split as two.
 */
#include "commonZi/TextAttributes/VyAttrFields.h"

#include "common/VyConversions.h"
#include "host/base/PMString.h"

#include <cmath>

namespace VyAttrFields {

std::vector<std::wstring> Split(const std::wstring& value)
{
    std::vector<std::wstring> fields;
    // An empty value gives no fields, but "a:" gives "a" and an empty field, and "a::b" gives
    // three.
    if (value.empty())
        return fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = value.find(L':', start);
        fields.push_back(value.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
        if (end == std::wstring::npos)
            return fields;
        start = end + 1;
    }
}

std::wstring Join(const std::vector<std::wstring>& fields)
{
    std::wstring text;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            text += L':';
        text += fields[i];
    }
    return text;
}

hs::int32 ReadInt(const std::wstring& field)
{
    return ParseLongForLocale(field, "C");
}

double ReadReal(const std::wstring& field)
{
    return ParseDoubleForLocale(field, "C");
}

std::wstring IntText(hs::int32 value)
{
    hs::PMString text;
    text.AppendNumber(value);
    return text.GetWString();
}

std::wstring RealText(hs::PMReal value)
{
    hs::PMString text;
    text.AppendNumber(value, -1, false, false);
    return text.GetWString();
}

std::wstring ScaledRealText(hs::PMReal value, double factor)
{
    constexpr double kPlaces = 1e9;
    const double product = value * factor;
    // Beyond this size the rounding would itself add noise.
    constexpr double kRoundedBelow = 1e6;
    // Below 1e6 the scaled number stays under 1e15, where a double still holds each whole number
    // exactly. 0.07 x 100 is 7.000000000000001, which rounds to 7000000000 and divides back to 7.
    // Infinity and NaN skip the rounding.
    if (!std::isfinite(product) || std::abs(product) >= kRoundedBelow)
        return RealText(product);
    return RealText(std::round(product * kPlaces) / kPlaces);
}

}  // namespace VyAttrFields
