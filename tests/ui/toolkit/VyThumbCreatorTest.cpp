// Thumbnails under a temporary profile folder: sizes read back with JUCE's own PNG reader, names,
// source formats, and the failures (missing source, unreadable source, failed medium write).

#include "ui/toolkit/VyThumbCreator.h"

#include "FakeLoginData.h"
#include "TestTemporaryHome.h"
#include "common/ImageLibraryTestEnvironment.h"
#include "common/VyLogger.h"
#include "common/gsloader.h"
#include "host/testing/TestHost.h"
#include "session/ZelLoginData.h"

#include <Magick++.h>
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace
{

using ImageLibrary = ImageLibraryTestEnvironment;

::testing::Environment* const imageLibrary = ::testing::AddGlobalTestEnvironment(new ImageLibrary);

// Gives each test its own home folder, a logged-in fake user and a view of the log limited to that
// test. The tests then compare the thumbnail files and paths with TempFolder() and the log with
// LogText().
class VyThumbCreatorTest : public ::testing::Test
{
protected:
    // GoogleTest calls this once for each test suite, so ThumbSources, being a suite of its own,
    // runs it again.
    static void SetUpTestSuite() { ImageLibrary::Use(); }

    void SetUp() override
    {
        home_.UseAsHome();
        FakeLoginData* login = InstallWorkspaceFake<FakeLoginData>();
        // A fatal failure here ends SetUp, and GoogleTest then skips the test body.
        ASSERT_NE(login, nullptr);
        login->SetLoginName(L"tester");
        ZelLoginData::GetInstance().Attach();
        VyLogger::GetInstance().SetFolder(LogFolder());
        VyLogger::GetInstance().SetName("thumbs");
        VyLogger::GetInstance().SetLevel(0);
        // Taken last, so that lines from earlier tests and from this preparation are left out of
        // LogText().
        logOffset_ = AllLogText().size();
    }

    void TearDown() override { ZelLoginData::GetInstance().Detach(); }

    // The "tester" part is the login name given in SetUp; the two must change together.
    fs::path TempFolder() const { return home_.Path() / "Zel-LOCAL" / "tester" / "Temp"; }

    // Writes a solid image of the size; the extension picks the format.
    fs::path WriteSource(const std::string& name, unsigned width, unsigned height) const
    {
        const fs::path path = home_.Path() / "sources" / name;
        // Writing an image does not create missing folders, so the folder has to exist first.
        fs::create_directories(path.parent_path());
        Magick::Image image(Magick::Geometry(width, height), Magick::Color("red"));
        image.write(path.string());
        return path;
    }

    // One log folder for the process: the logger keeps its file open from one test to the next.
    static fs::path LogFolder()
    {
        // Being static, the folder is made at the first call and lasts until the process ends,
        // unlike home_, which is new for each test.
        static const TestTemporaryHome folder;
        return folder.Path();
    }

    // The log lines written since the test began.
    std::string LogText() const { return AllLogText().substr(logOffset_); }

    // Joins the content of all files in the log folder. LogText() cuts this string at an offset,
    // so earlier text must stay in front unchanged; if the text became shorter than the offset,
    // substr would throw.
    static std::string AllLogText()
    {
        std::string text;
        for (const auto& entry : fs::directory_iterator(LogFolder()))
        {
            std::ifstream in(entry.path());
            std::ostringstream content;
            content << in.rdbuf();
            text += content.str();
        }
        return text;
    }

    // Data that is no PNG gives an invalid image with empty bounds, so a comparison of the bounds
    // fails without a crash.
    static juce::Image ReadPng(const std::wstring& path)
    {
        juce::FileInputStream stream(juce::File(juce::String(path.c_str())));
        return juce::PNGImageFormat().decodeImage(stream);
    }

    // Declared before host_, so it is built first and destroyed last: the host lives entirely
    // within the life of the temporary home.
    TestTemporaryHome home_;
    hs::TestHost host_;
    std::size_t logOffset_ = 0;
};

TEST_F(VyThumbCreatorTest, SmallAndMediumFitTheirBoxesAndAreEnlarged)
{
    const fs::path source = WriteSource("logo.final.png", 100, 50);
    VyThumbCreator creator;
    ASSERT_TRUE(creator.CreateThumbnails(source.wstring()));
    // Only the last extension is dropped: "logo.final.png" gives the stem "logo.final", and the
    // inner dot stays.
    EXPECT_EQ(fs::path(creator.GetSmallThumbPath()), TempFolder() / "logo.final_small.png");
    EXPECT_EQ(fs::path(creator.GetMediumThumbPath()), TempFolder() / "logo.final_medium.png");
    const juce::Image small = ReadPng(creator.GetSmallThumbPath());
    const juce::Image medium = ReadPng(creator.GetMediumThumbPath());
    ASSERT_TRUE(small.isValid());
    ASSERT_TRUE(medium.isValid());
    // The 100 x 50 source keeps its 2:1 shape in both: times 2 gives 200 x 100, times 5 gives 500
    // x 250.
    EXPECT_EQ(small.getBounds(), juce::Rectangle<int>(0, 0, 200, 100));
    EXPECT_EQ(medium.getBounds(), juce::Rectangle<int>(0, 0, 500, 250));
    // Samples the middle of the 200 x 100 image, so a blank picture of the right size would not
    // pass.
    EXPECT_EQ(small.getPixelAt(100, 50).getRed(), 255);

    creator.DeleteThumbnails();
    EXPECT_FALSE(fs::exists(creator.GetSmallThumbPath()));
    EXPECT_FALSE(fs::exists(creator.GetMediumThumbPath()));
    EXPECT_FALSE(creator.GetSmallThumbPath().empty()) << "the paths stay recorded";
    EXPECT_EQ(LogText().find("[ERROR]"), std::string::npos);
}

// Adds a parameter, the file extension of the source, to the fixture above.
class ThumbSources : public VyThumbCreatorTest, public ::testing::WithParamInterface<const char*>
{
};

// Here the source is larger than both results: 600 x 300 is divided by 3 for the small one and by
// 1.2 for the medium one. The names end in .png whatever the source format.
TEST_P(ThumbSources, OtherFormatsWork)
{
    const fs::path source = WriteSource(std::string("photo.") + GetParam(), 600, 300);
    VyThumbCreator creator;
    ASSERT_TRUE(creator.CreateThumbnails(source.wstring()));
    EXPECT_EQ(fs::path(creator.GetSmallThumbPath()).filename(), "photo_small.png");
    EXPECT_EQ(ReadPng(creator.GetSmallThumbPath()).getBounds(), juce::Rectangle<int>(0, 0, 200, 100));
    EXPECT_EQ(ReadPng(creator.GetMediumThumbPath()).getBounds(), juce::Rectangle<int>(0, 0, 500, 250));
}

INSTANTIATE_TEST_SUITE_P(Formats, ThumbSources, ::testing::Values("jpg", "tif"));

TEST_F(VyThumbCreatorTest, ReadWarningIsLoggedAndTheImageUsed)
{
    // A JPEG cut short: the reader warns ("Premature end of JPEG file") and gives the image.
    const fs::path whole = home_.Path() / "sources" / "whole.jpg";
    fs::create_directories(whole.parent_path());
    Magick::Image image(Magick::Geometry(100, 50), Magick::Color("blue"));
    // The gradient replaces the solid blue. The 200 x 100 result expected below needs a source of
    // 2:1, like the 100 x 50 given above.
    image.read("gradient:red-blue");
    image.write(whole.string());
    std::ifstream in(whole, std::ios::binary);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration. The stream iterators copy each byte, white space included.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const fs::path source = home_.Path() / "sources" / "cut.jpg";
    // Keeps the first two thirds, so the header survives and the end is lost. Multiplying before
    // dividing matters for integers: 1000 bytes keep 666.
    TestTemporaryHome::WriteFile(source, bytes.substr(0, bytes.size() * 2 / 3));

    VyThumbCreator creator;
    ASSERT_TRUE(creator.CreateThumbnails(source.wstring()));
    EXPECT_EQ(ReadPng(creator.GetSmallThumbPath()).getBounds(), juce::Rectangle<int>(0, 0, 200, 100));
    const std::string log = LogText();
    EXPECT_NE(log.find("[WARN] "), std::string::npos) << log;
    EXPECT_NE(log.find("Premature end of JPEG file"), std::string::npos) << log;
    EXPECT_EQ(log.find("[ERROR]"), std::string::npos) << log;
}

TEST_F(VyThumbCreatorTest, MissingSourceGivesFalseWithoutALogLine)
{
    VyThumbCreator creator;
    EXPECT_FALSE(creator.CreateThumbnails((home_.Path() / "nothing.png").wstring()));
    EXPECT_TRUE(creator.GetSmallThumbPath().empty());
    EXPECT_TRUE(creator.GetMediumThumbPath().empty());
    // With both paths empty there is nothing to delete, and the call must not log anything either,
    // as the next check covers it too.
    creator.DeleteThumbnails();
    EXPECT_EQ(LogText(), "");
}

TEST_F(VyThumbCreatorTest, UnreadableSourceGivesFalseAndOneErrorLine)
{
    const fs::path source = home_.Path() / "notes.png";
    TestTemporaryHome::WriteFile(source, "this is no image at all");
    VyThumbCreator creator;
    EXPECT_FALSE(creator.CreateThumbnails(source.wstring()));
    EXPECT_TRUE(creator.GetSmallThumbPath().empty());
    const std::string log = LogText();
    std::size_t lines = 0;
    // Counts the tags, resuming one character past each match, so a failure logged twice would
    // give 2.
    for (std::size_t at = log.find("[ERROR]"); at != std::string::npos; at = log.find("[ERROR]", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << log;
}

TEST_F(VyThumbCreatorTest, FailedMediumWriteKeepsTheSmallOneForDeletion)
{
    const fs::path source = WriteSource("pic.png", 100, 50);
    // A folder with the name of the medium file makes that write fail after the small one has
    // succeeded. It also creates the Temp folder in advance.
    fs::create_directories(TempFolder() / "pic_medium.png");
    VyThumbCreator creator;
    EXPECT_FALSE(creator.CreateThumbnails(source.wstring()));
    EXPECT_TRUE(creator.GetMediumThumbPath().empty());
    ASSERT_EQ(fs::path(creator.GetSmallThumbPath()), TempFolder() / "pic_small.png");
    EXPECT_TRUE(fs::exists(creator.GetSmallThumbPath()));
    EXPECT_NE(LogText().find("[ERROR]"), std::string::npos);
    creator.DeleteThumbnails();
    EXPECT_FALSE(fs::exists(creator.GetSmallThumbPath()));
    // The medium path stayed empty, so DeleteThumbnails has only the small file to remove and
    // leaves this folder alone.
    EXPECT_TRUE(fs::is_directory(TempFolder() / "pic_medium.png"));
}

} // namespace
