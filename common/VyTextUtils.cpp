/*
 * Converts text between UTF-8, wide strings and Mac Roman, encodes bytes as Base64, formats
 * numbers for a locale and rounds values. The pointer-and-length or view overloads share one
 * worker each, and null or empty input to the converters gives an empty result. Two pieces of
 * state outlive a call: a Mac Roman converter for each thread, and one process-wide resources
 * folder, from which the fonts folder is derived. That folder has no lock, so set it before other
 * threads read it.
 */
#include "common/VyTextUtils.h"
#include "common/VyUtf16Units.h"

#include "common/detail/NamedLocale.h"

#include <iconv.h>
#include <openssl/evp.h>
#include <utf8.h>
#include <uuid/uuid.h>

#include <array>
#include <cassert>
#include <cerrno>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <typeinfo>
#include <iterator>

using vy_utf16::IsHighSurrogate;
using vy_utf16::IsLowSurrogate;
using vy_utf16::kHighSurrogateFirst;
using vy_utf16::kLowSurrogateFirst;
using vy_utf16::kLowSurrogateLast;

namespace {

// The value written through a stream imbued with the locale, read back as one white-space-delimited
// word; a failed read throws std::bad_cast.
template <typename T>
std::wstring FormatAsWord(T value, const std::locale& locale, std::ios::fmtflags flags = {})
{
    std::wstringstream stream;
    stream.imbue(locale);
    // The second argument is a mask: with empty flags the floatfield bits are cleared, which means
    // default notation, while std::ios::fixed selects fixed notation with the stream's default
    // precision of six.
    stream.setf(flags, std::ios::floatfield);
    stream << value;
    std::wstring token;
    stream >> token;
    if (stream.fail())
        throw std::bad_cast();
    return token;
}

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// One Mac Roman converter per thread: the handle is opened on first use and closed with the thread.
class MacRomanConverter {
public:
    // A failed iconv_open is not reported here; the handle then holds -1, and Convert returns an
    // empty string. The buffer is kept between calls and only grows.
    MacRomanConverter() : handle_(iconv_open("UTF-8", "MACINTOSH")), buffer_(256) {}
    ~MacRomanConverter()
    {
        // A handle that never opened must not be passed to iconv_close.
        if (IsOpen())
            iconv_close(handle_);
    }
    // The object owns its handle, and a copy would close it a second time.
    MacRomanConverter(const MacRomanConverter&) = delete;
    MacRomanConverter& operator=(const MacRomanConverter&) = delete;

    std::string Convert(std::string_view text)
    {
        if (!IsOpen())
            return {};
        // Each Mac Roman byte takes at least one byte in UTF-8, so a smaller buffer could not hold
        // the result.
        if (buffer_.size() < text.size())
            buffer_.resize(text.size());
        for (;;) {
            // Puts the converter back in its initial state, since an earlier attempt may have
            // stopped midway. Every pass starts again from the first input byte and an empty
            // buffer.
            iconv(handle_, nullptr, nullptr, nullptr, nullptr);
            char* in = const_cast<char*>(text.data());
            std::size_t inLeft = text.size();
            char* out = buffer_.data();
            std::size_t outLeft = buffer_.size();
            if (iconv(handle_, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1))
                return std::string(buffer_.data(), buffer_.size() - outLeft);
            // Only a full buffer is worth another pass. For example, 300 accented letters need 600
            // bytes: the buffer is first raised from 256 to 300, fails with E2BIG, is doubled to
            // 600 and then fits.
            if (errno != E2BIG)
                return {};
            buffer_.resize(buffer_.size() * 2);
        }
    }

private:
    bool IsOpen() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

    iconv_t handle_;
    std::vector<char> buffer_;
};

std::filesystem::path& ResourcesFolder()
{
    // Constructed on first use, so it is ready even for a caller that runs during static
    // initialisation.
    static std::filesystem::path folder;
    return folder;
}

} // namespace

