// The server's text XML read into a story: the content parsed as the content reader parses it,
// then its root written by the document layer's content updater (text, the text XML reader's
// processing instructions for paragraph and character attributes, tagging) in front of the final
// character of a story that holds text in a frame, in a new document that is closed afterwards.
// Input: the text XML.

#include "FuzzProcess.h"
#include "common/XercesSafeParsing.h"
#include "commonZi/KelContentUpdater.h"
#include "host/documents/DocumentManager.h"
#include "host/documents/IDocument.h"
#include "host/journal/Journal.h"
#include "host/objects/InterfacePtr.h"
#include "host/runtime/Host.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include <cstddef>
#include <cstdint>
#include <typeinfo>

XERCES_CPP_NAMESPACE_USE

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    zel_fuzz::PrepareProcess();
    static const bool initialised = [] {
        XMLPlatformUtils::Initialize();
        return true;
    }();
    (void)initialised;
    // The host lives as long as the process: it is not shut down at exit, after the libraries' own
    // statics are gone.
    static hs::TestHost& host = *new hs::TestHost;

    // As the content reader parses the server's content.
    XercesDOMParser parser;
    ConfigureSafeParsing(parser);
    parser.setValidationScheme(XercesDOMParser::Val_Never);
    parser.setDoNamespaces(false);
    parser.setDoSchema(false);
    HandlerBase errors;
    parser.setErrorHandler(&errors);
    try {
        const MemBufInputSource source(data, size, "fuzz content", false);
        parser.parse(source);
    } catch (...) {
        return 0;
    }
    const DOMDocument* content = parser.getDocument();
    if (content == nullptr || content->getDocumentElement() == nullptr)
        return 0;

    hs::DocBuilder document;
    {
        hs::TextBuilder text(document);
        const hs::UID frame = text.AddTextFrame(document.GetSpreads().at(0), {0, 0, 200, 300});
        const hs::UID story = text.StoryOf(frame);
        text.Insert(story, 0, "Titular\rcuerpo");
        const hs::InterfacePtr<hs::IDocument> documentInterface(document.GetDocument(), hs::IID_IDOCUMENT);
        KelContentUpdater updater(documentInterface.get());
        ZelBaseContentUpdater::StoryContext context;
        context.nodeId = 3;
        context.objectType = 6;
        context.eiId = 100;
        try {
            updater.UpdateStory(content->getDocumentElement(), hs::UIDRef(document.GetDataBase(), story), context);
        } catch (const std::bad_cast&) {
            // A number of the text XML that does not read ends the update this way, as the
            // updater documents.
        }
    }
    (void)host->GetDocuments().Close(document.GetDocument());
    host.GetJournal().Clear();
    return 0;
}
