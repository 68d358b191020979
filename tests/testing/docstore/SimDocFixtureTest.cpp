// Fixtures of the document store: what a test builds is what a stored version holds when it is
// opened again (as its listing shows), and advert images are real PNGs.

#include "testing/docstore/SimDocFixture.h"

#include "TestTemporaryHome.h"
#include "commonZi/KelPageItem.h"
#include "host/testing/DocBuilder.h"
#include "testing/docstore/SimAdvertImage.h"
#include "testing/docstore/SimDocListing.h"
#include "testing/docstore/SimDocStore.h"
#include "testing/docstore/SimDocStoreHost.h"

#include <Magick++.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Builds documents through SimDocFixture, stores them in a SimDocStore under a temporary home, and
// compares what comes back with what was put in. The way back goes through a file: ListVersion has
// the store write a version out and turns that file into listing text, so the expected text covers
// saving and opening as well as building. The second test needs no document: it decodes the bytes
// of SimAdvertImage with Magick++.
class SimDocFixtureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        home_.UseAsHome();
        ASSERT_TRUE(host_.IsLoaded());
    }

    // The listing of version `version` of document `id`.
    std::string ListVersion(int id, int version)
    {
        const fs::path path = home_.Path() / "reopened.hsd";
        // EXPECT and not ASSERT, since ASSERT returns without a value and this method returns a
        // string. A failure here still lets the test go on to compare the text.
        EXPECT_TRUE(store_.WriteVersion(id, version, path));
        SimDocListing listing;
        EXPECT_TRUE(listing.List(path)) << listing.ErrorText();
        return listing.Text();
    }

    // home_ stands first because store_ takes its folder from home_.Path() when it is initialised;
    // members are built in this order and destroyed in the reverse one.
    TestTemporaryHome home_;
    SimDocStoreHost host_;
    SimDocStore store_{home_.Path() / "store"};
};

// Bounds go in as left, top, right, bottom and are listed as left, top, width, height: 20, 20,
// 300, 80 becomes 20, 20, 280, 60. Page indexes count from 0 here and from 1 in the listing.
TEST_F(SimDocFixtureTest, AStoredFixtureOpensWithItsPagesFramesRecordsAndText)
{
    SimDocFixture fixture;
    fixture.AddSpread(2);
    ASSERT_EQ(fixture.PageCount(), 3);
    EXPECT_TRUE(fixture.AddTextFrame(0, {20, 20, 300, 80}, "Hola [NOMBRE]", {11, false, true}).IsValid());
    EXPECT_TRUE(fixture.AddFrame(1, {40, 40, 200, 200}, {12, true, false}).IsValid());
    const KelPageItem advert = fixture.AddAdvert(2, {0, 0, 100, 50}, 301, 55, L"REG");
    ASSERT_TRUE(advert.IsValid());
    const fs::path png = home_.Path() / "anuncio.png";
    TestTemporaryHome::WriteFile(png, SimAdvertImage::Png(10, 5, "red"));
    EXPECT_NE(fixture.Builder().AddPlacedFile(advert.GetUIDRef().GetUID(), hs::IDFile(png)), hs::kInvalidUID);
    EXPECT_TRUE(fixture.AddTextFrame(2, {10, 300, 300, 340}, "Sin marca [NOMBRE]").IsValid());
    EXPECT_FALSE(fixture.AddFrame(3, {0, 0, 10, 10}).IsValid()) << "no fourth page";

    SimStoredDocument header;
    header.documentId = 40;
    header.type = 2;
    header.fileName = L"plantilla.hsd";
    // Only the page ids are given. The sides 2, 3, 2 in the listing are not set here, and the
    // order stays 0.
    header.pages = {{401}, {402}, {403}};
    ASSERT_TRUE(fixture.Store(store_, header));
    EXPECT_FALSE(fixture.Store(store_, header)) << "a fixture is stored once";
    EXPECT_FALSE(fixture.AddFrame(0, {0, 0, 10, 10}).IsValid()) << "the document is closed";

    EXPECT_EQ(ListVersion(40, 1),
              "document id=40 type=2 version=1 lastBox=12\n"
              "page 1 id=401 side=2 order=0\n"
              "  frame box=11 template=0 tags=1 type=0 id=0 path=0 link=\"\" at=20.0,20.0,280.0,60.0 text=\"Hola [NOMBRE]\"\n"
              "page 2 id=402 side=3 order=0\n"
              "  frame box=12 template=1 tags=0 type=0 id=0 path=0 link=\"\" at=40.0,40.0,160.0,160.0 text=\"\"\n"
              "page 3 id=403 side=2 order=0\n"
              "  frame box=0 template=0 tags=0 type=1 id=301 path=55 link=\"anuncio.png\" at=0.0,0.0,100.0,50.0 text=\"\"\n"
              "  frame box=0 template=0 tags=0 type=0 id=0 path=0 link=\"\" at=10.0,300.0,290.0,40.0 text=\"Sin marca [NOMBRE]\"\n");
    EXPECT_EQ(store_.Document(40).value().type, 2);
}

TEST_F(SimDocFixtureTest, AdvertImagesArePngsOfTheirSizeAndABadRequestGivesNone)
{
    const std::string png = SimAdvertImage::Png(30, 12, "#00ff00");
    ASSERT_GT(png.size(), 8u);
    // Byte 0 of a PNG is not a letter; the name is in bytes 1 to 3.
    EXPECT_EQ(png.substr(1, 3), "PNG");
    Magick::Image image(Magick::Blob(png.data(), png.size()));
    EXPECT_EQ(image.columns(), 30u);
    EXPECT_EQ(image.rows(), 12u);
    const Magick::ColorRGB pixel = image.pixelColor(3, 3);
    EXPECT_NEAR(pixel.red(), 0.0, 0.01);
    EXPECT_NEAR(pixel.green(), 1.0, 0.01);
    EXPECT_NEAR(pixel.blue(), 0.0, 0.01);

    EXPECT_EQ(SimAdvertImage::Png(0, 12, "red"), "");
    // Besides the unknown name: five digits, a digit that is not hexadecimal, and six digits
    // without the leading #.
    for (const char* bad : {"no-such-colour", "#00ff0", "#00ff0g", "00ff00", ""})
        EXPECT_EQ(SimAdvertImage::Png(10, 12, bad), "") << bad;
}

}  // namespace
