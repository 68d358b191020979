/*
 * Checks an INI store whose values are reached by a path of section and key. A table of file texts
 * goes through load, lookup, save and reload, which fixes both the reading rules and the exact
 * bytes written. The other half is about saving: the file must be replaced as a whole, with the
 * permissions asked for, and a failed save must leave the old bytes in place and no stray file
 * beside them. To get real write failures the tests use a file size limit, a folder without write
 * permission and a small full file system mounted in a child process.
 */
#include "common/VyIniFile.h"
#include "common/VyTextUtils.h"

#include "FileSizeLimitChild.h"
#include "ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <utf8.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// Passed as the default in lookups. No file text holds it, so getting it back means the key is
// absent, which an empty default could not tell from an empty value.
const std::wstring kMissing = L"<missing>";

void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A file that cannot be opened reads as empty text, so a missing output fails the comparison with
// its expected bytes instead of raising.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct IniCase
{
    const char* name;
    std::string fileText;
    std::vector<std::pair<std::wstring, std::wstring>> lookups; // kMissing: the default comes back
    // The exact bytes of a save: keys in first-seen order, line ends as LF, no blanks around the
    // equals sign, and a blank line after each section.
    std::string savedText;
    // An indented ";e=3" is a key because its semicolon is not in column 0. The key is trimmed and
    // then saved in column 0, where the next load takes it for a comment.
    bool reloadsTheSame = true; // false where a saved key line reads back as a comment
};

// A row that repeats something shows where it ends up: the second [A] changes a to 2 in its old
// place and adds c behind it, all in the first [A] block, before [B]. The [] line starts no
// section, so the j after it still lands in " S ". Headers without keys leave no trace in the
// saved text.
const std::vector<IniCase> kIniCases = {
    {"empty section first, trailing blank trimmed", "key=1\n[S]\na = b c \n",
     {{L"key", L"1"}, {L"S.a", L"b c"}, {L"S.key", kMissing}, {L"T.a", kMissing}},
     "key=1\n\n[S]\na=b c\n\n"},
    {"CR LF line ends", "[S]\r\na = 1\r\nb=2\r\n\r\n[T]\r\nc=3",
     {{L"S.a", L"1"}, {L"S.b", L"2"}, {L"T.c", L"3"}}, "[S]\na=1\nb=2\n\n[T]\nc=3\n\n"},
    {"byte-order mark on the first line only", "\xEF\xBB\xBF[S]\nx=1\n\xEF\xBB\xBFy=2\n",
     {{L"S.x", L"1"}, {L"S.\uFEFFy", L"2"}, {L"S.y", kMissing}}, "[S]\nx=1\n\xEF\xBB\xBFy=2\n\n"},
    {"header names are not trimmed, [] is no header", "[ S ]\nk=v\n[]\nj=w\n",
     {{L" S .k", L"v"}, {L" S .j", L"w"}, {L"S.k", kMissing}, {L".j", kMissing}}, "[ S ]\nk=v\nj=w\n\n"},
    {"value keeps later equals signs, =x is ignored", "a=b=c\n=x\n  \t\n",
     {{L"a", L"b=c"}, {L"", kMissing}}, "a=b=c\n\n"},
    {"repeated key keeps its first place", "[S]\nk=1\nj=2\nk=3\n", {{L"S.k", L"3"}, {L"S.j", L"2"}},
     "[S]\nk=3\nj=2\n\n"},
    {"header without keys stores nothing", "[Empty]\n[S]\nk=1\n[Last]\n",
     {{L"S.k", L"1"}, {L"Empty.k", kMissing}}, "[S]\nk=1\n\n"},
    {"repeated header adds to the first", "[A]\na=1\n[B]\nb=1\n[A]\nc=1\na=2\n",
     {{L"A.a", L"2"}, {L"A.c", L"1"}, {L"B.b", L"1"}}, "[A]\na=2\nc=1\n\n[B]\nb=1\n\n"},
    {"comments only in column 0", ";c=1\n#d=2\n  ;e=3\n\t#f=4\n",
     {{L";c", kMissing}, {L"#d", kMissing}, {L";e", L"3"}, {L"#f", L"4"}}, ";e=3\n#f=4\n\n", false},
    {"the path splits at its first dot", "[A]\nB.C=1\n", {{L"A.B.C", L"1"}, {L"A.B", kMissing}},
     "[A]\nB.C=1\n\n"},
    {"CR inside a value is no key line", "a=b\rc\nd=e\n", {{L"a", kMissing}, {L"d", L"e"}}, "d=e\n\n"},
    {"invalid UTF-8 reads as U+FFFD and is saved as it was", "k=\xFF\xC3\xB1\n",
     {{L"k", L"\uFFFD\u00F1"}}, "k=\xFF\xC3\xB1\n\n"},
};

