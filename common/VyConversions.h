#pragma once
// Text to numbers in a named locale (all or nothing), and splitting and replacing in wide text.

#include <cstdint>
#include <string>
#include <vector>

// Each reader puts the text into a string stream imbued with std::locale(localeName), reads one value
// (leading white space and a sign accepted) and requires nothing but white space after it. Anything
// else throws std::bad_cast. An unknown locale name raises std::runtime_error from std::locale.
int ParseIntForLocale(const std::wstring& text, const char* localeName);
int ParseIntForLocale(const wchar_t* text, const char* localeName);
int ParseIntForLocale(const std::string& text, const char* localeName);
double ParseXmlDouble(const wchar_t* text, const char* localeName);

// The same rule, except that an unknown locale name throws std::bad_cast as well. The stream never
// touches the global locale. ParseLongForLocale reads a 32-bit signed value: out of range fails.
std::int32_t ParseLongForLocale(const std::wstring& text, const std::string& localeName);
double ParseDoubleForLocale(const std::wstring& text, const std::string& localeName);
// A 64-bit signed value under the same rule.
std::int64_t ParseInt64ForLocale(const std::wstring& text, const std::string& localeName);

// Cuts the text at every character found in separators. With skipEmpty, empty pieces are dropped and
// an empty text gives none; without, an empty text gives one empty piece and a trailing separator a
// trailing empty piece.
std::vector<std::wstring> SplitString(const std::wstring& text, const std::wstring& separators,
                                      bool skipEmpty);

// Replaces every case-insensitive (towlower) occurrence of what by with; inserted text is never
// searched again. An empty what changes nothing.
void ReplaceAllNoCase(std::wstring& text, const std::wstring& what, const std::wstring& with);
