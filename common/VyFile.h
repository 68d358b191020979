#pragma once
// A binary file handle that opens at once or on its first write and can delete its file on close.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

/**
    A binary file at a path, read or written in blocks. The open mode holds the bits
    VyFile::kRead (1), VyFile::kWrite (2) and VyFile::kBinary (0x20); callers pass 0x21 to read and
    0x22 to write. A write-mode file is not created when it is opened: it stays pending (IsOpen is
    true) and is created, replacing any old content, by the first Write. Other processes may read
    and write the file meanwhile. With delete-on-close set, Close removes the file.
    Not copyable.
*/
class VyFile
{
public:
    static constexpr int kRead = 0x01;
    static constexpr int kWrite = 0x02;
    static constexpr int kBinary = 0x20;

    // Stores path and mode; with openNow, calls Open.
    VyFile(const std::wstring& path, int openMode, bool openNow);
    virtual ~VyFile();

    VyFile(const VyFile&) = delete;
    VyFile& operator=(const VyFile&) = delete;

    // With the read bit: opens the file and returns whether it is open. With only the write bit:
    // marks the file pending and returns false. With neither: false.
    bool Open();
    // True while the file is open or pending.
    bool IsOpen() const;
    // Up to length bytes; 0 at the end of the file or when the file is not open.
    std::size_t Read(void* buffer, std::size_t length);
    // Opens the file first when it is not open yet; returns length, or 0 when the file cannot be
    // created or the bytes cannot be written.
    std::size_t Write(const void* data, std::size_t length);
    // Closes the file (a pending file stays uncreated); with delete-on-close removes it and raises
    // "remove" when that fails. Returns true when the path is not empty. The destructor closes too
    // but swallows that error.
    bool Close();

    void SetDeleteOnClose(bool deleteOnClose);
    const std::wstring& GetPath() const;
    // The open mode given at construction.
    int GetOpenMode() const;
    // The size on disk; raises filesystem_error "file_size" when it cannot be read.
    std::uint64_t GetSize() const;
    // The file's type as the server records it with an attachment (e.g. "PDF"); empty by default.
    void SetFileType(const std::string& fileType) { fileType_ = fileType; }
    const std::string& GetFileType() const { return fileType_; }

private:
    void OpenStream();

    std::fstream stream_;
    std::wstring path_;
    int openMode_;
    bool deleteOnClose_ = false;
    bool openPending_ = false;
    std::string fileType_;
};
