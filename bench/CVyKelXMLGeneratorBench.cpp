// The story walker writing a 2,000-paragraph story (10 pt text, two composed lines per paragraph)
// into a DOM element, against walking the same characters with the stand-in's text iterator and
// appending one text node per composed line.

#include "commonZi/ContentManager/CVyKelXMLGenerator.h"
#include "common/VyXMLChConv.h"
#include "host/objects/InterfacePtr.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/StyleBuilder.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"
#include "host/text/ComposedLineIDs.h"
#include "host/text/IComposedLine.h"
#include "host/text/IComposedLineStrand.h"
#include "host/text/IFrameList.h"
#include "host/text/IFrameListComposer.h"
#include "host/text/ITextModel.h"
#include "host/text/TextIterator.h"
#include "host/textattrs/ITextAttrValue.h"

#include <benchmark/benchmark.h>

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMImplementation.hpp>
#include <xercesc/dom/DOMImplementationRegistry.hpp>
#include <xercesc/dom/DOMText.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include <memory>
#include <string>

namespace {

using namespace hs;

// Also sets the frame height below, so the frame grows with the story. Each paragraph is 37
// characters with its return, 2000 x 37 = 74,000 in all.
constexpr int32 kParagraphs = 2000;
// 36 letters in a 100 pt wide frame of 10 pt text: two lines per paragraph.
const std::string kParagraph = "aaaa bbbb cccc dddd eeee ffff gggg h\r";

// One host, one document, one story in one tall frame, composed once, for the whole program.
struct Fixture {
  Fixture() : builder(doc) {
    // Xerces must be initialised before any DOM call, so a benchmark has to call Get() before
    // Core().
    XERCES_CPP_NAMESPACE::XMLPlatformUtils::Initialize();
    // The height is 12 x 2 x 2000 + 100 = 48,100 pt: 12 pt for each of two lines per paragraph,
    // and 100 pt to spare. A lower frame could leave lines without room.
    const UID frame = builder.AddTextFrame(doc.GetSpreads().at(0), {0, 0, 100, 12.0 * 2 * kParagraphs + 100});
    story = builder.StoryOf(frame);
    std::string text;
    for (int32 p = 0; p < kParagraphs; ++p) text += kParagraph;
    builder.Insert(story, 0, text);
    model = builder.Model(story);
    // The size is set before the composition below, because it decides where the lines break.
    builder.ApplyAttribute(story, 0, model->TotalLength(), StyleBuilder::Attribute<ITextAttrRealNumber>(0x1B03, 10.0));
    strand = InterfacePtr<IComposedLineStrand>(UIDRef(doc.GetDataBase(), story), IID_ICOMPOSEDLINESTRAND);
    InterfacePtr<IFrameList> frames(strand->QueryFrameList());
    // The second benchmark reads its lines from the strand, so the story is composed here, once
    // and outside the timed loops.
    InterfacePtr<IFrameListComposer>(frames, IID_IFRAMELISTCOMPOSER)->RecomposeThruLastFrame();
    // Leaves out the last character of the primary thread. Both benchmarks stop here and count
    // this many characters.
    end = model->GetPrimaryStoryThreadSpan() - 1;
  }

  // Members are built in this order and destroyed in reverse: the host comes before the document,
  // and the document before the builder that is constructed from it.
  TestHost host;
  DocBuilder doc;
  TextBuilder builder;
  UID story = kInvalidUID;
  int32 end = 0;
  InterfacePtr<ITextModel> model;
  InterfacePtr<IComposedLineStrand> strand;
};

Fixture& Get() {
  static Fixture fixture;
  return fixture;
}

XERCES_CPP_NAMESPACE::DOMImplementation* Core() {
  return XERCES_CPP_NAMESPACE::DOMImplementationRegistry::getDOMImplementation(u"Core");
}

void BM_WriteTextRange(benchmark::State& state) {
  Fixture& f = Get();
  for (auto _ : state) {
    // A new document per iteration keeps nodes from piling up. Making and freeing it is timed in
    // both benchmarks, so it weighs on both alike.
    const std::unique_ptr<XERCES_CPP_NAMESPACE::DOMDocument> xml(Core()->createDocument(nullptr, u"N", nullptr));
    CVyKelXMLGenerator generator(xml.get());
    generator.WriteTextRange(UIDRef(f.doc.GetDataBase(), f.story), RangeData(0, f.end), xml->getDocumentElement(), 6, 1);
    benchmark::DoNotOptimize(xml->getDocumentElement()->getLastChild());
  }
  // Items are characters, so the reported rate is characters per second and can be compared
  // between the two benchmarks.
  state.SetItemsProcessed(state.iterations() * f.end);
}
BENCHMARK(BM_WriteTextRange)->Unit(benchmark::kMillisecond);

void BM_TextIteratorOneNodePerLine(benchmark::State& state) {
  Fixture& f = Get();
  for (auto _ : state) {
    const std::unique_ptr<XERCES_CPP_NAMESPACE::DOMDocument> xml(Core()->createDocument(nullptr, u"N", nullptr));
    XERCES_CPP_NAMESPACE::DOMElement* parent = xml->getDocumentElement();
    for (int32 n = 0; n < f.strand->GetLineCount(); ++n) {
      InterfacePtr<IComposedLine> line(f.strand->QueryLine(n));
      // A line's range may run past the end used here, so it is cut there. A line that starts at
      // or after that end gives an empty text node.
      const int32 lineEnd = std::min(line->GetTextIndex() + line->GetCharCount(), f.end);
      std::wstring text;
      for (TextIterator i(f.model.get(), line->GetTextIndex()); i.IsValid() && i.Position() < lineEnd; ++i)
        text.push_back(static_cast<wchar_t>(*i));
      // The converter is a temporary that lives until the end of this statement; that is enough,
      // as Xerces copies the characters into the document.
      parent->appendChild(xml->createTextNode(VyXMLChConv(text).GetXMLCh()));
    }
    benchmark::DoNotOptimize(parent->getLastChild());
  }
  state.SetItemsProcessed(state.iterations() * f.end);
}
BENCHMARK(BM_TextIteratorOneNodePerLine)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
