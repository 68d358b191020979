/*
 * Checks the content XML of a fixture story in two directions. One test writes the formatted story
 * and compares it byte for byte with a golden file; the other reads that file into an unformatted
 * copy and expects the copy to write the same bytes. The custom instruction answer is registered
 * in SetUp, before either test body runs.
 */
#include "commonZi/TextAttributes/TextStyleStory.h"
#include "host/testing/SelectionHooks.h"
#include "host/testing/TestHost.h"
#include "session/ConfigCacheTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using namespace hs;

namespace text_style_story_test {

constexpr int kCustomPI = 278;

std::filesystem::path GoldenPath()
{
    return std::filesystem::path(ZEL_SOURCE_DIR) / "tests/commonZi/TextAttributes/data/TextStyleStory.xml";
}

std::string ReadFile(const std::filesystem::path& path)
{
    // Binary mode keeps line ends as stored, so texts compare by bytes; a file that cannot be
    // opened reads as empty text.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The custom instruction definitions come from the simulated server.
class VyTextStyleStoryTest : public config_cache_test::ConfigCacheTest {
protected:
    void SetUp() override
    {
        ConfigCacheTest::SetUp();
        using config_cache_test::I;
        using config_cache_test::S;
        server_.SetAnswer(kCustomPI, config_cache_test::ListAnswer({config_cache_test::ValueRow(
                                         {I(text_style_story::kStrongInstruction), S(L"Print/Strong"), S(L""), S(L""), S(L""), I(1)})}));
    }

    TestHost host_;
};

TEST_F(VyTextStyleStoryTest, WritesTheGoldenContentXml)
{
    DocBuilder doc;
    const text_style_story::StoryFixture story(doc, true);
    const InterfacePtr<IDocument> document(doc.GetDocument(), IID_IDOCUMENT);
    const std::string written = text_style_story::StoryWriter(story, document.get()).Write();
    // Setting the variable, even to nothing, rewrites the golden file. The temporary stream closes
    // at the end of the statement, so the comparison below reads the new content.
    if (std::getenv("ZEL_UPDATE_GOLDEN"))
        std::ofstream(GoldenPath(), std::ios::binary) << written;
    EXPECT_EQ(written, ReadFile(GoldenPath()));
    // A shell that cannot find xmllint also returns nonzero and fails the test.
    EXPECT_EQ(std::system(("xmllint --noout '" + GoldenPath().string() + "'").c_str()), 0);
}

// A third document in front holds same-named styles; the reader's own document is not in front.
TEST_F(VyTextStyleStoryTest, ReadingTheXmlIntoAnUnformattedCopyWritesItAgain)
{
    const std::string golden = ReadFile(GoldenPath());
    DocBuilder targetDoc;
    const text_style_story::StoryFixture target(targetDoc, false);
    DocBuilder frontDoc;
    const text_style_story::StoryFixture front(frontDoc, true);
    SetFrontDocument(frontDoc.GetDocument());
    const InterfacePtr<IDocument> document(targetDoc.GetDocument(), IID_IDOCUMENT);
    // The copy must differ before the read, otherwise the last comparison would pass even if
    // reading changed nothing.
    ASSERT_NE(text_style_story::StoryWriter(target, document.get()).Write(), golden);

    text_style_story::StoryReader(target, document.get()).Read(golden);
    EXPECT_EQ(text_style_story::StoryWriter(target, document.get()).Write(), golden);
}

}  // namespace text_style_story_test
