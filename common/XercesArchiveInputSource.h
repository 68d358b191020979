#pragma once
// Input source that lets the XML parser read one archive entry without unpacking the archive.

#include <xercesc/sax/InputSource.hpp>

#include <string>

/**
    Names an entry of an archive for the XML parser. Each stream made opens the archive anew and
    reads the entry straight from it.

    When the archive is missing or unreadable, or has no entry of that name, no stream is made and
    the parser reports the input as missing. Entries are located by exact name. Not copyable.
*/
class XercesArchiveInputSource : public XERCES_CPP_NAMESPACE::InputSource
{
public:
    XercesArchiveInputSource(std::wstring archivePath, std::wstring entryName,
                             XERCES_CPP_NAMESPACE::MemoryManager* manager =
                                 XERCES_CPP_NAMESPACE::XMLPlatformUtils::fgMemoryManager);

    XercesArchiveInputSource(const XercesArchiveInputSource&) = delete;
    XercesArchiveInputSource& operator=(const XercesArchiveInputSource&) = delete;

    /** A new stream owned by the parser, or null when the archive or entry cannot be read. */
    XERCES_CPP_NAMESPACE::BinInputStream* makeStream() const override;

private:
    std::wstring archivePath_;
    std::wstring entryName_;
};
