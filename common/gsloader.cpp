#include "common/gsloader.h"

#include <dlfcn.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <exception>
#include <mutex>
#include <string>
#include <vector>

#include <Magick++/Include.h>

#include "common/detail/GsLoaderTesting.h"

using namespace MagickLib;

namespace
{

constexpr const char* kLibraryName = "libgs.so.10";
// Ghostscript's status after the interpreter executed quit, which every built-in command ends with.
constexpr int kQuitStatus = -101;

const std::array<GhostscriptDelegateRecord, 12> kRecords{{
    {"eps", "pdf", 0, false,
     "gs -q -dBATCH -dSAFER -dMaxBitmap=300000000 -dNOPAUSE -sDEVICE=pdfwrite -sOutputFile=%o -- \"%i\" -c quit"},
    {"eps", "ps", 0, false,
     "gs -q -dBATCH -dSAFER -dMaxBitmap=300000000 -dNOPAUSE -sDEVICE=ps2write -sOutputFile=%o -- \"%i\" -c quit"},
    {"gs-mono", "", 1, true,
     "gs -q -dBATCH -dSAFER -dMaxBitmap=50000000 -dNOPAUSE -sDEVICE=pbmraw -dTextAlphaBits=%u "
     "-dGraphicsAlphaBits=%u -r%s %s \"-sOutputFile=%s\" -- \"%s\" -c quit"},
    {"gs-gray", "", 1, true,
     "gs -q -dBATCH -dSAFER -dMaxBitmap=50000000 -dNOPAUSE -sDEVICE=pgmraw -dTextAlphaBits=%u "
     "-dGraphicsAlphaBits=%u -r%s %s \"-sOutputFile=%s\" -- \"%s\" -c quit"},
    {"gs-palette", "", 1, true,
     "gs -q -dBATCH -dSAFER -dMaxBitmap=50000000 -dNOPAUSE -sDEVICE=pcx256 -dTextAlphaBits=%u "
     "-dGraphicsAlphaBits=%u -r%s %s \"-sOutputFile=%s\" -- \"%s\" -c quit"},
    {"gs-color", "", 1, true,
     "gs -q -dBATCH -dSAFER -dMaxBitmap=50000000 -dNOPAUSE -sDEVICE=ppmraw -dTextAlphaBits=%u "
     "-dGraphicsAlphaBits=%u -r%s %s \"-sOutputFile=%s\" -- \"%s\" -c quit"},
    {"gs-color+alpha", "", 1, true,
     "gs -q -dBATCH -dSAFER -dMaxBitmap=50000000 -dNOPAUSE -sDEVICE=pngalpha -dTextAlphaBits=%u "
     "-dGraphicsAlphaBits=%u -r%s %s \"-sOutputFile=%s\" -- \"%s\" -c quit"},
    {"gs-cmyk", "", 1, true,
     "gs -q -dBATCH -dSAFER -dMaxBitmap=50000000 -dNOPAUSE -sDEVICE=pamcmyk32 -dTextAlphaBits=%u "
     "-dGraphicsAlphaBits=%u -r%s %s \"-sOutputFile=%s\" -- \"%s\" -c quit"},
    {"pdf", "eps", 0, false,
     "gs -q -dBATCH -dSAFER -dMaxBitmap=300000000 -dNOPAUSE -sDEVICE=eps2write -sOutputFile=%o -- \"%i\" -c quit"},
    {"pdf", "ps", 0, false,
     "gs -q -dBATCH -dSAFER -dMaxBitmap=300000000 -dNOPAUSE -sDEVICE=ps2write -sOutputFile=%o -- \"%i\" -c quit"},
    {"ps", "eps", 0, false,
     "gs -q -dBATCH -dSAFER -dMaxBitmap=300000000 -dNOPAUSE -sDEVICE=eps2write -sOutputFile=%o -- \"%i\" -c quit"},
    {"ps", "pdf", 0, false,
     "gs -q -dBATCH -dSAFER -dMaxBitmap=300000000 -dNOPAUSE -sDEVICE=pdfwrite -sOutputFile=%o -- \"%i\" -c quit"},
}};

struct GsInstance;
using NewInstanceFn = int (*)(GsInstance** instance, void* callerHandle);
using InitWithArgsFn = int (*)(GsInstance* instance, int argc, char** argv);
using RunStringFn = int (*)(GsInstance* instance, const char* text, int userErrors, int* exitCode);
using ExitFn = int (*)(GsInstance* instance);
using DeleteInstanceFn = void (*)(GsInstance* instance);

/** The loaded library and its entry points; all guarded by the mutex. */
struct GsLibrary
{
    std::mutex mutex;
    void* handle = nullptr;
    NewInstanceFn newInstance = nullptr;
    InitWithArgsFn initWithArgs = nullptr;
    RunStringFn runString = nullptr;
    ExitFn exit = nullptr;
    DeleteInstanceFn deleteInstance = nullptr;
    std::string name = kLibraryName;
    int runCount = 0;
};

GsLibrary& Library()
{
    static GsLibrary library;
    return library;
}

// Mutex held.
void UnloadLocked(GsLibrary& library)
{
    if (library.handle != nullptr)
        dlclose(library.handle);
    library.handle = nullptr;
    library.newInstance = nullptr;
    library.initWithArgs = nullptr;
    library.runString = nullptr;
    library.exit = nullptr;
    library.deleteInstance = nullptr;
}

void* OpenLibrary(const std::string& name)
{
    const char* clientPath = GetClientPath();
    if (clientPath != nullptr && *clientPath != '\0') {
        const std::string inClientPath = std::string(clientPath) + "/" + name;
        if (void* handle = dlopen(inClientPath.c_str(), RTLD_NOW | RTLD_LOCAL))
            return handle;
    }
    return dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
}

template <typename Function>
bool Bind(void* handle, const char* symbol, Function& function)
{
    function = reinterpret_cast<Function>(dlsym(handle, symbol));
    return function != nullptr;
}

// Mutex held. False when the library or one of its entry points is missing (nothing stays loaded).
bool LoadLocked(GsLibrary& library)
{
    if (library.handle != nullptr)
        return true;
    library.handle = OpenLibrary(library.name);
    if (library.handle == nullptr) {
        LogMagickEvent(CoderEvent, GetMagickModule(), "Cannot load %s", library.name.c_str());
        return false;
    }
    const bool bound = Bind(library.handle, "gsapi_new_instance", library.newInstance) &&
                       Bind(library.handle, "gsapi_init_with_args", library.initWithArgs) &&
                       Bind(library.handle, "gsapi_run_string", library.runString) &&
                       Bind(library.handle, "gsapi_exit", library.exit) &&
                       Bind(library.handle, "gsapi_delete_instance", library.deleteInstance);
    if (!bound) {
        LogMagickEvent(CoderEvent, GetMagickModule(), "Missing entry point in %s", library.name.c_str());
        UnloadLocked(library);
    }
    return bound;
}

/**
    Splits a command line into words at white space. A double- or single-quoted stretch belongs to
    the word it is in, may hold white space and loses its quotes; an unclosed quote runs to the end.
    The first entry is the splitter's own program name, as Ghostscript's argument lists expect.
*/
std::vector<std::string> SplitCommand(const char* command)
{
    std::vector<std::string> words{"gsloader"};
    std::string word;
    bool inWord = false;
    char quote = '\0';
    for (const char* p = command; *p != '\0'; ++p) {
        const char c = *p;
        if (quote != '\0') {
            if (c == quote)
                quote = '\0';
            else
                word += c;
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
            inWord = true;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
            if (inWord)
                words.push_back(std::move(word));
            word.clear();
            inWord = false;
            continue;
        }
        word += c;
        inWord = true;
    }
    if (inWord)
        words.push_back(std::move(word));
    return words;
}

// The library's ThrowException leaves the record's signature cleared, so that destroying it later
// fails an assertion; the logged form keeps the record valid.
void RecordDelegateError(ExceptionInfo* exception, const char* reason, const char* command)
{
    ThrowLoggedException(exception, DelegateError, reason, command, GetMagickModule());
}

bool IsSuccess(int status)
{
    return status == 0 || status == kQuitStatus;
}

// Mutex held, library loaded.
unsigned int RunLocked(GsLibrary& library, unsigned int verbose, const char* command, ExceptionInfo* exception)
{
    GsInstance* instance = nullptr;
    if (library.newInstance(&instance, nullptr) < 0 || instance == nullptr) {
        RecordDelegateError(exception, "Failed to allocate Ghostscript interpreter.", command);
        return 0;
    }
    std::vector<std::string> words;
    std::vector<char*> argv;
    try {
        words = SplitCommand(command);
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
    } catch (const std::exception&) {
        words.clear();
    }
    // An empty command has nothing to put in the program-name place, so it cannot be run either.
    if (words.size() < 2) {
        library.deleteInstance(instance);
        RecordDelegateError(exception, "Failed to allocate argument list.", command);
        return 0;
    }
    if (verbose) {
        std::fputs("[ghostscript library]", stderr);
        for (std::size_t i = 2; i < words.size(); ++i)
            std::fprintf(stderr, " \"%s\"", words[i].c_str());
        std::fflush(stderr);
    }
    ++library.runCount;
    int exitCode = 0;
    int status = library.initWithArgs(instance, static_cast<int>(argv.size() - 2), argv.data() + 1);
    if (status == 0)
        status = library.runString(instance, "systemdict /start get exec\n", 0, &exitCode);
    // The built-in commands do their work while the interpreter initialises, so a failure there is
    // reported like one of the run step.
    if (!IsSuccess(status)) {
        char reason[MaxTextExtent];
        std::snprintf(reason, sizeof(reason), "Ghostscript returns status %d, exit code %d", status, exitCode);
        LogMagickEvent(CoderEvent, GetMagickModule(), "%s", reason);
        RecordDelegateError(exception, "Postscript delegate failed", command);
    }
    library.exit(instance);
    library.deleteInstance(instance);
    if (IsSuccess(status)) {
        LogMagickEvent(CoderEvent, GetMagickModule(), "Returning with success");
        return 1;
    }
    LogMagickEvent(CoderEvent, GetMagickModule(), "Returning with failure");
    return 0;
}

bool SameKey(const DelegateInfo& entry, const GhostscriptDelegateRecord& record)
{
    const auto same = [](const char* a, const char* b) {
        return LocaleCompare(a == nullptr ? "" : a, b == nullptr ? "" : b) == 0;
    };
    return entry.mode == record.mode && same(entry.decode, record.decode) && same(entry.encode, record.encode);
}

DelegateInfo* FindRecord(const GhostscriptDelegateRecord& record)
{
    ExceptionInfo exception;
    GetExceptionInfo(&exception);
    // "*" and "*" answer the head of the list, after reading the delegate file on first use.
    auto* entry = const_cast<DelegateInfo*>(GetDelegateInfo("*", "*", &exception));
    DestroyExceptionInfo(&exception);
    for (; entry != nullptr; entry = entry->next)
        if (SameKey(*entry, record))
            return entry;
    return nullptr;
}

void RegisterRecord(const GhostscriptDelegateRecord& record)
{
    DelegateInfo* existing = FindRecord(record);
    // The library compares encodings as given, and a record read from its file may have none where
    // ours is empty: give it the empty one, so the registration replaces instead of adding a twin
    // that the lookup (by decode alone for decoders) would never reach.
    if (existing != nullptr && existing->encode == nullptr)
        existing->encode = AcquireString(record.encode);

    DelegateInfo info{};
    info.path = const_cast<char*>("internal");
    info.decode = const_cast<char*>(record.decode);
    info.encode = const_cast<char*>(record.encode);
    info.commands = const_cast<char*>(record.commands);
    info.mode = record.mode;
    info.stealth = record.stealth ? MagickTrue : MagickFalse;
    info.signature = MagickSignature;
    SetDelegateInfo(&info);
    if (existing != nullptr)
        return;
    // An added copy leaves path, stealth and signature unset; the list's destructor frees the path.
    if (DelegateInfo* added = FindRecord(record)) {
        added->path = AcquireString("internal");
        added->stealth = info.stealth;
        added->signature = MagickSignature;
    }
}

} // namespace

