// The document store's data sets: a sound one builds its documents, pages, EIs and files (an advert
// with its file placed, as the engine leaves it); a faulty one stops with an error that says where,
// and never crashes.

#include "testing/docstore/SimDocStoreDataSet.h"

#include "TestTemporaryHome.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPage.h"
#include "commonZi/KelPageItem.h"
#include "host/export/SnapshotImageAccessor.h"
#include "host/export/SnapshotUtilsEx.h"
#include "host/links/detail/LinkModel.h"
#include "testing/docstore/SimAdvertImage.h"
#include "testing/docstore/SimDocListing.h"
#include "testing/docstore/SimDocStore.h"
#include "testing/docstore/SimDocStoreHost.h"

#include <Magick++.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

// Loads JSON data sets into a SimDocStore and checks the outcome from several sides: the stored
// records, the listing and page items of a version written out, and the store's answers to
// requests. Faulty data sets run through the same fixture as parameterised rows, each pairing a
// JSON text with the exact error expected. Load comes first in each test, since it fills the store
// that the later steps read, and its ErrorText explains a failure.
class SimDocStoreDataSetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        home_.UseAsHome();
        // A fatal failure in SetUp keeps the test body from running, so no test builds documents
        // without the host.
        ASSERT_TRUE(host_.IsLoaded());
    }

    // store_ reads home_.Path() in its initialiser, so home_ has to be declared before it.
    TestTemporaryHome home_;
    SimDocStoreHost host_;
    SimDocStore store_{home_.Path() / "store"};
    SimDocStoreDataSet dataSet_;
};

// Two documents cover the given values and the defaults: 2101 sets its type and has frames, an EI
// and an advert, while 2201 leaves its type out and turns facing pages off.
TEST_F(SimDocStoreDataSetTest, ASoundDataSetBuildsItsDocumentsAndFiles)
{
    const std::string json = R"({
      "documents": [
        {"id": 2101, "type": 2, "file": "plantilla.indd", "pages": [
          {"id": 301, "frames": [{"bounds": [10, 10, 200, 60], "text": "Hola [NOMBRE]", "replaceTags": true},
                                 {"bounds": [10, 100, 200, 160], "template": true, "boxId": 9}]},
          {"id": 302},
          {"id": 303, "ei": 41, "frames": [{"bounds": [0, 0, 50, 50], "advert": 77, "virtualPath": 55}]}],
         "eis": [{"id": 41, "extraId": 141, "type": 3, "page": 303}]},
        {"id": 2201, "file": "suelta.indd", "facingPages": false, "pageWidth": 300, "pageHeight": 400,
         "pages": [{"id": 401}, {"id": 402, "order": 7}]}
      ],
      "virtualPaths": [{"id": 55, "name": "anuncio.png", "width": 16, "height": 8, "colour": "blue"}],
      "preferences": {"3": {"kind": "int", "value": 5}}
    })";
    ASSERT_TRUE(dataSet_.Load(json, store_)) << dataSet_.ErrorText();

    const SimStoredDocument templateDoc = store_.Document(2101).value();
    EXPECT_EQ(templateDoc.type, 2);
    EXPECT_EQ(templateDoc.fileName, L"plantilla.indd");
    std::vector<std::pair<int, int>> pages;
    for (const SimStoredDocument::Page& page : templateDoc.pages)
        pages.emplace_back(page.pageId, page.side);
    // The JSON names no sides. With facing pages left at the default, the three pages get 2, 3, 2.
    EXPECT_EQ(pages, (std::vector<std::pair<int, int>>{{301, 2}, {302, 3}, {303, 2}}));
    EXPECT_EQ(templateDoc.pages[2].eiId, 41);
    ASSERT_EQ(templateDoc.eis.size(), 1u);
    EXPECT_EQ(templateDoc.eis[0].extraId, 141);

    // Document 2201 gives no type, so this is the default.
    EXPECT_EQ(store_.Document(2201).value().type, 1);
    const std::filesystem::path singlePath = home_.Path() / "suelta.hsd";
    ASSERT_TRUE(store_.WriteVersion(2201, 1, singlePath));
    SimDocListing listing;
    ASSERT_TRUE(listing.List(singlePath)) << listing.ErrorText();
    EXPECT_EQ(listing.Text(), "document id=2201 type=1 version=1 lastBox=0\n"
                              "page 1 id=401 side=1 order=1\n"
                              "page 2 id=402 side=1 order=7\n")
        << "single pages; the order is the number unless given";

    const std::filesystem::path path = home_.Path() / "plantilla.hsd";
    ASSERT_TRUE(store_.WriteVersion(2101, 1, path));
    KelDocument reopened;
    ASSERT_TRUE(reopened.Open(path.wstring(), false));
    std::vector<KelPageItem> items;
    // The items are read from the reopened file, not from the data set, so the flags checked below
    // have been through a save.
    reopened.GetPageItems(items, true, false, false, false);
    int templates = 0;
    int replacing = 0;
    int adverts = 0;
    for (const KelPageItem& item : items) {
        // Each counter matches one frame of the JSON: box 9 is the template, the text frame
        // replaces tags, and advert 77 has type 1 and virtual path 55. A flag that leaked to
        // another frame would raise the template or the replacing count above 1, as long as box 9
        // is the only box of that number.
        templates += item.IsTemplate() && item.GetBoxId() == 9 ? 1 : 0;
        replacing += item.IsReplaceTags() ? 1 : 0;
        adverts += item.GetType() == 1 && item.GetId() == 77 && item.GetVirtualPathId() == 55 ? 1 : 0;
    }
    // One comparison of all three counts, so a failure prints them together.
    EXPECT_EQ(std::vector<int>({templates, replacing, adverts}), std::vector<int>({1, 1, 1}));
    reopened.Close();

    SimRequest download;
    // Command 187 takes the id of a virtual path, here 55, and is answered with one data item
    // holding the file's bytes.
    download.commandType = 187;
    download.params = SimValue::Array({SimValue::Int(55)});
    const std::optional<SimAnswer> file = store_.Answer(download);
    ASSERT_TRUE(file.has_value());
    ASSERT_TRUE(file->data.has_value() && file->data->size() == 1u);
    EXPECT_EQ((*file->data)[0].bytes.substr(1, 3), "PNG");
    SimRequest preferences;
    // Here 55 is the command's code; it has nothing to do with virtual path 55 above. The answer
    // is an array indexed by the preference's number, so key "3" of the JSON is read back at index
    // 3.
    preferences.commandType = 55;
    const std::optional<SimAnswer> answered = store_.Answer(preferences);
    ASSERT_TRUE(answered.has_value());
    ASSERT_TRUE(answered->data.has_value());
    EXPECT_EQ(answered->data->at(3).number, 5);
}

