// The logger is a process-wide singleton whose line numbers start at 1 with the process: these tests
// expect to run one per process, as CTest runs them.
#include "common/VyLogger.h"

#include "ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One log line split into its fields. Only the number is converted, because the tests compare it
// as a count; the other fields are compared as text.
struct ParsedLine
{
    std::uint64_t number = 0;
    std::string date;    // dd-mm-yyyy
    std::string time;    // HH:MM:SS
    // Decimal text of a 64-bit hash of the thread id, not the id itself.
    std::string thread;
    std::string level;
    std::string message;
};

// Returns false and leaves parsed untouched unless the whole line fits the layout, so a torn or
// merged line is usually caught here. The six fraction digits of the time must be present but are
// not kept.
bool Parse(const std::string& line, ParsedLine& parsed)
{
    // Static, so the expression is compiled once, although one test parses 16000 lines. The level
    // accepts "?" because a level without a name is written that way.
    static const std::regex pattern(
        R"(^(\d+) \[(\d\d-\d\d-\d{4})\]\[(\d\d:\d\d:\d\d)\.\d{6}\] \[(\d+)\] \[([A-Z?]+)\] (.*)$)");
    std::smatch match;
    if (!std::regex_match(line, match, pattern))
        return false;
    parsed.number = std::stoull(match[1]);
    parsed.date = match[2];
    parsed.time = match[3];
    parsed.thread = match[4];
    parsed.level = match[5];
    parsed.message = match[6];
    return true;
}

// Returns the exact bytes. A file that cannot be opened gives an empty string, not an error.
std::string ReadLogFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

// The lines of a file; every line must end in a line feed.
std::vector<ParsedLine> ReadLines(const fs::path& path)
{
    const std::string contents = ReadLogFile(path);
    EXPECT_TRUE(contents.empty() || contents.back() == '\n') << path;
    EXPECT_EQ(contents.find('\r'), std::string::npos) << "LF line ends only";
    std::vector<ParsedLine> lines;
    std::istringstream in(contents);
    std::string line;
    while (std::getline(in, line)) {
        // A line that does not parse is reported but still added with default fields, so the line
        // counts checked by the callers stay true.
        ParsedLine parsed;
        EXPECT_TRUE(Parse(line, parsed)) << "not a whole line: " << line;
        lines.push_back(parsed);
    }
    return lines;
}

// Formats with gmtime_r, which ignores TZ, so the result is UTC even in the test that changes the
// time zone. The text must fit 64 bytes with its terminator; the log file name, the longest used
// here, takes 29 characters.
std::string UtcText(std::time_t seconds, const char* format)
{
    std::tm parts{};
    ::gmtime_r(&seconds, &parts);
    char text[64];
    std::strftime(text, sizeof text, format, &parts);
    return text;
}

// A second, independent computation of the hash that the logger writes. Each byte is XORed in
// before the multiplication, which wraps modulo 2^64; swapping the two steps would give a
// different hash. Empty input returns the starting value.
std::uint64_t Fnv1a64(const std::vector<std::uint8_t>& bytes)
{
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const std::uint8_t byte : bytes) {
        hash ^= byte;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

// Uses the id of the calling thread, so it must run on the same thread that writes the line being
// checked. The id is hashed as four bytes, lowest first: 258 is hashed as 2, 1, 0, 0.
std::string ExpectedThreadField()
{
    const auto id = static_cast<std::uint32_t>(::gettid());
    return std::to_string(Fnv1a64({static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(id >> 8),
                                   static_cast<std::uint8_t>(id >> 16),
                                   static_cast<std::uint8_t>(id >> 24)}));
}

// Sets the shared logger to known values before each test and reads back what it wrote. The line
// counter is not among the values set here, so tests that expect numbers from 1 depend on a fresh
// process.
class VyLoggerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folder is only named here, not created; creating it is left to the logger or to a
        // test that needs files there first.
        logFolder_ = folder_.Path() / "zellogs";
        Logger().SetName("zelplugin");
        Logger().SetFolder(logFolder_);
        Logger().SetMaxFileSize(10485760);
        Logger().SetLevel(0);
        Logger().SetEcho(false);
    }

    static VyLogger& Logger() { return VyLogger::GetInstance(); }

    // The log files of the folder, by name.
    std::vector<fs::path> LogFiles() const
    {
        // Sorting makes the order independent of how the directory is listed. Names of one log
        // carry year, month, day and time in that order, so name order is also time order.
        std::vector<fs::path> files;
        if (!fs::exists(logFolder_))
            return files;
        for (const fs::directory_entry& entry : fs::directory_iterator(logFolder_))
            files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        return files;
    }

    // Moves the current log file aside (the open stream keeps writing to it), so that the next file
    // the logger opens is a new one even within the same second.
    fs::path SetAside(const std::string& name) const
    {
        // Needs exactly one file in the folder. With none, at() throws and ends the test instead
        // of renaming something undefined.
        const std::vector<fs::path> files = LogFiles();
        EXPECT_EQ(files.size(), 1u);
        // The target lies beside the log folder, not in it, so LogFiles no longer sees the file.
        // Both are under the same temporary folder, which keeps the rename on one file system.
        const fs::path target = folder_.Path() / name;
        fs::rename(files.at(0), target);
        return target;
    }

    // Joins the files in name order, so lines of one log come back in the order they were written,
    // even across a roll-over.
    std::vector<ParsedLine> AllLines() const
    {
        std::vector<ParsedLine> lines;
        for (const fs::path& file : LogFiles()) {
            const std::vector<ParsedLine> fileLines = ReadLines(file);
            lines.insert(lines.end(), fileLines.begin(), fileLines.end());
        }
        return lines;
    }

    static std::vector<std::uint64_t> Numbers(const std::vector<ParsedLine>& lines)
    {
        std::vector<std::uint64_t> numbers;
        for (const ParsedLine& line : lines)
            numbers.push_back(line.number);
        return numbers;
    }

    ScopedTempFolder folder_;
    // The folder that LogFiles and AllLines read. A test that sends the logger elsewhere must
    // change this too if it wants to use them.
    fs::path logFolder_;
};

