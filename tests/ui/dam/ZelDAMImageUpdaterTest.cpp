// Refreshing a document's placed images from the asset store against the simulated server: which
// frames the run takes, one download per asset next to the document, the relinks, the messages and
// the session's placing-image flag.

#include "ui/dam/ZelDAMImageUpdater.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FakeModelUtils.h"
#include "WorkspaceFake.h"
#include "commonZi/KelDocument.h"
#include "commonZi/SavedTestDocument.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/KelTestBlobs.h"
#include "commonZi/ZiPlaceUtils.h"
#include "host/base/IDFile.h"
#include "host/base/UIDList.h"
#include "host/journal/Faults.h"
#include "host/links/ILinkManager.h"
#include "host/links/ILinksPanelUtils.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/UtilsBoss.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/SelectionHooks.h"
#include "testing/ui/ScriptedModalService.h"
#include "ui/dam/DamServerTestSupport.h"
#include "ui/dam/ZelDAMUpdateDlg.h"

namespace image_updater_test {

using namespace dam_test;

// Request code of the exchange-file download; the server script and the journal lookup in
// Downloads() both go by it.
constexpr int kInterchange = 99;
// The asset whose download the server refuses.
constexpr int kRefusedAsset = 13;

// A saved document in docs/ with one spread, opened with a view; the server answers each asset's
// exchange file as "asset<id>.png" (kRefusedAsset with an error).
class ImageUpdaterTest : public DamServerTest
{
protected:
    // Sets up the server, the test blobs, the workspace fake and the saved document before any
    // frame is made. The model-utils fake is kept because the tests read the placing-image calls
    // it records.
    void SetUp() override
    {
        DamServerTest::SetUp();
        InstallTestBlobs();
        modelUtils_ = InstallWorkspaceFake<FakeModelUtils>();
        ASSERT_NE(modelUtils_, nullptr);
        ASSERT_TRUE(OpenSavedTestDocument(document_, Folder()));
        png_ = WritePng("photo.png", 8);
        // The server hands out the bytes of a real PNG, so a downloaded asset is a file that can
        // be placed again. The script captures its own copy of them, as the local string ends with
        // SetUp.
        std::ifstream png(png_, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>());
        eps_ = files_ / "logo.eps";
        // A minimal EPS header with a bounding box, which gives the tests a link of the EPS kind
        // next to the PNG one.
        std::ofstream(eps_) << "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 20 10\n%%EndComments\nshowpage\n";
        // Parameter 0 of the request is the asset id and decides the answer: 12 yields a file
        // named "asset12.png", while kRefusedAsset yields error 36 and no file.
        server_.SetScript(kInterchange, [bytes](const SimRequest& request) {
            const int id = request.IntParam(0);
            if (id == kRefusedAsset)
                return SimAnswer::Error(36, L"no such binary");
            const std::string name = "asset" + std::to_string(id) + ".png";
            return SimAnswer::Data({SimValue::File("bin", name + ":" + std::to_string(bytes.size()), bytes,
                                                   std::wstring(name.begin(), name.end()))});
        });
    }

    // The document goes first, because its file lies under home_, which belongs to the base
    // fixture's setup.
    void TearDown() override
    {
        document_.Close();
        DamServerTest::TearDown();
    }

    // Folder of the saved document, and so also the place where the downloads are expected.
    fs::path Folder() const { return home_.Path() / "docs"; }

    // A graphic frame with the file placed in it (linked, or embedded) and the asset id.
    KelPageItem Frame(const fs::path& file, int binaryId, bool embed = false)
    {
        // All these frames share one rectangle on the first spread, so the tests tell them apart
        // by asset id and link, not by position. The order of the calls matters, since several
        // tests expect the downloads in that order.
        hs::DocBuilder doc(document_.GetUIDRef());
        const hs::UID spread = doc.GetSpreads().front();
        const hs::UID frame = doc.AddFrame(spread, {10, 10, 60, 60});
        // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_NE(doc.AddPlacedFile(frame, hs::IDFile(file), embed), hs::kInvalidUID) << file;
        KelPageItem item(hs::UIDRef(document_.GetUIDRef().GetDataBase(), frame));
        item.SetBinaryId(binaryId);
        return item;
    }

