// Fixtures of the document store: what a test builds is what a stored version holds when it is
// opened again, and advert images are real PNGs.

#include "testing/docstore/SimDocFixture.h"

#include "TestTemporaryHome.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPage.h"
#include "commonZi/KelPageItem.h"
#include "host/objects/InterfacePtr.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TextBuilder.h"
#include "host/text/ITextModel.h"
#include "testing/docstore/SimAdvertImage.h"
#include "testing/docstore/SimDocStore.h"
#include "testing/docstore/SimDocStoreHost.h"

#include <Magick++.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct FixtureFrameSeen {
    int page;  // index in page order
    int boxId;
    bool templateBox;
    bool replaceTags;
    int type;
    int id;
    int virtualPathId;
    std::string text;

    bool operator==(const FixtureFrameSeen&) const = default;
};

void PrintTo(const FixtureFrameSeen& frame, std::ostream* out)
{
    *out << "{page " << frame.page << ", box " << frame.boxId << ", template " << frame.templateBox << ", tags "
         << frame.replaceTags << ", type " << frame.type << ", id " << frame.id << ", path " << frame.virtualPathId
         << ", \"" << frame.text << "\"}";
}

class SimDocFixtureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        home_.UseAsHome();
        ASSERT_TRUE(host_.IsLoaded());
    }

    // Opens version `version` of document `id` and lists its pages' frames.
    std::vector<FixtureFrameSeen> FramesOfVersion(int id, int version, std::vector<std::pair<int, int>>* pages = nullptr)
    {
        const fs::path path = home_.Path() / "reopened.hsd";
        EXPECT_TRUE(store_.WriteVersion(id, version, path));
        KelDocument reopened;
        EXPECT_TRUE(reopened.Open(path.wstring(), false));
        std::vector<FixtureFrameSeen> seen;
        if (!reopened.IsValid())
            return seen;
        std::vector<KelPage> hostPages;
        reopened.GetPages(hostPages);
        hs::DocBuilder builder(reopened.GetUIDRef());
        const hs::TextBuilder texts(builder);
        for (std::size_t i = 0; i < hostPages.size(); ++i) {
            if (pages != nullptr)
                pages->emplace_back(hostPages[i].GetPageId(), hostPages[i].GetPageSide());
            std::vector<KelPageItem> items;
            hostPages[i].GetItems(items, false, false, false, false);
            for (const KelPageItem& item : items) {
                std::string text;
                if (const hs::UID story = texts.StoryOf(item.GetUIDRef().GetUID()); story != hs::kInvalidUID) {
                    const hs::InterfacePtr<hs::ITextModel> model = texts.Model(story);
                    text = model->GetText(0, model->TotalLength() - 1).GetUTF8String();
                }
                seen.push_back({static_cast<int>(i), item.GetBoxId(), item.IsTemplate(), item.IsReplaceTags(),
                                item.GetType(), item.GetId(), item.GetVirtualPathId(), text});
            }
        }
        reopened.Close();
        return seen;
    }

    TestTemporaryHome home_;
    SimDocStoreHost host_;
    SimDocStore store_{home_.Path() / "store"};
};

TEST_F(SimDocFixtureTest, AStoredFixtureOpensWithItsPagesFramesRecordsAndText)
{
    SimDocFixture fixture;
    fixture.AddSpread(2);
    ASSERT_EQ(fixture.PageCount(), 3);
    EXPECT_TRUE(fixture.AddTextFrame(0, {20, 20, 300, 80}, "Hola [NOMBRE]", {11, false, true}).IsValid());
    EXPECT_TRUE(fixture.AddFrame(1, {40, 40, 200, 200}, {12, true, false}).IsValid());
    EXPECT_TRUE(fixture.AddAdvert(2, {0, 0, 100, 50}, 301, 55, L"REG").IsValid());
    EXPECT_TRUE(fixture.AddTextFrame(2, {10, 300, 300, 340}, "Sin marca [NOMBRE]").IsValid());
    EXPECT_FALSE(fixture.AddFrame(3, {0, 0, 10, 10}).IsValid()) << "no fourth page";

    SimStoredDocument header;
    header.documentId = 40;
    header.type = 2;
    header.fileName = L"plantilla.hsd";
    header.pages = {{401}, {402}, {403}};
    ASSERT_TRUE(fixture.Store(store_, header));
    EXPECT_FALSE(fixture.Store(store_, header)) << "a fixture is stored once";
    EXPECT_FALSE(fixture.AddFrame(0, {0, 0, 10, 10}).IsValid()) << "the document is closed";

    std::vector<std::pair<int, int>> pages;
    const std::vector<FixtureFrameSeen> expected = {
        {0, 11, false, true, 0, 0, 0, "Hola [NOMBRE]"},
        {1, 12, true, false, 0, 0, 0, ""},
        {2, 0, false, false, 1, 301, 55, ""},
        {2, 0, false, false, 0, 0, 0, "Sin marca [NOMBRE]"},
    };
    EXPECT_EQ(FramesOfVersion(40, 1, &pages), expected);
    EXPECT_EQ(pages, (std::vector<std::pair<int, int>>{{401, 2}, {402, 3}, {403, 2}}));
    EXPECT_EQ(store_.Document(40).value().type, 2);
}

TEST_F(SimDocFixtureTest, AdvertImagesArePngsOfTheirSizeAndABadRequestGivesNone)
{
    const std::string png = SimAdvertImage::Png(30, 12, "#00ff00");
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    Magick::Image image(Magick::Blob(png.data(), png.size()));
    EXPECT_EQ(image.columns(), 30u);
    EXPECT_EQ(image.rows(), 12u);

    EXPECT_EQ(SimAdvertImage::Png(0, 12, "red"), "");
    EXPECT_EQ(SimAdvertImage::Png(10, 12, "no-such-colour"), "");
}

}  // namespace
