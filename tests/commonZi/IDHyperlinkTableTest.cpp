/*
 * Builds small documents with hyperlinks, text destinations and bookmarks, then reads them back
 * through the document, table, hyperlink and page item classes. The lists for one story are
 * fetched from the document and searched by text position, while single hyperlinks are asked for
 * their URL or target document id. That id comes from the hyperlink's name when the target is
 * named, and otherwise from the record stored in the hyperlink's own document. The tests on names
 * and stored ids need more than the shared fixture: one redirects the log to a temporary folder,
 * the other installs a fake for the stored record.
 */
#include "commonZi/IDHyperlinkTable.h"

#include "common/VyLogger.h"
#include "commonZi/ArrayPtrIDHyperlink.h"
#include "commonZi/ArrayPtrIDHyperlinkDestination.h"
#include "commonZi/IDHyperlink.h"
#include "commonZi/IDHyperlinkDestination.h"
#include "commonZi/ZiDocument.h"
#include "commonZi/ZiPageItem.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"
#include "FakeModelUtils.h"
#include "TestTemporaryHome.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

class IDHyperlinkTableTest : public ::testing::Test
{
protected:
    IDHyperlinkTableTest() : text_(builder_) {}

    // The host must be up before the builder, and text_ is constructed from builder_, so this
    // order has to stay.
    hs::TestHost host_;
    hs::DocBuilder builder_;
    hs::TextBuilder text_;
};

TEST_F(IDHyperlinkTableTest, FindsHyperlinksOfTheStoryByTheirSourceStartBeforeTheirEnd)
{
    const hs::UID story = text_.AddStory("one two three four");
    const hs::UID other = text_.AddStory("elsewhere");
    const hs::UID url = builder_.AddURLDestination("site", "https://example.org/");
    const hs::UID first = builder_.AddHyperlink("first", builder_.AddTextSource(story, 0, 3), url, false);
    // A source of length 0 at position 8, the start of "three". The next source covers 4 to 8 and
    // so ends exactly where this one starts, which makes 8 the contested position.
    const hs::UID empty = builder_.AddHyperlink("empty", builder_.AddTextSource(story, 8, 0), url, false);
    const hs::UID ending = builder_.AddHyperlink("ending", builder_.AddTextSource(story, 4, 4), url, false);
    builder_.AddHyperlink("other", builder_.AddTextSource(other, 0, 3), url, false);

    const auto hyperlinks = ZiDocument(builder_.GetDocument()).GetHyperlinks(story);
    ASSERT_EQ(hyperlinks->size(), 3u) << "the other story's hyperlink is left out";
    EXPECT_EQ(hyperlinks->at(0)->GetUID(), first);
    EXPECT_TRUE(hyperlinks->at(0)->IsURL());
    EXPECT_EQ(hyperlinks->at(0)->GetDestinationURL(), L"https://example.org/");
    EXPECT_EQ(hyperlinks->at(0)->GetSource(), hyperlinks->at(0)->GetSource()) << "made once";

    struct Row
    {
        int index;
        hs::UID found;
        int atEnd;
    };
    // The empty source at 8 comes before the one ending there: found as starting.
    for (const Row& row : {Row{0, first, 0}, Row{3, first, 1}, Row{8, empty, 0}, Row{4, ending, 0}, Row{5, 0, 7}})
    {
        int atEnd = 7;
        const auto found = hyperlinks->FindAtSourcePosition(story, row.index, atEnd);
        EXPECT_EQ(found ? found->GetUID() : 0, row.found) << row.index;
        EXPECT_EQ(atEnd, row.atEnd) << row.index;
    }
}

TEST_F(IDHyperlinkTableTest, TextDestinationsOfTheStoryWithTheirFirstBookmark)
{
    const hs::UID story = text_.AddStory("one two three four");
    const hs::UID other = text_.AddStory("elsewhere");
    builder_.AddURLDestination("site", "https://example.org/");
    const hs::UID early = builder_.AddTextDestination("early", story, 4);
    // Same position as the one before, so that the search at 4 has to choose; the destination
    // added first wins.
    const hs::UID late = builder_.AddTextDestination("late", story, 4);
    builder_.AddTextDestination("away", other, 1);
    const hs::UID marked = builder_.AddTextDestination("marked", story, 8);
    // With two bookmarks on one destination, the name read back is the first bookmark's and not
    // the destination's own "marked". A destination without a bookmark answers its own name.
    builder_.AddBookmark("first mark", marked);
    builder_.AddBookmark("second mark", marked);

    const auto destinations = ZiDocument(builder_.GetDocument()).GetTextDestinations(story);
    ASSERT_EQ(destinations->size(), 3u) << "URL and other-story destinations are absent";
    EXPECT_EQ(destinations->at(0)->GetUID(), early);
    EXPECT_EQ(destinations->at(1)->GetUID(), late);
    EXPECT_EQ(destinations->FindTextDestination(story, 4)->GetUID(), early);
    const auto found = destinations->FindTextDestination(story, 8);
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->HasBookmark());
    EXPECT_EQ(found->GetName(), L"first mark");
    EXPECT_EQ(destinations->at(0)->GetName(), L"early");
    // Only an exact position matches; 5 is one past two destinations and finds neither.
    EXPECT_FALSE(destinations->FindTextDestination(story, 5));

    // A table on a null reference still answers lists, only empty ones, so callers need no null
    // check on the result.
    EXPECT_TRUE(IDHyperlinkTable(hs::UIDRef()).GetTextDestinations(story)->empty());
    EXPECT_TRUE(IDHyperlinkTable(hs::UIDRef()).GetHyperlinks(story)->empty());
}

