// The composed style at each run start of a story of N character runs (the argument:
// --sizes=10000,100000,1000000; 10,000 and 100,000 by default) under a paragraph style, through the
// story's scanner (cached compositions, rebuilt after a style change, and the first scan of a story
// just made), against the plain strand lookup of the same run starts.

#include "host/objects/InterfacePtr.h"
#include "host/styles/IStyleAttributes.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/StyleBuilder.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"
#include "host/text/AttributeBossList.h"
#include "host/text/IAttributeStrand.h"
#include "host/text/ITextModel.h"
#include "host/textattrs/IComposedStyle.h"
#include "host/textattrs/ITextAttrValue.h"
#include "host/textattrs/ITextScanner.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "bench/BenchSizes.h"

namespace {

using namespace hs;

constexpr int32 kRunLength = 10;

// One story of a number of runs under the paragraph style, with its scanner and character strand.
struct Story {
  Story(TextBuilder& builder, UID body, int32 runs, IDataBase* db) : runs(runs) {
    story = builder.AddStory(std::string(static_cast<std::size_t>(runs * kRunLength), 'a'));
    builder.ApplyStyle(story, 0, runs * kRunLength + 1, body);
    // Alternating colours, so that neighbours never merge.
    InterfacePtr<IPMUnknown> colours[2] = {StyleBuilder::Attribute<ITextAttrUID>(0x1B01, 1),
                                           StyleBuilder::Attribute<ITextAttrUID>(0x1B01, 2)};
    for (int32 run = 0; run < runs; ++run) builder.ApplyAttribute(story, run * kRunLength, kRunLength, colours[run % 2]);
    model = builder.Model(story);
    scanner = InterfacePtr<ITextScanner>(UIDRef(db, story), IID_ITEXTSCANNER);
    strand.reset(static_cast<IAttributeStrand*>(model->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)));
  }

  int32 runs;
  UID story = kInvalidUID;
  InterfacePtr<ITextModel> model;
  InterfacePtr<ITextScanner> scanner;
  InterfacePtr<IAttributeStrand> strand;
};

// One host, one document and its paragraph style for the whole program; the stories by size.
struct Fixture {
  Fixture() : styles(doc), builder(doc) {
    body = styles.AddStyle(false, kInvalidUID, "Body");
    styles.SetAttribute(body, StyleBuilder::Attribute<ITextAttrRealNumber>(0x1B03, 11.0));
  }

  Story& StoryOf(int32 runs) {
    auto found = stories.find(runs);
    if (found == stories.end()) found = stories.emplace(runs, MakeStory(runs)).first;
    return *found->second;
  }

  std::unique_ptr<Story> MakeStory(int32 runs) { return std::make_unique<Story>(builder, body, runs, doc.GetDataBase()); }

  TestHost host;
  DocBuilder doc;
  StyleBuilder styles;
  TextBuilder builder;
  UID body = kInvalidUID;
  std::map<int32, std::unique_ptr<Story>> stories;
};

Fixture& Get() {
  static Fixture fixture;
  return fixture;
}

// Every run start through the scanner, reading the point size of each composed style.
PMReal ScanStory(ITextScanner& scanner, int32 runs) {
  PMReal sum = 0;
  for (int32 position = 0; position < runs * kRunLength;) {
    int32 length = 0;
    IComposedStyle* style = scanner.QueryStyleAt(position, &length);
    sum += style->GetPointSize();
    position += length;
  }
  return sum;
}

void BM_ComposedStyleAtEachRun(benchmark::State& state) {
  Story& story = Get().StoryOf(static_cast<int32>(state.range(0)));
  // Untimed: the compositions are made (again, after another benchmark's style change).
  benchmark::DoNotOptimize(ScanStory(*story.scanner, story.runs));
  for (auto _ : state) benchmark::DoNotOptimize(ScanStory(*story.scanner, story.runs));
  state.SetItemsProcessed(state.iterations() * story.runs);
}

void BM_ComposedStyleAfterAStyleChange(benchmark::State& state) {
  Story& story = Get().StoryOf(static_cast<int32>(state.range(0)));
  for (auto _ : state) {
    IStyleAttributes::BumpGeneration();
    benchmark::DoNotOptimize(ScanStory(*story.scanner, story.runs));
  }
  state.SetItemsProcessed(state.iterations() * story.runs);
}

// The first scan of a story (its scanner has composed nothing yet); the story is made untimed.
void BM_ComposedStyleFirstScan(benchmark::State& state) {
  Fixture& f = Get();
  const int32 runs = static_cast<int32>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<Story> story = f.MakeStory(runs);
    state.ResumeTiming();
    benchmark::DoNotOptimize(ScanStory(*story->scanner, runs));
    state.PauseTiming();
    story.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * runs);
}

void BM_StrandLookupAtEachRun(benchmark::State& state) {
  Story& story = Get().StoryOf(static_cast<int32>(state.range(0)));
  for (auto _ : state) {
    for (int32 position = 0; position < story.runs * kRunLength;) {
      int32 length = 0;
      benchmark::DoNotOptimize(story.strand->GetLocalOverrides(position, &length));
      position += length;
    }
  }
  state.SetItemsProcessed(state.iterations() * story.runs);
}

}  // namespace

int main(int argc, char** argv) {
  for (const std::int64_t size : BenchSizes(argc, argv, {10000, 100000})) {
    benchmark::RegisterBenchmark("BM_ComposedStyleAtEachRun", BM_ComposedStyleAtEachRun)->Arg(size)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ComposedStyleAfterAStyleChange", BM_ComposedStyleAfterAStyleChange)->Arg(size)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ComposedStyleFirstScan", BM_ComposedStyleFirstScan)->Arg(size)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_StrandLookupAtEachRun", BM_StrandLookupAtEachRun)->Arg(size)->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
