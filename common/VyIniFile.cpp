/*
 * Keeps settings as UTF-8 text in three members that must agree: sections_ holds the values, while
 * sectionOrder_ and keyOrder_ hold the names in first-seen order for writing. The getters split
 * their path and look the value up with FindValue; the setters end in StoreValue, the one place
 * that adds names. Load clears the tree and feeds the parsed lines to StoreValue. Save turns the
 * tree into text with ToText and passes it to ReplaceFileAtomically, so changes stay in memory
 * until Save or SaveIfChanged is called.
 */
#include "common/VyIniFile.h"

#include "common/VyTextUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <fstream>
#include <iterator>
#include <regex>
#include <stdexcept>

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// libstdc++'s default matcher recurses once per character and overflows the stack on a line of some
// ten thousand characters; its breadth-first matcher gives the same matches for these patterns (they
// hold no back-references) in linear depth.
#if defined(__GLIBCXX__)
constexpr auto kLineSyntax = std::regex::ECMAScript | std::regex_constants::__polynomial;
#else
constexpr auto kLineSyntax = std::regex::ECMAScript;
#endif

// Mode of the new file: the one asked for, else that of the file it replaces, else 0666 less the
// umask (applied by open).
std::optional<mode_t> ExactMode(const struct stat* existing, std::optional<std::filesystem::perms> permissions)
{
    if (permissions)
        return static_cast<mode_t>(*permissions);
    // The mask keeps the permission, set-id and sticky bits and drops the file type, which fchmod
    // does not take.
    if (existing != nullptr)
        return existing->st_mode & 07777;
    return std::nullopt;
}

bool WriteAll(int fd, const std::string& bytes)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        // write may accept only part of the bytes: with 10 bytes and a first result of 4, the next
        // call starts at offset 4 with 6 left.
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// Replaces the file with the bytes as one step: they go to a new file beside it (created exclusively,
// so no link is followed), which is flushed to disk and then renamed over the old one. On any
// failure the new file is removed and the old one is left as it was. Something other than a regular
// file or a link under that name is never replaced.
bool ReplaceFileAtomically(const std::string& path, const std::string& bytes,
                           std::optional<std::filesystem::perms> permissions)
{
    // lstat examines the name itself, so a link is seen as a link. The rename below then replaces
    // the link and leaves its target alone.
    struct stat existing {};
    const bool exists = ::lstat(path.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode) && !S_ISLNK(existing.st_mode))
        return false;
    // A link's own mode says nothing about the file wanted, so only a regular file passes its mode
    // on.
    const bool keepMode = exists && S_ISREG(existing.st_mode);
    const std::optional<mode_t> mode = ExactMode(keepMode ? &existing : nullptr, permissions);

    static std::atomic<unsigned> counter{0};
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        // The process id separates processes and the counter separates calls within one. If the
        // name is taken all the same, the next round tries another; any other error ends the
        // attempt.
        temporary = path + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode.value_or(0666));
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    // The umask may have cut the mode given to open, so fchmod sets the exact one; with no mode
    // chosen, the umask's result stands. The bytes must be flushed before the rename, or a crash
    // could leave the final name on incomplete content.
    bool ok = (!mode || ::fchmod(fd, *mode) == 0) && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // close can report a late write error, which must also prevent the rename.
    if (::close(fd) != 0)
        ok = false;
    if (ok && ::rename(temporary.c_str(), path.c_str()) == 0) {
        // The rename itself reaches the disk with the folder's entry.
        const std::string folder = std::filesystem::path(path).parent_path().string();
        const int folderFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // The new content is already in place here, so a folder that cannot be opened or flushed
        // does not turn the save into a failure.
        if (folderFd >= 0) {
            ::fsync(folderFd);
            ::close(folderFd);
        }
        return true;
    }
    ::unlink(temporary.c_str());
    return false;
}

} // namespace

std::pair<std::string, std::string> VyIniFile::SplitKeyPath(std::string_view path)
{
    // A leading dot gives the empty section, so ".Port" and "Port" address the same value.
    const auto dot = path.find('.');
    if (dot == std::string_view::npos)
        return {std::string(), std::string(path)};
    return {std::string(path.substr(0, dot)), std::string(path.substr(dot + 1))};
}

