#include "commonZi/ZiPage.h"

#include "common/VyLogger.h"
#include "host/base/HostConstants.h"
#include "host/layout/IMargins.h"
#include "host/layout/ISectionList.h"
#include "host/layout/LayoutIDs.h"
#include "host/objects/InterfacePtr.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"
#include "TestTemporaryHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{

std::string PageLogText(const std::filesystem::path& folder)
{
    std::string all;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        all += TestTemporaryHome::ReadFile(entry.path());
    return all;
}

TEST(ZiPage, NumbersFolioAndPageStringFollowTheSections)
{
    hs::TestHost host;
    hs::DocBuilder builder({612, 792, false, 3});
    const std::vector<hs::UID> pages = builder.GetPages();
    ASSERT_EQ(pages.size(), 3u);
    builder.SetSection(pages[1], 5, hs::ISectionList::kArabic, "A-");
    builder.SetSection(pages[2], 4, hs::ISectionList::kRomanUpper, "B-");

    TestTemporaryHome logs;
    VyLogger::GetInstance().SetFolder(logs.Path());
    VyLogger::GetInstance().SetName("page");

    struct Row
    {
        int number;
        int folio;
        std::wstring string;
    };
    const std::vector<Row> rows = {{1, 1, L"1"}, {2, 5, L"A-5"}, {3, 0, L"B-IV"}};
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        SCOPED_TRACE(i);
        const ZiPage page(hs::UIDRef(builder.GetDataBase(), pages[i]));
        EXPECT_EQ(page.GetDocumentUIDRef(), builder.GetDocument());
        EXPECT_EQ(page.GetPageNumber(), rows[i].number);
        EXPECT_EQ(page.GetFolioNumber(), rows[i].folio);
        EXPECT_EQ(page.GetPageString(), rows[i].string);
    }
    const std::string log = PageLogText(logs.Path());
    EXPECT_NE(log.find("[ERROR]"), std::string::npos) << log;

    const ZiPage empty;
    EXPECT_EQ(empty.GetPageNumber(), 0);
    EXPECT_EQ(empty.GetFolioNumber(), 0);
    EXPECT_EQ(empty.GetPageString(), L"");
    EXPECT_EQ(empty.GetPageSide(), 0);
}

TEST(ZiPage, PageSideMapsTheHostPositions)
{
    hs::TestHost host;
    hs::DocBuilder single;
    EXPECT_EQ(ZiPage(hs::UIDRef(single.GetDataBase(), single.GetPages().front())).GetPageSide(), 1);

    hs::DocBuilder facing({612, 792, true, 2});
    const std::vector<hs::UID> pages = facing.GetPages();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(ZiPage(hs::UIDRef(facing.GetDataBase(), pages[0])).GetPageSide(), 2) << "odd page: right";
    EXPECT_EQ(ZiPage(hs::UIDRef(facing.GetDataBase(), pages[1])).GetPageSide(), 3) << "even page: left";
}

TEST(ZiPage, GeometryOfTheRightPageOfASpread)
{
    hs::TestHost host;
    hs::DocBuilder builder({600, 800, true, 1});
    const hs::UID spread = builder.AddSpread(2);
    const std::vector<hs::UID> pages = builder.GetPagesOf(spread);
    ASSERT_EQ(pages.size(), 2u);
    const ZiPage left(hs::UIDRef(builder.GetDataBase(), pages[0]));
    const ZiPage right(hs::UIDRef(builder.GetDataBase(), pages[1]));
    hs::InterfacePtr<hs::IMargins>(right.GetUIDRef(), hs::IID_IMARGINS)->SetMargins(10, 20, 30, 40);

    EXPECT_EQ(right.GetSpreadRef().GetUID(), spread);
    double width = 0, height = 0;
    right.GetSize(width, height);
    EXPECT_DOUBLE_EQ(width, 600);
    EXPECT_DOUBLE_EQ(height, 800);
    right.GetMarginBoxSize(width, height);
    EXPECT_DOUBLE_EQ(width, 560);
    EXPECT_DOUBLE_EQ(height, 740);
    double l = 0, t = 0, w = 0, h = 0;
    right.GetSpreadBounds(l, t, w, h);
    const hs::PMPoint origin = right.GetPageOrigin();
    EXPECT_DOUBLE_EQ(origin.x, l);
    EXPECT_DOUBLE_EQ(origin.y, t);
    EXPECT_DOUBLE_EQ(right.GetPageOrigin().x - left.GetPageOrigin().x, 600) << "the right page follows the left one";
    EXPECT_DOUBLE_EQ(right.GetMarginOrigin().x, origin.x + 10);
    EXPECT_DOUBLE_EQ(right.GetMarginOrigin().y, origin.y + 20);
    EXPECT_DOUBLE_EQ(right.GetMarginOriginInSpread().x, right.GetMarginOrigin().x);
    EXPECT_DOUBLE_EQ(right.GetMarginOriginInSpread().y, right.GetMarginOrigin().y);
    EXPECT_TRUE(ZiPage().GetSpreadRef().IsNull());
}

TEST(ZiPage, CollectPageItemsListsGroupsOnlyWhenAsked)
{
    hs::TestHost host;
    hs::DocBuilder builder;
    const hs::UID spread = builder.GetSpreads().front();
    const hs::UID a = builder.AddFrame(spread, {10, 10, 50, 50});
    const hs::UID b = builder.AddFrame(spread, {60, 10, 100, 50});
    const hs::UID group = builder.AddGroup({a, b});
    const hs::UID single = builder.AddFrame(spread, {10, 60, 50, 100});
    const ZiPage page(hs::UIDRef(builder.GetDataBase(), builder.GetPages().front()));

    struct Row
    {
        bool expand;
        bool groups;
        std::vector<hs::UID> listed;
    };
    for (const Row& row : {Row{true, false, {a, b, single}}, Row{false, false, {single}},
                           Row{true, true, {group, a, b, single}}, Row{false, true, {group, single}}})
    {
        hs::UIDList list(builder.GetDataBase());
        page.CollectPageItems(list, row.expand, false, row.groups, false);
        std::vector<hs::UID> listed;
        for (hs::int32 i = 0; i < list.Length(); ++i)
            listed.push_back(list[i]);
        EXPECT_EQ(listed, row.listed) << row.expand << row.groups;
    }
}

TEST(ZiPage, DeleteRemovesThePageButNotTheLastOne)
{
    hs::TestHost host;
    hs::DocBuilder builder({612, 792, false, 2});
    const std::vector<hs::UID> pages = builder.GetPages();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(ZiPage(hs::UIDRef(builder.GetDataBase(), pages[1])).Delete());
    EXPECT_EQ(builder.GetPages().size(), 1u);
    EXPECT_FALSE(ZiPage(hs::UIDRef(builder.GetDataBase(), pages[0])).Delete());
    EXPECT_FALSE(ZiPage().Delete());
}

}  // namespace
