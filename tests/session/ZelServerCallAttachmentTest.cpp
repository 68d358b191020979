// Files carried by the server call path: uploads streamed from disk, downloads streamed into the
// call's folder under plain names only, and nothing left behind by a refused or broken transfer.

#include "session/ZelServerCall.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "FileSizeLimitChild.h"
#include "common/VyFile.h"
#include "session/ServerCallTestSupport.h"
#include "session/ZelClientConfig.h"
#include "session/SoapUserContext.h"

namespace {

using namespace server_call_test;
namespace fs = std::filesystem;

constexpr std::size_t kLarge = 9 * 1024 * 1024; // above the runtime's 8 MiB bound of in-memory records

// Building the file object does not fail for a missing path; the unreadable upload test relies on
// this, as its failure has to come from Execute.
std::unique_ptr<VyFile> FileToSend(const fs::path& path)
{
    return std::make_unique<VyFile>(path.wstring(), VyFile::kRead | VyFile::kBinary, false);
}

// Runs the calls against the test server with a context whose attachment folder lies in the
// temporary home. Tests that receive files pass &context_ to Execute, and those that send pass
// nullptr.
class ServerCallAttachmentTest : public ServerCallTest
{
protected:
    void SetUp() override
    {
        ServerCallTest::SetUp();
        StartServer();
        // Created up front also because the directory iterator in FilesUnder throws when its root
        // does not exist, which would break the tests that expect no files at all.
        fs::create_directories(DownloadFolder());
        context_.SetAttachmentFolder(DownloadFolder().wstring());
    }

    // Everything received goes below this tree and nowhere else.
    fs::path ScratchRoot() const { return home_.Path() / "scratch"; }
    // Two levels below ScratchRoot, so a file that climbed out through "../" would land in
    // scratch/downloads and still be found by FilesUnder.
    fs::path DownloadFolder() const { return ScratchRoot() / "downloads" / "page"; }

    // Lists whatever is not a directory at any depth, including temporary files under other names,
    // so a count of one proves that nothing was left beside the expected file. The order is that
    // of the file system and is not defined.
    std::vector<fs::path> FilesUnder(const fs::path& root) const
    {
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (!entry.is_directory())
                files.push_back(entry.path());
        }
        return files;
    }

    // Answers the test command with one attached file in data slot 0.
    void AnswerWithFile(SimValue file, std::optional<std::size_t> cutAfterBytes = std::nullopt)
    {
        // Without a byte count the answer goes out whole; with one the server breaks the
        // connection after that many bytes.
        SimAnswer answer = SimAnswer::Data({std::move(file)});
        answer.cutAfterBytes = cutAfterBytes;
        server_.SetAnswer(TestCommand::kCode, answer);
    }

    SoapUserContext context_;
};

TEST_F(ServerCallAttachmentTest, UploadsArriveWithTypeOptionAndIdenticalBytes)
{
    // The two contents come from different seeds and sizes, so attachments swapped on the way
    // would not compare equal.
    const std::string small = RandomBytes(4096, 1);
    const std::string large = RandomBytes(kLarge, 2);
    const fs::path upload = home_.Path() / "upload";
    TestTemporaryHome::WriteFile(upload / "p1.indd", small);
    TestTemporaryHome::WriteFile(upload / "big.pdf", large);

    ZelServerCall call;
    TestCommand command;
    // With an empty last argument the name sent is that of the file on disk, so the option becomes
    // "p1.indd:4096", name and size joined by a colon.
    command.SetFileParam(0, FileToSend(upload / "p1.indd"), "LibraryFile", L"");
    command.SetIntParam(1, 9);
    // The given name replaces big.pdf, and of "folder/shown.pdf" just the last part is sent: the
    // server sees "shown.pdf:9437184".
    command.SetFileParam(2, FileToSend(upload / "big.pdf"), "BinariesFile", L"folder/shown.pdf");
    ASSERT_TRUE(call.Execute(command, nullptr, true));

    const std::vector<SimRequest> requests = server_.Journal().Requests();
    ASSERT_EQ(requests.size(), 1u);
    const SimRequest& request = requests[0];
    ASSERT_EQ(request.attachments.size(), 2u);
    for (const SimAttachment& attachment : request.attachments)
        EXPECT_TRUE(attachment.complete);
    EXPECT_EQ(request.attachments[0].type, "LibraryFile");
    EXPECT_EQ(request.attachments[0].option, "p1.indd:4096");
    // Compared inside EXPECT_TRUE so that a mismatch does not print the binary contents into the
    // test's output.
    EXPECT_TRUE(request.attachments[0].bytes == small);
    EXPECT_EQ(request.attachments[1].type, "BinariesFile");
    EXPECT_EQ(request.attachments[1].option, "shown.pdf:" + std::to_string(kLarge));
    EXPECT_TRUE(request.attachments[1].bytes == large) << "the upload streamed whole";
    ASSERT_TRUE(request.params.has_value());
    // The request carries four parameters although slots 0 to 2 are the ones filled here, and the
    // integer in slot 1 adds no attachment.
    ASSERT_EQ(request.params->items.size(), 4u);
    EXPECT_EQ(request.params->items[0].kind, SimValue::Kind::File);
    EXPECT_EQ(request.params->items[0].text, L"p1.indd");
    EXPECT_EQ(request.params->items[1], SimValue::Int(9));
    EXPECT_EQ(request.params->items[2].text, L"shown.pdf");
    EXPECT_TRUE(fs::exists(upload / "big.pdf")) << "sending leaves the file in place";
}