std::span<const GhostscriptDelegateRecord> GetGhostscriptDelegateRecords()
{
    return kRecords;
}

void RegisterGhostscriptDelegates()
{
    for (const GhostscriptDelegateRecord& record : kRecords)
        RegisterRecord(record);
}

void UnloadGhostscriptLibrary()
{
    GsLibrary& library = Library();
    std::lock_guard<std::mutex> lock(library.mutex);
    UnloadLocked(library);
}

unsigned int VyInvokePostscriptDelegate(unsigned int verbose, const char* command, ExceptionInfo* exception)
{
    if (command == nullptr)
        return 0;
    try {
        GsLibrary& library = Library();
        std::lock_guard<std::mutex> lock(library.mutex);
        if (!LoadLocked(library))
            return 0;
        return RunLocked(library, verbose, command, exception);
    } catch (...) {
        return 0;
    }
}

/**
    The image library's readers call this function, so the program's definition takes the place of
    the library's own (which would start the command's first word as a program): the command runs
    in-process instead.
*/
namespace MagickLib
{
__attribute__((visibility("default"))) MagickPassFail InvokePostscriptDelegate(const unsigned int verbose,
                                                                              const char* command,
                                                                              ExceptionInfo* exception)
{
    return VyInvokePostscriptDelegate(verbose, command, exception);
}
} // namespace MagickLib

void InitializeImageLibrary(const char* clientPath)
{
    InitializeMagick(clientPath);
    RegisterGhostscriptDelegates();
}

void DestroyImageLibrary()
{
    UnloadGhostscriptLibrary();
    DestroyMagick();
}

namespace gsloader_detail
{

void SetLibraryName(const std::string& name)
{
    GsLibrary& library = Library();
    std::lock_guard<std::mutex> lock(library.mutex);
    UnloadLocked(library);
    library.name = name;
}

bool IsLibraryLoaded()
{
    GsLibrary& library = Library();
    std::lock_guard<std::mutex> lock(library.mutex);
    return library.handle != nullptr;
}

int GetRunCount()
{
    GsLibrary& library = Library();
    std::lock_guard<std::mutex> lock(library.mutex);
    return library.runCount;
}

} // namespace gsloader_detail