// Photograph-like virtual-path files: JPEG or PNG by the name, of the size asked, of many colours
// (not one), the same for the same id; a text frame set in a named family builds.
TEST_F(SimDocStoreDataSetTest, PhotoFilesAreJpegOrPngOfManyColoursAndTextTakesItsFamily)
{
    // The family of the text frame is covered by Load succeeding: the document has to build with
    // it. The two files differ only in id and in the extension of their name, which decides the
    // format.
    const std::string json = R"({
      "documents": [{"id": 2201, "file": "pagina.indd", "pages": [
        {"id": 401, "frames": [{"bounds": [0, 0, 200, 50], "text": "Serif", "font": "DejaVu Serif"}]}]}],
      "virtualPaths": [{"id": 55, "name": "foto.jpg", "width": 120, "height": 60, "photo": true},
                       {"id": 56, "name": "foto.png", "width": 120, "height": 60, "photo": true}]
    })";
    ASSERT_TRUE(dataSet_.Load(json, store_)) << dataSet_.ErrorText();
    for (const auto& [id, magick] : std::vector<std::pair<int, std::string>>{{55, "JPEG"}, {56, "PNG"}}) {
        SimRequest download;
        download.commandType = 187;
        download.params = SimValue::Array({SimValue::Int(id)});
        const std::optional<SimAnswer> file = store_.Answer(download);
        ASSERT_TRUE(file.has_value() && file->data.has_value() && file->data->size() == 1u);
        const std::string& bytes = (*file->data)[0].bytes;
        Magick::Image image;
        // Magick++ finds the format from the bytes, so magick() below tells what the file really
        // is and not what its name claims.
        image.read(Magick::Blob(bytes.data(), bytes.size()));
        EXPECT_EQ(std::vector<std::string>({image.magick(), std::to_string(image.columns()), std::to_string(image.rows())}),
                  std::vector<std::string>({magick, "120", "60"}));
        // The image has 120 x 60 = 7200 pixels, and a file of one plain colour would count 1. The
        // limit of 1000 is far from both.
        EXPECT_GT(image.totalColors(), 1000u) << magick;
        // The id is passed to Photo as its third argument. Making the picture a second time and
        // comparing all bytes shows that the same size, id and format give the same file, so tests
        // may rely on it from run to run.
        EXPECT_EQ(bytes, SimAdvertImage::Photo(120, 60, static_cast<unsigned>(id), magick));
    }
}

