/*
 * Feeds the parser from the archive's decompressed blocks. The constructor positions the archive
 * at the entry; readBytes then drains one block after another, remembering how much of the current
 * one was handed out, so a block can span several calls.
 */
#include "common/XercesArchiveInputStream.h"

#include <algorithm>
#include <cstring>

XercesArchiveInputStream::XercesArchiveInputStream(const std::wstring& archivePath,
                                                   const std::wstring& entryName)
    : archive_(archivePath)
{
    ready_ = archive_.OpenForRead() && archive_.FindEntry(entryName);
}

XercesArchiveInputStream::~XercesArchiveInputStream() = default;

XMLFilePos XercesArchiveInputStream::curPos() const
{
    return static_cast<XMLFilePos>(blockOffset_);
}

XMLSize_t XercesArchiveInputStream::readBytes(XMLByte* const toFill, const XMLSize_t maxToRead)
{
    if (!ready_)
        return 0;
    XMLSize_t copied = 0;
    while (copied < maxToRead) {
        if (blockDelivered_ == blockSize_) {
            const void* data = nullptr;
            std::size_t size = 0;
            std::int64_t offset = 0;
            // This call ends the validity of the old block's memory, so it waits until that block
            // is used up.
            if (!archive_.ReadBlock(data, size, offset))
                break;
            blockData_ = data;
            blockSize_ = size;
            blockOffset_ = offset;
            blockDelivered_ = 0;
            continue;
        }
        // With maxToRead 100 and blocks of 60 and 70 bytes, this takes 60, then 40, leaving 30 for
        // the next call.
        const std::size_t count = std::min(blockSize_ - blockDelivered_, maxToRead - copied);
        std::memcpy(toFill + copied, static_cast<const XMLByte*>(blockData_) + blockDelivered_, count);
        blockDelivered_ += count;
        copied += count;
    }
    return copied;
}

const XMLCh* XercesArchiveInputStream::getContentType() const
{
    return nullptr;
}

const XMLCh* XercesArchiveInputStream::getEncoding() const
{
    return nullptr;
}
