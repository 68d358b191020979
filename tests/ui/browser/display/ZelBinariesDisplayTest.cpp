// The display of binaries: its columns, and the thumbnail and preview files it names in the
// repository's thumbnails folder under the item's busy flag.

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/VyUserRepository.h"
#include "ui/browser/display/ItemKindDisplays.h"
#include "ui/browser/display/PublicationItemsFixture.h"
#include "ui/browser/display/ZelItemDisplay.h"

namespace binaries_display_test {

namespace fs = std::filesystem;
using namespace publication_items_test;

// Request codes under which the simulated server is given the file type and stage lists that turn
// a binary's numbers into names.
constexpr int kBinaryFileTypesCode = 296;
constexpr int kBinaryStagesCode = 297;

// Adds the file type and stage lists to the publication fixture, and offers helpers that make a
// binary from a server row and write real picture files for it.
class BinariesDisplayTest : public PublicationItemsTest
{
protected:
    void SetUp() override
    {
        // The base set-up goes first, since it prepares the server that the answers below are
        // added to.
        PublicationItemsTest::SetUp();
        server_.SetAnswer(kBinaryFileTypesCode,
                          ListAnswer({ValueRow({I(7), S(L"Imagenes")}), ValueRow({I(8), S(L"videos")})}));
        // The stage names differ in case on purpose: without regard to case "nueva" comes before
        // "Usada", while a plain character comparison would put the capital U first.
        server_.SetAnswer(kBinaryStagesCode,
                          ListAnswer({ValueRow({I(1), S(L"nueva"), I(2), I(3), I(4), config_cache_test::B(true),
                                                config_cache_test::B(false)}),
                                      ValueRow({I(8), S(L"Usada"), I(2), I(3), I(4), config_cache_test::B(false),
                                                config_cache_test::B(true)})}));
    }

    // The parameters follow the order of the displayed columns, not of the row's fields, and most
    // are plain strings, so swapped arguments compile without complaint. Thumbnail and preview
    // default to no name.
    ZelItem* Binary(int id, std::wstring name, std::wstring checkedOutBy, std::wstring file, int type, int stage,
                    std::wstring thumbnail = L"", std::wstring preview = L"")
    {
        return Make(SimServerRow::ServerObject(16, id)
                        .Text(3, std::move(name)).Text(8, std::move(checkedOutBy)).Text(5, std::move(file))
                        .Int(15, type).Int(14, stage).Text(9, std::move(thumbnail)).Text(10, std::move(preview)));
    }

    static fs::path ThumbnailsFolder()
    {
        return UserRepository().GetBinariesPath(true);
    }

    // A PNG of the size at the path, its folders made.
    static void WritePng(const fs::path& path, int width, int height)
    {
        fs::create_directories(path.parent_path());
        juce::Image image(juce::Image::RGB, width, height, true);
        image.clear(image.getBounds(), juce::Colours::red);
        juce::File file(juce::String(path.string()));
        // A JUCE FileOutputStream opens an existing file at its end, so a picture left by an
        // earlier run would otherwise stay in front of the new data.
        file.deleteFile();
        juce::FileOutputStream stream(file);
        // A failed ASSERT leaves this helper only. The calling test carries on and then fails at
        // the checks that need the picture.
        ASSERT_TRUE(stream.openedOk());
        ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(image, stream));
    }
};