// A document file holds compressed pictures among its structure: the parts that look compressed go
// into the body as stored blocks and the rest deflated, switching within the file as it is read,
// and the server reads every byte as it was, whatever the sizes of the parts.
TEST_F(ServerCallAttachmentTest, ADocumentOfStructureAndCompressedPicturesArrivesWithIdenticalBytes)
{
    // Even positions become repetitive text and odd ones random bytes. The sizes include a single
    // byte and exact multiples of 65536, where a switch at a block boundary is most likely to lose
    // or repeat data. Together they make 1270705 bytes.
    const std::vector<std::size_t> parts{300000, 70000, 65536, 1, 200000, 131072, 4096, 500000};
    std::string document;
    std::size_t end = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // The running end of the current part: 300000 after the first, 370000 after the second,
        // 435536 after the third.
        end += parts[i];
        if (i % 2 == 0) {
            for (std::size_t k = 0; document.size() < end; ++k)
                document += "object " + std::to_string(k % 977) + " chunk 0x1B2B family ";
            // The loop stops at or past the end of the part, possibly in the middle of a phrase,
            // so the surplus is cut off to make the next part start exactly at its offset.
            document.resize(end);
        } else {
            // The position serves as the seed, so the random parts differ from one another and a
            // part sent in place of another would show.
            document += RandomBytes(parts[i], static_cast<unsigned>(i));
        }
    }
    const fs::path upload = home_.Path() / "upload";
    TestTemporaryHome::WriteFile(upload / "pagina.indd", document);
    TestTemporaryHome::WriteFile(upload / "copia.indd", document);

    ZelServerCall call;
    TestCommand command;
    // The same document travels twice in one request under two types, so state left over from
    // encoding the first file would spoil the second.
    command.SetFileParam(0, FileToSend(upload / "pagina.indd"), "LibraryFile", L"");
    command.SetFileParam(1, FileToSend(upload / "copia.indd"), "BinariesFile", L"");
    const bool executed = call.Execute(command, nullptr, true);
    ASSERT_TRUE(executed);

    const std::vector<SimRequest> requests = server_.Journal().Requests();
    ASSERT_EQ(requests.size(), 1u);
    ASSERT_EQ(requests[0].attachments.size(), 2u);
    for (const SimAttachment& attachment : requests[0].attachments) {
        EXPECT_TRUE(attachment.complete);
        EXPECT_TRUE(attachment.bytes == document) << attachment.option.value_or("");
    }
}

// The file's folder is not created either, so opening fails. The caller gets false and no
// response, and the reporter one report that names the full path.
TEST_F(ServerCallAttachmentTest, AnUnreadableUploadFailsWithReadErrorAndThePath)
{
    const fs::path missing = home_.Path() / "upload" / "gone.indd";
    ZelServerCall call;
    TestCommand command;
    command.SetFileParam(0, FileToSend(missing), "LibraryFile", L"");
    EXPECT_FALSE(call.Execute(command, nullptr, true));
    EXPECT_EQ(command.GetResponse(), nullptr);
    ASSERT_EQ(reporter_.Reports().size(), 1u);
    const std::string fault = reporter_.Reports()[0].faultText;
    EXPECT_NE(fault.find("Read error"), std::string::npos) << fault;
    EXPECT_NE(fault.find("Can not open " + missing.string()), std::string::npos) << fault;
    // No request reached the server's journal: the failed open stops the call before a complete
    // request is delivered.
    EXPECT_EQ(server_.Journal().Size(), 0u);
}