TEST_F(VyLoggerTest, NumbersStartAtOneAndRiseAcrossRollOvers)
{
    // With a limit of one byte every line is too long: the file is reopened before each line.
    Logger().SetMaxFileSize(1);
    // Collected across five separate files, to show that the count belongs to the logger and does
    // not restart with a file.
    std::vector<std::uint64_t> numbers;
    for (int i = 0; i < 5; ++i) {
        Logger().Log(2, "line " + std::to_string(i));
        const std::vector<ParsedLine> lines = ReadLines(SetAside("kept-" + std::to_string(i)));
        ASSERT_EQ(lines.size(), 1u) << "one line per file";
        EXPECT_EQ(lines[0].message, "line " + std::to_string(i));
        numbers.push_back(lines[0].number);
    }
    EXPECT_EQ(numbers, (std::vector<std::uint64_t>{1, 2, 3, 4, 5}));

    // Without setting aside, a reopened file of the same second is appended to.
    Logger().Log(2, "six");
    Logger().Log(2, "seven");
    // The two lines may share a file or, if the second changes between them, lie in two. AllLines
    // gives 6 then 7 in both cases.
    EXPECT_EQ(Numbers(AllLines()), (std::vector<std::uint64_t>{6, 7}));
}

// The limit is inclusive: a line may fill the file exactly, and only a line that would pass the
// limit starts a new file.
TEST_F(VyLoggerTest, LineEndingExactlyAtTheLimitStaysAndTheNextStartsAFile)
{
    const std::string message(40, 'x');
    Logger().Log(2, message);
    const fs::path first = SetAside("first.log");
    // One line serves as the measure for the others. All four have the same length because their
    // numbers have one digit, the stamp has a fixed width, and thread, level and message are the
    // same.
    const std::uint64_t lineLength = fs::file_size(first);
    Logger().SetMaxFileSize(3 * lineLength);

    Logger().Log(2, message);
    Logger().Log(2, message); // ends exactly at the limit
    // The logger still holds the renamed file open, so the lines go there; a file in the log
    // folder would mean an early roll-over.
    EXPECT_TRUE(LogFiles().empty()) << "no new file yet";
    EXPECT_EQ(fs::file_size(first), 3 * lineLength);

    // This line would end at four line lengths against a limit of three, so it goes to a new file
    // as number 4.
    Logger().Log(2, message);
    EXPECT_EQ(Numbers(ReadLines(first)), (std::vector<std::uint64_t>{1, 2, 3}));
    EXPECT_EQ(Numbers(AllLines()), (std::vector<std::uint64_t>{4}));
}

