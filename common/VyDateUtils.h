#pragma once
// Date and time texts exchanged with the server and shown in the user interface.

#include <cstdint>
#include <ctime>
#include <string>

// Time values are seconds since 1970-01-01 00:00 UTC. Texts are read in the classic "C" locale and
// taken as local time (the process's time zone, daylight saving decided by the C library). The
// readers never throw; the formatters give empty text on failure.

// "%Y-%m-%d %H:%M:%S", else "%Y-%m-%d %H:%M". Fields read before a mismatch keep their values, so a
// date with no usable time gives midnight of that date; no readable field, or a time mktime cannot
// represent, gives 0.
std::int64_t ParseServerDateTime(const std::string& text);

// "%Y-%m-%d" when isoOrder is true, else "%d/%m/%Y", at 00:00 local time; 0 when the text does not
// match.
std::int64_t ParseDate(const std::string& text, bool isoOrder);

// "%Y-%m-%d", else "%d/%m/%Y"; the fields as far as they were read, normalised by mktime.
std::tm ParseDateFields(const std::string& text);

// The text read with the given get_time format; 0 when it does not match, else mktime's result
// (-1 for a time that cannot be represented).
std::int64_t ParseDateTime(const std::wstring& text, const std::wstring& format);

// The local time formatted with strftime; empty when the time cannot be converted or the result
// does not fit in 63 bytes.
std::wstring FormatTime(std::int64_t seconds, const std::wstring& format);

// The fields normalised by mktime, formatted "%d-%m-%Y"; empty when normalisation fails.
std::wstring FormatDate(const std::tm& fields);

// "{:04d}-{:02d}-{:02d}": 2024, 5, 7 give "2024-05-07".
std::string FormatIsoDate(int year, int month, int day);

// Empty for an empty text; otherwise FormatTime(ParseServerDateTime(text), format).
std::wstring FormatServerDateTime(const std::string& text, const std::wstring& format);

std::int64_t GetCurrentTimeSeconds();