TEST_F(IDHyperlinkTableTest, TargetDocumentIdFromTheHyperlinkName)
{
    TestTemporaryHome logs;
    // The logger is pointed at the temporary folder before any name is read, since the warning
    // checked at the end is written during the loop.
    VyLogger::GetInstance().SetFolder(logs.Path());
    VyLogger::GetInstance().SetName("hyperlink");

    const hs::UID story = text_.AddStory("text");
    const hs::UID destination = builder_.AddTextDestination("there", story, 1);
    struct Row
    {
        const char* name;
        bool named;
        int id;
    };
    // The id is the number between "-ID" and "-V", here 4711. Nothing between them, letters, or no
    // marker at all give 0. The last row has a good name but no named target, so the name is not
    // consulted.
    for (const Row& row : {Row{"x-ID4711-V3", true, 4711}, Row{"-ID-V", true, 0}, Row{"-IDabc-V", true, 0},
                           Row{"no marker", true, 0}, Row{"x-ID4711-V3", false, 0}})
    {
        const hs::UID uid = builder_.AddHyperlink(row.name, builder_.AddTextSource(story, 0, 1), destination, row.named);
        IDHyperlink hyperlink(builder_.GetDataBase(), uid);
        // Widening char by char is enough because the names are plain ASCII.
        EXPECT_EQ(hyperlink.GetName(), std::wstring(row.name, row.name + std::strlen(row.name)));
        EXPECT_EQ(hyperlink.UsesNamedTarget(), row.named);
        EXPECT_EQ(hyperlink.GetTargetDocumentId(), row.id) << row.name;
    }
    // All files in the folder are joined, so the check does not depend on how the logger names its
    // file.
    std::string log;
    for (const auto& entry : std::filesystem::directory_iterator(logs.Path()))
        log += TestTemporaryHome::ReadFile(entry.path());
    EXPECT_NE(log.find("[WARN]"), std::string::npos) << log;
    EXPECT_NE(log.find("-IDabc-V"), std::string::npos) << log;
}

TEST_F(IDHyperlinkTableTest, PageItemHyperlinkURL)
{
    const hs::UID spread = builder_.GetSpreads().front();
    const hs::UID linked = builder_.AddFrame(spread, {0, 0, 50, 50});
    const hs::UID anchored = builder_.AddFrame(spread, {60, 0, 100, 50});
    const hs::UID plain = builder_.AddFrame(spread, {0, 60, 50, 100});
    const hs::UID story = text_.AddStory("text");
    builder_.AddHyperlink("web", builder_.AddPageItemSource(linked),
                          builder_.AddURLDestination("site", "https://example.org/"), false);
    builder_.AddHyperlink("anchor", builder_.AddPageItemSource(anchored),
                          builder_.AddTextDestination("there", story, 1), false);
    // Only a URL destination yields an address. The second frame has a hyperlink, but to a text
    // position, and the third has none; both answer an empty string.
    const auto url = [&](hs::UID item) { return ZiPageItem(hs::UIDRef(builder_.GetDataBase(), item)).GetHyperlinkURL(); };
    EXPECT_EQ(url(linked), L"https://example.org/");
    EXPECT_EQ(url(anchored), L"");
    EXPECT_EQ(url(plain), L"");
}

TEST_F(IDHyperlinkTableTest, TargetDocumentIdWithoutANamedTargetIsTheOwnDocumentsStoredId)
{
    FakeModelUtils* utils = InstallWorkspaceFake<FakeModelUtils>();
    ASSERT_NE(utils, nullptr);
    const hs::UID story = text_.AddStory("text");
    const hs::UID destination = builder_.AddTextDestination("there", story, 1);
    const auto hyperlink = [&](const char* name, bool named) {
        return IDHyperlink(builder_.GetDataBase(),
                           builder_.AddHyperlink(name, builder_.AddTextSource(story, 0, 1), destination, named));
    };
    EXPECT_EQ(hyperlink("x-ID4711-V3", false).GetTargetDocumentId(), 0) << "no stored record yet";

    // Acquire and Release are a pair, and the id has to be saved before the record is released for
    // the later lookup to see it.
    VyZiDocData* record = VyZiDocData::Acquire(builder_.GetDocument());
    ASSERT_NE(record, nullptr);
    record->SetDocumentId(5150);
    record->Save();
    record->Release();
    // Shows that the test's own record was given back, so the same check at the end speaks only of
    // what GetTargetDocumentId acquired.
    ASSERT_TRUE(utils->docData.empty());

    EXPECT_EQ(hyperlink("x-ID4711-V3", false).GetTargetDocumentId(), 5150);
    EXPECT_EQ(hyperlink("x-ID4711-V3", true).GetTargetDocumentId(), 4711) << "a named target wins";
    EXPECT_TRUE(utils->docData.empty()) << "the record is given back";
}

}  // namespace
