#pragma once
// Writing and reading gzip-compressed tar archives (the editor files of editorial items).

#include <cstddef>
#include <cstdint>
#include <string>

struct archive;

/**
    One archive on disk, open either for writing or for reading, never both.

    Written archives are restricted pax (ustar headers, pax extended headers only where a name needs
    them) compressed with gzip. Every entry is a regular file with permissions 0644 and its size;
    modification time, owner and group are left empty. The archive is complete only after Close.

    Reading accepts every format and compression filter libarchive knows. Reading moves forward only:
    FindEntry searches the entries after the current position, and ReadBlock hands out the current
    entry's data in the blocks libarchive delivers.

    Entry names are matched and stored as UTF-8, independent of the process locale. Only
    ExtractEntry writes an entry to disk, and only a regular file, at the caller's output path: the
    archive's own path of the entry never reaches the disk. Archive failures are reported by the
    boolean results, never thrown.
    Not copyable; not thread-safe.
*/
class ZelCompression
{
public:
    explicit ZelCompression(std::wstring archivePath);
    virtual ~ZelCompression();

    ZelCompression(const ZelCompression&) = delete;
    ZelCompression& operator=(const ZelCompression&) = delete;

    /** Opens the archive for reading with a block size of 10240 bytes; false when it cannot be opened
        (the object then stays closed). An archive already open is closed first. */
    bool OpenForRead();

    /** Creates the archive's folder with all missing parents, then creates the archive file (an
        existing one is replaced). Raises std::filesystem::filesystem_error "exists" or
        "create_directories" when the folder cannot be tested or created; every other failure is a
        false result with the object closed. An archive already open is closed first. */
    bool OpenForWrite();

    /** Reads entry headers until one whose name equals entryName exactly; true with the archive
        positioned at that entry's data. False when not open for reading, when the archive ends or a
        header cannot be read; entries before the current position are not found. */
    bool FindEntry(const std::wstring& entryName);

    /** The next block of the current entry's data. The data belongs to libarchive and stays valid
        until the next call on this object; offset is the block's position within the entry. False
        when not open for reading, at the end of the entry, or on error. */
    bool ReadBlock(const void*& data, std::size_t& size, std::int64_t& offset);

    /** Writes the first entry at or after the current position whose name equals entryName exactly
        (case-sensitive) to outputPath, a file in an existing folder; a zero-size entry gives an
        empty file. An existing file there, or a symbolic link, is replaced; a symbolic link in the
        folder's own path is followed (the folder is resolved first). Permissions, owner, ACLs and
        flags are not restored; the modification time is. False when not open for reading, when no
        entry matches before the end or a header read that is not clean, when the entry is not a
        regular file (a symbolic or hard link, a folder: nothing is created, a WARN line names
        it), when outputPath holds a ".." component or its folder is missing, or when writing
        fails. The search moves the reading position: later calls find only later entries. */
    bool ExtractEntry(const std::wstring& entryName, const std::wstring& outputPath);

    /** Copies the reader's current entry data to the disk writer block by block: 0 at the end of
        the entry, the read status when a read fails, the write status when a write fails (the
        writer's error text then goes to standard error). */
    static int CopyEntryData(struct archive* reader, struct archive* writer);

    /** Writes one regular-file entry holding length bytes. Does nothing and answers false when no
        archive is open for writing; when the header cannot be written the data is skipped. False
        when the entry could not be written whole (a full disk, for one): the archive is then
        incomplete and Close answers false too. */
    bool AddEntry(const std::wstring& entryName, const void* data, std::size_t length);

    /** Closes and frees the archive; closing a writer finishes the file. Does nothing when closed.
        False for a writer when finishing the file failed or an entry could not be written since
        OpenForWrite: the file on disk is then no complete archive. True otherwise. */
    bool Close();

private:
    /** One entry of an open writer; false when any step of it fails. */
    bool WriteEntry(const std::wstring& entryName, const void* data, std::size_t length);

    std::wstring archivePath_;
    struct archive* archive_ = nullptr;
    bool writeMode_ = false;
    bool open_ = false;
    bool writeFailed_ = false;
};
