/*
 * Converts between date texts and seconds since 1970, working through std::tm fields. The readers
 * fill zeroed fields with get_time in the classic locale and hand them to mktime; the strftime
 * formatters go the other way and convert their output to wide text. FormatServerDateTime chains
 * the two directions. Both depend on the process's time zone, so the same text can give different
 * seconds on another machine.
 */
#include "common/VyDateUtils.h"

#include "common/VyTextUtils.h"

#include <fmt/format.h>

#include <iomanip>
#include <locale>
#include <sstream>
#include <stdexcept>

namespace
{
constexpr std::int64_t kNoTime = -1;

// Reads the text with the pattern into the fields (which keep what was read before a mismatch);
// true when the pattern matched. An end of text inside the pattern counts as a match.
bool ReadFields(std::istringstream& stream, std::tm& fields, const char* pattern)
{
    // A failed earlier attempt leaves failbit set, and seekg does nothing on a failed stream, so
    // clear must come before the rewind.
    stream.clear();
    stream.seekg(0);
    stream >> std::get_time(&fields, pattern);
    return !stream.fail();
}

std::istringstream ClassicStream(const std::string& text)
{
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    return stream;
}

bool NoFieldRead(const std::tm& fields)
{
    // Zeroed fields mean day 0 of January 1900, which mktime would turn into 31 December 1899;
    // this test lets ParseServerDateTime return 0 instead.
    return fields.tm_year == 0 && fields.tm_mon == 0 && fields.tm_mday == 0 && fields.tm_hour == 0
        && fields.tm_min == 0 && fields.tm_sec == 0;
}

std::int64_t ToLocalSeconds(std::tm fields)
{
    // A negative value leaves daylight saving to mktime; the zero from initialisation would claim
    // standard time.
    fields.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&fields));
}
} // namespace

std::int64_t ParseServerDateTime(const std::string& text)
{
    std::tm fields{};
    std::istringstream stream = ClassicStream(text);
    // "2024-05-07 xx" fails both patterns, yet the date fields are filled, so the result is
    // midnight of 7 May.
    if (!ReadFields(stream, fields, "%Y-%m-%d %H:%M:%S"))
        ReadFields(stream, fields, "%Y-%m-%d %H:%M");
    if (NoFieldRead(fields))
        return 0;
    const std::int64_t seconds = ToLocalSeconds(fields);
    return seconds == kNoTime ? 0 : seconds;
}

std::int64_t ParseDate(const std::string& text, bool isoOrder)
{
    std::tm fields{};
    std::istringstream stream = ClassicStream(text);
    if (!ReadFields(stream, fields, isoOrder ? "%Y-%m-%d" : "%d/%m/%Y"))
        return 0;
    const std::int64_t seconds = ToLocalSeconds(fields);
    return seconds == kNoTime ? 0 : seconds;
}

std::tm ParseDateFields(const std::string& text)
{
    std::tm fields{};
    std::istringstream stream = ClassicStream(text);
    if (!ReadFields(stream, fields, "%Y-%m-%d"))
        ReadFields(stream, fields, "%d/%m/%Y");
    fields.tm_isdst = -1;
    // Called for its effect on the fields: "2024-04-31" becomes 1 May, and the weekday and day of
    // the year are filled in.
    std::mktime(&fields);
    return fields;
}

std::int64_t ParseDateTime(const std::wstring& text, const std::wstring& format)
{
    std::tm fields{};
    std::wistringstream stream(text);
    stream.imbue(std::locale::classic());
    stream >> std::get_time(&fields, format.c_str());
    if (stream.fail())
        return 0;
    return ToLocalSeconds(fields);
}

std::wstring FormatTime(std::int64_t seconds, const std::wstring& format)
{
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm fields{};
    if (::localtime_r(&time, &fields) == nullptr)
        return {};
    try {
        const std::string pattern = Utf16ToUtf8(format);
        char buffer[64];
        const std::size_t length = std::strftime(buffer, sizeof buffer, pattern.c_str(), &fields);
        // strftime returns 0 when the text and its terminator do not fit, and the buffer's content
        // is then unspecified.
        if (length == 0)
            return {};
        return Utf8ToUtf16(buffer, length);
    } catch (const std::exception&) {
        return {};
    }
}

std::wstring FormatDate(const std::tm& fields)
{
    std::tm normalised = fields;
    normalised.tm_isdst = -1;
    if (std::mktime(&normalised) == static_cast<std::time_t>(kNoTime))
        return {};
    char buffer[32];
    const std::size_t length = std::strftime(buffer, sizeof buffer, "%d-%m-%Y", &normalised);
    return Utf8ToUtf16(buffer, length);
}

std::string FormatIsoDate(int year, int month, int day)
{
    return fmt::format("{:04d}-{:02d}-{:02d}", year, month, day);
}

std::wstring FormatServerDateTime(const std::string& text, const std::wstring& format)
{
    if (text.empty())
        return {};
    // A text without a readable field is formatted as time 0, the start of 1970 in UTC, shown as
    // local time.
    return FormatTime(ParseServerDateTime(text), format);
}

std::int64_t GetCurrentTimeSeconds()
{
    return static_cast<std::int64_t>(std::time(nullptr));
}
