/*
 * Deletes surplus local copies of versioned files, judged by the version in the name and the write
 * time on disk. The entry points choose folders, a callback and an extension; Prune then works
 * through one folder in passes. It collects the files with a readable version and notes the write
 * time of the highest one, picks out files that are too old, counts the distinct versions left,
 * and deletes at the end. Limits are read afresh at the start of a run, and no state is kept
 * between runs.
 */
#include "common/VyControlVersionUtil.h"

#include "common/VyConversions.h"
#include "common/VyFileUtils.h"
#include "common/VyUserRepository.h"
#include "session/KelRepositorioLocal.h"
#include "session/ZelLoginData.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <typeinfo>

namespace fs = std::filesystem;

namespace
{
constexpr std::int64_t kSecondsPerDay = 86400;

// The piece of the name that holds the version, counted from the end (0 the last piece), with
// every V removed, read as a whole int in the "C" locale.
bool ReadVersion(const std::wstring& fileName, std::size_t piecesFromEnd, int& version)
{
    // With 0, "Styles-V3" gives "V3" and then 3; with 1, "Page-V4-2" gives 4. A name with too few
    // pieces is refused before the index is computed, because the unsigned subtraction would wrap
    // around.
    const std::vector<std::wstring> pieces = SplitString(fileName, L"-", true);
    if (pieces.size() <= piecesFromEnd)
        return false;
    std::wstring piece = pieces[pieces.size() - 1 - piecesFromEnd];
    ReplaceAllNoCase(piece, L"v", L"");
    try {
        version = ParseIntForLocale(piece, "C");
        return true;
    } catch (const std::bad_cast&) {
        return false;
    }
}

// The entry's name with anything from a colon on cut off.
std::wstring PlainName(const fs::path& path)
{
    const std::wstring name = ToWidePath(path.filename());
    return name.substr(0, name.find(L':'));
}

std::wstring ExtensionOf(const std::wstring& plainName)
{
    if (plainName == L"." || plainName == L"..")
        return {};
    const std::size_t dot = plainName.rfind(L'.');
    return dot == std::wstring::npos ? std::wstring() : plainName.substr(dot);
}

// The name the version is read from: the file name without folder and extension, or the whole
// path when it has no extension.
std::wstring VersionedName(const std::wstring& path)
{
    const std::wstring name = PlainName(ToFileSystemPath(path));
    const std::wstring extension = ExtensionOf(name);
    return extension.empty() ? path : name.substr(0, name.size() - extension.size());
}

// A limit of 0 means none; a negative one is read the same way rather than as "remove all".
bool HasLimit(int limit)
{
    return limit > 0;
}

// Puts the object's id into a fresh callback; Parse later hands it back as the file id.
template <class CallbackType>
CallbackType CallbackFor(int id)
{
    CallbackType callback;
    callback.id = id;
    return callback;
}
} // namespace

// The base rule accepts a file when its id equals the callback's; both derived callbacks replace
// it and accept any id.
bool VyControlVersionUtil::Callback::Matches(int fileId) const
{
    return fileId == id;
}

bool VyControlVersionUtil::OneParamCallback::Parse(const std::wstring& fileName, int& version, int& fileId) const
{
    fileId = id;
    return ReadVersion(fileName, 0, version);
}

bool VyControlVersionUtil::OneParamCallback::Matches(int) const
{
    return true;
}

bool VyControlVersionUtil::ThreeParamCallback::Parse(const std::wstring& fileName, int& version, int& fileId) const
{
    fileId = id;
    return ReadVersion(fileName, 1, version);
}

bool VyControlVersionUtil::ThreeParamCallback::Matches(int) const
{
    return true;
}

void VyControlVersionUtil::PruneDocStyleVersions(int docStylesId)
{
    const KelRepositorioLocal repository = UserRepository();
    const auto callback = CallbackFor<OneParamCallback>(docStylesId);
    Prune(repository.GetDocStylesPath(docStylesId), callback, L".indd");
    Prune(repository.GetCopiasDocStylesPath(docStylesId), callback, L".indd");
}

void VyControlVersionUtil::PrunePageCopies(int documentId)
{
    const KelRepositorioLocal repository = UserRepository();
    Prune(repository.GetCopiasPaginasPath(documentId), CallbackFor<ThreeParamCallback>(documentId), L".indd");
}