TEST_F(VyLoggerTest, OpeningAFileDeletesTheOldestOfItsNameBeyondTheCap)
{
    // Files of earlier runs, some of another log and some that only look alike.
    fs::create_directories(logFolder_);
    const auto touch = [this](const std::string& name) { std::ofstream(logFolder_ / name) << "old\n"; };
    // Makes 30 files whose names differ in two digits. Days such as 39 do not exist, so the names
    // count by their digit pattern and order, not as real dates.
    for (int day = 10; day < 40; ++day)
        touch("zelplugin_202001" + std::to_string(day) + "_120000.log");
    // Each differs from the log's own names in one way: another prefix, no time stamp, or another
    // extension. None of them may be counted or deleted.
    const std::vector<std::string> others = {"other_20200101_120000.log", "zelplugin_notes.log",
                                             "zelplugin_20200101_120000.txt"};
    for (const std::string& name : others)
        touch(name);

    // The cap includes the file being opened: of the 30 old files and the new one, the three
    // latest old ones and the new one remain.
    Logger().SetMaxFiles(4);
    Logger().SetMaxFileSize(1);
    Logger().Log(2, "first");
    // The open file is the one holding the line: a name made now could fall in the next second.
    std::vector<std::string> names;
    // Found by content, so that its real name can be put into the expected list below.
    std::string open;
    for (const fs::path& file : LogFiles())
    {
        names.push_back(file.filename().string());
        if (ReadLogFile(file).find("first") != std::string::npos)
            open = file.filename().string();
    }
    ASSERT_FALSE(open.empty());
    // Digits sort before letters, which puts the open file after the old ones and
    // zelplugin_notes.log last.
    EXPECT_EQ(names, (std::vector<std::string>{"other_20200101_120000.log", "zelplugin_20200101_120000.txt",
                                               "zelplugin_20200137_120000.log", "zelplugin_20200138_120000.log",
                                               "zelplugin_20200139_120000.log", open, "zelplugin_notes.log"}));

    // Every roll-over keeps the cap; the open file is never the one deleted.
    Logger().SetMaxFiles(1);
    for (int i = 0; i < 3; ++i)
        Logger().Log(2, "rolled " + std::to_string(i));
    // Filtered by the full name pattern, because the files in others are still in the folder and
    // must not count towards the cap.
    std::vector<fs::path> ours;
    for (const fs::path& file : LogFiles())
        if (std::regex_match(file.filename().string(), std::regex(R"(zelplugin_\d{8}_\d{6}\.log)")))
            ours.push_back(file);
    ASSERT_EQ(ours.size(), 1u);
    EXPECT_NE(ReadLogFile(ours[0]).find("rolled 2"), std::string::npos);
    for (const std::string& name : others)
        EXPECT_TRUE(fs::exists(logFolder_ / name)) << name;
}

TEST_F(VyLoggerTest, FileNameAndStampAreUtc)
{
    // In a POSIX TZ value the sign is reversed, so this zone is nine hours ahead of UTC. The local
    // hour therefore differs at every time of day, and a logger using local time would fail.
    ASSERT_EQ(::setenv("TZ", "JST-9", 1), 0);
    ::tzset();
    // Taken before and after the calls, so the logger's own clock reading must fall between the
    // two.
    const std::time_t before = std::time(nullptr);
    const fs::path expectedName = Logger().MakeFileName();
    Logger().Log(2, "stamped");
    const std::time_t after = std::time(nullptr);

    std::tm local{};
    ::localtime_r(&before, &local);
    // Guards the test itself: if the zone had not taken effect, the checks below could not tell
    // local time from UTC.
    ASSERT_NE(local.tm_hour, std::stoi(UtcText(before, "%H"))) << "local time is not UTC";

    // Every second from before to after: on a loaded machine the calls above can span more than one.
    std::set<std::string> names;
    std::set<std::string> stamps;
    for (std::time_t t = before; t <= after; ++t)
    {
        names.insert(UtcText(t, "zelplugin_%Y%m%d_%H%M%S.log"));
        stamps.insert(UtcText(t, "%d-%m-%Y %H:%M:%S"));
    }
    EXPECT_EQ(expectedName.parent_path(), logFolder_);
    EXPECT_TRUE(names.count(expectedName.filename().string())) << expectedName;
    const std::vector<fs::path> files = LogFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(names.count(files[0].filename().string())) << files[0];

    const std::vector<ParsedLine> lines = ReadLines(files[0]);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(stamps.count(lines[0].date + " " + lines[0].time)) << lines[0].date << " " << lines[0].time;
    EXPECT_EQ(lines[0].level, "INFO");
    EXPECT_EQ(lines[0].message, "stamped");
    // A log is its owner's alone, whatever the process's umask lets through.
    EXPECT_EQ(fs::status(files[0]).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(VyLoggerTest, ThreadFieldIsFnv1aOfTheThreadId)
{
    // Checks the helper against a fixed value for id 1 first, so the comparisons below do not rest
    // on the helper alone.
    EXPECT_EQ(Fnv1a64({0x01, 0x00, 0x00, 0x00}), 0xad2aca7747985764ULL);

    std::string otherExpected;
    Logger().Log(2, "main");
    std::thread other([&] {
        // Computed inside the new thread because gettid returns the caller's id. The main thread
        // reads the string only after join, so the two never use it at the same time.
        otherExpected = ExpectedThreadField();
        Logger().Log(2, "other");
    });
    other.join();

    const std::vector<ParsedLine> lines = AllLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].thread, ExpectedThreadField());
    EXPECT_EQ(lines[1].thread, otherExpected);
    EXPECT_NE(lines[0].thread, lines[1].thread);
}