std::string Utf16ToUtf8(const wchar_t* text, std::size_t length)
{
    std::string result;
    if (text == nullptr || length == 0)
        return result;
    result.reserve(length * 3);
    auto out = std::back_inserter(result);
    for (std::size_t i = 0; i < length; ++i) {
        const auto unit = static_cast<std::uint32_t>(text[i]);
        // The low half of a valid pair is skipped at the end of the loop body, so one met here has
        // no high surrogate before it.
        if (IsLowSurrogate(unit))
            throw utf8::invalid_utf16(static_cast<std::uint16_t>(unit));
        if (!IsHighSurrogate(unit)) {
            out = utf8::append(unit, out);
            continue;
        }
        // A high surrogate must be followed by a low one; the pair forms one code point.
        if (i + 1 == length)
            throw utf8::invalid_utf16(static_cast<std::uint16_t>(unit));
        const auto trail = static_cast<std::uint32_t>(text[i + 1]);
        if (!IsLowSurrogate(trail))
            throw utf8::invalid_utf16(static_cast<std::uint16_t>(trail));
        // Each half carries ten bits. For D83D DE00 this is 0x10000 + (0x3D << 10) + 0x200 =
        // 0x1F600.
        const std::uint32_t codePoint =
            0x10000 + ((unit - kHighSurrogateFirst) << 10) + (trail - kLowSurrogateFirst);
        out = utf8::append(codePoint, out);
        // Steps over the low half, which has just been used; the loop's own increment passes the
        // high half.
        ++i;
    }
    return result;
}

std::string Utf16ToUtf8(std::wstring_view text)
{
    return Utf16ToUtf8(text.data(), text.size());
}

std::string Utf16ToUtf8Lossy(std::wstring_view text)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto codePoint = static_cast<std::uint32_t>(text[i]);
        // The bounds test must precede the read of the next unit. A high surrogate at the end or
        // without a low one fails here and falls to the replacement branch, and the unit after it
        // is still handled on its own.
        const bool pairStart = IsHighSurrogate(codePoint) && i + 1 < text.size() &&
                               IsLowSurrogate(static_cast<std::uint32_t>(text[i + 1]));
        if (pairStart) {
            codePoint = 0x10000 + ((codePoint - kHighSurrogateFirst) << 10) +
                        (static_cast<std::uint32_t>(text[++i]) - kLowSurrogateFirst);
        } else if (codePoint > 0x10FFFF || (codePoint >= kHighSurrogateFirst && codePoint <= kLowSurrogateLast)) {
            codePoint = 0xFFFD;
        }
        utf8::append(static_cast<char32_t>(codePoint), std::back_inserter(result));
    }
    return result;
}

std::wstring Utf8ToUtf16(const char* text, std::size_t length)
{
    std::wstring result;
    if (text == nullptr || length == 0)
        return result;
    std::string clean;
    clean.reserve(length);
    // utf8to32 throws on malformed input, so the bytes are repaired into a clean copy first.
    utf8::replace_invalid(text, text + length, std::back_inserter(clean));
    // No code point takes less than one byte, so the byte count is an upper bound for the
    // characters.
    result.reserve(clean.size());
    utf8::utf8to32(clean.begin(), clean.end(), std::back_inserter(result));
    return result;
}

std::wstring Utf8ToUtf16(std::string_view text)
{
    return Utf8ToUtf16(text.data(), text.size());
}

std::string MacRomanToUtf8(std::string_view text)
{
    if (text.empty())
        return {};
    // An iconv handle carries conversion state and the buffer is reused, so neither may be shared
    // by threads running at once.
    thread_local MacRomanConverter converter;
    return converter.Convert(text);
}

std::string Base64Encode(const std::vector<std::uint8_t>& bytes)
{
    return Base64Encode(bytes.data(), bytes.size());
}

