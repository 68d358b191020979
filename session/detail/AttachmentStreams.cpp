#include "session/detail/AttachmentStreams.h"

#include <stdsoap2.h>

#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cerrno>
#include <filesystem>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "common/VyFile.h"
#include "common/VyFileUtils.h"
#include "common/VyLogger.h"
#include "common/VyReplacingFile.h"
#include "common/VyTextUtils.h"
#include "session/SoapUserContext.h"
#include "session/ZelClientConfig.h"
#include "session/ZelDimeOption.h"

namespace ZelServerAccess::detail
{
namespace
{


const char* const kNoFileName = "Cannot save to file, because no file name was present in attachment";
const char* const kNoContext = "Cannot save to file, because no valid context";
const char* const kNotPlainName = "Cannot save to file, because the file name in the attachment is not a plain file name";
const char* const kSameName = "Cannot save to file, because an earlier attachment of the answer has the same name";
const char* const kTooMany = "Cannot save to file, because the answer carries more attachments than HOST.MaxAttachments";
const char* const kTooLarge = "Cannot save to file, because the attachment is larger than HOST.MaxAttachmentBytes";
const char* const kTooMuch =
    "Cannot save to file, because the answer's attachments together are larger than HOST.MaxAttachmentTotalBytes";

bool HasControlCharacter(const std::string& name)
{
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            return true;
    }
    return false;
}

bool IsPlainName(const ZelDimeOption& option, const std::string& name)
{
    return !option.cut && IsPlainFileName(name) && !HasControlCharacter(name);
}

// The files received so far in the answer a connection is reading: kept with the connection
// itself (a runtime plug-in of its context), so that the answers of two connections a thread uses
// in turn (a call made while another waits) never count together.
struct ReceivedFiles
{
    std::set<std::string> names;
    // The files made so far, to remove when the call is given up.
    std::vector<std::wstring> paths;
    // Bytes of all files of the answer so far.
    unsigned long long written = 0;
};

constexpr const char* kReceivedFilesId = "ZelReceivedFiles";

int CopyReceivedFiles(struct soap*, struct soap_plugin* copy, struct soap_plugin*)
{
    // A copy of a connection starts with no answer of its own.
    copy->data = new (std::nothrow) ReceivedFiles;
    return copy->data != nullptr ? SOAP_OK : SOAP_EOM;
}

void DeleteReceivedFiles(struct soap*, struct soap_plugin* plugin)
{
    delete static_cast<ReceivedFiles*>(plugin->data);
    plugin->data = nullptr;
}

int CreateReceivedFiles(struct soap*, struct soap_plugin* plugin, void*)
{
    plugin->id = kReceivedFilesId;
    plugin->data = new (std::nothrow) ReceivedFiles;
    plugin->fcopy = &CopyReceivedFiles;
    plugin->fdelete = &DeleteReceivedFiles;
    return plugin->data != nullptr ? SOAP_OK : SOAP_EOM;
}

// Null for a context without the attachment streams.
ReceivedFiles* ReceivedIn(const struct soap* context)
{
    return static_cast<ReceivedFiles*>(soap_lookup_plugin(const_cast<struct soap*>(context), kReceivedFilesId));
}

// A received file being written, with what it may still take. It is written unbuffered into a new
// file beside its place, made by the first write (an empty attachment makes none), and renamed
// into place when the attachment is complete: a link planted under its name is never followed,
// and a write that fails (a full disk, above all) fails the answer at once with its cause.
struct ReceivedFile
{
    std::wstring path;
    std::string name;
    VyReplacingFile file;
    unsigned long long written = 0;
    unsigned long long limit = 0;
    // What all files of the answer may hold together.
    unsigned long long totalLimit = 0;

