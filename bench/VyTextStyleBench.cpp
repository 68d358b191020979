// Writing the formatting of a story of 2,000 paragraphs with five runs each through the text style
// bundle into a DOM element, against querying only the composed style at the same positions.

#include "commonZi/TextAttributes/VyTextStyle.h"
#include "host/documents/IDocument.h"
#include "host/objects/InterfacePtr.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/StyleBuilder.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"
#include "host/text/ITextModel.h"
#include "host/textattrs/IComposedStyle.h"
#include "host/textattrs/ITextAttrValue.h"
#include "host/textattrs/ITextScanner.h"

#include <benchmark/benchmark.h>

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMImplementation.hpp>
#include <xercesc/dom/DOMImplementationRegistry.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include <memory>
#include <string>

namespace {

using namespace hs;

// Times two passes over one shared story. Both visit the same 10,000 run starts, so their
// items-per-second figures compare directly. The fixture builds text, styles and overrides once,
// on the first call to Get, which comes before the timing loop. The writing pass makes a new XML
// tree and a new style writer per iteration, then writes paragraph formatting once and run
// formatting five times for each paragraph. The query pass only reads point sizes through the
// fixture's scanner.
constexpr int32 kParagraphs = 2000;
constexpr int32 kRunsPerParagraph = 5;
constexpr int32 kRunLength = 8;
// The extra character is the return that ends a paragraph: 5 * 8 + 1 = 41, so paragraph 3 starts
// at 123 and its run 2 at 139. The story text, the styling and both benchmarks must keep to this
// stride.
constexpr int32 kParagraphLength = kRunsPerParagraph * kRunLength + 1;

// One host, one document, one story for the whole program: two paragraph styles taking turns, and
// runs whose point size and tracking alternate, so that every run start writes.
struct Fixture {
  Fixture() : styles(doc), builder(doc) {
    std::string text;
    for (int32 p = 0; p < kParagraphs; ++p) text += std::string(kRunsPerParagraph * kRunLength, 'a') + "\r";
    story = builder.AddStory(text);
    const UID body = styles.AddStyle(false, kInvalidUID, "Body");
    const UID lead = styles.AddStyle(false, kInvalidUID, "Lead");
    styles.SetAttribute(lead, StyleBuilder::Attribute<ITextAttrRealNumber>(0x1B16, 6.0).get());
    const InterfacePtr<IPMUnknown> sizes[2] = {StyleBuilder::Attribute<ITextAttrRealNumber>(0x1B03, 11.0),
                                               StyleBuilder::Attribute<ITextAttrRealNumber>(0x1B03, 13.0)};
    for (int32 p = 0; p < kParagraphs; ++p) {
      const int32 start = p * kParagraphLength;
      // The style covers the return too, while the run overrides below stop one character before
      // it. Paragraphs 0, 10, 20 and so on get the lead style, 200 of the 2,000.
      builder.ApplyStyle(story, start, kParagraphLength, p % 10 == 0 ? lead : body);
      for (int32 run = 0; run < kRunsPerParagraph; ++run)
        builder.ApplyAttribute(story, start + run * kRunLength, kRunLength, sizes[run % 2], kCharAttrStrandBoss);
    }
    document = InterfacePtr<IDocument>(doc.GetDocument(), IID_IDOCUMENT);
    model = builder.Model(story);
    scanner = InterfacePtr<ITextScanner>(UIDRef(doc.GetDataBase(), story), IID_ITEXTSCANNER);
    // Xerces must be initialised before the writing benchmark asks the registry for a DOM
    // implementation, so that benchmark calls Get first.
    XERCES_CPP_NAMESPACE::XMLPlatformUtils::Initialize();
  }

  // Declaration order matters: both builders are constructed from the document, and destruction in
  // reverse lets the interface pointers go before the document and the host.
  TestHost host;
  DocBuilder doc;
  StyleBuilder styles;
  TextBuilder builder;
  UID story = kInvalidUID;
  InterfacePtr<IDocument> document;
  InterfacePtr<ITextModel> model;
  InterfacePtr<ITextScanner> scanner;
};

Fixture& Get() {
  static Fixture fixture;
  return fixture;
}

void BM_WriteStoryThroughTextStyle(benchmark::State& state) {
  Fixture& f = Get();
  XERCES_CPP_NAMESPACE::DOMImplementation* implementation =
      XERCES_CPP_NAMESPACE::DOMImplementationRegistry::getDOMImplementation(u"LS");
  const InterfacePtr<IPMUnknown> source(f.model.get(), IID_ITEXTMODEL);
  for (auto _ : state) {
    // A new tree per iteration keeps one pass's output from piling up under the next; making it is
    // part of the measured time.
    const std::unique_ptr<XERCES_CPP_NAMESPACE::DOMDocument> xml(implementation->createDocument(nullptr, u"Story", nullptr));
    XERCES_CPP_NAMESPACE::DOMElement* parent = xml->getDocumentElement();
    VyTextStyle style(f.document.get());
    style.SetSource(source);
    for (int32 p = 0; p < kParagraphs; ++p) {
      const int32 start = p * kParagraphLength;
      style.WriteParagraph(start, xml.get(), parent);
      for (int32 run = 0; run < kRunsPerParagraph; ++run) {
        style.WriteCharacter(start + run * kRunLength, xml.get(), parent);
        style.WriteCustomPI(start + run * kRunLength, xml.get(), parent);
      }
    }
    benchmark::DoNotOptimize(parent->getLastChild());
  }
  state.SetItemsProcessed(state.iterations() * kParagraphs * kRunsPerParagraph);
}
BENCHMARK(BM_WriteStoryThroughTextStyle)->Unit(benchmark::kMillisecond);

void BM_ComposedStyleAtTheSamePositions(benchmark::State& state) {
  Fixture& f = Get();
  for (auto _ : state) {
    PMReal sum = 0;
    for (int32 p = 0; p < kParagraphs; ++p)
      for (int32 run = 0; run < kRunsPerParagraph; ++run) {
        IComposedStyle* style = f.scanner->QueryStyleAt(p * kParagraphLength + run * kRunLength);
        // A position without a composed style adds zero; the sum gives the queried sizes a use, so
        // the reads cannot be optimised away.
        sum += style ? style->GetPointSize() : PMReal(0);
      }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kParagraphs * kRunsPerParagraph);
}
BENCHMARK(BM_ComposedStyleAtTheSamePositions)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