    // Runs the update with the dialog's toggles pressed and then its button ("btOk" or "btCancel");
    // that many message boxes are answered afterwards.
    void RunUpdate(const std::vector<juce::String>& toggles, const juce::String& button = "btOk", int messages = 0)
    {
        // The answers are queued before Update() is called, because the dialog and any message
        // boxes are shown and answered while that call is still running. The toggles are pressed
        // in the order given, the closing button last.
        modal_.AnswerDialog([toggles, button](VyJuceDialogComponent& dialog) {
            for (const juce::String& toggle : toggles)
                ScriptedModalService::PressButton(dialog, toggle);
            ScriptedModalService::PressButton(dialog, button);
        });
        for (int i = 0; i < messages; ++i)
            modal_.Answer(1);
        ZelDAMImageUpdater(document_.GetUIDRef()).Update();
    }

    // The asset ids asked for, in order.
    std::vector<int> Downloads()
    {
        // The journal is not cleared between runs, so a test that updates twice gets the ids of
        // both runs and has to allow for the earlier ones.
        std::vector<int> ids;
        for (const SimRequest& request : server_.Journal().RequestsForCode(kInterchange))
            ids.push_back(request.IntParam(0));
        return ids;
    }

    // Whether the frame now links the asset's file in the document's folder.
    bool LinksAsset(const KelPageItem& frame, int binaryId) const
    {
        // Compares only the end of the URI, so whatever stands before the file path does not
        // matter. The length is checked first, since the unsigned subtraction would wrap around
        // for a URI shorter than the path.
        const std::wstring uri = GetLinkFileURI(frame.GetUIDRef());
        const std::wstring expected = (Folder() / ("asset" + std::to_string(binaryId) + ".png")).wstring();
        return uri.size() >= expected.size() && uri.compare(uri.size() - expected.size(), expected.size(), expected) == 0;
    }

    std::vector<juce::String> Messages() const
    {
        // The scripted service records the update dialog as well as the message boxes; only the
        // alerts count as messages here.
        std::vector<juce::String> messages;
        for (const ScriptedRequest& request : modal_.Requests())
            if (request.kind == ScriptedRequest::Kind::Alert)
                messages.push_back(request.message);
        return messages;
    }

