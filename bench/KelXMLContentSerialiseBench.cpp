// Serialising a content of about 1 MB: the content's own path (the escaping target over a growing
// C buffer) against the XML library's memory target, same document and serializer settings.
#include "commonclient/Content/KelXMLContent.h"

#include <benchmark/benchmark.h>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufFormatTarget.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

using namespace XERCES_CPP_NAMESPACE;

namespace {

// Paragraphs with a line break each, until the text passes 1 MB.
std::string ContentXml()
{
    std::string xml = "<ROOT nodeid=\"1\" lastid=\"1\">";
    // Ids go on from the root's 1. The size is tested before each paragraph is added, so the text
    // passes 1,048,576 bytes by less than one paragraph, plus the closing tag.
    for (int id = 2; xml.size() < (1u << 20); ++id)
        xml += "<P nodeid=\"" + std::to_string(id) + "\" style=\"body\">Some text of the paragraph&#xA;"
               "and its second line, number " + std::to_string(id) + ".</P>";
    return xml + "</ROOT>";
}

struct Content
{
    Content()
    {
        // The XML library must be running before the content is made. It is not terminated here,
        // so it is still up when the static content is destroyed at exit.
        XMLPlatformUtils::Initialize();
        content = std::make_unique<KelXMLContent>(6, 1, 0);
        const std::string xml = ContentXml();
        content->SetDocumentFromBuffer(reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size());
    }
    std::unique_ptr<KelXMLContent> content;
};

Content& SharedContent()
{
    // Parsed on the first call, which both benchmarks make ahead of their timed loops.
    static Content shared;
    return shared;
}

void BM_ContentToBuffer(benchmark::State& state)
{
    const KelXMLContent& content = *SharedContent().content;
    std::int64_t bytes = 0;
    for (auto _ : state) {
        // Starts as null with length 0, so a failed call adds no bytes and the free below does
        // nothing.
        unsigned char* buffer = nullptr;
        std::int32_t length = 0;
        if (!content.DOMDocumentToBuffer(&buffer, &length, nullptr))
            state.SkipWithError("no document");
        bytes += length;
        // The buffer is handed over to the caller and comes from the C heap, hence free and not
        // delete.
        std::free(buffer);
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_ContentToBuffer)->Unit(benchmark::kMillisecond);

void BM_LibraryMemoryTarget(benchmark::State& state)
{
    DOMDocument* document = SharedContent().content->GetDocument();
    DOMImplementation* implementation = DOMImplementationRegistry::getDOMImplementation(u"Core");
    std::int64_t bytes = 0;
    for (auto _ : state) {
        // Serializer, output and target are made anew in each pass, and their set-up is timed with
        // the writing.
        DOMLSSerializer* serializer = implementation->createLSSerializer();
        DOMLSOutput* output = implementation->createLSOutput();
        MemBufFormatTarget target;
        output->setByteStream(&target);
        // Fixes the encoding here, ahead of any the document itself names.
        output->setEncoding(u"UTF-8");
        serializer->write(document, output);
        // Read before the target goes out of scope at the end of the pass, taking its bytes with
        // it.
        bytes += static_cast<std::int64_t>(target.getLen());
        output->release();
        serializer->release();
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_LibraryMemoryTarget)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