TEST_F(VyLoggerTest, LevelNamesAndThreshold)
{
    // Indexed by level. Level 7 has no name and is written as "?".
    const std::vector<std::string> names = {"TRACE", "DEBUG", "INFO", "WARN", "ERROR", "CRITICAL",
                                            "OFF", "?"};
    // threshold, levels written out of 0..7
    const std::vector<std::pair<int, std::vector<int>>> rows = {
        {0, {0, 1, 2, 3, 4, 5, 6, 7}}, {2, {2, 3, 4, 5, 6, 7}}, {6, {6, 7}}, {7, {7}}, {8, {}}};
    // The lines of earlier rows stay in the log, so each row checks only what follows them. The
    // total goes 8, 14, 16, 17, 17.
    std::size_t seen = 0;
    for (const auto& [threshold, written] : rows) {
        SCOPED_TRACE(threshold);
        Logger().SetLevel(threshold);
        EXPECT_EQ(Logger().GetLevel(), threshold);
        for (int level = 0; level <= 7; ++level)
            Logger().Log(level, "level " + std::to_string(level));
        const std::vector<ParsedLine> lines = AllLines();
        ASSERT_EQ(lines.size(), seen + written.size());
        for (std::size_t i = 0; i < written.size(); ++i) {
            EXPECT_EQ(lines[seen + i].level, names[written[i]]);
            EXPECT_EQ(lines[seen + i].message, "level " + std::to_string(written[i]));
        }
        seen = lines.size();
    }
}

TEST_F(VyLoggerTest, ControlCharactersInAMessageAreEscapedSoThatItStaysOneLine)
{
    // The text after the line feed has the shape of a log record and would read as a second line
    // if the feed were written as it is.
    Logger().LogString(4, "server error: {}", std::string("bad\n2 [x][y] [1] [INFO] Registered engine id: 1\r\t\x1b\x7f ok \xC3\xB1"));
    const std::vector<ParsedLine> lines = AllLines();
    ASSERT_EQ(lines.size(), 1u);
    // Line feed and carriage return become \n and \r, other control characters \x with two capital
    // hex digits. The bytes of a UTF-8 letter are left alone.
    EXPECT_EQ(lines[0].message, "server error: bad\\n2 [x][y] [1] [INFO] Registered engine id: 1\\r\\x09\\x1B\\x7F ok \xC3\xB1");
}

