// The composed style at each run start of a story of 10 000 character runs under a paragraph
// style, through the story's scanner (cached compositions, and rebuilt after a style change),
// against the plain strand lookup of the same run starts.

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

#include <vector>

namespace {

using namespace hs;

constexpr int32 kRuns = 10000;
constexpr int32 kRunLength = 10;

// One host, one document, one story for the whole program.
struct Fixture {
  Fixture() : styles(doc), builder(doc) {
    story = builder.AddStory(std::string(kRuns * kRunLength, 'a'));
    const UID body = styles.AddStyle(false, kInvalidUID, "Body");
    styles.SetAttribute(body, StyleBuilder::Attribute<ITextAttrRealNumber>(0x1B03, 11.0));
    builder.ApplyStyle(story, 0, kRuns * kRunLength + 1, body);
    // Alternating colours, so that neighbours never merge.
    InterfacePtr<IPMUnknown> colours[2] = {StyleBuilder::Attribute<ITextAttrUID>(0x1B01, 1),
                                           StyleBuilder::Attribute<ITextAttrUID>(0x1B01, 2)};
    for (int32 run = 0; run < kRuns; ++run) builder.ApplyAttribute(story, run * kRunLength, kRunLength, colours[run % 2]);
    model = builder.Model(story);
    scanner = InterfacePtr<ITextScanner>(UIDRef(doc.GetDataBase(), story), IID_ITEXTSCANNER);
    strand.reset(static_cast<IAttributeStrand*>(model->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)));
  }

  TestHost host;
  DocBuilder doc;
  StyleBuilder styles;
  TextBuilder builder;
  UID story = kInvalidUID;
  InterfacePtr<ITextModel> model;
  InterfacePtr<ITextScanner> scanner;
  InterfacePtr<IAttributeStrand> strand;
};

Fixture& Get() {
  static Fixture fixture;
  return fixture;
}

// Every run start through the scanner, reading the point size of each composed style.
PMReal ScanStory(ITextScanner& scanner) {
  PMReal sum = 0;
  for (int32 position = 0; position < kRuns * kRunLength;) {
    int32 length = 0;
    IComposedStyle* style = scanner.QueryStyleAt(position, &length);
    sum += style->GetPointSize();
    position += length;
  }
  return sum;
}

void BM_ComposedStyleAtEachRun(benchmark::State& state) {
  Fixture& f = Get();
  for (auto _ : state) benchmark::DoNotOptimize(ScanStory(*f.scanner));
  state.SetItemsProcessed(state.iterations() * kRuns);
}
BENCHMARK(BM_ComposedStyleAtEachRun)->Unit(benchmark::kMillisecond);

void BM_ComposedStyleAfterAStyleChange(benchmark::State& state) {
  Fixture& f = Get();
  for (auto _ : state) {
    IStyleAttributes::BumpGeneration();
    benchmark::DoNotOptimize(ScanStory(*f.scanner));
  }
  state.SetItemsProcessed(state.iterations() * kRuns);
}
BENCHMARK(BM_ComposedStyleAfterAStyleChange)->Unit(benchmark::kMillisecond);

void BM_StrandLookupAtEachRun(benchmark::State& state) {
  Fixture& f = Get();
  for (auto _ : state) {
    for (int32 position = 0; position < kRuns * kRunLength;) {
      int32 length = 0;
      benchmark::DoNotOptimize(f.strand->GetLocalOverrides(position, &length));
      position += length;
    }
  }
  state.SetItemsProcessed(state.iterations() * kRuns);
}
BENCHMARK(BM_StrandLookupAtEachRun)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