std::wstring VyIniFile::GetString(std::wstring_view path, std::wstring_view defaultValue) const
{
    const auto [section, key] = SplitKeyPath(Utf16ToUtf8(path));
    const std::string* value = FindValue(section, key);
    if (value == nullptr)
        return std::wstring(defaultValue);
    return Utf8ToUtf16(*value);
}

void VyIniFile::SetString(std::wstring_view path, std::wstring_view value)
{
    const auto [section, key] = SplitKeyPath(Utf16ToUtf8(path));
    std::string utf8Value = Utf16ToUtf8(value);
    StoreValue(section, key, std::move(utf8Value));
}

void VyIniFile::Load(const std::wstring& filePath)
{
    // Clearing comes before the path is converted, so a path that cannot be converted leaves the
    // tree empty as well.
    Clear();
    const std::string utf8Path = Utf16ToUtf8(filePath);
    std::ifstream in(std::filesystem::path(utf8Path), std::ios::in | std::ios::binary);
    if (!in.is_open())
        throw std::runtime_error("Cannot open file: " + utf8Path);

    // Space around the brackets is dropped, but space inside them belongs to the name: "[ A ]"
    // gives " A ".
    static const std::regex sectionLine(R"(^\s*\[([^\]]+)\]\s*$)", kLineSyntax);
    // The key ends at the first '=' and the value may hold more of them: " a = b=c " gives key "a"
    // and value "b=c". The closing \s* also takes the '\r' that getline leaves on a CRLF line.
    static const std::regex keyLine(R"(^\s*([^=]+?)\s*=\s*(.*?)\s*$)", kLineSyntax);

    std::string currentSection;
    std::string line;
    bool firstLine = true;
    std::smatch match;
    while (std::getline(in, line)) {
        // Left in place, the mark would keep a first header from matching or become part of the
        // first key.
        if (firstLine && line.starts_with(kByteOrderMark))
            line.erase(0, kByteOrderMark.size());
        firstLine = false;
        // A comment mark counts only as the very first character of the line.
        if (line.empty() || line.front() == ';' || line.front() == '#')
            continue;
        if (std::regex_match(line, match, sectionLine)) {
            currentSection = match[1].str();
            continue;
        }
        if (std::regex_match(line, match, keyLine))
            StoreValue(currentSection, match[1].str(), match[2].str());
    }
}

std::string VyIniFile::ToText() const
{
    std::string text;
    const auto appendSection = [this, &text](const std::string& name) {
        const auto section = sections_.find(name);
        if (section == sections_.end())
            return;
        if (!name.empty())
            text.append("[").append(name).append("]\n");
        const auto keys = keyOrder_.find(name);
        if (keys != keyOrder_.end()) {
            for (const std::string& key : keys->second) {
                const auto value = section->second.find(key);
                if (value != section->second.end())
                    text.append(key).append("=").append(value->second).append("\n");
            }
        }
        text.append("\n");
    };
    // The empty section has no header, so its keys only read back as its own before the first one.
    appendSection(std::string());
    for (const std::string& name : sectionOrder_) {
        if (!name.empty())
            appendSection(name);
    }
    return text;
}

void VyIniFile::Save(const std::wstring& filePath, std::optional<std::filesystem::perms> permissions) const
{
    const std::string utf8Path = Utf16ToUtf8(filePath);
    const std::string text = ToText();
    if (!ReplaceFileAtomically(utf8Path, text, permissions))
        throw std::runtime_error("Cannot create file: " + utf8Path);
}

