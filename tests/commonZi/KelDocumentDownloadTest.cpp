// Downloads of a document into the folder of its file, against the simulated content server:
// what the server names decides, names that are not one plain component are refused, a document
// without a file is an internal error.

#include "commonZi/KelDocument.h"
#include "commonZi/SavedTestDocument.h"

#include "common/SCErrorTypes.h"
#include "common/VySoapException.h"
#include "host/base/IDFile.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"
#include "session/ServerCallTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kel_document_download_test
{

namespace fs = std::filesystem;

// Request codes under which answers are set and requests looked up: 187 for
// DownloadVirtualPathFile, 99 for DownloadBinaryInterchange.
constexpr int kVirtualPath = 187;
constexpr int kInterchange = 99;
const std::string kBytes = "picture bytes";

// An answer carrying one attached file: stored under the option's name, answered as `name`.
SimAnswer FileAnswer(const std::string& storedAs, const std::wstring& name)
{
    // The second argument joins the stored name and the byte count, "pic.jpg:13" for example. The
    // count is taken from kBytes so the two cannot drift apart. Different values for `storedAs`
    // and `name` make the answer announce a file that was not written under that name.
    return SimAnswer::Data({SimValue::File("bin", storedAs + ":" + std::to_string(kBytes.size()), kBytes, name)});
}

class KelDocumentDownloadTest : public server_call_test::ServerCallTest
{
protected:
    void SetUp() override
    {
        // The document is saved into Folder() because downloads go to the folder of the document's
        // file. A failed assertion here keeps the test body from running.
        ServerCallTest::SetUp();
        StartServer();
        ASSERT_TRUE(OpenSavedTestDocument(document_, Folder()));
    }

    fs::path Folder() const { return home_.Path() / "docs"; }

    // Every regular file below the profile folder, the logs left out.
    std::set<fs::path> Files() const
    {
        // A set of full paths, so that a snapshot taken before a download can be compared with one
        // taken after it.
        std::set<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(home_.Path()))
            if (entry.is_regular_file() && entry.path().parent_path() != LogFolder())
                files.insert(entry.path());
        return files;
    }

    // Finds the newest request of the code by searching from the back. The reference points into
    // `requests_`, which the next call refills, so it must not be kept across calls. Throwing when
    // there is none fails the test instead of returning a dangling reference.
    const SimRequest& LastRequest(int code)
    {
        requests_ = server_.Journal().Requests();
        for (auto request = requests_.rbegin(); request != requests_.rend(); ++request)
            if (request->commandType == code)
                return *request;
        throw std::runtime_error("no request of code " + std::to_string(code));
    }

    hs::TestHost host_;
    KelDocument document_;
    std::vector<SimRequest> requests_;
};