TEST_F(ServerCallAttachmentTest, ADownloadLandsUnderItsOptionNameInTheContextFolder)
{
    const std::string bytes = RandomBytes(4096, 3);
    // The option holds the name and the size; the part before the colon is the name the file gets
    // in the context's folder.
    AnswerWithFile(SimValue::File("DocumentFile", "p12.indd:4096", bytes, L"p12.indd"));

    ZelServerCall call;
    TestCommand command;
    ASSERT_TRUE(call.Execute(command, &context_, true));
    EXPECT_EQ(command.GetDownloadedFileName(), L"p12.indd");
    EXPECT_TRUE(ReadFile(DownloadFolder() / "p12.indd") == bytes);
    // A temporary file left behind after the transfer would make this two.
    EXPECT_EQ(FilesUnder(ScratchRoot()).size(), 1u);
    // A checked-out document (as every received file) is its owner's alone.
    struct stat status {};
    ASSERT_EQ(::stat((DownloadFolder() / "p12.indd").c_str(), &status), 0);
    // The mask drops the file type bits and keeps the permissions: 0600 is read and write for the
    // owner and nothing for group and others.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

// A symbolic link planted under the name of a file the server sends (a thumbnail, a page) is
// replaced by the file: what it points to outside the folder stays as it was.
TEST_F(ServerCallAttachmentTest, ALinkPlantedUnderTheNameIsReplacedNeverFollowed)
{
    // Lies outside ScratchRoot, so the count at the end does not include it and its content has to
    // be checked separately.
    const fs::path outside = home_.Path() / "outside" / "victim.txt";
    TestTemporaryHome::WriteFile(outside, "keep me");
    fs::create_symlink(outside, DownloadFolder() / "thumb.png");
    const std::string bytes = RandomBytes(3000, 7);
    AnswerWithFile(SimValue::File("Thumbnail", "thumb.png:3000", bytes, L"thumb.png"));

    ZelServerCall call;
    TestCommand command;
    ASSERT_TRUE(call.Execute(command, &context_, true));
    EXPECT_EQ(ReadFile(outside), "keep me");
    // Looks at the entry itself, not at its target. Reading through a link that was still there
    // would return the same bytes as a real file, so the comparison below could not tell the two
    // apart.
    EXPECT_FALSE(fs::is_symlink(DownloadFolder() / "thumb.png"));
    EXPECT_TRUE(ReadFile(DownloadFolder() / "thumb.png") == bytes);
    EXPECT_EQ(FilesUnder(ScratchRoot()).size(), 1u) << "no new file left beside it";
}

// The byte count of the answer's files belongs to that answer: a call made while another holds
// the permanent connection (a temporary one) and the call after it each start from nothing.
TEST_F(ServerCallAttachmentTest, TheFilesOfEachAnswerAreCountedOnTheirOwnAcrossConnections)
{
    HostSettings settings;
    // The settings object starts from its defaults, so the port of the server already running has
    // to be put in again before the configuration is written.
    settings.port = server_.Port();
    // Two files of 1000 bytes fit in 2500 and three do not. A count carried over from the first
    // answer would reach 3000 with the nested call's file and make that call fail.
    settings.moreHostLines = "MaxAttachmentBytes=1000\nMaxAttachmentTotalBytes=2500\n";
    WriteClientConfig(home_.Path(), settings);
    const std::string kilo(1000, 'k');
    // Replaces the server's answer for the test command, so it has to run before the Execute it is
    // meant for.
    const auto answerWith = [&](const std::vector<std::string>& names) {
        std::vector<SimValue> slots;
        for (const std::string& name : names)
            slots.push_back(SimValue::File("DocumentFile", name + ":1000", kilo, std::wstring(name.begin(), name.end())));
        server_.SetAnswer(TestCommand::kCode, SimAnswer::Data(std::move(slots)));
    };

    ZelServerCall outer;
    TestCommand first;
    answerWith({"a", "b"});
    ASSERT_TRUE(outer.Execute(first, &context_, true));
    {
        // The outer call is still alive here and keeps the permanent connection, which is what
        // sends this one over a temporary connection.
        ZelServerCall nested;
        TestCommand second;
        answerWith({"c"});
        EXPECT_TRUE(nested.Execute(second, &context_, true)) << "1,000 bytes of one answer";
    }
    TestCommand third;
    answerWith({"d", "e"});
    // The outer call is used a second time: its own earlier 2000 bytes must not count either, or
    // these 2000 would make 4000.
    EXPECT_TRUE(outer.Execute(third, &context_, true));
    EXPECT_TRUE(reporter_.Reports().empty());
    // Two files, one and two, all under different names.
    EXPECT_EQ(FilesUnder(ScratchRoot()).size(), 5u);
}

TEST_F(ServerCallAttachmentTest, ADownloadAboveEightMebibytesLandsWhole)
{
    const std::string bytes = RandomBytes(kLarge, 4);
    // The size announced in the option is the real one, 9437184 bytes, which is above the 8 MiB
    // that records in memory may take.
    SimValue file = SimValue::File("DocumentFile", "big.indd:" + std::to_string(kLarge), bytes, L"big.indd");
    AnswerWithFile(file);

    ZelServerCall call;
    TestCommand command;
    ASSERT_TRUE(call.Execute(command, &context_, true));
    EXPECT_TRUE(ReadFile(DownloadFolder() / "big.indd") == bytes);
}

// One attachment the client must refuse. No option at all (nullopt) differs from an option with an
// empty name, and an empty detail means that the test does not look for a detail line.
struct RefusedRow
{
    const char* name;
    std::optional<std::string> option;
    bool withContext;
    const char* reason;
    const char* detail;
};

const char* const kNoFileName = "Cannot save to file, because no file name was present in attachment";
const char* const kNoContext = "Cannot save to file, because no valid context";
const char* const kNotPlain = "Cannot save to file, because the file name in the attachment is not a plain file name";

std::vector<RefusedRow> RefusedRows()
{
    // The options end in ":6", the true size of the six bytes sent, so the size gives no cause for
    // refusal. The ZeroByte row passes its length of 5 because a string built from the literal
    // alone would end at the zero; its expected detail is likewise just the "a" before it.
    return {
        {"NoContext", std::string("p.indd:6"), false, kNoContext, ""},
        {"NoOptions", std::nullopt, true, kNoFileName, ""},
        {"EmptyName", std::string(":6"), true, kNoFileName, ""},
        {"ParentFolder", std::string("../p.indd:6"), true, kNotPlain, "../p.indd"},
        {"AbsolutePath", std::string("/x/p.indd:6"), true, kNotPlain, "/x/p.indd"},
        {"SubFolder", std::string("a/b:6"), true, kNotPlain, "a/b"},
        {"Backslash", std::string("a\\b:6"), true, kNotPlain, "a\\b"},
        {"Dot", std::string(".:6"), true, kNotPlain, "."},
        {"DotDot", std::string("..:6"), true, kNotPlain, ".."},
        {"ZeroByte", std::string("a\0b:6", 5), true, kNotPlain, "a"},
        {"LineFeed", std::string("a\nb:6"), true, kNotPlain, "a\nb"},
        {"Escape", std::string("a\x1b[2Jb:6"), true, kNotPlain, "a\x1b[2Jb"},
    };
}

// Takes an index into RefusedRows as its parameter instead of the row, so a row can be added in
// the table alone.
class ServerCallRefusedNameTest : public ServerCallAttachmentTest, public ::testing::WithParamInterface<std::size_t>
{
};

TEST_P(ServerCallRefusedNameTest, FailsWithTheFaultAndWritesNothing)
{
    // A copy, because RefusedRows returns a temporary vector that is gone after this statement; a
    // reference to its element would dangle.
    const RefusedRow row = RefusedRows()[GetParam()];
    AnswerWithFile(SimValue::File("DocumentFile", row.option, "abcdef", L"p.indd"));

    ZelServerCall call;
    TestCommand command;
    // The row without a context passes nullptr, so there is no folder to save to even though its
    // file name is plain.
    EXPECT_FALSE(call.Execute(command, row.withContext ? &context_ : nullptr, true));
    EXPECT_EQ(command.GetResponse(), nullptr);
    ASSERT_EQ(reporter_.Reports().size(), 1u);
    const std::string fault = reporter_.Reports()[0].faultText;
    EXPECT_NE(fault.find(std::string("\"") + row.reason + "\""), std::string::npos) << fault;
    if (*row.detail != '\0') {
        // The line feed pins the end of the detail. Without it the expected "." would also match a
        // fault that names "..", and the "a" of the ZeroByte row would match any longer name
        // beginning with it.
        EXPECT_NE(fault.find(std::string("Detail: ") + row.detail + "\n"), std::string::npos) << fault;
    }
    // This covers the target of "../p.indd" too, which would be scratch/downloads/p.indd; the
    // checks below look at places outside the tree.
    EXPECT_TRUE(FilesUnder(ScratchRoot()).empty());
    EXPECT_FALSE(fs::exists(home_.Path() / "p.indd"));
    EXPECT_FALSE(fs::exists("/x/p.indd"));
}

// The range excludes its end, so the indexes run from 0 to the last row. The generator turns the
// index into the row's name, which must be unique and made of letters and digits, as GoogleTest
// requires of parameter names.
INSTANTIATE_TEST_SUITE_P(Rows, ServerCallRefusedNameTest, ::testing::Range<std::size_t>(0, RefusedRows().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             return std::string(RefusedRows()[info.param].name);
                         });

TEST_F(ServerCallAttachmentTest, AConnectionCutMidAttachmentLeavesNoPartialFile)
{
    const std::string bytes = RandomBytes(2 * 1024 * 1024, 5);
    // The file has 2097152 bytes and the connection ends after 1048576, so the break falls inside
    // the attachment once a good part of it has been received.
    AnswerWithFile(SimValue::File("DocumentFile", "cut.indd:2097152", bytes, L"cut.indd"), 1024 * 1024);

    ZelServerCall call;
    TestCommand command;
    EXPECT_FALSE(call.Execute(command, &context_, true));
    EXPECT_EQ(command.GetResponse(), nullptr);
    // The bytes that did arrive must be gone as well, under the final name or any temporary one.
    EXPECT_TRUE(FilesUnder(ScratchRoot()).empty());
}


// A file too small to leave a write buffer when no byte can be written (a process that may not
// write to files, as on a full disk): the call fails naming the cause, and nothing half written
// stays.
TEST_F(ServerCallAttachmentTest, ASmallAttachmentThatCannotBeWrittenFailsTheCallWithTheCause)
{
    // Ten bytes can sit in a write buffer without an error, so the failure may appear as late as
    // the flush or close; a call that checked its writes alone would report success.
    AnswerWithFile(SimValue::File("DocumentFile", "small.pdf:10", "0123456789", L"small.pdf"));
    // The configuration is read (and written back) here; the logger writes nothing in the child
    // either, whose findings are its exit code.
    (void)ZelClientConfig::GetInstance();
    // The lambda joins its conditions into one result, because an expectation that failed inside
    // the child would not be counted in this process.
    const int code = RunWithoutFileSpace([this] {
        ZelServerCall call;
        TestCommand command;
        // The cause is read from the command itself and must match in full: the system's reason
        // followed by the file's name.
        return !call.Execute(command, &context_, false) && command.GetResponse() == nullptr &&
               command.GetCallFailure() == L"Cannot save to file: file too large: small.pdf";
    });
    EXPECT_EQ(code, 0);
    // Checked in the parent, which sees the same folder that the child worked in.
    EXPECT_TRUE(FilesUnder(ScratchRoot()).empty());
}

/** Files of one answer against the limits of the [HOST] section. */
struct LimitRow
{
    const char* name;
    const char* hostLines;
    std::vector<std::pair<std::string, std::string>> files; // name, bytes
    const char* reason;                                     // empty: the call succeeds
    std::vector<std::pair<std::string, std::string>> left;  // what the folder holds afterwards
};

// The bounds are inclusive: files of 1000 bytes pass a limit of 1000 and fail one of 999, and
// three of them pass a total of 3000. With a total of 2500 the first two make 2000 and stay, while
// the third would make 3000 and is refused. Files accepted before the refused one remain in the
// folder, so a failed call can leave some behind.
std::vector<LimitRow> LimitRows()
{
    const std::string kilo(1000, 'k');
    return {
        {"SameNameTwice", "", {{"a.pdf", "first"}, {"a.pdf", "second"}},
         "Cannot save to file, because an earlier attachment of the answer has the same name", {{"a.pdf", "first"}}},
        {"MoreFilesThanAllowed", "MaxAttachments=3\n", {{"1", "1"}, {"2", "2"}, {"3", "3"}, {"4", "4"}},
         "Cannot save to file, because the answer carries more attachments than HOST.MaxAttachments",
         {{"1", "1"}, {"2", "2"}, {"3", "3"}}},
        {"LargerFileThanAllowed", "MaxAttachmentBytes=999\n", {{"big", kilo}},
         "Cannot save to file, because the attachment is larger than HOST.MaxAttachmentBytes", {}},
        {"AtBothLimits", "MaxAttachments=2\nMaxAttachmentBytes=1000\n", {{"x", kilo}, {"y", kilo}}, "",
         {{"x", kilo}, {"y", kilo}}},
        // Files each within their bound, together above the answer's: the file that crosses it is
        // not kept.
        {"MoreBytesTogetherThanAllowed", "MaxAttachmentBytes=1000\nMaxAttachmentTotalBytes=2500\n",
         {{"x", kilo}, {"y", kilo}, {"z", kilo}},
         "Cannot save to file, because the answer's attachments together are larger than "
         "HOST.MaxAttachmentTotalBytes",
         {{"x", kilo}, {"y", kilo}}},
        {"AtTheTotalLimit", "MaxAttachmentBytes=1000\nMaxAttachmentTotalBytes=3000\n",
         {{"x", kilo}, {"y", kilo}, {"z", kilo}}, "", {{"x", kilo}, {"y", kilo}, {"z", kilo}}},
    };
}

class ServerCallAttachmentLimitTest : public ServerCallAttachmentTest, public ::testing::WithParamInterface<std::size_t>
{
};

// Rewrites the configuration with the row's limits, has the server answer with the row's files,
// then compares the folder with what the row says is left.
TEST_P(ServerCallAttachmentLimitTest, AnAnswerBreakingALimitFailsAndWritesNothingOver)
{
    // Copied out of the temporary vector, so that its strings and pairs live through the whole
    // test.
    const LimitRow row = LimitRows()[GetParam()];
    HostSettings settings;
    settings.port = server_.Port();
    settings.moreHostLines = row.hostLines;
    // Written before the call is made, so that the row's limits are in place when the answer
    // arrives.
    WriteClientConfig(home_.Path(), settings);
    std::vector<SimValue> slots;
    for (const auto& [name, bytes] : row.files)
        slots.push_back(SimValue::File("DocumentFile", name + ":" + std::to_string(bytes.size()), bytes,
                                       std::wstring(name.begin(), name.end())));
    server_.SetAnswer(TestCommand::kCode, SimAnswer::Data(std::move(slots)));

    ZelServerCall call;
    TestCommand command;
    // An empty reason marks a row whose call must succeed; for the others one report has to
    // contain the reason.
    const bool succeeds = *row.reason == '\0';
    EXPECT_EQ(call.Execute(command, &context_, true), succeeds);
    if (!succeeds) {
        ASSERT_EQ(reporter_.Reports().size(), 1u);
        EXPECT_NE(reporter_.Reports()[0].faultText.find(row.reason), std::string::npos) << reporter_.Reports()[0].faultText;
    }
    std::vector<std::pair<std::string, std::string>> left;
    for (const fs::path& file : FilesUnder(ScratchRoot())) {
        // The search covers the whole scratch tree, so this shows that the files lie directly in
        // the download folder and not above or below it.
        EXPECT_EQ(file.parent_path(), DownloadFolder());
        left.emplace_back(file.filename().string(), ReadFile(file));
    }
    // The directory is listed in no defined order. Sorting by name makes the comparison stable, so
    // the left column of a row must be written in name order.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, row.left);
}

// Built from the table's size, so a new row runs without a change here; its name must again be
// unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Rows, ServerCallAttachmentLimitTest, ::testing::Range<std::size_t>(0, LimitRows().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             return std::string(LimitRows()[info.param].name);
                         });

} // namespace