// Both adverts name virtual path 55 but only 77 asks to be placed, so the second one shows that a
// virtual path alone makes no link.
TEST_F(SimDocStoreDataSetTest, AnAdvertBuiltPlacedIsLinkedToAFileThatIsGoneAndStillShowsItsPicture)
{
    const std::string json = R"({
      "documents": [{"id": 2201, "file": "pagina.indd", "pages": [
        {"id": 401, "frames": [{"bounds": [0, 0, 100, 50], "advert": 77, "virtualPath": 55, "placed": true},
                               {"bounds": [0, 100, 100, 150], "advert": 78, "virtualPath": 55}]}]}],
      "virtualPaths": [{"id": 55, "name": "anuncio.png", "width": 16, "height": 8, "colour": "blue"}]
    })";
    ASSERT_TRUE(dataSet_.Load(json, store_)) << dataSet_.ErrorText();
    const std::filesystem::path path = home_.Path() / "pagina.hsd";
    ASSERT_TRUE(store_.WriteVersion(2201, 1, path));
    SimDocListing listing;
    ASSERT_TRUE(listing.List(path)) << listing.ErrorText();
    EXPECT_NE(listing.Text().find("id=77 path=55 link=\"anuncio.png\""), std::string::npos) << listing.Text();
    EXPECT_NE(listing.Text().find("id=78 path=55 link=\"\""), std::string::npos) << "not placed unless asked";

    KelDocument reopened;
    ASSERT_TRUE(reopened.Open(path.wstring(), false));
    std::vector<KelPageItem> items;
    reopened.GetPageItems(items, true, false, false, false);
    // The item is found by its advert id, so the test does not depend on the order in which
    // GetPageItems returns the two frames.
    const auto placed = std::find_if(items.begin(), items.end(), [](const KelPageItem& item) { return item.GetId() == 77; });
    ASSERT_NE(placed, items.end());
    hs::IDataBase* db = placed->GetUIDRef().GetDataBase();
    // The link hangs on the content inside the frame, not on the frame itself: first the frame's
    // content is looked up, then that content's link, then the link's path.
    const hs::UID content = hs::links::ContentOf(db, placed->GetUIDRef().GetUID());
    ASSERT_NE(content, hs::kInvalidUID);
    const std::filesystem::path linked = hs::links::LinkPath(db, hs::links::LinkOf(db, content));
    EXPECT_EQ(linked.filename(), "anuncio.png");
    // With no file at the linked path, the pixel checked below can only come from what the
    // document itself holds.
    EXPECT_FALSE(std::filesystem::exists(linked)) << "the file the advert was placed from is gone";
    hs::SnapshotUtilsEx snapshot(placed->GetUIDRef(), 1.0, 1.0, 72.0, 72.0);
    std::unique_ptr<hs::SnapshotImageAccessor> accessor(snapshot.CreateAGMImageAccessor());
    ASSERT_TRUE(accessor);
    // Row 4, column 8, at three bytes a pixel: the middle of the 16 x 8 picture, away from its
    // edges. GetRowBytes gives the step from row to row, which may be larger than the width times
    // three.
    const hs::uchar* pixel = accessor->GetBaseAddr() + 4 * accessor->GetRowBytes() + 8 * 3;
    EXPECT_EQ((std::array<int, 3>{pixel[0], pixel[1], pixel[2]}), (std::array<int, 3>{0, 0, 255}))
        << "the 16 x 8 picture at the frame's top-left, drawn from the document's proxy";
    // The accessor is released while the document its pixels were drawn from is still open.
    accessor.reset();
    reopened.Close();
}

// One row of the faulty table. The name also becomes part of the test's name, so it must be unique
// and hold only letters, digits and underscores.
struct FaultyDataSet {
    const char* name;
    std::string json;
    std::string error;
};

// googletest finds this by argument-dependent lookup and prints the row's name; without it a
// failure would show the struct as raw bytes.
void PrintTo(const FaultyDataSet& row, std::ostream* out) { *out << row.name; }

// Deriving from the fixture gives each row its own home, host and empty store, so a document left
// by one row cannot disturb the next.
class SimDocStoreFaultyDataSetTest : public SimDocStoreDataSetTest, public ::testing::WithParamInterface<FaultyDataSet>
{
};

TEST_P(SimDocStoreFaultyDataSetTest, StopsWithAnErrorNamingWhere)
{
    EXPECT_FALSE(dataSet_.Load(GetParam().json, store_));
    // The whole text is compared, so the path to the faulty element and its index, counted from 0,
    // are part of what is promised. Rewording an error means changing its row.
    EXPECT_EQ(dataSet_.ErrorText(), GetParam().error);
}