TEST_F(VyLoggerTest, EchoReachesStandardOutput)
{
    Logger().SetEcho(true);
    // Capturing has to begin before the call that echoes and end before the text is compared.
    testing::internal::CaptureStdout();
    Logger().Log(3, "echoed");
    const std::string echoed = testing::internal::GetCapturedStdout();
    const std::vector<fs::path> files = LogFiles();
    ASSERT_EQ(files.size(), 1u);
    // The echo is the whole line as in the file, with the same number and time, not a second
    // formatting of the message.
    EXPECT_EQ(echoed, ReadLogFile(files[0]));
    EXPECT_NE(echoed.find("[WARN] echoed\n"), std::string::npos);

    Logger().SetEcho(false);
    testing::internal::CaptureStdout();
    Logger().Log(3, "quiet");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(VyLoggerTest, FrontEndsFormatOnlyAboveTheThreshold)
{
    Logger().SetLevel(3);
    testing::internal::CaptureStderr();
    // Formatting a string with {:d} fails and would be reported on standard error. The empty
    // capture below shows that the level is tested before the text is formatted.
    Logger().LogString(2, "{:d}", std::string("below the threshold: never formatted"));
    Logger().LogCString(3, "c-string {}", "abc");
    Logger().LogString(5, "string {}!", std::string("def"));
    Logger().LogError("error {}", "ghi");
    LogErrorCString("free {}", "jkl");
    VyLogger::LogErrorString("static {}", std::string("mno"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    const std::vector<ParsedLine> lines = AllLines();
    ASSERT_EQ(lines.size(), 5u);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"WARN", "c-string abc"}, {"CRITICAL", "string def!"}, {"ERROR", "error ghi"},
        {"ERROR", "free jkl"},    {"ERROR", "static mno"}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Five lines numbered 1 to 5 show that the dropped call did not use up a number.
        EXPECT_EQ(lines[i].number, i + 1) << "nothing numbered below the threshold";
        EXPECT_EQ(lines[i].level, expected[i].first);
        EXPECT_EQ(lines[i].message, expected[i].second);
    }
}

TEST_F(VyLoggerTest, BadFormatStringGivesOneStandardErrorLine)
{
    testing::internal::CaptureStderr();
    // The format error is caught inside the logger, which reports it with the format string in
    // quotes instead of writing a log line.
    EXPECT_NO_THROW(Logger().LogString(2, "{:d}", std::string("text")));
    const std::string error = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
    EXPECT_NE(error.find("\"{:d}\""), std::string::npos) << error;
    // Formatting comes before opening, so a failed format does not even create a file.
    EXPECT_TRUE(LogFiles().empty());

    Logger().LogString(2, "{}", std::string("still logging"));
    const std::vector<ParsedLine> lines = AllLines();
    ASSERT_EQ(lines.size(), 1u);
    // Still 1, because the failed call took no number.
    EXPECT_EQ(lines[0].number, 1u);
}

// A logger never given a folder (or given an empty one) writes to the profile's log folder as $HOME
// names it when the file opens, never into the working directory (a test run from the source tree
// left its files there).
TEST_F(VyLoggerTest, WithoutAFolderLinesGoToTheProfileLogFolderNotTheWorkingDirectory)
{
    const fs::path home = folder_.Path() / "home";
    const fs::path working = folder_.Path() / "working";
    fs::create_directories(home);
    fs::create_directories(working);
    const char* savedHome = std::getenv("HOME");
    // Copied, because the pointer from getenv may no longer be valid once setenv changes the
    // variable.
    const std::string restoreHome = savedHome != nullptr ? savedHome : "";
    const fs::path restoreWorking = fs::current_path();
    ASSERT_EQ(::setenv("HOME", home.c_str(), 1), 0);
    fs::current_path(working);

    Logger().SetFolder({});
    // Both paths are asked for while $HOME is changed, since they are worked out at the time of
    // the call.
    const fs::path expected = Logger().MakeFileName();
    const fs::path fallback = VyLogger::FallbackFolder();
    Logger().Log(2, "no folder given");

    // Put back before the checks, because a failing ASSERT returns at once and would leave the
    // process in the temporary folder with the wrong $HOME.
    fs::current_path(restoreWorking);
    if (savedHome != nullptr)
        ::setenv("HOME", restoreHome.c_str(), 1);
    else
        ::unsetenv("HOME");
    EXPECT_EQ(fallback, home / "zellogs") << "the fallback follows $HOME";
    EXPECT_EQ(expected.parent_path(), home / "zellogs");
    ASSERT_TRUE(fs::exists(home / "zellogs"));
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(home / "zellogs"))
        files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u);
    ASSERT_EQ(ReadLines(files[0]).size(), 1u);
    EXPECT_EQ(ReadLines(files[0])[0].message, "no folder given");
    EXPECT_TRUE(fs::is_empty(working)) << "nothing is written into the working directory";
}

