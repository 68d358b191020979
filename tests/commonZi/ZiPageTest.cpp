#include "commonZi/ZiPage.h"

#include "common/VyLogger.h"
#include "host/layout/ISectionList.h"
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

}  // namespace
