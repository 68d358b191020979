// The model's content updater writing a content node of N paragraphs (the benchmark's argument) into
// an empty story: one text node per paragraph, each after a paragraph-style mark naming one of two
// styles in turn, so every paragraph is a run of its own; tagged at the end. The document's style
// sheet has a hundred other paragraph styles before those two. The updater runs alone and inside
// one command sequence (as its callers run it), against the stand-in's commands making the same
// story: one plain insert of the text, then the same runs (the default character style over it all,
// one paragraph style per paragraph); and the text alone, in one command and in one per paragraph.
// Every iteration starts from the same document: untimed, it gets a new empty story and afterwards
// deletes it and drops the undo steps and journal entries it made, on every side alike (kept, they
// would grow the process by the story's text every iteration, and each side would time page faults
// on new memory).

#include "InDesignModel/ContentManager/ZelContentUpdater.h"
#include "InDesignModel/Core/ZelModelResources.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/CommandProcessor.h"
#include "host/commands/ICommand.h"
#include "host/commands/ICommandSequence.h"
#include "host/database/IDataBase.h"
#include "host/documents/IDocument.h"
#include "host/framework/PlugIn.h"
#include "host/journal/Journal.h"
#include "host/objects/InterfacePtr.h"
#include "host/plugins/PlugInResources.h"
#include "host/runtime/Host.h"
#include "host/styles/IStyleGroupManager.h"
#include "host/styles/StyleIDs.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/StyleBuilder.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextModelCmds.h"
#include "host/text/TextIDs.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/util/PlatformUtils.hpp>

namespace {

const std::string kParagraph = "aaaa bbbb cccc dddd eeee ffff gggg h";
// The paragraph styles the paragraphs take in turn.
const char* const kStyles[] = {"Body", "Head"};
// How many other paragraph styles the document has, as a newspaper's style sheet does.
constexpr int kOtherStyles = 100;

// One content node of a number of paragraphs, parsed once, and the same text plain.
struct Node {
  explicit Node(int paragraphs) {
    std::string xml = "<P>";
    for (int p = 0; p < paragraphs; ++p) {
      xml += std::string("<?PSTYLENAME ") + kStyles[p % 2] + "?>" + kParagraph + "&#13;";
      plain += kParagraph + "\r";
    }
    xml += "</P>";
    parser = std::make_unique<XERCES_CPP_NAMESPACE::XercesDOMParser>();
    XERCES_CPP_NAMESPACE::MemBufInputSource input(reinterpret_cast<const XMLByte*>(xml.data()), xml.size(), "node");
    parser->parse(input);
    element = parser->getDocument()->getDocumentElement();
  }

  std::string plain;
  std::unique_ptr<XERCES_CPP_NAMESPACE::XercesDOMParser> parser;
  XERCES_CPP_NAMESPACE::DOMElement* element = nullptr;
};

// One host with the model plug-in's classes and one document for the program; the nodes by size.
struct Fixture {
  Fixture() : text(doc), styles(doc) {
    XERCES_CPP_NAMESPACE::XMLPlatformUtils::Initialize();
    host.LoadPlugIn(&model);
    for (int i = 0; i < kOtherStyles; ++i) styles.AddStyle(false, hs::kInvalidUID, "Other " + std::to_string(i));
    for (const char* name : kStyles) paragraphStyles.push_back(styles.AddStyle(false, hs::kInvalidUID, name));
    const hs::InterfacePtr<hs::IDocument> document(doc.GetDocument(), hs::IID_IDOCUMENT);
    const hs::InterfacePtr<hs::IStyleGroupManager> characterStyles(document->GetDocWorkSpace(),
                                                                  hs::IID_ICHARSTYLEGROUPMANAGER);
    hs::UID root = hs::kInvalidUID;
    characterStyles->GetDefaultStyleUIDs(&root, &defaultCharacterStyle);
  }

  const Node& NodeOf(int paragraphs) {
    auto found = nodes.find(paragraphs);
    if (found == nodes.end()) found = nodes.emplace(paragraphs, std::make_unique<Node>(paragraphs)).first;
    return *found->second;
  }

  // Deletes the iteration's story (outside commands, as AddStory made it; nothing may hold it any
  // more, or its text is freed at the last release) and drops the undo steps and journal entries
  // the iteration made, leaving the document and the memory as they were.
  void Reset(hs::UID story) {
    doc.GetDataBase()->DeleteUID(story);
    host.GetHost().GetCommands().Clear();
    host.GetJournal().Clear();
  }