    ScriptedModalService modal_;
    FakeModelUtils* modelUtils_ = nullptr;
    KelDocument document_;
    fs::path png_;
    fs::path eps_;
};

// Checks the dialog alone, without a document or an update run: its layout, its starting choices
// and the two independent radio groups.
TEST_F(ImageUpdaterTest, TheDialogStartsAtAllItemsAndAllTypesAndItsTogglesSetTheChoices)
{
    ZelDAMUpdateDlg dialog;
    EXPECT_EQ(dialog.getWidth(), 445);
    EXPECT_EQ(dialog.getHeight(), 160);
    // As the click table below shows, the resource choice is 1 for selected items, 2 for all items
    // and 3 for the links panel; the image type is 1 for EPS and 2 for all types.
    EXPECT_EQ(dialog.GetResources(), 2);
    EXPECT_EQ(dialog.GetImageType(), 2);
    struct Control {
        const char* name;
        juce::Rectangle<int> bounds;
    };
    const Control controls[] = {
        {"grResources", {15, 15, 200, 90}}, {"tbAllItems", {20, 35, 180, 22}},   {"tbSelectedItems", {20, 55, 180, 22}},
        {"tbLinksPanel", {20, 75, 180, 22}}, {"grImageType", {230, 15, 200, 90}}, {"tbAllTypes", {235, 35, 180, 22}},
        {"tbEpsImages", {235, 55, 180, 22}}, {"btCancel", {350, 125, 80, 20}},    {"btOk", {245, 125, 80, 20}}};
    for (const Control& control : controls)
        EXPECT_EQ(ChildNamed<juce::Component>(dialog, control.name).getBounds(), control.bounds) << control.name;
    EXPECT_TRUE(ChildNamed<juce::ToggleButton>(dialog, "tbAllItems").getToggleState());
    EXPECT_TRUE(ChildNamed<juce::ToggleButton>(dialog, "tbAllTypes").getToggleState());

    // Each entry holds both choices as they stand after the click. The clicks build on one
    // another, and each changes only its own group: from (2, 2), selected items gives (1, 2), then
    // EPS gives (1, 1), then the links panel gives (3, 1).
    const std::pair<const char*, std::pair<int, int>> clicks[] = {{"tbSelectedItems", {1, 2}},
                                                                  {"tbEpsImages", {1, 1}},
                                                                  {"tbLinksPanel", {3, 1}},
                                                                  {"tbAllTypes", {3, 2}},
                                                                  {"tbAllItems", {2, 2}}};
    for (const auto& [toggle, choices] : clicks) {
        ScriptedModalService::PressButton(dialog, toggle);
        EXPECT_EQ(dialog.GetResources(), choices.first) << toggle;
        EXPECT_EQ(dialog.GetImageType(), choices.second) << toggle;
        EXPECT_TRUE(ChildNamed<juce::ToggleButton>(dialog, toggle).getToggleState()) << toggle;
    }
    // The links panel toggle was pressed two clicks earlier and must have been released when all
    // items was pressed.
    EXPECT_FALSE(ChildNamed<juce::ToggleButton>(dialog, "tbLinksPanel").getToggleState()) << "one radio per group";
}

TEST_F(ImageUpdaterTest, EpsImagesLeaveOtherLinksAloneAndAllTypesTakesEveryFrameWithAnAsset)
{
    // Both rounds use the same document, so in the second one the frames of the first are still
    // there. Four frames then carry the ids 11, 12, 11 and 12, yet two downloads are expected, one
    // per asset.
    for (const bool epsOnly : {true, false}) {
        SCOPED_TRACE(epsOnly ? "EPS images" : "All types");
        const KelPageItem raster = Frame(png_, 11);
        const KelPageItem eps = Frame(eps_, 12);
        // Marks where this round's downloads begin in the journal. Asset 12 is expected again in
        // the second round although its file already exists, so a download is remembered only
        // within one run.
        const int before = static_cast<int>(Downloads().size());
        RunUpdate(epsOnly ? std::vector<juce::String>{"tbEpsImages"} : std::vector<juce::String>{});
        const std::vector<int> downloads = Downloads();
        EXPECT_EQ(std::vector<int>(downloads.begin() + before, downloads.end()),
                  (epsOnly ? std::vector<int>{12} : std::vector<int>{11, 12}));
        // The PNG link keeps its file in the EPS round and is replaced only in the round for all
        // types.
        EXPECT_EQ(LinksAsset(raster, 11), !epsOnly);
        EXPECT_TRUE(LinksAsset(eps, 12));
        EXPECT_TRUE(fs::is_regular_file(Folder() / "asset12.png")) << "downloaded next to the document";
        EXPECT_EQ(raster.GetBinaryId(), 11);
        EXPECT_EQ(eps.GetBinaryId(), 12);
    }
    EXPECT_TRUE(Messages().empty());
}

// Frames of an EI not checked out, a checked-out EI and an edit-locked frame without EI, in a
// document by its id and read-only flag: only a writable system document passes over the first and
// the last.
TEST_F(ImageUpdaterTest, FramesNotCheckedOutAreSkippedOnlyInAWritableSystemDocument)
{
    struct Row {
        int documentId;
        bool readOnly;
        bool guarded;
    };
    // Only the first row is guarded: it has a document id and is writable. Id 0 lifts the guard in
    // the second row and the read-only flag lifts it in the third, so there all three frames are
    // relinked.
    const Row rows[] = {{500, false, true}, {0, false, false}, {500, true, false}};
    // The two EIs differ only in the last two flags; the frames tied to 5 stand for the case not
    // checked out, those tied to 6 for the checked-out one.
    document_.SetEiInfo(5, 0, 0, false, true);
    document_.SetEiInfo(6, 0, 0, true, false);
    // Counts up over all rows so that no two frames share an asset: the first row uses 21, 22 and
    // 23, the next 24 to 26. After the three frames are made, asset - 2 is the first of them and
    // asset the last.
    int asset = 20;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.documentId);
        SCOPED_TRACE(row.readOnly);
        document_.SetDocumentId(row.documentId);
        document_.SetReadOnly(row.readOnly);
        KelPageItem notCheckedOut = Frame(png_, ++asset);
        notCheckedOut.SetEiId(5);
        KelPageItem checkedOut = Frame(png_, ++asset);
        checkedOut.SetEiId(6);
        KelPageItem locked = Frame(png_, ++asset);
        // This frame gets no EI id, so the edit lock alone decides whether it is passed over.
        locked.SetEditLocked(true);
        ASSERT_TRUE(locked.IsEditLocked());
        RunUpdate({});
        EXPECT_EQ(LinksAsset(notCheckedOut, asset - 2), !row.guarded);
        EXPECT_TRUE(LinksAsset(checkedOut, asset - 1));
        EXPECT_EQ(LinksAsset(locked, asset), !row.guarded);
    }
}