std::string Base64Encode(const void* data, std::size_t length)
{
    std::string result;
    if (data == nullptr || length == 0)
        return result;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    // Room for four characters per started group of three: 4 bytes give (4 + 2) / 3 * 4 = 8.
    result.reserve((length + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= length; i += 3) {
        // Three bytes form 24 bits, read as four 6-bit indexes from the top. "Man" is 0x4D616E,
        // indexes 19, 22, 5 and 46, which gives "TWFu".
        const std::uint32_t group = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        result += kBase64Alphabet[(group >> 18) & 0x3F];
        result += kBase64Alphabet[(group >> 12) & 0x3F];
        result += kBase64Alphabet[(group >> 6) & 0x3F];
        result += kBase64Alphabet[group & 0x3F];
    }
    const std::size_t rest = length - i;
    if (rest == 0)
        return result;
    // One or two bytes remain, and the missing ones count as zero bits. One byte yields two
    // characters and "==", two yield three and "=": "M" becomes "TQ==" and "Ma" becomes "TWE=".
    std::uint32_t group = bytes[i] << 16;
    if (rest == 2)
        group |= bytes[i + 1] << 8;
    result += kBase64Alphabet[(group >> 18) & 0x3F];
    result += kBase64Alphabet[(group >> 12) & 0x3F];
    result += rest == 2 ? kBase64Alphabet[(group >> 6) & 0x3F] : '=';
    result += '=';
    return result;
}

std::string ComputeSha1Base64(const void* data, std::size_t length)
{
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int digestLength = 0;
    static const unsigned char kNoBytes = 0;
    // Null data is hashed as zero bytes whatever the length says, so it gives the digest of empty
    // input; an empty result means that the digest call failed. The 20 bytes of a SHA-1 digest
    // become 28 characters.
    if (EVP_Digest(data != nullptr ? data : &kNoBytes, data != nullptr ? length : 0, digest.data(),
                   &digestLength, EVP_sha1(), nullptr) != 1)
        return {};
    // EVP_EncodeBlock writes 4 characters per started group of 3 bytes and a terminating zero.
    std::array<unsigned char, (EVP_MAX_MD_SIZE + 2) / 3 * 4 + 1> encoded{};
    const int encodedLength = EVP_EncodeBlock(encoded.data(), digest.data(), static_cast<int>(digestLength));
    return std::string(reinterpret_cast<const char*>(encoded.data()), static_cast<std::size_t>(encodedLength));
}

std::wstring CreateGuidString()
{
    uuid_t guid;
    uuid_generate_random(guid);
    if (uuid_is_null(guid))
        throw std::system_error(EIO, std::system_category(), "CoCreateGuid failed");
    // The byte order of a uuid_t is the textual order: Data1, Data2 and Data3 most significant first.
    char text[37];
    // Writes 32 hex digits, 4 hyphens and a terminating zero, 37 characters in all; the zero is
    // left out of the result.
    uuid_unparse_lower(guid, text);
    return std::wstring(text, text + 36);
}

std::uint16_t ParseHexValue(std::string_view text)
{
    if (text.empty())
        return 0;
    // Empty text has already returned 0, while text with no leading hex number throws below.
    // Extraction stops at a character that cannot belong to the number, so "1Fz" gives 31.
    std::istringstream stream{std::string(text)};
    std::int16_t value = 0;
    stream >> std::hex >> value;
    if (stream.fail())
        throw std::runtime_error("stream decode failure");
    return static_cast<std::uint16_t>(value);
}

std::wstring FormatNumberForLocale(int value, const char* localeName)
{
    return FormatAsWord(value, std::locale(localeName));
}

std::wstring FormatIntForLocale(int value, const std::string& localeName)
{
    return FormatAsWord(value, vy_detail::MakeNamedLocale(localeName.c_str()));
}

std::wstring FormatDoubleForLocale(double value, const std::string& localeName)
{
    return FormatAsWord(value, vy_detail::MakeNamedLocale(localeName.c_str()), std::ios::fixed);
}

double RoundToDecimals(double x, int digits)
{
    static constexpr std::array<double, 7> kScales = {10.0, 100.0, 1000.0, 10000.0, 100000.0, 1000000.0,
                                                      10000000.0};
    assert(digits >= 1 && digits <= 7 && "RoundToDecimals takes 1 to 7 digits");
    // The digit count indexes the table directly, so callers must keep it within 1 to 7.
    const double scale = kScales[static_cast<std::size_t>(digits - 1)];
    // std::round takes halves away from zero. With 3.14159 and 2 digits, 314.159 becomes 314 and
    // the result is 3.14.
    return std::round(x * scale) / scale;
}

int CalcPercentage(double value, double total)
{
    // The result counts hundredths of a percent, not whole percents: 1 of 8 is 12.5 percent and
    // returns 1250.
    const double hundredths = RoundToDecimals(value * 100.0 / total, 2) * 100.0;
    // A zero total or an overflow has no percentage; converting it to int would be undefined.
    if (!std::isfinite(hundredths) || hundredths <= static_cast<double>(std::numeric_limits<int>::min()) - 1.0 ||
        hundredths >= static_cast<double>(std::numeric_limits<int>::max()) + 1.0)
        return 0;
    return static_cast<int>(hundredths);
}

void ReplaceAll(std::wstring& text, std::wstring_view from, std::wstring_view to)
{
    // An empty pattern matches at every position, so the loop below would never end.
    if (from.empty())
        return;
    std::size_t position = 0;
    while ((position = text.find(from, position)) != std::wstring::npos) {
        text.replace(position, from.size(), to);
        // Continues after the inserted text, so a replacement that contains the pattern is not
        // replaced again: "a" to "aa" turns "aba" into "aabaa".
        position += to.size();
    }
}

void SetResourcesFolder(const std::filesystem::path& folder)
{
    ResourcesFolder() = folder;
}

std::filesystem::path GetResourcesFolder()
{
    return ResourcesFolder();
}

std::filesystem::path GetFontsFolder()
{
    // Computed on each call, so it follows a later SetResourcesFolder; with no folder set it is
    // the relative path "Fonts".
    return GetResourcesFolder() / "Fonts";
}