  hs::PlugIn model{&ZelModelResources()};
  hs::TestHost host;
  hs::DocBuilder doc;
  hs::TextBuilder text;
  hs::StyleBuilder styles;
  std::vector<hs::UID> paragraphStyles;
  hs::UID defaultCharacterStyle = hs::kInvalidUID;
  std::map<int, std::unique_ptr<Node>> nodes;
};

Fixture& Get() {
  static Fixture fixture;
  return fixture;
}

void UpdateStory(benchmark::State& state, bool inSequence) {
  Fixture& f = Get();
  const Node& node = f.NodeOf(static_cast<int>(state.range(0)));
  const hs::InterfacePtr<hs::IDocument> document(f.doc.GetDocument(), hs::IID_IDOCUMENT);
  for (auto _ : state) {
    state.PauseTiming();
    const hs::UID story = f.text.AddStory();
    std::optional<ZelContentUpdater> updater(std::in_place, document.get());
    ZelBaseContentUpdater::StoryContext context;
    context.nodeId = 2;
    context.objectType = kSObjectTypeEditorialItem;
    context.eiId = 10;
    state.ResumeTiming();
    hs::ICommandSequence* sequence = inSequence ? hs::CmdUtils::BeginCommandSequence() : nullptr;
    updater->UpdateStory(node.element, hs::UIDRef(f.doc.GetDataBase(), story), context);
    if (sequence) hs::CmdUtils::EndCommandSequence(sequence);
    state.PauseTiming();
    updater.reset();
    f.Reset(story);
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
}

void BM_UpdateStory(benchmark::State& state) { UpdateStory(state, false); }
void BM_UpdateStoryInSequence(benchmark::State& state) { UpdateStory(state, true); }

// Times the body once per iteration on a new empty story, given the story's text commands; the
// story is made before and deleted after, untimed, as on the updater's side.
template <class Body>
void OnNewStories(benchmark::State& state, Body body) {
  Fixture& f = Get();
  for (auto _ : state) {
    state.PauseTiming();
    const hs::UID story = f.text.AddStory();
    hs::InterfacePtr<hs::ITextModelCmds> commands(f.text.Model(story), hs::IID_ITEXTMODELCMDS);
    state.ResumeTiming();
    body(*commands);
    state.PauseTiming();
    commands.reset();
    f.Reset(story);
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
}

// Processes the command and releases it.
void Process(hs::ICommand* command) {
  const hs::InterfacePtr<hs::ICommand> owned(command);
  benchmark::DoNotOptimize(hs::CmdUtils::ProcessCommand(owned));
}

void BM_PlainInsert(benchmark::State& state) {
  const Node& node = Get().NodeOf(static_cast<int>(state.range(0)));
  const auto text = std::make_shared<hs::WideString>(std::u16string(node.plain.begin(), node.plain.end()));
  OnNewStories(state, [&](hs::ITextModelCmds& commands) { Process(commands.InsertCmd(0, text)); });
}

// The anchor: the text in one plain insert, then the runs the updater leaves: the default character
// style over all of it and each paragraph's style, one command each.
void BM_PlainInsertWithRuns(benchmark::State& state) {
  Fixture& f = Get();
  const int paragraphs = static_cast<int>(state.range(0));
  const Node& node = f.NodeOf(paragraphs);
  const auto text = std::make_shared<hs::WideString>(std::u16string(node.plain.begin(), node.plain.end()));
  const auto length = static_cast<hs::int32>(kParagraph.size() + 1);
  OnNewStories(state, [&](hs::ITextModelCmds& commands) {
    hs::ICommandSequence* sequence = hs::CmdUtils::BeginCommandSequence();
    Process(commands.InsertCmd(0, text));
    Process(commands.ApplyStyleCmd(0, length * paragraphs, f.defaultCharacterStyle, hs::kCharAttrStrandBoss));
    for (int p = 0; p < paragraphs; ++p)
      Process(commands.ApplyStyleCmd(p * length, length, f.paragraphStyles[p % 2], hs::kParaAttrStrandBoss));
    hs::CmdUtils::EndCommandSequence(sequence);
  });
}

// The same paragraphs, one insert command each, as the updater issues them.
void BM_PlainInsertPerParagraph(benchmark::State& state) {
  const int paragraphs = static_cast<int>(state.range(0));
  const std::u16string paragraph = std::u16string(kParagraph.begin(), kParagraph.end()) + u"\r";
  OnNewStories(state, [&](hs::ITextModelCmds& commands) {
    for (int p = 0; p < paragraphs; ++p) {
      const hs::int32 at = p * static_cast<hs::int32>(paragraph.size());
      Process(commands.InsertCmd(at, std::make_shared<hs::WideString>(paragraph)));
    }
  });
}

// Sizes: --benchmark_filter picks them (e.g. '/20000$'); 2,000 is the default comparison.
BENCHMARK(BM_UpdateStory)->Arg(200)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateStoryInSequence)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainInsertWithRuns)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainInsert)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainInsertPerParagraph)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