TEST(VyIniFile, LoadsLooksUpAndSavesEachCase)
{
    ScopedTempFolder folder;
    for (const IniCase& c : kIniCases) {
        SCOPED_TRACE(c.name);
        WriteFile(folder.Path() / "in.ini", c.fileText);
        // A new object for each row, so no key from an earlier row can answer a lookup.
        VyIniFile ini;
        ini.Load(folder.Wide("in.ini"));
        for (const auto& [path, expected] : c.lookups)
            EXPECT_EQ(ini.GetString(path, kMissing), expected) << "path " << Utf16ToUtf8(path);

        ini.Save(folder.Wide("out.ini"));
        EXPECT_EQ(ReadFile(folder.Path() / "out.ini"), c.savedText);

        // What was saved loads again into the same tree.
        if (!c.reloadsTheSame)
            continue;
        VyIniFile reloaded;
        reloaded.Load(folder.Wide("out.ini"));
        // A second save compared byte for byte covers order, sections and values at once,
        // including those the lookups do not ask for.
        reloaded.Save(folder.Wide("again.ini"));
        EXPECT_EQ(ReadFile(folder.Path() / "again.ini"), c.savedText);
    }
}

TEST(VyIniFile, SetStringKeepsFirstSeenOrderAndTheEmptySectionComesFirst)
{
    ScopedTempFolder folder;
    VyIniFile ini;
    ini.SetString(L"S.a", L"1");
    // No dot, so the key belongs to the empty section. That one has to be written first even
    // though S was set earlier: below the [S] header, the line would load back as S.top.
    ini.SetString(L"top", L"2");
    ini.SetString(L"S.b", L"3");
    // Setting a key again changes its value but not its place, so a=4 still stands before b=3.
    ini.SetString(L"S.a", L"4");
    ini.SetString(L"\u00D1.cl\u00E9", L"\u20AC \U0001F600");
    ini.Save(folder.Wide("order.ini"));
    EXPECT_EQ(ReadFile(folder.Path() / "order.ini"),
              "top=2\n\n[S]\na=4\nb=3\n\n[\xC3\x91]\ncl\xC3\xA9=\xE2\x82\xAC \xF0\x9F\x98\x80\n\n");

    VyIniFile reloaded;
    reloaded.Load(folder.Wide("order.ini"));
    EXPECT_EQ(reloaded.GetString(L"\u00D1.cl\u00E9", L""), L"\u20AC \U0001F600");
    EXPECT_EQ(reloaded.GetString(L"top", L""), L"2");
}

TEST(VyIniFile, LoneSurrogateValueRaisesAndStoresNothing)
{
    VyIniFile ini;
    ini.SetString(L"S.kept", L"old");
    // 0xD800 is the first half of a surrogate pair and has no UTF-8 form without its second half.
    const std::wstring lone(1, static_cast<wchar_t>(0xD800));
    // The three paths are an existing key, a new key in an existing section and a new section. The
    // value must be converted before the tree is touched, or the old value would be lost or an
    // empty entry would stay behind.
    for (const wchar_t* path : {L"S.kept", L"S.new", L"T.new"}) {
        SCOPED_TRACE(Utf16ToUtf8(path));
        try {
            ini.SetString(path, lone);
            ADD_FAILURE() << "no error raised";
        } catch (const utf8::invalid_utf16& error) {
            EXPECT_STREQ(error.what(), "Invalid UTF-16");
        }
    }
    EXPECT_EQ(ini.GetString(L"S.kept", L""), L"old");
    EXPECT_EQ(ini.GetString(L"S.new", kMissing), kMissing);

    ScopedTempFolder folder;
    ini.Save(folder.Wide("s.ini"));
    // The saved text also shows that no empty [T] section was made, which a lookup could not tell.
    EXPECT_EQ(ReadFile(folder.Path() / "s.ini"), "[S]\nkept=old\n\n");
}

TEST(VyIniFile, FilesThatCannotBeOpenedRaiseTheirTexts)
{
    ScopedTempFolder folder;
    const std::string base = folder.Path().string();
    WriteFile(folder.Path() / "good.ini", "a=1\n");
    VyIniFile ini;
    // Loaded first so that the failed load below has something to drop.
    ini.Load(folder.Wide("good.ini"));

    try {
        ini.Load(folder.Wide("missing.ini"));
        ADD_FAILURE() << "no error raised";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot open file: " + base + "/missing.ini");
    }
    EXPECT_EQ(ini.GetString(L"a", kMissing), kMissing) << "a failed load leaves the tree empty";

    // The object has to stay usable after the failed load.
    ini.SetString(L"a", L"1");
    // The two targets fail for different reasons, yet both must raise the same text with their
    // path.
    for (const std::string& target : {base + "/no/such/folder.ini", std::string("/dev/full")}) {
        SCOPED_TRACE(target);
        try {
            ini.Save(std::wstring(target.begin(), target.end()));
            ADD_FAILURE() << "no error raised";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), "Cannot create file: " + target);
        }
    }
}