// Separates two kinds of frames that are not downloaded: ids of zero or below leave the frame as
// it is, while a positive id on a frame without a linked file is reset to 0.
TEST_F(ImageUpdaterTest, AssetIdsOfZeroOrBelowAreSkippedAndAnEmbeddedOrUnlinkedImageLosesItsId)
{
    const KelPageItem ignored = Frame(png_, -1);
    const KelPageItem none = Frame(png_, 0);
    const KelPageItem embedded = Frame(png_, 31, true);
    hs::DocBuilder doc(document_.GetUIDRef());
    // A bare frame with nothing placed in it, so its id 32 has no link to go with it.
    KelPageItem empty(hs::UIDRef(document_.GetUIDRef().GetDataBase(),
                                 doc.AddFrame(doc.GetSpreads().front(), {100, 100, 150, 150})));
    empty.SetBinaryId(32);
    const KelPageItem linked = Frame(png_, 33);
    // Makes sure the image really is embedded; otherwise the lost id checked below would prove
    // nothing about embedding.
    ASSERT_TRUE(embedded.IsImageEmbedded());

    RunUpdate({});
    EXPECT_EQ(Downloads(), std::vector<int>{33});
    EXPECT_EQ(ignored.GetBinaryId(), -1);
    EXPECT_EQ(none.GetBinaryId(), 0);
    EXPECT_EQ(embedded.GetBinaryId(), 0);
    EXPECT_EQ(empty.GetBinaryId(), 0);
    EXPECT_TRUE(embedded.IsImageEmbedded()) << "not relinked";
    EXPECT_TRUE(GetLinkFileURI(ignored.GetUIDRef()).ends_with(L"photo.png"));
    EXPECT_TRUE(GetLinkFileURI(none.GetUIDRef()).ends_with(L"photo.png"));
    EXPECT_TRUE(LinksAsset(linked, 33));
}

TEST_F(ImageUpdaterTest, ThreeFramesOfOneAssetAreDownloadedOnceAndAllRelinkedWhileTheFlagIsSet)
{
    // A braced list is evaluated left to right, so the frames are created with the ids 40, 40, 41
    // and 40. The downloads follow the first appearance of each id, which gives 40 and then 41.
    const std::vector<KelPageItem> frames{Frame(png_, 40), Frame(eps_, 40), Frame(png_, 41), Frame(png_, 40)};
    RunUpdate({});
    EXPECT_EQ(Downloads(), (std::vector<int>{40, 41}));
    // The id is read back after the run, so a frame that lost its id would fail here too, as it
    // would be compared with the wrong file name.
    for (const KelPageItem& frame : frames)
        EXPECT_TRUE(LinksAsset(frame, frame.GetBinaryId()));
    // The flag goes on once and off once around the whole run, not once per frame.
    EXPECT_EQ(modelUtils_->placingImageCalls, (std::vector<bool>{true, false}));
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ImageUpdaterTest, SelectedItemsAndTheLinksPanelSelectionChooseTheFrames)
{
    const KelPageItem first = Frame(png_, 50);
    const KelPageItem second = Frame(png_, 51);
    hs::IDataBase* db = document_.GetUIDRef().GetDataBase();

    hs::UIDList selection(db);
    selection.Append(second.GetUIDRef().GetUID());
    // Only the second frame is selected, so the first must keep its link although it has an asset
    // id as well.
    hs::SetLayoutSelection(selection);
    RunUpdate({"tbSelectedItems"});
    EXPECT_EQ(Downloads(), std::vector<int>{51});
    EXPECT_FALSE(LinksAsset(first, 50));
    EXPECT_TRUE(LinksAsset(second, 51));

    // The links panel has the first frame's link selected: its placed object's parent is updated.
    const hs::InterfacePtr<hs::ILinkManager> manager(document_.GetUIDRef(), hs::IID_ILINKMANAGER);
    ASSERT_TRUE(manager);
    hs::UIDList links(db);
    // The link belongs to the placed object inside the frame, so it is looked up through the
    // frame's first child. The update has to go back from that object to its parent, which carries
    // the asset id.
    manager->GetLinksOfObject(first.GetFirstChildRef().GetUID(), links);
    ASSERT_EQ(links.Length(), 1);
    const hs::InterfacePtr<hs::ILinksPanelUtils> panel(hs::UtilsBoss::QueryUtils<hs::ILinksPanelUtils>());
    panel->SetSelectedLinks(links);
    RunUpdate({"tbLinksPanel"});
    // The 51 comes from the first run and only the 50 from this one, as the journal covers both.
    EXPECT_EQ(Downloads(), (std::vector<int>{51, 50}));
    EXPECT_TRUE(LinksAsset(first, 50));
    // The selection refers to the database of a document that TearDown closes, so it is emptied
    // here.
    panel->SetSelectedLinks(hs::UIDList());
}