// The rest of a sound document after its id, without the closing brace, which the rows add. They
// start from a std::string because two character pointers cannot be joined with +.
const char* const kOnePage = R"("file": "a.indd", "pages": [{"id": 1}])";

// Several rows have more than one gap, so they also fix which check comes first: id_text has
// neither file nor pages, yet the error must be about the id. In id_too_large, 4294967296 is 2^32,
// which would become 0 if it were cut to 32 bits before the range check. In bounds_reversed, left
// 50 is not below right 10. In placed_without_its_file, the advert names path 5 but the data set
// lists no virtual paths.
INSTANTIATE_TEST_SUITE_P(
    Rows, SimDocStoreFaultyDataSetTest,
    ::testing::Values(
        FaultyDataSet{"not_json", R"({"documents": [)", "data set: not a JSON object"},
        FaultyDataSet{"not_an_object", "[1, 2]", "data set: not a JSON object"},
        FaultyDataSet{"documents_not_an_array", R"({"documents": 3})", "data set.documents: an array"},
        FaultyDataSet{"id_missing", R"({"documents": [{"file": "a.indd", "pages": [{}]}]})",
                      "documents[0].id: missing"},
        FaultyDataSet{"id_twice", std::string(R"({"documents": [{"id": 4, )") + kOnePage + R"(}, {"id": 4, )" +
                                      kOnePage + "}]}",
                      "documents[1].id: document 4 given twice"},
        FaultyDataSet{"id_text", R"({"documents": [{"id": "4"}]})", "documents[0].id: a whole number"},
        FaultyDataSet{"id_too_large", R"({"documents": [{"id": 4294967296}]})",
                      "documents[0].id: from 1 to 2147483647"},
        FaultyDataSet{"no_pages", R"({"documents": [{"id": 4, "file": "a.indd", "pages": []}]})",
                      "documents[0].pages: 1 to 200 pages"},
        FaultyDataSet{"no_file", R"({"documents": [{"id": 4, "pages": [{}]}]})", "documents[0].file: a file name"},
        FaultyDataSet{"bad_type", std::string(R"({"documents": [{"id": 4, "type": 3, )") + kOnePage + "}]}",
                      "documents[0].type: from 1 to 2"},
        FaultyDataSet{"huge_page", std::string(R"({"documents": [{"id": 4, "pageWidth": 1e9, )") + kOnePage + "}]}",
                      "documents[0].pageWidth: a number above 0 and at most 10000"},
        FaultyDataSet{"bounds_reversed",
                      R"({"documents": [{"id": 4, "file": "a.indd", "pages": [{"frames": [{"bounds": [50, 0, 10, 10]}]}]}]})",
                      "documents[0].pages[0].frames[0].bounds: four numbers, left < right, top < bottom"},
        FaultyDataSet{"bounds_short",
                      R"({"documents": [{"id": 4, "file": "a.indd", "pages": [{"frames": [{"bounds": [0, 0, 10]}]}]}]})",
                      "documents[0].pages[0].frames[0].bounds: four numbers, left < right, top < bottom"},
        FaultyDataSet{"flag_not_bool",
                      R"({"documents": [{"id": 4, "file": "a.indd", "pages": [{"frames": [{"bounds": [0, 0, 9, 9], "template": 1}]}]}]})",
                      "documents[0].pages[0].frames[0].template: true or false"},
        FaultyDataSet{"huge_image", R"({"virtualPaths": [{"id": 5, "name": "a.png", "width": 90000}]})",
                      "virtualPaths[0].width: from 1 to 2000"},
        FaultyDataSet{"bad_colour", R"({"virtualPaths": [{"id": 5, "name": "a.png", "colour": "no-such-colour"}]})",
                      "virtualPaths[0].colour: no image of colour \"no-such-colour\""},
        FaultyDataSet{"placed_without_its_file",
                      R"({"documents": [{"id": 4, "file": "a.indd", "pages": [{"frames": [{"bounds": [0, 0, 9, 9], "advert": 1, "virtualPath": 5, "placed": true}]}]}]})",
                      "documents[0].pages[0].frames[0].virtualPath: no virtual-path file of the data set to place"},
        FaultyDataSet{"file_name_with_a_folder", R"({"virtualPaths": [{"id": 5, "name": "../a.png"}]})",
                      "virtualPaths[0].name: a file name"},
        FaultyDataSet{"bad_preference", R"({"preferences": {"40": {"kind": "int", "value": 1}}})",
                      "preferences.40: the element's number, 0 to 36"}),
    [](const ::testing::TestParamInfo<FaultyDataSet>& info) { return std::string(info.param.name); });

}  // namespace
