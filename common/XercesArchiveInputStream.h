#pragma once
// Byte stream of the XML parser over one entry of an archive, decompressed on the fly.

#include "common/ZelCompression.h"

#include <xercesc/util/BinInputStream.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

/**
    Delivers the data of one archive entry to the XML parser block by block, as libarchive
    decompresses it; nothing is unpacked to disk. Each stream opens the archive anew.

    The stream is ready when the archive opened and the entry was found; a stream that is not ready
    delivers no bytes. The position reported is the offset of the current block within the entry.
    Not copyable.
*/
class XercesArchiveInputStream : public XERCES_CPP_NAMESPACE::BinInputStream
{
public:
    XercesArchiveInputStream(const std::wstring& archivePath, const std::wstring& entryName);
    ~XercesArchiveInputStream() override;

    XercesArchiveInputStream(const XercesArchiveInputStream&) = delete;
    XercesArchiveInputStream& operator=(const XercesArchiveInputStream&) = delete;

    bool IsReady() const { return ready_; }

    XMLFilePos curPos() const override;
    /** Copies up to maxToRead bytes, walking blocks as needed; 0 marks the end of the entry. */
    XMLSize_t readBytes(XMLByte* const toFill, const XMLSize_t maxToRead) override;
    /** None: the parser detects the encoding from the data. */
    const XMLCh* getContentType() const override;
    const XMLCh* getEncoding() const override;

private:
    ZelCompression archive_;
    bool ready_ = false;
    std::int64_t blockOffset_ = 0;
    const void* blockData_ = nullptr;
    std::size_t blockSize_ = 0;
    std::size_t blockDelivered_ = 0;
};