// Two frames share the refused asset, so a second request for it would show that the failure had
// not been remembered. The refused frames keep both their link and their id, and the frame after
// them is still updated.
TEST_F(ImageUpdaterTest, ARefusedDownloadSkipsItsFramesWithoutAMessage)
{
    const KelPageItem refused = Frame(png_, kRefusedAsset);
    const KelPageItem again = Frame(png_, kRefusedAsset);
    const KelPageItem served = Frame(png_, 60);
    RunUpdate({});
    EXPECT_EQ(Downloads(), (std::vector<int>{kRefusedAsset, 60})) << "an empty path is remembered too";
    EXPECT_TRUE(GetLinkFileURI(refused.GetUIDRef()).ends_with(L"photo.png"));
    EXPECT_TRUE(GetLinkFileURI(again.GetUIDRef()).ends_with(L"photo.png"));
    EXPECT_EQ(refused.GetBinaryId(), kRefusedAsset);
    EXPECT_TRUE(LinksAsset(served, 60));
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(modelUtils_->placingImageCalls, (std::vector<bool>{true, false}));
}

TEST_F(ImageUpdaterTest, ADocumentWithoutAFileDownloadsNothing)
{
    // Built apart from the fixture's saved document and never saved, so it has no folder a
    // download could go to.
    hs::DocBuilder builder;
    builder.AddSpread(1);
    const KelDocument unsaved(builder.GetDocument());
    const hs::UID frame = builder.AddFrame(builder.GetSpreads().front(), {10, 10, 60, 60});
    ASSERT_NE(builder.AddPlacedFile(frame, hs::IDFile(png_)), hs::kInvalidUID);
    KelPageItem item(hs::UIDRef(builder.GetDataBase(), frame));
    item.SetBinaryId(90);
    // RunUpdate() works on document_, so the dialog for this other document is answered by hand.
    // It is confirmed with OK, which shows that the missing file, not a cancel, stops the run.
    modal_.AnswerDialog([](VyJuceDialogComponent& dialog) { ScriptedModalService::PressButton(dialog, "btOk"); });
    ZelDAMImageUpdater(unsaved.GetUIDRef()).Update();
    EXPECT_TRUE(Downloads().empty());
    EXPECT_TRUE(GetLinkFileURI(item.GetUIDRef()).ends_with(L"photo.png"));
    EXPECT_EQ(item.GetBinaryId(), 90);
}

TEST_F(ImageUpdaterTest, AFailedRelinkShowsThePathAndTheFramesErrorAndTheRunGoesOn)
{
    // Two different assets, so both are downloaded and each fails by itself at the relink; the
    // second message shows that the first failure did not end the run.
    Frame(png_, 70);
    Frame(png_, 71);
    host_->GetFaults().FailRelink(true);
    RunUpdate({}, "btOk", 2);
    EXPECT_EQ(Downloads(), (std::vector<int>{70, 71}));
    ASSERT_EQ(Messages().size(), 2u);
    for (int i = 0; i < 2; ++i) {
        // Gives asset70.png for the first message and asset71.png for the second, matching the
        // order of the frames.
        const std::wstring path = (Folder() / ("asset7" + std::to_string(i) + ".png")).wstring();
        EXPECT_EQ(Messages()[i], juce::String((L"Error placing: " + path +
                                               L"\nZelDev: ZiPageItem::RelinkContent Invalid page item relink")
                                                  .c_str()));
        // Request 0 is the update dialog itself, so the message boxes are requests 1 and 2.
        EXPECT_EQ(modal_.Requests()[i + 1].title, "Zel");
        EXPECT_EQ(modal_.Requests()[i + 1].iconKind, 2);
    }
    // The flag is cleared at the end even though both relinks failed.
    EXPECT_EQ(modelUtils_->placingImageCalls, (std::vector<bool>{true, false}));
}

TEST_F(ImageUpdaterTest, CancelChangesNothing)
{
    // In a confirmed run over all types an embedded image loses its id, so an id that is still 80
    // shows that the frames were not processed.
    const KelPageItem embedded = Frame(png_, 80, true);
    const KelPageItem linked = Frame(png_, 81);
    // A toggle is pressed before cancelling, so a changed choice must not start anything either.
    RunUpdate({"tbEpsImages"}, "btCancel");
    EXPECT_TRUE(Downloads().empty());
    EXPECT_EQ(embedded.GetBinaryId(), 80);
    EXPECT_TRUE(GetLinkFileURI(linked.GetUIDRef()).ends_with(L"photo.png"));
    EXPECT_TRUE(modelUtils_->placingImageCalls.empty());
}

} // namespace image_updater_test
