#pragma once
// Text, encoding and value helpers used across the whole client.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

struct soap;

// UTF-8 <-> wide text. Wide text is std::wstring (one code point per wchar_t); the historical names
// are kept. Utf16ToUtf8 raises utf8::invalid_utf16 ("Invalid UTF-16") on a lone surrogate;
// Utf8ToUtf16 never fails: invalid or truncated sequences become U+FFFD.
std::string Utf16ToUtf8(const wchar_t* text, std::size_t length);
std::string Utf16ToUtf8(std::wstring_view text);
// As Utf16ToUtf8, but a lone surrogate or a value above U+10FFFF becomes U+FFFD: never fails.
std::string Utf16ToUtf8Lossy(std::wstring_view text);
std::wstring Utf8ToUtf16(const char* text, std::size_t length);
std::wstring Utf8ToUtf16(std::string_view text);

// Mac Roman bytes to UTF-8; empty on any conversion failure. Per-thread converter state.
std::string MacRomanToUtf8(std::string_view text);

std::string Base64Encode(const std::vector<std::uint8_t>& bytes);
std::string Base64Encode(const void* data, std::size_t length);
std::string ComputeSha1Base64(const void* data, std::size_t length);

std::wstring CreateGuidString();
std::uint16_t ParseHexValue(std::string_view text);
// Numbers written through a wide string stream imbued with the named locale (all categories; the
// global locale is never touched) and read back as one word. FormatNumberForLocale lets the
// library's std::runtime_error for an unknown locale name pass; FormatIntForLocale and
// FormatDoubleForLocale throw std::bad_cast for it, and all three for a failed stream.
// FormatDoubleForLocale writes fixed notation with six decimals.
std::wstring FormatNumberForLocale(int value, const char* localeName);
std::wstring FormatIntForLocale(int value, const std::string& localeName);
std::wstring FormatDoubleForLocale(double value, const std::string& localeName);

double RoundToDecimals(double x, int digits);
int CalcPercentage(double value, double total);

// Writes the description of the context's current fault (nothing when it holds no error).
void FormatSoapFault(struct soap* context, std::ostream& out);
// The same description on one line, for log lines: line breaks become spaces, none at the end.
std::string SoapFaultLine(struct soap* context);

void ReplaceAll(std::wstring& text, std::wstring_view from, std::wstring_view to);

void SetResourcesFolder(const std::filesystem::path& folder);
std::filesystem::path GetResourcesFolder();
std::filesystem::path GetFontsFolder();
