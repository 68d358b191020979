// The plug-in's per-message and per-line drawing hooks on their early returns, each against an
// empty function with the same arguments: the draw handler on a message it does no work for, the
// tag marks with highlighting off, the untagged-text shading on a tagged line.

#include "tests/WorkspaceFake.h"
#include "commonZi/KelDocument.h"
#include "host/drawing/DrawEventData.h"
#include "host/drawing/IDrawEventHandler.h"
#include "host/drawing/IGlobalTextAdornment.h"
#include "host/drawing/ITextAdornment.h"
#include "host/drawing/RecordingPort.h"
#include "host/framework/PlugIn.h"
#include "host/objects/ClassTable.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/plugins/PlugInResources.h"
#include "host/runtime/Host.h"
#include "host/services/IK2ServiceProvider.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/InstallAddIn.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"
#include "host/text/ComposedLineIDs.h"
#include "host/text/IComposedLine.h"
#include "host/text/IGlyphRun.h"
#include "host/text/detail/Composer.h"
#include "testing/model/FakeVyKelDataTagTextAttr.h"
#include "testing/model/FakeVyKelPreferences.h"
#include "ui/shell/ZelPluginIDs.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A class of the bench's own, defined with no interfaces; the tag attribute is added to it as an
// add-in.
constexpr hs::ClassID kBenchTagClass{0xC1A09};
// The recording fakes keep every call: their logs are emptied every so many iterations.
constexpr int kClearEvery = 4096;

// A host with the draw handler and both adornments, recording preferences with highlighting off,
// and a one-line story whose text carries a tag with second value 6.
class DrawHooksSetting {
public:
    // The plug-in is given the address of resources_, which is filled in below and must be
    // complete before LoadPlugIn.
    DrawHooksSetting() : plugin_(&resources_)
    {
        resources_.id = hs::PluginID(0x7F107E12);
        resources_.name = "draw-hooks-bench";
        resources_.bosses = {{kKelDrawEvtHandlerBoss,
                              {{hs::IID_IK2SERVICEPROVIDER, kKelDrawEHSrvcImpl},
                               {hs::IID_IDRAWEVENTHANDLER, kKelDrawEvtHandlerImpl}}},
                             {kZelGlobalTextAdornmentBoss,
                              {{hs::IID_IK2SERVICEPROVIDER, kZelGTAServiceProviderImpl},
                               {hs::IID_IGLOBALTEXTADORNMENT, kZelGlobalTextAdornmentImpl}}},
                             {kZelTagMarkAdornmentBoss, {{hs::IID_ITEXTADORNMENT, kCVyKelTextAdornmentImpl}}}};
        // Loading comes before the CreateObject2 calls at the end, which make objects of the three
        // classes listed above.
        host_.LoadPlugIn(&plugin_);
        preferences_ = InstallWorkspaceFake<FakeVyKelPreferences>();
        hs::Host::Get()->GetClasses().Define({kBenchTagClass, {}}, 0);
        // The class has to be defined first. From here on, an object of it answers for the tag
        // interface with the recording fake, which is what makes the casts to
        // FakeVyKelDataTagTextAttr valid.
        hs::InstallAddIn(kBenchTagClass, IVyKelDataTagTextAttr::kDefaultIID,
                         [](hs::IPMUnknown* boss) { return new FakeVyKelDataTagTextAttr(boss); });
        doc_ = std::make_unique<hs::DocBuilder>();
        text_ = std::make_unique<hs::TextBuilder>(*doc_);
        const hs::UID story = text_->AddStory("0123456789");
        tag_.reset(hs::CreateObject2<IVyKelDataTagTextAttr>(kBenchTagClass));
        static_cast<FakeVyKelDataTagTextAttr*>(tag_.get())->getValue2Answer = 6;
        // Positions 0 to 10 take in all ten characters of the story, so no part of the text is
        // left untagged.
        text_->ApplyAttribute(story, 0, 10, tag_.get());
        // The line is filled in by hand instead of being composed, so its geometry is fixed: ten
        // glyphs of advance 6.0 make it 60 wide, and it reaches from 0 to 12 in height.
        line_.reset(hs::CreateObject2<hs::IComposedLine>(hs::kComposedLineBoss));
        hs::text::ComposedLine composed;
        // One more than the ten characters added to the story.
        composed.span = 11;
        composed.top = 0;
        composed.bottom = 12;
        hs::IComposedLine::Setup setup;
        setup.story = hs::UIDRef(doc_->GetDataBase(), story);
        // Glyphs and advances are parallel lists and need the same length.
        setup.glyphs.assign(10, 'x');
        setup.advances.assign(10, 6.0);
        line_->Set(composed, setup);
        // Another interface of the same line object, not a second object, so the run describes the
        // glyphs set just above.
        run_ = hs::InterfacePtr<hs::IGlyphRun>(line_.get(), hs::IID_IGLYPHRUN);
        handler_.reset(hs::CreateObject2<hs::IDrawEventHandler>(kKelDrawEvtHandlerBoss));
        shading_.reset(hs::CreateObject2<hs::IGlobalTextAdornment>(kZelGlobalTextAdornmentBoss));
        marks_.reset(hs::CreateObject2<hs::ITextAdornment>(kZelTagMarkAdornmentBoss));
    }
    // Everything made from the host is let go before ShutDown. Leaving it to the members' own
    // destructors would be too late, as they run after this body. The text builder was made on the
    // document builder and so goes before it.
    ~DrawHooksSetting()
    {
        handler_.reset();
        shading_.reset();
        marks_.reset();
        run_.reset();
        line_.reset();
        tag_.reset();
        text_.reset();
        doc_.reset();
        host_->ShutDown();
    }

