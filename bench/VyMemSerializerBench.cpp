// Memory serializer round trip (write, rewind, read back) of 1 MiB of mixed values, against memcpy of
// the same bytes into a buffer and back out.

#include "common/VyMemSerializer.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kStreamBytes = 1 << 20;

struct Value
{
    std::int32_t number;
    double measure;
    std::string text;
};

// Mixed int32/double/string values whose stored form fills 1 MiB.
const std::vector<Value>& Values()
{
    static const std::vector<Value> values = [] {
        std::vector<Value> all;
        std::size_t bytes = 0;
        for (std::int32_t i = 0; bytes < kStreamBytes; ++i) {
            Value value{i, i * 0.25, "item-" + std::to_string(i % 5000)};
            bytes += 4 + 8 + 4 + value.text.size();
            all.push_back(std::move(value));
        }
        return all;
    }();
    return values;
}

std::size_t StoredSize()
{
    VyMemSerializer writer(nullptr, 0, VySerializer::kModeWrite);
    for (const Value& value : Values())
        writer.WriteInt32(value.number) && writer.WriteDouble(value.measure) && writer.WriteString(value.text);
    return writer.GetSize();
}

void MemSerializerRoundTrip(benchmark::State& state)
{
    const std::vector<Value>& values = Values();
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
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * StoredSize()));
}

void MemcpyRoundTrip(benchmark::State& state)
{
    const std::size_t size = StoredSize();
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

} // namespace

BENCHMARK(MemSerializerRoundTrip)->Unit(benchmark::kMicrosecond);
BENCHMARK(MemcpyRoundTrip)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
