// Composition of one paragraph whose every other character is not shaped (a run of glyphs for each
// shaped one), set in a table cell's text and in a text frame, at growing lengths: what composing
// costs should grow with the length, not with its square. One composition per case.

#include "BenchSizes.h"

#include "host/database/IDataBase.h"
#include "host/objects/InterfacePtr.h"
#include "host/tables/GridAddress.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"
#include "host/text/ITextModel.h"
#include "host/text/detail/Composer.h"
#include "host/text/detail/StoryData.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace hs;

// The paragraph: "a", a control character, "a", ..., a space every 8 characters.
std::string Paragraph(int64_t length) {
  std::string text;
  text.reserve(static_cast<size_t>(length));
  for (int64_t i = 0; i < length; ++i) text += i % 8 == 7 ? ' ' : (i % 2 == 1 ? '\x01' : 'a');
  return text;
}

TestHost& Host() {
  static TestHost host;
  return host;
}

void BM_ComposeCellParagraph(benchmark::State& state) {
  Host();
  DocBuilder doc;
  TextBuilder builder(doc);
  const UID story = builder.AddStory("ab");
  builder.AddTextFrame(doc.GetSpreads().at(0), {0, 0, 600, 1000}, story);
  const UID table = builder.AddTable(story, 2, 1, 2);
  builder.SetCellText(table, GridAddress{0, 0}, Paragraph(state.range(0)));
  const UID anchor = builder.Model(story)->GetData().OwnedAt(2)->uid;
  const uint64 before = text::CompositionSteps();
  for (auto _ : state) benchmark::DoNotOptimize(text::TableRowHeights(doc.GetDataBase(), story, anchor, 12));
  state.counters["steps"] = double(text::CompositionSteps() - before) / double(state.iterations());
}

void BM_ComposeFrameParagraph(benchmark::State& state) {
  Host();
  DocBuilder doc;
  TextBuilder builder(doc);
  const UID story = builder.AddStory(Paragraph(state.range(0)));
  builder.AddTextFrame(doc.GetSpreads().at(0), {0, 0, 600, 1e6}, story);
  const uint64 before = text::CompositionSteps();
  for (auto _ : state) benchmark::DoNotOptimize(text::ComposeStory(doc.GetDataBase(), story));
  state.counters["steps"] = double(text::CompositionSteps() - before) / double(state.iterations());
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::int64_t> sizes = BenchSizes(argc, argv, {41'625, 83'250, 166'500, 333'000});
  for (const std::int64_t size : sizes) {
    benchmark::RegisterBenchmark("ComposeCellParagraph", BM_ComposeCellParagraph)
        ->Arg(size)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ComposeFrameParagraph", BM_ComposeFrameParagraph)
        ->Arg(size)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