struct VirtualPathRow {
    const char* name;
    // A function rather than a finished answer, so the answer is built when the test runs and not
    // when the table is registered.
    std::function<SimAnswer()> answer;
    bool downloaded;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its raw
// bytes.
void PrintTo(const VirtualPathRow& row, std::ostream* out)
{
    *out << row.name;
}

class KelDocumentVirtualPathTest : public KelDocumentDownloadTest, public ::testing::WithParamInterface<VirtualPathRow>
{
};

TEST_P(KelDocumentVirtualPathTest, TrueOnlyForTheNamedRegularFileInTheFolder)
{
    // Gives "NamedFileIsAFolder" a real directory to name, and "NestedName" an existing parent, so
    // that its refusal cannot come from a missing folder.
    fs::create_directory(Folder() / "sub");
    // The machine may already have such a file, so the test compares its existence before and
    // after.
    const bool rootFileBefore = fs::exists("/x");
    const std::set<fs::path> before = Files();
    server_.SetAnswer(kVirtualPath, GetParam().answer());

    // A marker value: a refused download must leave the out-parameter as it was.
    std::wstring path = L"unchanged";
    EXPECT_EQ(document_.DownloadVirtualPathFile(314, L"cover.jpg", path, false), GetParam().downloaded);
    // Checked for the failing rows too, since the request goes out before the answered name can be
    // judged.
    const SimRequest& request = LastRequest(kVirtualPath);
    EXPECT_EQ(request.IntParam(0), 314);
    EXPECT_EQ(request.StringParam(1), L"cover.jpg");
    if (GetParam().downloaded) {
        EXPECT_EQ(fs::path(path), Folder() / "pic.jpg");
        EXPECT_EQ(server_call_test::ReadFile(path), kBytes);
    } else {
        EXPECT_EQ(path, L"unchanged");
    }
    // A file may remain in the folder even when the result is false, such as stored.jpg, so new
    // files are judged by their parent only. "../x" would land beside the folder and fail here.
    for (const fs::path& file : Files()) {
        if (before.count(file) == 0) {
            EXPECT_EQ(file.parent_path(), Folder()) << file;
        }
    }
    EXPECT_EQ(fs::exists("/x"), rootFileBefore);
    EXPECT_TRUE(reporter_.Reports().empty()) << "errors not reported";
}

INSTANTIATE_TEST_SUITE_P(
    Answers, KelDocumentVirtualPathTest,
    ::testing::Values(
        VirtualPathRow{"Present", [] { return FileAnswer("pic.jpg", L"pic.jpg"); }, true},
        VirtualPathRow{"NamedFileMissing", [] { return FileAnswer("stored.jpg", L"pic.jpg"); }, false},
        VirtualPathRow{"NamedFileIsAFolder", [] { return FileAnswer("stored.jpg", L"sub"); }, false},
        VirtualPathRow{"ParentName", [] { return FileAnswer("../x", L"../x"); }, false},
        VirtualPathRow{"AbsoluteName", [] { return FileAnswer("/x", L"/x"); }, false},
        VirtualPathRow{"NestedName", [] { return FileAnswer("sub/b", L"sub/b"); }, false},
        VirtualPathRow{"ServerError", [] { return SimAnswer::Error(12, L"No such path"); }, false}),
    [](const ::testing::TestParamInfo<VirtualPathRow>& info) { return std::string(info.param.name); });

TEST_F(KelDocumentDownloadTest, ServerErrorReachesTheReporterWhenAsked)
{
    server_.SetAnswer(kVirtualPath, SimAnswer::Error(12, L"No such path"));
    std::wstring path;
    // The last argument is the difference from the table above: with true, the same server error
    // arrives at the reporter, once, with code and message unaltered.
    EXPECT_FALSE(document_.DownloadVirtualPathFile(5, L"a.jpg", path, true));
    const std::vector<server_call_test::Report> reports = reporter_.Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports.front().code, 12);
    EXPECT_EQ(reports.front().message, L"No such path");
}

TEST_F(KelDocumentDownloadTest, DocumentWithoutFileIsAnInternalError)
{
    // This document is never saved, so it has no folder to download into.
    hs::DocBuilder unsaved;
    KelDocument document(unsaved.GetDocument());
    std::wstring path;
    try {
        document.DownloadVirtualPathFile(5, L"a.jpg", path, true);
        // Without this line the test would pass if the call returned normally.
        ADD_FAILURE() << "nothing thrown";
    } catch (const VySoapException& caught) {
        EXPECT_EQ(caught.GetCode(), ERR_ERROR_INTERNO);
        EXPECT_STREQ(caught.what(), "Invalid doc path");
        EXPECT_NE(std::strstr(caught.GetThrowFunction(), "KelDocument::DownloadVirtualPathFile"), nullptr)
            << caught.GetThrowFunction();
    }
    // The exception comes before anything is sent to the server.
    EXPECT_EQ(server_.Journal().CountForCode(kVirtualPath), 0);
}

// The result is the folder joined with the answered name, with no test that the file exists: the
// first row stores stored.tif yet expects the path of pic.tif.
TEST_F(KelDocumentDownloadTest, InterchangePathIsWhatTheServerNamedUntested)
{
    const struct {
        const char* name;
        SimAnswer answer;
        std::wstring expected;
        std::size_t reports;
    } rows[] = {
        {"named, stored elsewhere", FileAnswer("stored.tif", L"pic.tif"), (Folder() / "pic.tif").wstring(), 0},
        {"no file named", SimAnswer::Data({}), L"", 0},
        {"refused name", FileAnswer("../x", L"../x"), L"", 1},
        {"server error", SimAnswer::Error(12, L"Gone"), L"", 1},
    };
    // Rows send 41 to 44, so the parameter check cannot be met by a request left over from an
    // earlier row.
    int binary = 40;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        server_.SetAnswer(kInterchange, row.answer);
        // Reports pile up across the rows, so each row is measured by the increase.
        const std::size_t reported = reporter_.Reports().size();
        EXPECT_EQ(document_.DownloadBinaryInterchange(++binary), row.expected);
        EXPECT_EQ(LastRequest(kInterchange).IntParam(0), binary);
        EXPECT_EQ(reporter_.Reports().size() - reported, row.reports) << "errors are reported";
    }
    // The path was returned although no such file was created, and the refused "../x" left nothing
    // one level above the folder.
    EXPECT_FALSE(fs::exists(Folder() / "pic.tif"));
    EXPECT_FALSE(fs::exists(home_.Path() / "x"));
}

} // namespace kel_document_download_test