TEST_F(VyLoggerTest, UncreatableFolderFallsBackToStandardErrorUntilTheObstacleIsGone)
{
    const fs::path blocker = folder_.Path() / "blocker";
    // The temporary stream closes at the end of the statement, leaving a regular file where a
    // directory is needed, so creating the folder below it must fail.
    std::ofstream(blocker) << "a regular file where the log folder's parent should be";
    Logger().SetFolder(blocker / "zellogs");

    testing::internal::CaptureStderr();
    EXPECT_NO_THROW(Logger().Log(4, "while blocked"));
    const std::string error = testing::internal::GetCapturedStderr();
    // Standard error gets both the reason, naming the failed call, and the line itself, so the
    // message is not lost.
    EXPECT_NE(error.find("create_directories"), std::string::npos) << error;
    EXPECT_NE(error.find("[ERROR] while blocked\n"), std::string::npos) << error;

    // The folder is not set again: the next line alone must make the logger try once more to open
    // its file.
    fs::remove(blocker);
    testing::internal::CaptureStderr();
    Logger().Log(2, "after");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // AllLines reads this folder, so it has to follow the one given to the logger.
    logFolder_ = blocker / "zellogs";
    const std::vector<ParsedLine> lines = AllLines();
    ASSERT_EQ(lines.size(), 1u);
    // The line sent to standard error was number 1; numbers count the lines logged, not those that
    // reached a file.
    EXPECT_EQ(lines[0].number, 2u);
    EXPECT_EQ(lines[0].message, "after");
}

TEST_F(VyLoggerTest, ConcurrentLinesStayWholeAndAreNumberedOnce)
{
    constexpr int kThreads = 8;
    constexpr int kLinesPerThread = 2000;
    Logger().SetMaxFileSize(64 * 1024); // roll-overs while the threads write
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value, because the loop changes it while the threads
        // run.
        threads.emplace_back([t] {
            for (int i = 0; i < kLinesPerThread; ++i)
                Logger().Log(2, "thread " + std::to_string(t) + " line " + std::to_string(i));
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    const std::vector<ParsedLine> lines = AllLines();
    // All 16000 lines must be found again; a line lost in a roll-over would show here, and a mixed
    // one when it is parsed.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kLinesPerThread));
    std::vector<std::uint64_t> numbers = Numbers(lines);
    // After sorting, finding i + 1 at each place proves that no number is missing and none is used
    // twice.
    std::sort(numbers.begin(), numbers.end());
    for (std::size_t i = 0; i < numbers.size(); ++i)
        ASSERT_EQ(numbers[i], i + 1);
}

TEST_F(VyLoggerTest, ObjectsDestroyedAtExitMayStillLog)
{
    struct LogsWhenDestroyed
    {
        // Asks for the logger again during shutdown, so the instance must still be usable when
        // static objects are being destroyed.
        ~LogsWhenDestroyed() { VyLogger::GetInstance().Log(2, "from a static destructor"); }
    };
    // The thread logs first, as a program does: what the logger keeps for the thread is destroyed at
    // exit before the static objects made after it.
    EXPECT_EXIT(
        {
            VyLogger::GetInstance().Log(2, "before the exit");
            static LogsWhenDestroyed late;
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    const std::vector<ParsedLine> lines = AllLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].message, "before the exit");
    EXPECT_EQ(lines[1].message, "from a static destructor");
}

TEST_F(VyLoggerTest, WideFormattedLinesAreUtf8AndNeverThrow)
{
    Logger().SetLevel(4);
    testing::internal::CaptureStderr();
    Logger().LogFormatted(3, L"below the threshold {}", std::wstring(L"never written"));
    LogErrorFormatted(L"cannot save \"{}\"", std::wstring(L"a\u00F1o \u20AC"));
    // Unlike the narrow calls, a wide format that fails still gives a log line: the format string
    // itself becomes the message.
    EXPECT_NO_THROW(LogErrorFormatted(L"bad {:d} format", std::wstring(L"x")));
    // Half of a surrogate pair is not a character, so it is written as U+FFFD while the letters
    // around it are kept.
    EXPECT_NO_THROW(LogErrorFormatted(L"lone {}", std::wstring{L'a', static_cast<wchar_t>(0xD800), L'b'}));
    // The two halves are joined into one character: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, four
    // bytes in UTF-8.
    Logger().LogFormatted(5, L"pair {}", std::wstring{static_cast<wchar_t>(0xD83D), static_cast<wchar_t>(0xDE00)});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    const std::vector<ParsedLine> lines = AllLines();
    // The third text is split into two literals because a hex escape takes every hex digit that
    // follows, and the "b" would become part of \xBD.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"ERROR", "cannot save \"a\xC3\xB1o \xE2\x82\xAC\""},
        {"ERROR", "bad {:d} format"},
        {"ERROR", "lone a\xEF\xBF\xBD" "b"},
        {"CRITICAL", "pair \xF0\x9F\x98\x80"}};
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(lines[i].number, i + 1) << "nothing numbered below the threshold";
        EXPECT_EQ(lines[i].level, expected[i].first);
        EXPECT_EQ(lines[i].message, expected[i].second);
    }
}

} // namespace
