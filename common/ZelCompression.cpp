#include "common/ZelCompression.h"

#include "common/VyFileUtils.h"
#include "common/VyLogger.h"
#include "common/VyTextUtils.h"

#include <archive.h>
#include <archive_entry.h>

#include <locale.h>

#include <cstdio>

#include <filesystem>
#include <memory>
#include <optional>
#include <utility>

namespace {

constexpr std::size_t kReadBlockSize = 10240;
constexpr int kRegularFilePermissions = 0644;

// The UTF-8 form of a wide name or path; nothing when the text is not valid Unicode.
std::optional<std::string> ToUtf8(const std::wstring& text)
{
    try {
        return Utf16ToUtf8(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The entry's name as wide text. The UTF-8 form is used whenever libarchive has or can make one;
// names it cannot convert (raw bytes of a tar made under another locale) are read as UTF-8.
std::wstring EntryName(struct archive_entry* entry)
{
    if (const char* utf8 = archive_entry_pathname_utf8(entry))
        return Utf8ToUtf16(utf8);
    if (const char* raw = archive_entry_pathname(entry))
        return Utf8ToUtf16(raw);
    return {};
}

// libarchive converts entry names through the thread's character set, and in the "C" locale it cannot
// convert non-ASCII names at all (the pax writer then crashes on a name given only in UTF-8). While
// one of these lives, the calling thread works with UTF-8 characters, so names pass unchanged; the
// process locale and other threads are left alone. Without a UTF-8 locale nothing is switched.
class ScopedUtf8Characters
{
public:
    ScopedUtf8Characters()
    {
        static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
        if (utf8 != static_cast<locale_t>(0))
            previous_ = uselocale(utf8);
    }

    ~ScopedUtf8Characters()
    {
        if (previous_ != static_cast<locale_t>(0))
            uselocale(previous_);
    }

    ScopedUtf8Characters(const ScopedUtf8Characters&) = delete;
    ScopedUtf8Characters& operator=(const ScopedUtf8Characters&) = delete;

private:
    locale_t previous_ = static_cast<locale_t>(0);
};

constexpr int kDiskWriteOptions =
    ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_SECURE_SYMLINKS | ARCHIVE_EXTRACT_SECURE_NODOTDOT;

struct DiskWriterDeleter
{
    void operator()(struct archive* writer) const
    {
        archive_write_close(writer);
        archive_write_free(writer);
    }
};

// The absolute UTF-8 path at which an entry is written: the output folder resolved through its
// symbolic links, joined with the output's file name. Nothing for a path with a ".." component, a
// missing folder or no file name.
std::optional<std::string> DiskPath(const std::wstring& outputPath)
{
    const std::optional<std::string> utf8 = ToUtf8(outputPath);
    if (!utf8 || utf8->empty())
        return std::nullopt;
    const std::filesystem::path path(*utf8);
    for (const auto& part : path) {
        if (part == "..")
            return std::nullopt;
    }
    const std::filesystem::path name = path.filename();
    if (name.empty() || name == ".")
        return std::nullopt;
    std::error_code error;
    const std::filesystem::path folder =
        std::filesystem::canonical(path.has_parent_path() ? path.parent_path() : std::filesystem::path("."), error);
    if (error)
        return std::nullopt;
    return (folder / name).string();
}

const char* FileTypeName(unsigned int type, bool hardLink)
{
    if (hardLink)
        return "hard link";
    switch (type) {
    case AE_IFLNK: return "symbolic link";
    case AE_IFDIR: return "folder";
    case AE_IFCHR: return "character device";
    case AE_IFBLK: return "block device";
    case AE_IFIFO: return "pipe";
    case AE_IFSOCK: return "socket";
    default: return "unknown type";
    }
}

struct EntryDeleter
{
    void operator()(struct archive_entry* entry) const { archive_entry_free(entry); }
};

} // namespace

ZelCompression::ZelCompression(std::wstring archivePath)
    : archivePath_(std::move(archivePath))
{
}

ZelCompression::~ZelCompression()
{
    Close();
}

bool ZelCompression::OpenForRead()
{
    const ScopedUtf8Characters utf8Characters;
    Close();
    const std::optional<std::string> path = ToUtf8(archivePath_);
    if (!path)
        return false;
    struct archive* reader = archive_read_new();
    if (reader == nullptr)
        return false;
    archive_read_support_filter_all(reader);
    archive_read_support_format_all(reader);
    if (archive_read_open_filename(reader, path->c_str(), kReadBlockSize) != ARCHIVE_OK) {
        archive_read_free(reader);
        return false;
    }
    archive_ = reader;
    writeMode_ = false;
    open_ = true;
    return true;
}

bool ZelCompression::OpenForWrite()
{
    const ScopedUtf8Characters utf8Characters;
    Close();
    const std::optional<std::string> path = ToUtf8(archivePath_);
    if (!path)
        return false;
    const std::filesystem::path folder = std::filesystem::path(*path).parent_path();
    if (!folder.empty())
        CreateFolderIfMissing(folder);
    struct archive* writer = archive_write_new();
    if (writer == nullptr)
        return false;
    const bool ready = archive_write_add_filter_gzip(writer) == ARCHIVE_OK
        && archive_write_set_format_pax_restricted(writer) == ARCHIVE_OK
        && archive_write_open_filename(writer, path->c_str()) == ARCHIVE_OK;
    if (!ready) {
        archive_write_free(writer);
        return false;
    }
    archive_ = writer;
    writeMode_ = true;
    open_ = true;
    return true;
}

bool ZelCompression::FindEntry(const std::wstring& entryName)
{
    const ScopedUtf8Characters utf8Characters;
    if (!open_ || writeMode_)
        return false;
    struct archive_entry* entry = nullptr;
    for (;;) {
        const int status = archive_read_next_header(archive_, &entry);
        if (status < ARCHIVE_WARN)
            return false;
        if (status == ARCHIVE_EOF)
            return false;
        if (EntryName(entry) == entryName)
            return true;
    }
}

bool ZelCompression::ExtractEntry(const std::wstring& entryName, const std::wstring& outputPath)
{
    const ScopedUtf8Characters utf8Characters;
    if (!open_ || writeMode_)
        return false;
    struct archive_entry* entry = nullptr;
    for (;;) {
        if (archive_read_next_header(archive_, &entry) != ARCHIVE_OK)
            return false;
        if (EntryName(entry) == entryName)
            break;
    }
    const unsigned int type = archive_entry_filetype(entry);
    const bool hardLink = archive_entry_hardlink(entry) != nullptr;
    if (type != AE_IFREG || hardLink) {
        VyLogger::GetInstance().Log(VyLogLevel::kWarn, "archive entry \"" + Utf16ToUtf8(entryName) + "\" not extracted: it is a "
                                                  + FileTypeName(type, hardLink) + ", not a regular file");
        return false;
    }
    const std::optional<std::string> diskPath = DiskPath(outputPath);
    if (!diskPath)
        return false;
    std::unique_ptr<struct archive, DiskWriterDeleter> writer(archive_write_disk_new());
    if (!writer)
        return false;
    archive_write_disk_set_options(writer.get(), kDiskWriteOptions);
    archive_write_disk_set_standard_lookup(writer.get());
    if (archive_entry_update_pathname_utf8(entry, diskPath->c_str()) == 0)
        return false;
    const int headerStatus = archive_write_header(writer.get(), entry);
    if (headerStatus < ARCHIVE_OK || archive_entry_size(entry) > 0) {
        const int copyStatus = headerStatus < ARCHIVE_OK ? headerStatus : CopyEntryData(archive_, writer.get());
        const int finishStatus = archive_write_finish_entry(writer.get());
        return copyStatus >= ARCHIVE_WARN && finishStatus >= ARCHIVE_WARN;
    }
    return archive_write_finish_entry(writer.get()) >= ARCHIVE_WARN;
}

int ZelCompression::CopyEntryData(struct archive* reader, struct archive* writer)
{
    for (;;) {
        const void* block = nullptr;
        std::size_t size = 0;
        la_int64_t offset = 0;
        const int readStatus = archive_read_data_block(reader, &block, &size, &offset);
        if (readStatus == ARCHIVE_EOF)
            return ARCHIVE_OK;
        if (readStatus < ARCHIVE_OK)
            return readStatus;
        const la_ssize_t writeStatus = archive_write_data_block(writer, block, size, offset);
        if (writeStatus < ARCHIVE_OK) {
            const char* text = archive_error_string(writer);
            std::fprintf(stderr, "%s\n", text != nullptr ? text : "");
            return static_cast<int>(writeStatus);
        }
    }
}

bool ZelCompression::ReadBlock(const void*& data, std::size_t& size, std::int64_t& offset)
{
    if (!open_ || writeMode_)
        return false;
    la_int64_t blockOffset = 0;
    const int status = archive_read_data_block(archive_, &data, &size, &blockOffset);
    if (status != ARCHIVE_OK && status != ARCHIVE_WARN)
        return false;
    offset = blockOffset;
    return true;
}

bool ZelCompression::AddEntry(const std::wstring& entryName, const void* data, std::size_t length)
{
    const ScopedUtf8Characters utf8Characters;
    if (!open_ || !writeMode_)
        return false;
    const bool written = WriteEntry(entryName, data, length);
    if (!written)
        writeFailed_ = true;
    return written;
}

bool ZelCompression::WriteEntry(const std::wstring& entryName, const void* data, std::size_t length)
{
    const std::optional<std::string> name = ToUtf8(entryName);
    if (!name)
        return false;
    std::unique_ptr<struct archive_entry, EntryDeleter> entry(archive_entry_new());
    if (!entry)
        return false;
    // An entry without a usable name would make the writer fail or crash: skip it.
    if (archive_entry_update_pathname_utf8(entry.get(), name->c_str()) == 0
        || archive_entry_pathname(entry.get()) == nullptr)
        return false;
    archive_entry_set_filetype(entry.get(), AE_IFREG);
    archive_entry_set_perm(entry.get(), kRegularFilePermissions);
    archive_entry_set_size(entry.get(), static_cast<la_int64_t>(length));
    if (archive_write_header(archive_, entry.get()) < ARCHIVE_WARN)
        return false;
    if (length > 0 && archive_write_data(archive_, data, length) != static_cast<la_ssize_t>(length))
        return false;
    // Finishing the entry pads it to its block; a failure there is a failure of the entry.
    return archive_write_finish_entry(archive_) >= ARCHIVE_WARN;
}

bool ZelCompression::Close()
{
    const ScopedUtf8Characters utf8Characters;
    bool finished = true;
    if (archive_ != nullptr) {
        if (writeMode_) {
            // The compressor holds the end of the data until the close writes it out.
            finished = archive_write_close(archive_) == ARCHIVE_OK && !writeFailed_;
            archive_write_free(archive_);
        } else {
            archive_read_close(archive_);
            archive_read_free(archive_);
        }
    }
    archive_ = nullptr;
    writeMode_ = false;
    open_ = false;
    writeFailed_ = false;
    return finished;
}
