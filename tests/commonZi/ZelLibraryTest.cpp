// Object libraries as the system keeps them: ids in the metadata, the search of the open libraries
// by id, and closing with the file deleted only after a successful close.

#include "commonZi/ZelLibrary.h"

#include "../common/ScopedTempFolder.h"
#include "host/base/IDFile.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace zel_library_test
{

namespace fs = std::filesystem;

// Tries the library wrapper on library files written for each test. OpenLibrary builds a document
// with one frame, writes it as a library with the wanted metadata into a temporary folder and
// opens it; the tests then read and set ids, search the open libraries, or close and delete. A
// failure inside OpenLibrary is reported but does not stop the test, as a function that returns a
// value cannot use the fatal assertions.
class ZelLibraryTest : public ::testing::Test
{
protected:
    // A library file with one frame and the metadata; opened through the wrapper.
    ZelLibrary OpenLibrary(const std::string& name, const std::map<std::string, std::string>& metadata)
    {
        hs::DocBuilder builder;
        const hs::UID frame = builder.AddFrame(builder.GetSpreads().front(), {0, 0, 10, 10});
        const fs::path path = folder_.Path() / name;
        EXPECT_TRUE(builder.WriteLibraryFile(hs::IDFile(path), {frame}, metadata));
        ZelLibrary library;
        EXPECT_TRUE(library.Open(path.wstring()));
        return library;
    }

    hs::TestHost host_;
    ScopedTempFolder folder_;
};

TEST_F(ZelLibraryTest, MetadataValuesAndDefaults)
{
    ZelLibrary library = OpenLibrary("a.hslib", {{"ID", "abc"}, {"Empty", ""}, {"ReadOnly", "17"}});
    std::wstring text = L"unchanged";
    // An empty value counts like a missing one: the call succeeds and hands out the fallback.
    EXPECT_TRUE(library.GetMetadataText(L"Empty", text, L"fallback"));
    EXPECT_EQ(text, L"fallback");
    int value = -1;
    // Text that is no number is a failure, not a reason for the default: value keeps its -1,
    // whereas the missing key below gives 5.
    EXPECT_FALSE(library.GetMetadataInt(L"ID", value, 5)) << "abc is no number";
    EXPECT_EQ(value, -1);
    EXPECT_TRUE(library.GetMetadataInt(L"Missing", value, 5));
    EXPECT_EQ(value, 5);
    EXPECT_EQ(library.GetId(), 0);
    EXPECT_EQ(library.GetReadOnlyId(), 17);
    EXPECT_FALSE(ZelLibrary().SetId(3)) << "empty wrapper";
}

TEST_F(ZelLibraryTest, FindOpenComparesTheKeyTheFlagNames)
{
    // The two libraries hold 17 under opposite keys and 0 under the other, so the flag alone
    // decides which one is found.
    const ZelLibrary readOnly = OpenLibrary("r.hslib", {{"ID", "0"}, {"ReadOnly", "17"}});
    ZelLibrary editing = OpenLibrary("e.hslib", {});
    ASSERT_TRUE(editing.SetId(17));
    ASSERT_TRUE(editing.SetReadOnlyId(0));
    EXPECT_EQ(editing.GetId(), 17);

    EXPECT_EQ(ZelLibrary::FindOpen(17, true).GetUIDRef(), readOnly.GetUIDRef());
    EXPECT_EQ(ZelLibrary::FindOpen(17, false).GetUIDRef(), editing.GetUIDRef());
    EXPECT_FALSE(ZelLibrary::FindOpen(18, false).IsValid());
}

TEST_F(ZelLibraryTest, CloseAndDeleteRemovesTheFileOnlyAfterAClose)
{
    ZelLibrary library = OpenLibrary("d.hslib", {});
    std::wstring path;
    ASSERT_TRUE(library.GetFilePath(path));
    // The copy refers to the same library, so closing through one wrapper also counts for the
    // other.
    ZelLibrary copy = library;
    library.Close();
    EXPECT_TRUE(fs::exists(path)) << "no delete-on-close";
    EXPECT_TRUE(library.IsValid()) << "the reference stays";

    copy.CloseAndDelete();
    EXPECT_TRUE(fs::exists(path)) << "no longer open: nothing closed, nothing deleted";

    // Only a library that is open again can be closed, and so have its file deleted.
    ZelLibrary reopened;
    ASSERT_TRUE(reopened.Open(path));
    reopened.CloseAndDelete();
    EXPECT_FALSE(fs::exists(path));
}

}  // namespace zel_library_test
