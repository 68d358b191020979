// Archives read from disk (the editor files of editorial items): the entry walk and the data blocks,
// and one entry read as XML by the parser through the archive input source.

#include "FuzzMemoryFile.h"
#include "FuzzProcess.h"
#include "common/XercesArchiveInputSource.h"
#include "common/XercesSafeParsing.h"
#include "common/ZelCompression.h"

#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include <cstddef>
#include <cstdint>

namespace
{

// Reads the named entry's blocks to its end (at most a bounded amount).
void ReadEntry(ZelCompression& archive, const wchar_t* name)
{
    if (!archive.FindEntry(name))
        return;
    const void* block = nullptr;
    std::size_t size = 0;
    std::int64_t offset = 0;
    std::uint64_t total = 0;
    while (total < (64u << 20) && archive.ReadBlock(block, size, offset))
        total += size;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    zel_fuzz::PrepareProcess();
    static zel_fuzz::FuzzMemoryFile file;
    static const bool initialised = [] {
        XERCES_CPP_NAMESPACE::XMLPlatformUtils::Initialize();
        return true;
    }();
    (void)initialised;
    file.Replace(data, size);

    ZelCompression archive(file.GetWidePath());
    if (archive.OpenForRead()) {
        ReadEntry(archive, L"content.bin");
        // An entry that is not there walks every header to the end.
        ReadEntry(archive, L"no such entry");
        archive.Close();
    }

    XERCES_CPP_NAMESPACE::XercesDOMParser parser;
    ConfigureSafeParsing(parser);
    XERCES_CPP_NAMESPACE::HandlerBase errors;
    parser.setErrorHandler(&errors);
    const XercesArchiveInputSource source(file.GetWidePath(), L"content.xml");
    try {
        parser.parse(source);
    } catch (...) {
        // The parser's own exceptions for a missing entry or malformed XML: reported to the caller.
    }
    return 0;
}
