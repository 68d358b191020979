// Generated sequences of typed values through the typed binary stream: written, read back and
// written again, over memory and over a file, the values and the bytes come back unchanged.

#include "common/VyFileSerializer.h"
#include "common/VyMemSerializer.h"

#include "ScopedTempFolder.h"
#include "SeededProperty.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <typeinfo>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

namespace serializer_property_test {

using Bytes = std::vector<std::uint8_t>;

// A double by its bits, so that every NaN compares as what it is.
struct DoubleBits
{
    // Equality compares the integer, so a NaN equals another with the same bits, and 0.0 differs
    // from -0.0. A double member would decide both the other way.
    std::uint64_t bits = 0;
    bool operator==(const DoubleBits&) const = default;
};
// A type of its own for raw bytes, so that a visitor can tell a block from the other alternatives
// by type.
struct Block
{
    Bytes bytes;
    bool operator==(const Block&) const = default;
};

using Value = std::variant<std::int32_t, std::uint32_t, std::int64_t, DoubleBits, bool, std::string, std::wstring, Block>;

// RapidCheck prints counterexamples through an unqualified showValue call. Value is only an alias
// of std::variant, but its arguments DoubleBits and Block bring this namespace into the lookup, so
// the function must stay here.
void showValue(const Value& value, std::ostream& os)
{
    std::visit(
        [&os](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // The last branch prints the integers and bool. Its unary plus promotes a bool to int,
            // so true comes out as 1.
            if constexpr (std::is_same_v<T, DoubleBits>)
                os << "double bits " << std::hex << v.bits << std::dec;
            else if constexpr (std::is_same_v<T, Block>)
                os << "block of " << v.bytes.size();
            else if constexpr (std::is_same_v<T, std::string>)
                rc::show(v, os);
            else if constexpr (std::is_same_v<T, std::wstring>) {
                // The units are printed as hex numbers, so that lone surrogates and control
                // characters stay readable: L"a" gives "wide 61".
                os << "wide";
                for (const wchar_t c : v)
                    os << ' ' << std::hex << static_cast<std::uint32_t>(c) << std::dec;
            } else
                os << typeid(T).name() << ' ' << +v;
        },
        value);
}

// Doubles are made from 64 arbitrary bits instead of from a double generator, which lets NaNs with
// any payload, infinities and subnormals occur.
rc::Gen<Value> AnyValue()
{
    return rc::gen::oneOf(
        rc::gen::cast<Value>(rc::gen::arbitrary<std::int32_t>()), rc::gen::cast<Value>(rc::gen::arbitrary<std::uint32_t>()),
        rc::gen::cast<Value>(rc::gen::arbitrary<std::int64_t>()),
        rc::gen::map(rc::gen::arbitrary<std::uint64_t>(), [](std::uint64_t bits) { return Value(DoubleBits{bits}); }),
        rc::gen::cast<Value>(rc::gen::arbitrary<bool>()),
        rc::gen::map(rc::gen::container<std::string>(rc::gen::arbitrary<char>()), [](std::string s) { return Value(std::move(s)); }),
        rc::gen::map(seeded_property::WideText(), [](std::wstring s) { return Value(std::move(s)); }),
        rc::gen::map(rc::gen::arbitrary<Bytes>(), [](Bytes b) { return Value(Block{std::move(b)}); }));
}

// The type tests are exact, so no value is written through a neighbouring integer form by
// conversion. Block is what remains for the last branch, and its length goes out as an int32.
bool WriteValue(VySerializer& out, const Value& value)
{
    return std::visit(
        [&out](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::int32_t>)
                return out.WriteInt32(v);
            else if constexpr (std::is_same_v<T, std::uint32_t>)
                return out.WriteUInt32(v);
            else if constexpr (std::is_same_v<T, std::int64_t>)
                return out.WriteInt64(v);
            else if constexpr (std::is_same_v<T, DoubleBits>) {
                double d = 0;
                // Copies the bit pattern; an assignment would convert the number instead, turning
                // the bits 1 into the double 1.0.
                std::memcpy(&d, &v.bits, sizeof d);
                return out.WriteDouble(d);
            } else if constexpr (std::is_same_v<T, bool>)
                return out.WriteBool(v);
            else if constexpr (std::is_same_v<T, std::string>)
                return out.WriteString(v);
            else if constexpr (std::is_same_v<T, std::wstring>)
                return out.WriteWString(v);
            else
                return out.WriteBlock(v.bytes.data(), static_cast<std::int32_t>(v.bytes.size()));
        },
        value);
}

