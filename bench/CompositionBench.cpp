// Composition of a 20 000-character story threaded through 3 frames: the whole thread from
// scratch, against recomposing from a one-character insert near the end.

#include "host/database/IDataBase.h"
#include "host/objects/InterfacePtr.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"
#include "host/text/IFrameList.h"
#include "host/text/IFrameListComposer.h"
#include "host/text/ITextModel.h"
#include "host/text/detail/Composer.h"

#include <benchmark/benchmark.h>

#include <string>
#include <utility>

namespace {

using namespace hs;

constexpr int32 kLength = 20000;
constexpr int32 kParagraph = 500;

// One host, one document, one story for the whole program. At the default 12 pt a 600 pt wide
// frame holds 100 letters a line and a 1008 pt high one 70 lines: the text fills about three frames.
struct Fixture {
  Fixture() : builder(doc) {
    std::string text;
    while (static_cast<int32>(text.size()) < kLength) {
      text += (text.size() + 1) % kParagraph == 0 ? "\r" : (text.size() % 5 == 4 ? " " : "a");
    }
    story = builder.AddStory(text);
    const UID spread = doc.GetSpreads().at(0);
    for (int32 frame = 0; frame < 3; ++frame) {
      builder.AddTextFrame(spread, {0, frame * 1100.0, 600, frame * 1100.0 + 1008}, story);
    }
  }

  TestHost host;
  DocBuilder doc;
  TextBuilder builder;
  UID story = kInvalidUID;
};

Fixture& Get() {
  static Fixture fixture;
  return fixture;
}

void BM_ComposeWholeThread(benchmark::State& state) {
  Fixture& f = Get();
  for (auto _ : state) benchmark::DoNotOptimize(text::ComposeStory(f.doc.GetDataBase(), f.story));
}
BENCHMARK(BM_ComposeWholeThread)->Unit(benchmark::kMillisecond);

void BM_RecomposeAfterInsertNearEnd(benchmark::State& state) {
  Fixture& f = Get();
  IDataBase* db = f.doc.GetDataBase();
  text::Composition earlier = text::ComposeStory(db, f.story);
  for (auto _ : state) {
    state.PauseTiming();
    const int32 position = f.builder.Model(f.story)->GetPrimaryStoryThreadSpan() - 100;
    f.builder.Insert(f.story, position, "b");
    state.ResumeTiming();
    earlier = text::Recompose(db, f.story, std::move(earlier), position);
    benchmark::DoNotOptimize(earlier);
  }
}
BENCHMARK(BM_RecomposeAfterInsertNearEnd)->Unit(benchmark::kMillisecond);

// The same through the story's kept composition: the insert is bracketed as a text command
// brackets it, and the composer recomposes from the damaged paragraph.
void BM_FrameListRecomposeAfterInsertNearEnd(benchmark::State& state) {
  Fixture& f = Get();
  InterfacePtr<IFrameList> frames(UIDRef(f.doc.GetDataBase(), f.story), IID_IFRAMELIST);
  InterfacePtr<IFrameListComposer> composer(frames, IID_IFRAMELISTCOMPOSER);
  composer->RecomposeThruLastFrame();
  for (auto _ : state) {
    state.PauseTiming();
    const int32 position = f.builder.Model(f.story)->GetPrimaryStoryThreadSpan() - 100;
    frames->BeginTextChange(position);
    f.builder.Insert(f.story, position, "b");
    frames->EndTextChange();
    state.ResumeTiming();
    composer->RecomposeThruLastFrame();
  }
  if (frames->GetFirstDamagedIndex() != -1) state.SkipWithError("the composition is still damaged");
}
BENCHMARK(BM_FrameListRecomposeAfterInsertNearEnd)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
