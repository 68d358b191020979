// A story of 100 000 units in 10 000 character runs: the run at an index (through the strand
// and in the run store) and a one-character insert (removed again), against a binary search and
// a start shift over a plain vector of the same run starts.

#include "host/base/WideString.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/objects/InterfacePtr.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"
#include "host/text/AttributeBossList.h"
#include "host/text/IAttributeStrand.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextModelCmds.h"
#include "host/text/detail/StoryData.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace {

using namespace hs;

constexpr int32 kUnits = 100000;
constexpr int32 kRuns = 10000;

// One host, one document, one story for the whole program.
struct Fixture {
  Fixture() : builder(doc) {
    story = builder.AddStory(std::string(kUnits, 'a'));
    // Runs of 10 units with alternating colours, so that neighbours never merge.
    const int32 length = kUnits / kRuns;
    InterfacePtr<IPMUnknown> colours[2] = {TextBuilder::IntAttribute(kTextAttrColorBoss, 1),
                                           TextBuilder::IntAttribute(kTextAttrColorBoss, 2)};
    for (int32 run = 0; run < kRuns; ++run) builder.ApplyAttribute(story, run * length, length, colours[run % 2]);
    model = builder.Model(story);
    strand.reset(static_cast<IAttributeStrand*>(model->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)));
    const text::RunStore& runs = model->GetData().Strand(false);
    for (int32 n = 0; n < runs.Count(); ++n) starts.push_back(runs.StartN(n));
    std::mt19937 random(7);
    std::uniform_int_distribution<int32> any(0, kUnits - 1);
    for (int i = 0; i < 4096; ++i) indices.push_back(any(random));
  }

  TestHost host;
  DocBuilder doc;
  TextBuilder builder;
  UID story = kInvalidUID;
  InterfacePtr<ITextModel> model;
  InterfacePtr<IAttributeStrand> strand;
  std::vector<int32> starts;
  std::vector<int32> indices;
};

Fixture& Get() {
  static Fixture fixture;
  return fixture;
}

void BM_StrandLookup(benchmark::State& state) {
  Fixture& f = Get();
  std::size_t i = 0;
  for (auto _ : state) {
    int32 length = 0, start = 0;
    benchmark::DoNotOptimize(f.strand->GetLocalOverrides(f.indices[i++ & 4095], &length, &start));
    benchmark::DoNotOptimize(start);
  }
}
BENCHMARK(BM_StrandLookup);

void BM_RunStoreLookup(benchmark::State& state) {
  Fixture& f = Get();
  const text::RunStore& runs = f.model->GetData().Strand(false);
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(runs.IndexAt(f.indices[i++ & 4095]));
}
BENCHMARK(BM_RunStoreLookup);

void BM_BaselineBinarySearch(benchmark::State& state) {
  Fixture& f = Get();
  std::size_t i = 0;
  for (auto _ : state) {
    auto it = std::upper_bound(f.starts.begin(), f.starts.end(), f.indices[i++ & 4095]);
    benchmark::DoNotOptimize(it);
  }
}
BENCHMARK(BM_BaselineBinarySearch);

// Insert one character in the middle and delete it again (the story's own edit steps, outside
// commands).
void BM_InsertOneCharacter(benchmark::State& state) {
  Fixture& f = Get();
  const std::u16string one(1, u'x');
  std::size_t i = 0;
  for (auto _ : state) {
    const int32 at = f.indices[i++ & 4095];
    f.model->EditData().Insert(at, one);
    f.model->EditData().Erase(at, 1);
  }
}
BENCHMARK(BM_InsertOneCharacter);

// The same on a plain vector of run starts: shift every later start up, then down.
void BM_BaselineInsert(benchmark::State& state) {
  Fixture& f = Get();
  std::size_t i = 0;
  for (auto _ : state) {
    const int32 at = f.indices[i++ & 4095];
    auto from = std::upper_bound(f.starts.begin(), f.starts.end(), at);
    for (auto it = from; it != f.starts.end(); ++it) ++*it;
    for (auto it = from; it != f.starts.end(); ++it) --*it;
    benchmark::DoNotOptimize(f.starts.data());
  }
}
BENCHMARK(BM_BaselineInsert);

// One insert as a command (with its undo record of the whole story), for scale.
void BM_InsertCommand(benchmark::State& state) {
  Fixture& f = Get();
  InterfacePtr<ITextModelCmds> cmds(f.model, IID_ITEXTMODELCMDS);
  auto one = std::make_shared<WideString>(std::wstring(L"x"));
  std::size_t i = 0;
  for (auto _ : state) {
    InterfacePtr<ICommand> insert(cmds->InsertCmd(f.indices[i++ & 4095], one));
    CmdUtils::ExecuteCommand(insert);
  }
}
BENCHMARK(BM_InsertCommand)->Iterations(50);

}  // namespace

BENCHMARK_MAIN();
