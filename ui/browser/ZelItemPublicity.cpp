/*
 * Reads an advertisement with its custom fields from a server row, and compares custom fields by
 * value. Values stay as text, and Compare parses them on every call as the field type demands. The
 * small readers catch parse exceptions, so an unreadable value becomes an empty optional or 0 and
 * does not interrupt a comparison.
 */
#include "ui/browser/ZelItemPublicity.h"

#include <cmath>
#include <cstdint>
#include <optional>

#include <juce_core/juce_core.h>

#include "common/VyConversions.h"
#include "common/VyDateUtils.h"
#include "soapH.h"
#include "ui/browser/detail/ItemRowReading.h"

namespace {

// A NaN fails both tests and so gives 0, the same as equal values.
template <class Number>
int SignOf(Number value)
{
    return value > 0 ? 1 : value < 0 ? -1 : 0;
}

std::optional<std::int64_t> ReadFieldInteger(const std::wstring& text)
{
    try {
        return ParseIntForLocale(text, "C");
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<double> ReadFieldReal(const std::wstring& text)
{
    try {
        return ParseDoubleForLocale(text, "C");
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Gives 0 on failure, unlike the number readers, so two unreadable dates compare as equal.
std::int64_t ReadFieldDate(const std::wstring& text)
{
    try {
        return ParseDateTime(text, L"%Y%m%d");
    } catch (const std::exception&) {
        return 0;
    }
}

// The two sides are not treated alike when one is unreadable: 5 against an unreadable text gives
// 1, while an unreadable text against 5 gives 0.
template <class Number>
int CompareReadValues(const std::optional<Number>& mine, const std::optional<Number>& theirs)
{
    if (!mine)
        return 0;
    if (!theirs)
        return SignOf(*mine);
    // Reals less than one whole unit apart count as equal: 3.9 against 3.0 truncates 0.9 to 0,
    // while 3.0 against 5.5 truncates -2.5 to -2 and gives -1.
    if constexpr (std::is_floating_point_v<Number>)
        return SignOf(std::trunc(*mine - *theirs));
    else
        return SignOf(*mine - *theirs);
}

} // namespace

int ZelItemPublicity::Field::Compare(const Field& other) const
{
    if (type != other.type)
        return 0;
    switch (type) {
    case 1:
    case 6:
        // Natural order compares runs of digits as numbers, so "A2" comes before "A10".
        return SignOf(juce::String(value.c_str()).compareNatural(juce::String(other.value.c_str()), false));
    case 2:
    case 5:
    case 8:
        return CompareReadValues(ReadFieldInteger(value), ReadFieldInteger(other.value));
    case 3:
        return CompareReadValues(ReadFieldReal(value), ReadFieldReal(other.value));
    case 4:
        return SignOf(ReadFieldDate(value) - ReadFieldDate(other.value));
    default:
        return 0;
    }
}

ZelItemPublicity::ZelItemPublicity(const SOBase& object) : ZelItem(9)
{
    UpdateFromServerObject(object);
}

ZelItemPublicity::~ZelItemPublicity() = default;

bool ZelItemPublicity::GetField(int id, Field& out) const
{
    // The first match in row order wins if an id is repeated, and `out` is left untouched when
    // nothing matches.
    for (const Field& field : data_.fields) {
        if (field.id == id) {
            out = field;
            return true;
        }
    }
    return false;
}

std::wstring ZelItemPublicity::GetAuxValue(int definitionId) const
{
    Field field;
    return GetField(definitionId, field) ? field.value : std::wstring();
}

void ZelItemPublicity::Fill(const vys__array& row)
{
    ZelItem::Fill(row);
    data_.codeText = row.GetString(4);
    data_.horizontalUnit = row.GetInt(5);
    data_.width = row.GetInt(6);
    data_.verticalUnit = row.GetInt(7);
    data_.height = row.GetInt(8);
    data_.file = row.GetString(9);
    data_.folio = row.GetInt(11);
    data_.colour = row.GetInt(12);
    data_.oddEven = row.GetInt(13);
    data_.fields.clear();
    item_rows::ForEachRow(row, 10, [this](const vys__array& element) {
        // The braces follow the member order name, id, type, value, which is why the row elements
        // are taken as 1, 0, 3, 2.
        data_.fields.push_back(Field{element.GetString(1), element.GetInt(0), element.GetInt(3), element.GetString(2)});
    });
    observations_ = row.GetString(14);
    ceId_ = row.GetInt(15);
}