    ReceivedFile(std::wstring filePath, std::string fileName, unsigned long long maximum, unsigned long long totalMaximum)
        : path(std::move(filePath)), name(std::move(fileName)), file(ToFileSystemPath(path)), limit(maximum),
          totalLimit(totalMaximum)
    {
    }
    ReceivedFile(const ReceivedFile&) = delete;
    ReceivedFile& operator=(const ReceivedFile&) = delete;
};

// "Cannot save to file: " and the system's text of the error, starting lower-case.
std::string CannotSave(int cause)
{
    std::string text = cause != 0 ? std::generic_category().message(cause) : std::string("the write failed");
    if (!text.empty())
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return "Cannot save to file: " + text;
}

void* Refuse(struct soap* context, const char* reason, const std::string& detail = {})
{
    soap_receiver_fault(context, reason, detail.empty() ? nullptr : detail.c_str());
    return nullptr;
}

// zlib's level 0: the data goes into the stream as stored blocks.
constexpr int kStoredLevel = 0;

// Files whose content is compressed already (PDFs, whose streams the writer deflates, and packed
// pictures and archives): deflating them again in the compressed request body costs about as much
// as making them and saves under 1 % of their size.
bool IsCompressedAlready(const VyFile& file)
{
    if (file.GetFileType() == "PDF")
        return true;
    std::string extension;
    try {
        extension = ToFileSystemPath(file.GetPath()).extension().string();
    } catch (const std::exception&) {
        return false;
    }
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static const std::set<std::string> kPacked = {".pdf", ".png", ".jpg", ".jpeg", ".jp2", ".gif", ".zip", ".gz"};
    return kPacked.contains(extension);
}

// Sets the compression level of the request body from here on (the body stays one deflate stream:
// zlib ends the current block and goes on with the new level). Only while the runtime is deflating
// the request. Ending the block writes what zlib held back into the runtime's output buffer: when
// that fills the buffer, it is sent here as the runtime sends it, since the runtime's next deflate
// would find no room and fail the request; a level zlib could not take stays as it was.
void SetBodyCompressionLevel(struct soap* context, int level)
{
#ifdef WITH_ZLIB
    z_stream* stream = context->d_stream;
    if (context->zlib_state != SOAP_ZLIB_DEFLATE || stream == nullptr || context->z_buf == nullptr)
        return;
    for (int attempt = 0; attempt < 4; ++attempt) {
        const int result = deflateParams(stream, level, Z_DEFAULT_STRATEGY);
        if (stream->avail_out != 0)
            return;
        if (soap_flush_raw(context, context->z_buf, sizeof(context->buf)) != SOAP_OK)
            return;
        stream->next_out = reinterpret_cast<Bytef*>(context->z_buf);
        stream->avail_out = static_cast<uInt>(sizeof(context->buf));
        if (result != Z_BUF_ERROR)
            return;
    }
#else
    (void)context;
    (void)level;
#endif
}

// The bytes of the file being sent on this thread, one window at a time: a window whose bytes are
// spread as those of compressed data (above kPackedBitsPerByte of entropy a byte) has the next
// window go into the body as stored blocks, any other the connection's level. A document file
// holds the compressed previews of its pictures among its structure: deflating the previews of a
// document of photographs again took a quarter of a page check-in's time (ten times as long as
// storing them) and saved nothing.
struct SentBytesWindow
{
    const void* file = nullptr;
    int level = 0;
    std::array<std::uint32_t, 256> counts{};
    std::size_t bytes = 0;
};

constexpr std::size_t kSentWindowBytes = 64 * 1024;
constexpr double kPackedBitsPerByte = 7.9;

SentBytesWindow& SentWindow()
{
    thread_local SentBytesWindow window;
    return window;
}

// The entropy of the bytes counted, in bits a byte.
double BitsPerByte(const std::array<std::uint32_t, 256>& counts, std::size_t total)
{
    double sum = 0;
    for (const std::uint32_t count : counts) {
        if (count != 0)
            sum += count * std::log2(static_cast<double>(count));
    }
    return std::log2(static_cast<double>(total)) - sum / static_cast<double>(total);
}

void* ReadOpen(struct soap* context, void* handle, const char*, const char*, const char*)
{
    auto* file = static_cast<VyFile*>(handle);
    if (file != nullptr && (file->IsOpen() || file->Open())) {
        if (IsCompressedAlready(*file)) {
            SetBodyCompressionLevel(context, kStoredLevel);
            SentWindow() = {};
        } else {
            SentWindow() = SentBytesWindow{file, context->z_level};
        }
        return file;
    }
    std::string detail = "Can not open ";
    if (file != nullptr) {
        try {
            detail += Utf16ToUtf8(file->GetPath());
        } catch (const std::exception&) {
            detail += "(a path that is not valid text)";
        }
    }
    soap_sender_fault(context, "Read error", detail.c_str());
    context->error = SOAP_EOF;
    return nullptr;
}

size_t Read(struct soap* context, void* handle, char* buffer, size_t length)
{
    const size_t read = static_cast<VyFile*>(handle)->Read(buffer, length);
    SentBytesWindow& window = SentWindow();
    if (window.file != handle || read == 0 || read > length)
        return read;
    for (size_t i = 0; i < read; ++i)
        ++window.counts[static_cast<unsigned char>(buffer[i])];
    window.bytes += read;
    if (window.bytes >= kSentWindowBytes) {
        const int level = BitsPerByte(window.counts, window.bytes) >= kPackedBitsPerByte ? kStoredLevel : context->z_level;
        if (level != window.level) {
            SetBodyCompressionLevel(context, level);
            window.level = level;
        }
        window.counts.fill(0);
        window.bytes = 0;
    }
    return read;
}

void ReadClose(struct soap* context, void* handle)
{
    SentWindow() = {};
    SetBodyCompressionLevel(context, context->z_level);
    try {
        static_cast<VyFile*>(handle)->Close();
    } catch (const std::exception& error) {
        VyLogger::GetInstance().LogCString(VyLogLevel::kError, "closing an uploaded file failed: {}", error.what());
    }
}

void* WriteOpen(struct soap* context, const char*, const char*, const char* options)
{
    const std::optional<ZelDimeOption> option = ZelDimeOption::Parse(options);
    if (!option)
        return Refuse(context, kNoFileName);
    const auto* userContext = static_cast<const SoapUserContext*>(context->user);
    if (userContext == nullptr)
        return Refuse(context, kNoContext);
    // "<name>:<declared size>"; the size is not used.
    const std::string name = option->text.substr(0, option->text.find(':'));
    if (name.empty() && !option->cut)
        return Refuse(context, kNoFileName);
    if (!IsPlainName(*option, name))
        return Refuse(context, kNotPlainName, name);
    ReceivedFiles* answer = ReceivedIn(context);
    if (answer == nullptr)
        return Refuse(context, kNoContext);
    ReceivedFiles& received = *answer;
    const ZelClientConfig& config = ZelClientConfig::GetInstance();
    if (received.names.contains(name))
        return Refuse(context, kSameName, name);
    if (received.names.size() >= static_cast<std::size_t>(config.GetMaxAttachments()))
        return Refuse(context, kTooMany, std::to_string(config.GetMaxAttachments()));
    try {
        std::wstring path = userContext->GetAttachmentFolder();
        if (!path.empty() && path.back() != L'/')
            path += L'/';
        path += Utf8ToUtf16(name);
        auto handle = std::make_unique<ReceivedFile>(path, name,
                                                     static_cast<unsigned long long>(config.GetMaxAttachmentBytes()),
                                                     static_cast<unsigned long long>(config.GetMaxAttachmentTotalBytes()));
        received.names.insert(name);
        return handle.release();
    } catch (const std::exception& error) {
        VyLogger::GetInstance().LogCString(VyLogLevel::kError, "opening a received file failed: {}", error.what());
    }
    context->error = SOAP_EOF;
    return nullptr;
}

int Write(struct soap* context, void* handle, const char* buffer, size_t length)
{
    auto* received = static_cast<ReceivedFile*>(handle);
    if (length > received->limit - received->written) {
        soap_receiver_fault(context, kTooLarge, received->name.c_str());
        return context->error;
    }
    ReceivedFiles& answer = *ReceivedIn(context);
    if (answer.written > received->totalLimit || length > received->totalLimit - answer.written) {
        soap_receiver_fault(context, kTooMuch, std::to_string(received->totalLimit).c_str());
        return context->error;
    }
    received->written += length;
    answer.written += length;
    if (!received->file.Write(buffer, length)) {
        // The cause (a full disk, above all) is what the caller reports.
        soap_receiver_fault(context, CannotSave(received->file.GetError()).c_str(), received->name.c_str());
        return context->error;
    }
    return SOAP_OK;
}

void WriteClose(struct soap* context, void* handle)
{
    // A failed transfer's new file goes with the handle; what stood under the name stays.
    std::unique_ptr<ReceivedFile> received(static_cast<ReceivedFile*>(handle));
    if (received == nullptr || context->error != SOAP_OK || !received->file.IsCreated())
        return;
    if (!received->file.Commit()) {
        soap_receiver_fault(context, CannotSave(received->file.GetError()).c_str(), received->name.c_str());
        return;
    }
    if (ReceivedFiles* answer = ReceivedIn(context))
        answer->paths.push_back(received->path);
}

} // namespace

void ForgetReceivedFiles(const struct soap& context)
{
    if (ReceivedFiles* answer = ReceivedIn(&context))
        *answer = ReceivedFiles();
}

void RemoveReceivedFiles(const struct soap& context)
{
    ReceivedFiles* answer = ReceivedIn(&context);
    if (answer == nullptr)
        return;
    for (const std::wstring& path : answer->paths) {
        try {
            DeleteFileIfExists(path);
        } catch (const std::exception& error) {
            VyLogger::GetInstance().LogCString(VyLogLevel::kError, "removing a received file failed: {}", error.what());
        }
    }
    answer->paths.clear();
}

void InstallAttachmentStreams(struct soap& context)
{
    if (ReceivedIn(&context) == nullptr && soap_register_plugin_arg(&context, &CreateReceivedFiles, nullptr) != SOAP_OK)
        VyLogger::GetInstance().Log(VyLogLevel::kError, "no memory for a connection's received files");
    context.fdimereadopen = &ReadOpen;
    context.fdimeread = &Read;
    context.fdimereadclose = &ReadClose;
    context.fdimewriteopen = &WriteOpen;
    context.fdimewrite = &Write;
    context.fdimewriteclose = &WriteClose;
}

} // namespace ZelServerAccess::detail