TEST(VyIniFile, VeryLongLinesLoad)
{
    ScopedTempFolder folder;
    // One value and one section name of 1048576 characters each, far beyond what a fixed line
    // buffer would hold.
    const std::string value(1 << 20, 'v');
    const std::string name(1 << 20, 's');
    WriteFile(folder.Path() / "long.ini", "[" + name + "]\nkey = " + value + " \r\n");
    VyIniFile ini;
    ini.Load(folder.Wide("long.ini"));
    // The size matches only if the blank and the CR at the end of the line were both trimmed.
    EXPECT_EQ(ini.GetString(std::wstring(name.begin(), name.end()) + L".key", L"").size(), value.size());
}


// Directory order is unspecified, so the names are sorted to compare with a fixed list. Hidden
// names are listed too, which brings a leftover temporary file to light.
std::vector<std::string> FolderEntries(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(VyIniFile, AFailedSaveLeavesTheOldFileAsItWasAndNoTemporaryFile)
{
    ScopedTempFolder folder;
    const std::filesystem::path file = folder.Path() / "settings.cfg";
    const std::string old = "[S]\nk=old value that is longer than a block would cut\n\n";
    WriteFile(file, old);
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    VyIniFile ini;
    // 20000 characters, much longer than the old text, so a save that wrote in place would visibly
    // damage the file.
    ini.SetString(L"S.k", std::wstring(20000, L'n'));

    // No byte may be written to any file (ulimit -f 0, SIGXFSZ ignored).
    EXPECT_EQ(RunWithoutFileSpace([&] {
                  // With SIGXFSZ ignored, a write beyond the limit fails with an error instead of
                  // ending the process, so Save meets it as an ordinary write failure and must
                  // raise its usual text.
                  try {
                      ini.Save(folder.Wide("settings.cfg"), std::filesystem::perms::owner_read
                                                                | std::filesystem::perms::owner_write);
                  } catch (const std::runtime_error& error) {
                      return std::string(error.what()) == "Cannot create file: " + file.string();
                  }
                  return false;
              }),
              0);
    EXPECT_EQ(ReadFile(file), old);
    EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"settings.cfg"});

    // A folder in which nothing can be created (not for root, who may write anywhere).
    if (::geteuid() != 0) {
        // Read and execute still let the folder be listed and entered, but no new file can be made
        // in it.
        std::filesystem::permissions(folder.Path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        EXPECT_THROW(ini.Save(folder.Wide("settings.cfg")), std::runtime_error);
        // EXPECT_THROW does not end the test, so this line runs even if the check fails, and the
        // folder's contents can be removed again.
        std::filesystem::permissions(folder.Path(), std::filesystem::perms::owner_all);
        EXPECT_EQ(ReadFile(file), old);
    }
}

