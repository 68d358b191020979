// The model's content updater writing a 2,000-paragraph content node into an empty story (one text
// node per paragraph, a paragraph-style mark between them, tagged at the end), against the
// stand-in's plain insert command of the same text in one command, and in one command per paragraph.

#include "InDesignModel/ContentManager/ZelContentUpdater.h"
#include "InDesignModel/Core/ZelModelResources.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/documents/IDocument.h"
#include "host/framework/PlugIn.h"
#include "host/objects/InterfacePtr.h"
#include "host/plugins/PlugInResources.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextModelCmds.h"

#include <benchmark/benchmark.h>

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include <memory>
#include <string>

namespace {

constexpr int kParagraphs = 2000;
const std::string kParagraph = "aaaa bbbb cccc dddd eeee ffff gggg h";

// One host with the model plug-in's classes, one document and the parsed node, for the program.
struct Fixture {
  Fixture() : text(doc) {
    XERCES_CPP_NAMESPACE::XMLPlatformUtils::Initialize();
    host.LoadPlugIn(&model);
    std::string xml = "<P>";
    for (int p = 0; p < kParagraphs; ++p) {
      xml += kParagraph + "&#13;<?PSTYLENAME Body?>";
      plain += kParagraph + "\r";
    }
    xml += "</P>";
    parser = std::make_unique<XERCES_CPP_NAMESPACE::XercesDOMParser>();
    XERCES_CPP_NAMESPACE::MemBufInputSource input(reinterpret_cast<const XMLByte*>(xml.data()), xml.size(), "node");
    parser->parse(input);
    node = parser->getDocument()->getDocumentElement();
  }

  hs::PlugIn model{&ZelModelResources()};
  hs::TestHost host;
  hs::DocBuilder doc;
  hs::TextBuilder text;
  std::string plain;
  std::unique_ptr<XERCES_CPP_NAMESPACE::XercesDOMParser> parser;
  XERCES_CPP_NAMESPACE::DOMElement* node = nullptr;
};

Fixture& Get() {
  static Fixture fixture;
  return fixture;
}

void BM_UpdateStory(benchmark::State& state) {
  Fixture& f = Get();
  const hs::InterfacePtr<hs::IDocument> document(f.doc.GetDocument(), hs::IID_IDOCUMENT);
  for (auto _ : state) {
    state.PauseTiming();
    const hs::UID story = f.text.AddStory();
    ZelContentUpdater updater(document.get());
    ZelBaseContentUpdater::StoryContext context;
    context.nodeId = 2;
    context.objectType = kSObjectTypeEditorialItem;
    context.eiId = 10;
    state.ResumeTiming();
    updater.UpdateStory(f.node, hs::UIDRef(f.doc.GetDataBase(), story), context);
  }
}

void BM_PlainInsert(benchmark::State& state) {
  Fixture& f = Get();
  const auto text = std::make_shared<hs::WideString>(std::u16string(f.plain.begin(), f.plain.end()));
  for (auto _ : state) {
    state.PauseTiming();
    const hs::InterfacePtr<hs::ITextModelCmds> commands(f.text.Model(f.text.AddStory()), hs::IID_ITEXTMODELCMDS);
    state.ResumeTiming();
    const hs::InterfacePtr<hs::ICommand> insert(commands->InsertCmd(0, text));
    benchmark::DoNotOptimize(hs::CmdUtils::ProcessCommand(insert));
  }
}

// The same 2,000 paragraphs, one insert command each, as the updater issues them.
void BM_PlainInsertPerParagraph(benchmark::State& state) {
  Fixture& f = Get();
  const std::u16string paragraph = std::u16string(kParagraph.begin(), kParagraph.end()) + u"\r";
  for (auto _ : state) {
    state.PauseTiming();
    const hs::InterfacePtr<hs::ITextModelCmds> commands(f.text.Model(f.text.AddStory()), hs::IID_ITEXTMODELCMDS);
    state.ResumeTiming();
    for (int p = 0; p < kParagraphs; ++p) {
      const hs::int32 at = p * static_cast<hs::int32>(paragraph.size());
      const hs::InterfacePtr<hs::ICommand> insert(commands->InsertCmd(at, std::make_shared<hs::WideString>(paragraph)));
      benchmark::DoNotOptimize(hs::CmdUtils::ProcessCommand(insert));
    }
  }
}

BENCHMARK(BM_UpdateStory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainInsert)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainInsertPerParagraph)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
