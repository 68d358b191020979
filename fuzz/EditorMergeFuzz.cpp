// The editor archive merged into an open page document, as the engine's document commands merge
// it: the content merger (the default one) reads the archive's "document.xml", collects its
// "EIFILE" entries (EI ids through the document's extra ids, the adjustments, the checked-out EIs
// left out) and reads each EI's entry from the archive; the document's check-out locks, command
// and views follow. The document has EIs 20 (extra id 9, content checked out) and 21 (extra id 7)
// and an adjustment of EI 22 to EI 21.
// Input: the archive (gzip-compressed tar, as the editor writes it).

#include "FuzzMemoryFile.h"
#include "FuzzProcess.h"
#include "common/VyException.h"
#include "commonZi/KelDocument.h"
#include "commonZi/ZelMergeDoc.h"
#include "host/journal/Journal.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"

#include <xercesc/util/PlatformUtils.hpp>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    zel_fuzz::PrepareProcess();
    static const bool initialised = [] {
        XERCES_CPP_NAMESPACE::XMLPlatformUtils::Initialize();
        return true;
    }();
    (void)initialised;
    // The host lives as long as the process: it is not shut down at exit, after the libraries' own
    // statics are gone.
    static hs::TestHost& host = *new hs::TestHost;
    static zel_fuzz::FuzzMemoryFile file;
    static hs::DocBuilder& builder = *new hs::DocBuilder;
    static KelDocument& document = *[] {
        auto* open = new KelDocument(builder.GetDocument());
        open->SetDocumentId(5);
        open->SetDocType(1);
        open->SetEiInfo(20, 9, 0, true, false);
        open->SetEiInfo(21, 7, 0, false, false);
        return open;
    }();

    file.Replace(data, size);
    ZelMergeDoc merge;
    merge.SetMergeOptions(true, L"previews");
    merge.SetEiAdjustment(22, 21);
    try {
        (void)merge.MergeEditorFile(file.GetWidePath(), document);
    } catch (const VyBaseException&) {
        // A bad archive: the engine's command answers with the error.
    }
    host.GetJournal().Clear();
    return 0;
}