// Writes the text into a file of the calling process's /proc/self; false when it cannot.
bool WriteProcFile(const char* name, const std::string& text)
{
    const int file = ::open(name, O_WRONLY | O_CLOEXEC);
    // The kernel takes an id map in a single write, so a short write counts as failure and is not
    // continued.
    const bool written = file >= 0 && ::write(file, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (file >= 0)
        ::close(file);
    return written;
}

TEST(VyIniFile, ASaveOnAFullFileSystemLeavesTheOldFileAsItWas)
{
    ScopedTempFolder folder;
    const std::filesystem::path full = folder.Path() / "full";
    std::filesystem::create_directories(full);
    const std::string old = "[S]\nk=old value\n\n";
    // An exit status apart from 0 for passed and 1 for failed, by which the child tells the parent
    // that the setup was not possible.
    constexpr int kNoTmpfs = 77;

    // A child of its own user and mount namespaces mounts a small tmpfs (no privilege needed where
    // the system allows such namespaces), fills it and saves into it.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child ends through _exit, so the destructor of the temporary folder and the test
    // runner's own exit steps run only in the parent.
    if (child == 0) {
        // Read before unshare: in the new user namespace the ids show as the overflow id until the
        // maps are written.
        const std::string uid = std::to_string(::geteuid());
        const std::string gid = std::to_string(::getegid());
        // The order matters and the chain stops at the first failure. Without privileges, gid_map
        // can be written only after setgroups is set to deny. Each map makes id 0 inside stand for
        // the caller's own id, for a range of one. The mounts are then made private all the way
        // down, so the tmpfs does not spread to other namespaces.
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 || !WriteProcFile("/proc/self/setgroups", "deny") ||
            !WriteProcFile("/proc/self/uid_map", "0 " + uid + " 1") ||
            !WriteProcFile("/proc/self/gid_map", "0 " + gid + " 1") ||
            ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", full.c_str(), "tmpfs", 0, "size=64k") != 0)
            ::_exit(kNoTmpfs);
        const std::filesystem::path file = full / "settings.cfg";
        // Written before the filler, while there is still space for it.
        WriteFile(file, old);
        // Every page of the file system taken.
        std::ofstream filler(full / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        // 64 blocks of 4096 bytes are 262144, four times the 64k of the file system, so it is full
        // before the count runs out. The flush hands each block to the kernel, and once one fails
        // the next write ends the loop.
        for (int i = 0; i < 64 && filler.write(block.data(), block.size()); ++i)
            filler.flush();
        filler.close();
        VyIniFile ini;
        ini.SetString(L"S.k", std::wstring(20000, L'n'));
        bool refused = false;
        try {
            ini.Save(file.wstring());
        } catch (const std::runtime_error&) {
            refused = true;
        }
        const std::vector<std::string> entries = FolderEntries(full);
        // Exactly two names may remain; a temporary file from the refused save would be a third.
        const bool intact = ReadFile(file) == old && entries == std::vector<std::string>{"filler", "settings.cfg"};
        ::_exit(refused && intact ? 0 : 1);
    }
    int status = 0;
    // The tmpfs lives in the child's mount namespace and goes away with it, so the parent has
    // nothing to unmount.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kNoTmpfs)
        GTEST_SKIP() << "no tmpfs can be mounted here without privileges";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "refused, with the old file byte-identical and no temporary file left";
}

TEST(VyIniFile, SaveReplacesTheFileWithTheModeAskedForAndNeverWritesThroughALink)
{
    ScopedTempFolder folder;
    const std::filesystem::path target = folder.Path() / "elsewhere.txt";
    WriteFile(target, "not to be touched\n");
    std::filesystem::create_symlink(target, folder.Path() / "link.cfg");
    WriteFile(folder.Path() / "wide.cfg", "[S]\nk=1\n");
    // Starts at 0777 to show that the saved file takes the mode asked for and does not inherit the
    // old one.
    std::filesystem::permissions(folder.Path() / "wide.cfg", std::filesystem::perms::all);
    const auto ownerOnly = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;

    VyIniFile ini;
    ini.SetString(L"S.k", L"2");
    // Opening link.cfg for writing would change elsewhere.txt; the link has to give way to a
    // regular file instead.
    ini.Save(folder.Wide("link.cfg"), ownerOnly);
    ini.Save(folder.Wide("wide.cfg"), ownerOnly);
    EXPECT_EQ(ReadFile(target), "not to be touched\n");
    for (const char* name : {"link.cfg", "wide.cfg"}) {
        SCOPED_TRACE(name);
        const std::filesystem::path saved = folder.Path() / name;
        EXPECT_FALSE(std::filesystem::is_symlink(saved));
        EXPECT_EQ(ReadFile(saved), "[S]\nk=2\n\n");
        EXPECT_EQ(std::filesystem::status(saved).permissions() & std::filesystem::perms::mask, ownerOnly);
    }
    EXPECT_EQ(FolderEntries(folder.Path()), (std::vector<std::string>{"elsewhere.txt", "link.cfg", "wide.cfg"}));
}

TEST(VyIniFile, SaveIfChangedWritesOnlyForOtherTextOrAnotherMode)
{
    ScopedTempFolder folder;
    const std::filesystem::path file = folder.Path() / "s.cfg";
    const auto ownerOnly = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;
    VyIniFile ini;
    ini.SetString(L"S.k", L"1");
    EXPECT_TRUE(ini.SaveIfChanged(folder.Wide("s.cfg"), ownerOnly));
    // The inode number tells a replaced file from an untouched one, while timestamps could be
    // equal for two saves in quick succession.
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    EXPECT_FALSE(ini.SaveIfChanged(folder.Wide("s.cfg"), ownerOnly));
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "an unchanged file is not replaced";

    // The text stays the same and only the mode becomes 0740, which alone has to cause a save that
    // brings it back to 0600.
    std::filesystem::permissions(file, std::filesystem::perms::owner_all | std::filesystem::perms::group_read);
    EXPECT_TRUE(ini.SaveIfChanged(folder.Wide("s.cfg"), ownerOnly));
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::mask, ownerOnly);
    ini.SetString(L"S.k", L"2");
    EXPECT_TRUE(ini.SaveIfChanged(folder.Wide("s.cfg"), ownerOnly));
    EXPECT_EQ(ReadFile(file), "[S]\nk=2\n\n");
}

} // namespace