void VyControlVersionUtil::PruneLibraryVersions(int libraryId)
{
    const KelRepositorioLocal repository = UserRepository();
    const auto callback = CallbackFor<OneParamCallback>(libraryId);
    Prune(repository.GetLibrariesPath(libraryId), callback, L".indl");
    Prune(repository.GetCopiasLibrariesPath(libraryId), callback, L".indl");
}

void VyControlVersionUtil::Prune(const std::wstring& folder, const Callback& callback, const std::wstring& extension)
{
    const ZelLoginData& loginData = ZelLoginData::GetInstance();
    const int maxVersions = loginData.GetMaxLocalVersions();
    const int maxAgeDays = loginData.GetMaxLocalVersionAgeDays();
    // Leaving here means the folder is not even listed when neither limit is set.
    if (!HasLimit(maxVersions) && !HasLimit(maxAgeDays))
        return;

    struct Record
    {
        int version;
        std::wstring path;
    };
    std::vector<Record> records;
    int highest = 0;
    std::int64_t newestTime = 0;
    for (const std::wstring& path : ListFiles(folder, extension)) {
        int version = 0;
        int fileId = 0;
        if (!callback.Parse(VersionedName(path), version, fileId) || !callback.Matches(fileId))
            continue;
        // The file with the highest version sets the reference time, even if another file was
        // written later. On equal versions the later one in path order wins.
        if (records.empty() || version >= highest) {
            highest = version;
            newestTime = GetLastWriteTime(path);
        }
        records.push_back({version, path});
    }

    std::vector<std::wstring> removals;
    const auto addRemoval = [&removals](const std::wstring& path) {
        if (std::find(removals.begin(), removals.end(), path) == removals.end())
            removals.push_back(path);
    };
    std::vector<int> versions; // in order of first appearance
    std::map<int, std::vector<std::wstring>> filesByVersion;
    for (const Record& record : records) {
        // Age is measured from the highest version's file, not from today, so an untouched folder
        // does not empty itself as time passes. With a limit of 30, a file 30 days and 23 hours
        // older counts as 30 and stays, while one 31 days older goes. Files dropped here do not
        // use up the version count.
        if (HasLimit(maxAgeDays) && GetAgeDays(record.path, newestTime) > maxAgeDays) {
            addRemoval(record.path);
            continue;
        }
        // Files that share a version count as one, and the version limit keeps or removes them
        // together.
        std::vector<std::wstring>& files = filesByVersion[record.version];
        if (files.empty())
            versions.push_back(record.version);
        files.push_back(record.path);
    }

    if (HasLimit(maxVersions) && versions.size() > static_cast<std::size_t>(maxVersions)) {
        // Path order is textual and puts "V10" before "V2", so the numbers are sorted before the
        // lowest are picked.
        std::sort(versions.begin(), versions.end());
        // With versions 1, 2, 4, 5 and 7 and a limit of 3, excess is 2 and the files of versions 1
        // and 2 go.
        const std::size_t excess = versions.size() - static_cast<std::size_t>(maxVersions);
        for (std::size_t i = 0; i < excess; ++i)
            for (const std::wstring& path : filesByVersion[versions[i]])
                addRemoval(path);
    }

    // Deletion waits until here, after the write times have been read. fs::remove refuses a folder
    // that is not empty; that error is dropped and the loop goes on.
    for (const std::wstring& path : removals) {
        const fs::path file = ToFileSystemPath(path);
        if (!PathExists(file))
            continue;
        std::error_code ignored;
        fs::remove(file, ignored);
    }
}

std::vector<std::wstring> VyControlVersionUtil::ListFiles(const std::wstring& folder, const std::wstring& extension)
{
    std::vector<fs::path> entries = ListFolderEntries(ToFileSystemPath(folder));
    if (!extension.empty())
        std::erase_if(entries, [&extension](const fs::path& entry) { return ExtensionOf(PlainName(entry)) != extension; });
    // Directory iteration order is unspecified; sorting makes the choice among equal versions in
    // Prune repeatable.
    std::sort(entries.begin(), entries.end());

    std::vector<std::wstring> files;
    files.reserve(entries.size());
    for (const fs::path& entry : entries)
        files.push_back(ToWidePath(entry));
    return files;
}

int VyControlVersionUtil::GetAgeDays(const std::wstring& path, std::int64_t newestTime)
{
    // A file that vanished after the listing gets age 0, which cannot exceed a positive limit.
    if (!PathExists(ToFileSystemPath(path)))
        return 0;
    return static_cast<int>((newestTime - GetLastWriteTime(path)) / kSecondsPerDay);
}