    // Declared before plugin_, which holds its address: it is constructed first and destroyed
    // last.
    hs::PlugInResources resources_;
    hs::PlugIn plugin_;
    hs::TestHost host_;
    // A plain pointer to the installed fake, used to set its answers and empty its log; the
    // destructor does not delete it.
    FakeVyKelPreferences* preferences_ = nullptr;
    std::unique_ptr<hs::DocBuilder> doc_;
    std::unique_ptr<hs::TextBuilder> text_;
    hs::InterfacePtr<IVyKelDataTagTextAttr> tag_;
    hs::InterfacePtr<hs::IComposedLine> line_;
    hs::InterfacePtr<hs::IGlyphRun> run_;
    hs::InterfacePtr<hs::IDrawEventHandler> handler_;
    hs::InterfacePtr<hs::IGlobalTextAdornment> shading_;
    hs::InterfacePtr<hs::ITextAdornment> marks_;
};

// Kept out of line so that a real call is measured, with the arguments passed to DoNotOptimize so
// that the compiler has to produce them.
[[gnu::noinline]] bool EmptyDrawEvent(hs::DrawMessageID message, hs::DrawEventData* data)
{
    benchmark::DoNotOptimize(message);
    benchmark::DoNotOptimize(data);
    return false;
}

// The baseline for both line hooks, built in the same way as EmptyDrawEvent.
[[gnu::noinline]] void EmptyLineDraw(hs::GraphicsData* graphics, hs::int32 flags, hs::IComposedLine* line,
                                     hs::IGlyphRun* run)
{
    benchmark::DoNotOptimize(graphics);
    benchmark::DoNotOptimize(flags);
    benchmark::DoNotOptimize(line);
    benchmark::DoNotOptimize(run);
}

void BM_HandleDrawEventOtherMessage(benchmark::State& state)
{
    DrawHooksSetting setting;
    hs::RecordingPort port;
    hs::GraphicsData graphics{&port, nullptr};
    // The event data is built once, outside the loop, so only the handler call is timed.
    hs::DrawEventData data{setting.doc_->GetDocument(), 0, &graphics};
    for (auto _ : state)
        benchmark::DoNotOptimize(setting.handler_->HandleDrawEvent(hs::DrawMessageID(10509), &data));
}
BENCHMARK(BM_HandleDrawEventOtherMessage);

void BM_EmptyDrawEvent(benchmark::State& state)
{
    // No host is needed for the baseline, so default event data will do; the message number is the
    // same as in the handler's benchmark.
    hs::DrawEventData data;
    for (auto _ : state)
        benchmark::DoNotOptimize(EmptyDrawEvent(hs::DrawMessageID(10509), &data));
}
BENCHMARK(BM_EmptyDrawEvent);

void BM_TagMarksHighlightingOff(benchmark::State& state)
{
    DrawHooksSetting setting;
    // Set after construction and before the first Draw, so every timed call sees highlighting off.
    setting.preferences_->getHighlightTagsAnswer = false;
    hs::RecordingPort port;
    hs::GraphicsData graphics{&port, nullptr};
    int n = 0;
    for (auto _ : state) {
        setting.marks_->Draw(&graphics, 0, setting.line_.get(), nullptr, setting.run_.get(), nullptr);
        // The first clearing comes after call 4096, the next after 8192. It runs inside the timed
        // loop, so its cost is spread over 4096 draws.
        if (++n % kClearEvery == 0)
            setting.preferences_->Clear();
    }
}
BENCHMARK(BM_TagMarksHighlightingOff);

void BM_ShadingTaggedLine(benchmark::State& state)
{
    DrawHooksSetting setting;
    hs::RecordingPort port;
    hs::GraphicsData graphics{&port, nullptr};
    // The same attribute object that was applied to the story, so clearing it empties the log that
    // the draws add to.
    auto* tag = static_cast<FakeVyKelDataTagTextAttr*>(setting.tag_.get());
    int n = 0;
    for (auto _ : state) {
        setting.shading_->Draw(&graphics, 0, setting.line_.get(), nullptr, setting.run_.get());
        if (++n % kClearEvery == 0)
            tag->Clear();
    }
    // The port is not cleared during the run, so this counts the drawing calls of all iterations.
    // A value of 0 confirms that the shading drew nothing and that the early return was measured.
    state.counters["port calls"] = static_cast<double>(port.Calls().size());
}
BENCHMARK(BM_ShadingTaggedLine);

void BM_EmptyLineDraw(benchmark::State& state)
{
    hs::GraphicsData graphics;
    for (auto _ : state)
        EmptyLineDraw(&graphics, 0, nullptr, nullptr);
}
BENCHMARK(BM_EmptyLineDraw);

}  // namespace

BENCHMARK_MAIN();