// Reads a value of the kind of `like`; an int32 is peeked at first, as record readers peek at kinds.
bool ReadValue(VySerializer& in, const Value& like, Value& value)
{
    // The visit uses `like` only to pick the type T; the value stored in it is not looked at.
    return std::visit(
        [&in, &value](const auto& kind) {
            using T = std::decay_t<decltype(kind)>;
            T v{};
            bool ok = false;
            if constexpr (std::is_same_v<T, std::int32_t>) {
                std::int32_t peeked = 0;
                ok = in.ReadInt32(&peeked);
                in.UnreadInt32();
                // After the step back, the second read form has to deliver the same four bytes as
                // the peek. If the peek failed, the short circuit leaves the second read out.
                ok = ok && in.ReadInt32Value(v) && v == peeked;
            } else if constexpr (std::is_same_v<T, std::uint32_t>)
                ok = in.ReadUInt32(&v);
            else if constexpr (std::is_same_v<T, std::int64_t>)
                ok = in.ReadInt64(&v);
            else if constexpr (std::is_same_v<T, DoubleBits>) {
                double d = 0;
                ok = in.ReadDouble(&d);
                std::memcpy(&v.bits, &d, sizeof d);
            } else if constexpr (std::is_same_v<T, bool>)
                ok = in.ReadBool(&v);
            else if constexpr (std::is_same_v<T, std::string>)
                ok = in.ReadString(v);
            else if constexpr (std::is_same_v<T, std::wstring>)
                ok = in.ReadWString(v);
            else {
                std::uint32_t length = 0;
                // The length is held against what is left before the vector is sized, so a wrong
                // length cannot cause a huge allocation.
                ok = in.ReadLength(&length) && length <= in.GetRemaining();
                v.bytes.resize(ok ? length : 0);
                // An empty block has nothing to read, and data() of an empty vector may be null,
                // so the read is left out for length 0.
                ok = ok && (length == 0 || in.ReadBytes(v.bytes.data(), length));
            }
            // Assigned even when the read failed, so the caller must look at the result before
            // using the value.
            value = std::move(v);
            return ok;
        },
        like);
}

bool WriteAll(VySerializer& out, const std::vector<Value>& values)
{
    for (const Value& value : values)
        if (!WriteValue(out, value))
            return false;
    return true;
}

// The values read back by the kinds of `like`; empty after a failed read.
std::vector<Value> ReadAll(VySerializer& in, const std::vector<Value>& like)
{
    // For a non-empty `like`, an empty result means failure, and comparing it with the written
    // values exposes that. For an empty `like` it is simply the right answer.
    std::vector<Value> read;
    for (const Value& kind : like) {
        Value value;
        if (!ReadValue(in, kind, value))
            return {};
        read.push_back(std::move(value));
    }
    return read;
}

Bytes BytesOf(const VyMemSerializer& memory)
{
    // A writer that has written nothing has a null data pointer, so size 0 is answered without
    // touching it.
    return memory.GetSize() == 0 ? Bytes() : Bytes(memory.GetData(), memory.GetData() + memory.GetSize());
}

Bytes FileBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    // Stream buffer iterators deliver raw bytes, including those that formatted input would skip
    // as whitespace. A file that cannot be opened gives an empty result.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Write, read back, write again: the values and the bytes are the same each time, in memory (also
// read back from the writer itself after a rewind, as shapes are copied) and in a file.
TEST(VySerializerPropertyTest, WrittenValuesReadBackAndWriteTheSameBytes)
{
    // One folder serves all generated cases. Each case writes values.bin anew and relies on write
    // mode dropping the content of the case before.
    const ScopedTempFolder folder;
    seeded_property::Check(
        [&folder] {
            const auto values = *rc::gen::container<std::vector<Value>>(AnyValue()).as("values");

            VyMemSerializer out(nullptr, 0, VySerializer::kModeWrite);
            RC_ASSERT(WriteAll(out, values));
            const Bytes first = BytesOf(out);

            // For an empty list this reader gets no bytes; ReadAll then makes no read, and
            // GetRemaining must still answer 0.
            VyMemSerializer in(first.data(), first.size(), VySerializer::kModeRead);
            const std::vector<Value> read = ReadAll(in, values);
            RC_ASSERT(read == values);
            RC_ASSERT(in.GetRemaining() == 0u);

            VyMemSerializer again(nullptr, 0, VySerializer::kModeWrite);
            RC_ASSERT(WriteAll(again, read));
            // Comparing bytes as well as values catches a difference in the encoding that reading
            // would hide.
            RC_ASSERT(BytesOf(again) == first);

            out.Rewind();
            RC_ASSERT(ReadAll(out, values) == values);

            const std::wstring path = folder.Wide("values.bin");
            {
                // The inner scope closes the writer, so that its bytes are in the file before
                // FileBytes reads it and the second stream opens it.
                VyFileSerializer file(path, VySerializer::kModeWrite);
                RC_ASSERT(file.IsValid());
                RC_ASSERT(WriteAll(file, values));
            }
            RC_ASSERT(FileBytes(folder.Path() / "values.bin") == first);
            VyFileSerializer file(path, VySerializer::kModeRead);
            RC_ASSERT(ReadAll(file, values) == values);
        },
        {.cases = 300});
}

} // namespace serializer_property_test
