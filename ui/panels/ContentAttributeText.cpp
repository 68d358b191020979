/*
 * Converts between the texts that XML attributes hold and the typed values of a ZelProperty, in
 * both directions. Numbers are first narrowed to ASCII and then read with std::from_chars, which
 * ignores the locale. Text that does not parse becomes 0 instead of raising an error.
 */
#include "ui/panels/ContentAttributeText.h"

#include "common/VyTextUtils.h"
#include "ui/properties/ZelProperty.h"

#include <charconv>

namespace
{
// The text as ASCII when every character is; digits, signs and points only matter here.
std::string AttributeAsciiText(const std::wstring& text)
{
    std::string ascii;
    ascii.reserve(text.size());
    // A character outside ASCII becomes 0x7f, where parsing stops. A plain cast would keep the low
    // byte and turn U+0131 into 0x31, the digit 1.
    for (wchar_t c : text)
        ascii.push_back(c >= 0 && c < 0x80 ? static_cast<char>(c) : '\x7f');
    return ascii;
}

// std::from_chars skips no blanks and accepts no leading plus sign, so " 12", "+12" and "12a" all
// give 0, as does a value beyond the type's range.
template <typename Number>
Number WholeAttributeNumber(const std::wstring& text)
{
    const std::string ascii = AttributeAsciiText(text);
    Number value{};
    const char* first = ascii.data();
    const char* last = first + ascii.size();
    const auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() && end == last && !ascii.empty() ? value : Number{};
}
} // namespace

int ContentWholeNumber(const std::wstring& text)
{
    return WholeAttributeNumber<int>(text);
}

int ContentLeadingNumber(const std::wstring& text)
{
    // Unlike ContentWholeNumber this ignores what follows the digits: "12a" gives 12 here and 0
    // there.
    const std::string ascii = AttributeAsciiText(text);
    int value = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    return error == std::errc() ? value : 0;
}

void SetPropertyFromAttributeText(ZelProperty& property, const std::wstring& text)
{
    switch (property.GetType())
    {
    case ZelProperty::TextType:
        property.SetTextValue(text);
        break;
    case ZelProperty::IntegerType:
        property.SetIntValue(WholeAttributeNumber<int>(text));
        break;
    case ZelProperty::DecimalType:
        property.SetDecimalValue(WholeAttributeNumber<double>(text));
        break;
    case ZelProperty::DateType:
    case ZelProperty::NarrowTextType:
        property.SetDateValue(Utf16ToUtf8Lossy(text));
        break;
    case ZelProperty::BooleanType:
        property.SetBoolValue(text == L"true");
        break;
    case ZelProperty::ListType:
        property.SelectChoiceByText(text);
        break;
    default:
        break;
    }
}

std::wstring AttributeTextOfProperty(const ZelProperty& property)
{
    switch (property.GetType())
    {
    case ZelProperty::TextType:
        return property.GetTextValue();
    case ZelProperty::IntegerType:
    case ZelProperty::DecimalType:
        return property.GetValueText();
    case ZelProperty::DateType:
    case ZelProperty::NarrowTextType:
        return Utf8ToUtf16(property.GetDateValue());
    // The word for true must stay as it is, since SetPropertyFromAttributeText compares with
    // exactly that text.
    case ZelProperty::BooleanType:
        return property.GetBoolValue() ? L"true" : L"false";
    case ZelProperty::ListType:
        return property.GetChoiceText();
    default:
        return {};
    }
}
