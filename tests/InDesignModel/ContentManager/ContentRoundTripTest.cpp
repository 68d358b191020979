// The content of an editorial item comes back unchanged from the page: each item of a small corpus
// of real-looking items is merged into its document, then written into an editor file and merged
// back, and refreshed from the layout before a check-in and loaded back; every write after the
// first equals the first, whole file by whole file, where no value is new.

#include "ContentRoundTripFixture.h"

#include <gtest/gtest.h>

namespace content_round_trip
{

struct CorpusItem {
    const char* name;
    int textFrames;
};

class ContentRoundTripTest : public ContentRoundTripFixture, public ::testing::WithParamInterface<CorpusItem>
{
protected:
    static fs::path Data() { return fs::path(ZEL_SOURCE_DIR) / "tests/InDesignModel/ContentManager/data/Corpus"; }
    std::string Item() const { return ReadText(Data() / (std::string(GetParam().name) + ".xml")); }
    fs::path Golden(const std::string& file) const { return Data() / GetParam().name / file; }
};

// Written into an editor file, merged back and written again: every XML entry comes back.
TEST_P(ContentRoundTripTest, EditorFileMergedBackIsWrittenAgainUnchanged)
{
    ASSERT_NO_FATAL_FAILURE(LoadItem(Item(), GetParam().textFrames));
    std::map<std::string, std::string> first;
    const fs::path archive = WriteEditorFile(first);
    for (const auto& [name, text] : first)
        ExpectGolden(Golden(name), Masked(text));

    Merge(archive);
    std::map<std::string, std::string> again;
    WriteEditorFile(again);
    ASSERT_EQ(again.size(), first.size());
    for (const auto& [name, text] : first)
        EXPECT_EQ(Lined(Masked(again[name])), Lined(Masked(text))) << name;
    EXPECT_TRUE(reporter_.Reports().empty());
}

// Refreshed from the layout as before a check-in, loaded back and refreshed again: the session's
// content comes back.
TEST_P(ContentRoundTripTest, RefreshedContentLoadedBackIsRefreshedAgainUnchanged)
{
    ASSERT_NO_FATAL_FAILURE(LoadItem(Item(), GetParam().textFrames));
    std::map<std::string, std::string> entries;
    const fs::path archive = WriteEditorFile(entries);
    const std::string refreshed = Refresh();
    ExpectGolden(Golden("Refreshed.xml"), Masked(refreshed));

    ASSERT_NO_FATAL_FAILURE(Load(refreshed, archive));
    EXPECT_EQ(Lined(Masked(Refresh())), Lined(Masked(refreshed)));
    EXPECT_TRUE(reporter_.Reports().empty());
}

INSTANTIATE_TEST_SUITE_P(Corpus, ContentRoundTripTest, ::testing::Values(CorpusItem{"StyledArticle", 2}, CorpusItem{"PicturesAndTables", 2},
                                                           CorpusItem{"LongStory", 12}),
                         [](const ::testing::TestParamInfo<CorpusItem>& info) { return std::string(info.param.name); });

} // namespace content_round_trip
