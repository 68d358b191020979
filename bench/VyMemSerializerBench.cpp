// Memory serializer round trip (write, rewind, read back) of mixed int32/double/string values, against
// the same work done by hand: each field memcpy'd into a growing std::vector<unsigned char> and read
// back into the same targets. Bulk memcpy of the same bytes in and out is the physical limit line.
// Sizes 1 KiB, 1 MiB and 64 MiB of stored form.

#include "common/VyMemSerializer.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct Value
{
    std::int32_t number;
    double measure;
    std::string text;
};

// Mixed values whose stored form fills the given size.
std::vector<Value> MakeValues(std::size_t storedBytes)
{
    std::vector<Value> all;
    std::size_t bytes = 0;
    for (std::int32_t i = 0; bytes < storedBytes; ++i) {
        Value value{i, i * 0.25, "item-" + std::to_string(i % 5000)};
        bytes += 4 + 8 + 4 + value.text.size();
        all.push_back(std::move(value));
    }
    return all;
}

const std::vector<Value>& Values(std::size_t storedBytes)
{
    static std::vector<Value> small, medium, large;
    std::vector<Value>& values = storedBytes <= 1024 ? small : storedBytes <= (1u << 20) ? medium : large;
    if (values.empty())
        values = MakeValues(storedBytes);
    return values;
}

std::size_t StoredSize(const std::vector<Value>& values)
{
    VyMemSerializer writer(nullptr, 0, VySerializer::kModeWrite);
    for (const Value& value : values)
        writer.WriteInt32(value.number) && writer.WriteDouble(value.measure) && writer.WriteString(value.text);
    return writer.GetSize();
}

void MemSerializerRoundTrip(benchmark::State& state)
{
    const std::vector<Value>& values = Values(static_cast<std::size_t>(state.range(0)));
    std::int32_t number = 0;
    double measure = 0;
    std::string text;
    for (auto _ : state) {
        VyMemSerializer stream(nullptr, 0, VySerializer::kModeWrite);
        for (const Value& value : values) {
            stream.WriteInt32(value.number);
            stream.WriteDouble(value.measure);
            stream.WriteString(value.text);
        }
        stream.Rewind();
        for (std::size_t i = 0; i < values.size(); ++i) {
            stream.ReadInt32(&number);
            stream.ReadDouble(&measure);
            stream.ReadString(text);
            benchmark::DoNotOptimize(text.data());
        }
        benchmark::DoNotOptimize(number);
        benchmark::DoNotOptimize(measure);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * StoredSize(values)));
}

// The same values and layout, written field by field with memcpy into a growing vector and read
// back into the same targets, with the same length checks a careful reader makes.
void FieldMemcpyRoundTrip(benchmark::State& state)
{
    const std::vector<Value>& values = Values(static_cast<std::size_t>(state.range(0)));
    std::int32_t number = 0;
    double measure = 0;
    std::string text;
    for (auto _ : state) {
        std::vector<unsigned char> stream;
        const auto put = [&stream](const void* data, std::size_t size) {
            const std::size_t at = stream.size();
            stream.resize(at + size);
            std::memcpy(stream.data() + at, data, size);
        };
        for (const Value& value : values) {
            put(&value.number, sizeof value.number);
            put(&value.measure, sizeof value.measure);
            const auto length = static_cast<std::uint32_t>(value.text.size());
            put(&length, sizeof length);
            put(value.text.data(), length);
        }
        std::size_t at = 0;
        const auto take = [&stream, &at](void* data, std::size_t size) {
            if (size > stream.size() - at)
                return false;
            std::memcpy(data, stream.data() + at, size);
            at += size;
            return true;
        };
        for (std::size_t i = 0; i < values.size(); ++i) {
            take(&number, sizeof number);
            take(&measure, sizeof measure);
            std::uint32_t length = 0;
            if (take(&length, sizeof length) && length <= stream.size() - at) {
                const auto* chars = reinterpret_cast<const char*>(stream.data() + at);
                const void* zero = std::memchr(chars, '\0', length);
                text.assign(chars, zero != nullptr ? static_cast<const char*>(zero) : chars + length);
                at += length;
            }
            benchmark::DoNotOptimize(text.data());
        }
        benchmark::DoNotOptimize(number);
        benchmark::DoNotOptimize(measure);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * StoredSize(values)));
}

// The physical limit: the same number of bytes copied in and out in one piece each.
void BulkMemcpyRoundTrip(benchmark::State& state)
{
    const std::size_t size = StoredSize(Values(static_cast<std::size_t>(state.range(0))));
    const std::vector<char> source(size, 'x');
    std::vector<char> stream(size);
    std::vector<char> back(size);
    for (auto _ : state) {
        std::memcpy(stream.data(), source.data(), size);
        benchmark::ClobberMemory();
        std::memcpy(back.data(), stream.data(), size);
        benchmark::DoNotOptimize(back.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

void Sizes(benchmark::internal::Benchmark* bench)
{
    bench->Arg(1 << 10)->Arg(1 << 20)->Arg(64 << 20)->Unit(benchmark::kMicrosecond);
}

} // namespace

BENCHMARK(MemSerializerRoundTrip)->Apply(Sizes);
BENCHMARK(FieldMemcpyRoundTrip)->Apply(Sizes);
BENCHMARK(BulkMemcpyRoundTrip)->Apply(Sizes);

BENCHMARK_MAIN();
