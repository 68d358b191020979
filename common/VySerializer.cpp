/*
 * Turns typed values into bytes and back through the concrete stream's WriteRaw and ReadRaw.
 * Scalars travel as their memory image, blocks and strings as a 4-byte length and a payload. A
 * string read first checks that length against GetRemaining, then copies from the stream's own
 * memory when TakeInPlace offers it, or else goes through a buffer filled by ReadPayload. Wide
 * text is converted between one code point per wchar_t and UTF-16 units on the way.
 */
#include "common/VySerializer.h"
#include "common/VyUtf16Units.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>
#include <limits>
#include <new>

// Values go to the stream as their native bytes, which are the stream's little-endian layout here.
static_assert(std::endian::native == std::endian::little, "the stream layout is little-endian");
static_assert(std::numeric_limits<double>::is_iec559 && sizeof(double) == 8);
// FromUtf16Bytes stores a combined pair in a single wchar_t, which a 2-byte type would truncate.
static_assert(sizeof(wchar_t) == 4, "wide text holds one code point per wchar_t");

using vy_utf16::IsHighSurrogate;
using vy_utf16::IsLowSurrogate;
using vy_utf16::kHighSurrogateFirst;
using vy_utf16::kLowSurrogateFirst;
using vy_utf16::kLastCodePoint;

namespace {

// UTF-16 units of the text; false when a character cannot be expressed in UTF-16.
bool ToUtf16Units(const std::wstring& text, std::u16string& units)
{
    units.reserve(text.size());
    for (const wchar_t ch : text) {
        // A negative wchar_t turns into a huge unsigned value here, so the one comparison below
        // rejects it too.
        const auto codePoint = static_cast<std::uint32_t>(ch);
        if (codePoint > kLastCodePoint)
            return false;
        if (codePoint <= 0xFFFF) {
            units.push_back(static_cast<char16_t>(codePoint));
            continue;
        }
        // For U+1F600 the offset is 0xF600: its upper bits give 0x3D and its lower ten 0x200, so
        // the units are D83D and DE00.
        const std::uint32_t offset = codePoint - 0x10000;
        units.push_back(static_cast<char16_t>(kHighSurrogateFirst + (offset >> 10)));
        units.push_back(static_cast<char16_t>(kLowSurrogateFirst + (offset & 0x3FF)));
    }
    return true;
}

// Wide text of little-endian UTF-16 bytes: pairs combined, lone surrogates and zero units kept.
std::wstring FromUtf16Bytes(const unsigned char* bytes, std::size_t unitCount)
{
    std::wstring text;
    text.reserve(unitCount);
    for (std::size_t i = 0; i < unitCount; ++i) {
        // Each unit is put together from single bytes because a pointer into the stream's memory
        // may be odd, and so not aligned for char16_t.
        const std::uint32_t unit = bytes[2 * i] | (std::uint32_t{bytes[2 * i + 1]} << 8);
        // The index test keeps a high surrogate in the last unit from reading past the end. When
        // the next unit is no low surrogate it isn't consumed, and the loop examines it in its own
        // turn.
        if (IsHighSurrogate(unit) && i + 1 < unitCount) {
            const std::uint32_t next = bytes[2 * i + 2] | (std::uint32_t{bytes[2 * i + 3]} << 8);
            if (IsLowSurrogate(next)) {
                text.push_back(static_cast<wchar_t>(
                    0x10000 + ((unit - kHighSurrogateFirst) << 10) + (next - kLowSurrogateFirst)));
                ++i;
                continue;
            }
        }
        text.push_back(static_cast<wchar_t>(unit));
    }
    return text;
}

} // namespace

bool VySerializer::IsValid() const
{
    return false;
}

bool VySerializer::WriteInt32(std::int32_t value)
{
    return WriteRaw(&value, sizeof value);
}

bool VySerializer::WriteUInt32(std::uint32_t value)
{
    return WriteRaw(&value, sizeof value);
}

bool VySerializer::ReadInt32(std::int32_t* value)
{
    assert(value != nullptr && "ReadInt32 needs a target");
    return ReadRaw(value, sizeof *value);
}

bool VySerializer::ReadUInt32(std::uint32_t* value)
{
    assert(value != nullptr && "ReadUInt32 needs a target");
    return ReadRaw(value, sizeof *value);
}

void VySerializer::UnreadInt32()
{
    StepBack(sizeof(std::int32_t));
}

bool VySerializer::WriteBlock(const void* data, std::int32_t length)
{
    assert(length >= 0 && "a block length is never negative");
    // The assert disappears in NDEBUG builds, so this test is what stops a negative length from
    // becoming an enormous unsigned one below.
    if (length < 0)
        return false;
    if (!WriteInt32(length))
        return false;
    // An empty block never reaches WriteRaw, so data may be null when length is 0.
    return length == 0 || WriteRaw(data, static_cast<std::uint64_t>(length));
}

// Same layout as WriteBlock, for lengths above 2147483647 that a signed count can't hold.
// SkipBlock handles both, as it takes the length as unsigned.
bool VySerializer::WriteBlockUnsigned(const void* data, std::uint32_t length)
{
    if (!WriteUInt32(length))
        return false;
    return length == 0 || WriteRaw(data, length);
}