// Uses one pair of binaries in which the first sorts before the second in all six columns, so a
// single loop can check titles, texts and both directions of the comparison.
TEST_F(BinariesDisplayTest, ColumnsShowNameIdLockHolderFileTypeAndStage)
{
    ZelItemDisplay* display = GetItemDisplay(16);
    ZelItem* low = Binary(1601, L"photo 9", L"ana", L"photo9.jpg", 7, 1);
    // The names need natural order without case: "photo 9" precedes "Photo 10" because 9 is less
    // than 10, although the character 1 sorts before 9. The same holds for photo9.jpg and
    // Photo10.jpg.
    ZelItem* high = Binary(1602, L"Photo 10", L"Bea", L"Photo10.jpg", 8, 8);
    struct Row
    {
        const char* title;
        const char* lowText;
    };
    const std::vector<Row> rows{{"Name", "photo 9"},    {"ID", "1601"},          {"Checked out by", "ana"},
                                {"File name", "photo9.jpg"}, {"File type", "Imagenes"}, {"Stage", "nueva"}};
    EXPECT_EQ(display->GetColumnCount(kCE), 6);
    for (int column = 0; column < 6; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(display->GetColumnTitle(column, kCE), juce::String(rows[column].title));
        EXPECT_EQ(display->GetCellText(low, column), juce::String(rows[column].lowText));
        EXPECT_EQ(display->Compare(low, high, column), -1);
        EXPECT_EQ(display->Compare(high, low, column), 1);
        EXPECT_EQ(display->Compare(low, low, column), 0);
    }
    // Column 6 is one past the last: it has no title, and every pair counts as equal there.
    EXPECT_TRUE(display->GetColumnTitle(6, kCE).isEmpty());
    EXPECT_EQ(display->Compare(low, high, 6), 0);
    // A page is not a binary, so the display must answer with an empty text, an empty path and a
    // comparison of 0 instead of reading it as one.
    ZelItem* page = Page(501, 1);
    EXPECT_TRUE(display->GetCellText(page, 0).isEmpty());
    EXPECT_EQ(display->Compare(low, page, 0), 0);
    EXPECT_TRUE(display->GetThumbnailFile(page).empty());
}

// Puts real files where the refused names point, so that a refusal comes from the form of the name
// and not from a file that happens to be absent. Only missing.png has nothing behind it.
TEST_F(BinariesDisplayTest, PicturesComeOnlyFromPlainNamesOfFilesInTheThumbnailsFolder)
{
    const fs::path folder = ThumbnailsFolder();
    WritePng(folder / "12_thumb.png", 20, 10);
    WritePng(folder / "12_prev.png", 50, 40);
    // The target of "../x.png": it exists, but outside the thumbnails folder.
    WritePng(folder.parent_path() / "x.png", 5, 5);
    WritePng(folder / "a" / "b.png", 5, 5);
    // A directory with a picture's name, to show that existing is not enough and that it must be a
    // file.
    fs::create_directories(folder / "dir.png");

    ZelItemDisplay* display = GetItemDisplay(16);
    ZelItem* binary = Binary(12, L"b", L"", L"b.jpg", 7, 1, L"12_thumb.png", L"12_prev.png");
    // Both sides are compared as paths, so the string form the display returns does not matter.
    EXPECT_EQ(fs::path(display->GetThumbnailFile(binary)), folder / "12_thumb.png");
    EXPECT_EQ(fs::path(display->GetPreviewFile(binary)), folder / "12_prev.png");

    int id = 20;
    for (const wchar_t* name : {L"missing.png", L"dir.png", L"../x.png", L"a/b.png", L"", L".."}) {
        SCOPED_TRACE(juce::String(name));
        // Each name gets a new id and so an item of its own, and stands in both the thumbnail and
        // the preview field to put the two lookups through the same refusals.
        ZelItem* refused = Binary(id++, L"b", L"", L"b.jpg", 7, 1, name, name);
        EXPECT_TRUE(display->GetThumbnailFile(refused).empty());
        EXPECT_TRUE(display->GetPreviewFile(refused).empty());
    }

    // The flag held elsewhere: no file, and the flag stays with its holder.
    ASSERT_TRUE(binary->TryLock());
    EXPECT_TRUE(display->GetThumbnailFile(binary).empty());
    EXPECT_TRUE(display->GetPreviewFile(binary).empty());
    // The flag must still be taken: had the display released a flag it did not obtain, this
    // TryLock would succeed.
    EXPECT_FALSE(binary->TryLock()) << "still held by the test";
    // One Unlock is enough, because the failed TryLock above took nothing.
    binary->Unlock();
    EXPECT_FALSE(display->GetThumbnailFile(binary).empty());
    // Succeeds only if the display released the flag after the successful lookup just before. The
    // Unlock that follows gives back the test's own hold.
    EXPECT_TRUE(binary->TryLock()) << "the display gave the flag back";
    binary->Unlock();
}

} // namespace binaries_display_test