bool VyIniFile::SaveIfChanged(const std::wstring& filePath, std::optional<std::filesystem::perms> permissions) const
{
    const std::string utf8Path = Utf16ToUtf8(filePath);
    struct stat existing {};
    // A missing file, a link or a file with other permissions skips the comparison and is saved. A
    // link is therefore replaced by a regular file even if its target holds the same text.
    if (::lstat(utf8Path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)
        && (!permissions || (existing.st_mode & 07777) == static_cast<mode_t>(*permissions))) {
        std::ifstream in(std::filesystem::path(utf8Path), std::ios::in | std::ios::binary);
        const std::string current((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A stream that could not be opened has only its fail bit set, so both tests are false and
        // Save runs.
        if (in.good() || in.eof()) {
            if (current == ToText())
                return false;
        }
    }
    Save(filePath, permissions);
    return true;
}

int VyIniFile::GetInt(std::string_view path, int defaultValue) const
{
    const auto [section, key] = SplitKeyPath(path);
    const std::string* value = FindValue(section, key);
    if (value == nullptr)
        return defaultValue;
    const char* begin = value->c_str();
    char* end = nullptr;
    // strtol sets errno only on failure, so a value left by an earlier call must be cleared first.
    errno = 0;
    const long number = std::strtol(begin, &end, 10);
    // long may be wider than int, so the int limits are tested separately: "3000000000" gives the
    // default either way. "12abc" gives 12, while "abc" leaves end at begin and gives the default.
    if (end == begin || errno == ERANGE || number < std::numeric_limits<int>::min()
        || number > std::numeric_limits<int>::max())
        return defaultValue;
    return static_cast<int>(number);
}

bool VyIniFile::GetBool(std::string_view path, bool defaultValue) const
{
    const auto [section, key] = SplitKeyPath(path);
    const std::string* value = FindValue(section, key);
    if (value == nullptr)
        return defaultValue;
    std::string lower(*value);
    // Only ASCII letters are folded, so the result does not depend on the locale: "YES" reads as
    // true.
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lower == "true" || lower == "1" || lower == "yes";
}

std::wstring VyIniFile::GetString(std::string_view path, std::wstring_view defaultValue) const
{
    const auto [section, key] = SplitKeyPath(path);
    const std::string* value = FindValue(section, key);
    return value == nullptr ? std::wstring(defaultValue) : Utf8ToUtf16(*value);
}

std::string VyIniFile::GetRawString(std::string_view path, std::string_view defaultValue) const
{
    const auto [section, key] = SplitKeyPath(path);
    const std::string* value = FindValue(section, key);
    return value == nullptr ? std::string(defaultValue) : *value;
}

void VyIniFile::SetInt(std::string_view path, int value)
{
    // The temporary text lives until the call returns, and SetString stores its own copy, so the
    // view stays valid long enough.
    SetString(path, std::string_view(std::to_string(value)));
}

void VyIniFile::SetBool(std::string_view path, bool value)
{
    SetString(path, std::string_view(value ? "true" : "false"));
}

void VyIniFile::SetString(std::string_view path, std::wstring_view value)
{
    std::string utf8Value = Utf16ToUtf8(value);
    const auto [section, key] = SplitKeyPath(path);
    StoreValue(section, key, std::move(utf8Value));
}

void VyIniFile::SetString(std::string_view path, std::string_view utf8Value)
{
    const auto [section, key] = SplitKeyPath(path);
    StoreValue(section, key, std::string(utf8Value));
}

void VyIniFile::RemoveSection(std::string_view name)
{
    const std::string section(name);
    if (sections_.erase(section) == 0)
        return;
    // Both order lists must lose the name too. If it stayed in sectionOrder_, storing the section
    // again would add it a second time and ToText would write the section twice.
    keyOrder_.erase(section);
    std::erase(sectionOrder_, section);
}

const std::string* VyIniFile::FindValue(const std::string& section, const std::string& key) const
{
    const auto found = sections_.find(section);
    if (found == sections_.end())
        return nullptr;
    const auto value = found->second.find(key);
    // The pointer leads into the map itself. Storing other keys leaves it valid, but removing the
    // section or clearing the tree does not.
    return value == found->second.end() ? nullptr : &value->second;
}

void VyIniFile::StoreValue(const std::string& section, const std::string& key, std::string value)
{
    // try_emplace inserts only when the name is absent and reports whether it did, so a name
    // enters its order list once.
    auto [found, newSection] = sections_.try_emplace(section);
    if (newSection)
        sectionOrder_.push_back(section);
    auto [slot, newKey] = found->second.try_emplace(key);
    if (newKey)
        keyOrder_[section].push_back(key);
    // An existing key is overwritten in place, so of two lines with the same key in a file the
    // first sets the position and the last sets the value.
    slot->second = std::move(value);
}

void VyIniFile::Clear()
{
    sections_.clear();
    sectionOrder_.clear();
    keyOrder_.clear();
}