bool VySerializer::ReadLength(std::uint32_t* length)
{
    assert(length != nullptr && "ReadLength needs a target");
    return ReadRaw(length, sizeof *length);
}

bool VySerializer::ReadInt32Value(std::int32_t& value)
{
    std::int32_t read = 0;
    if (!ReadRaw(&read, sizeof read))
        return false;
    value = read;
    return true;
}

bool VySerializer::ReadBytes(void* buffer, std::uint32_t length)
{
    return ReadRaw(buffer, length);
}

bool VySerializer::WriteString(const std::string& text)
{
    // Tested before the cast, which would otherwise turn an oversized length negative.
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        return false;
    return WriteBlock(text.data(), static_cast<std::int32_t>(text.size()));
}

bool VySerializer::WriteWString(const std::wstring& text)
{
    std::u16string units;
    if (!ToUtf16Units(text, units))
        return false;
    // The limit is halved because the length counts bytes: 1073741823 units make 2147483646 bytes,
    // which still fits an int32.
    if (units.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) / 2)
        return false;
    // char16_t holds the units in native (little-endian) order, which is the stream's order.
    return WriteBlock(units.data(), static_cast<std::int32_t>(units.size() * 2));
}

bool VySerializer::ReadCheckedLength(std::uint32_t* length)
{
    if (!ReadLength(length))
        return false;
    // GetRemaining is clamped to the largest uint32, so the comparison also holds for streams with
    // more than 4 GB left.
    return *length <= GetRemaining();
}

bool VySerializer::ReadPayload(std::uint32_t length, std::string& bytes)
{
    // A length that passed the check can still exceed the memory available; that ends as a failed
    // read, not an exception.
    try {
        bytes.assign(length, '\0');
    } catch (const std::bad_alloc&) {
        return false;
    }
    return length == 0 || ReadBytes(bytes.data(), length);
}

const std::uint8_t* VySerializer::TakeInPlace(std::uint64_t)
{
    return nullptr;
}

bool VySerializer::ReadString(std::string& text)
{
    std::uint32_t length = 0;
    if (!ReadCheckedLength(&length))
        return false;
    // TakeInPlace has already stepped over the bytes, so this path must not read them again. An
    // empty string takes the path below, where ReadPayload succeeds without reading.
    if (const std::uint8_t* data = length == 0 ? nullptr : TakeInPlace(length)) {
        try {
            text.assign(reinterpret_cast<const char*>(data), length);
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }
    std::string bytes;
    if (!ReadPayload(length, bytes))
        return false;
    text = std::move(bytes);
    return true;
}

bool VySerializer::ReadWString(std::wstring& text)
{
    std::uint32_t length = 0;
    if (!ReadCheckedLength(&length))
        return false;
    const std::uint8_t* data = length == 0 ? nullptr : TakeInPlace(length);
    // Declared outside the branch because data may point into it until the conversion is done.
    std::string bytes;
    if (data == nullptr) {
        if (!ReadPayload(length, bytes))
            return false;
        data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    }
    try {
        // A length of 7 yields 3 units, yet all 7 bytes have been consumed, so the next value is
        // still read from its proper start.
        text = FromUtf16Bytes(data, length / 2);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool VySerializer::SkipBlock()
{
    std::uint32_t length = 0;
    if (!ReadCheckedLength(&length))
        return false;
    // Bytes are discarded by reading them, in pieces that bound the stack use: 10000 bytes go as
    // 4096, 4096 and 1808.
    char scratch[4096];
    while (length > 0) {
        const std::uint32_t chunk = std::min<std::uint32_t>(length, sizeof scratch);
        if (!ReadRaw(scratch, chunk))
            return false;
        length -= chunk;
    }
    return true;
}

bool VySerializer::WriteBool(bool value)
{
    const std::uint8_t byte = value ? 1 : 0;
    return WriteRaw(&byte, 1);
}

bool VySerializer::ReadBool(bool* value)
{
    assert(value != nullptr && "ReadBool needs a target");
    std::uint8_t byte = 0;
    const bool ok = ReadRaw(&byte, 1);
    *value = ok && byte != 0;
    return ok;
}

bool VySerializer::WriteDouble(double value)
{
    // No conversion takes place, so negative zero and NaN bit patterns are handed over unchanged.
    return WriteRaw(&value, sizeof value);
}

bool VySerializer::ReadDouble(double* value)
{
    assert(value != nullptr && "ReadDouble needs a target");
    return ReadRaw(value, sizeof *value);
}

bool VySerializer::WriteInt64(std::int64_t value)
{
    return WriteRaw(&value, sizeof value);
}

bool VySerializer::ReadInt64(std::int64_t* value)
{
    assert(value != nullptr && "ReadInt64 needs a target");
    // The local absorbs a partial read, unlike ReadDouble, which reads straight into its target.
    std::int64_t read = 0;
    if (!ReadRaw(&read, sizeof read))
        return false;
    *value = read;
    return true;
}
