// Dragging an asset from the asset panel onto the layout through the host stand-in: the drag carries
// the last selected binary; graphic frames take it (a filled one in place of its content); the drop downloads the asset's
// exchange file next to the document, places it and stores the id in the frame.

#include "ui/dam/ZelDAMPanel.h"

#include "host/commands/CommandProcessor.h"

#include "DAMActionsTest.h"
#include "commonZi/KelDocument.h"
#include "commonZi/SavedTestDocument.h"
#include "commonZi/KelPageItem.h"
#include "host/base/IDFile.h"
#include "host/documents/DocumentConstants.h"
#include "host/dragdrop/DropIDs.h"
#include "host/dragdrop/DropTargets.h"
#include "host/dragdrop/IDataExchangeHandler.h"
#include "host/dragdrop/IDragDropController.h"
#include "host/dragdrop/IDragDropTargetFlavorHelper.h"
#include "host/framework/PlugIn.h"
#include "host/layout/items/IGraphicFrameData.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/plugins/PlugInResources.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TextBuilder.h"
#include "host/views/HostUI.h"
#include "host/views/ViewIDs.h"
#include "ui/browser/QueryDefinitionRows.h"
#include "ui/browser/list/VyItemsList.h"
#include "ui/dam/IVyDAMScrapData.h"
#include "ui/dam/VyDAMMainComp.h"
#include "ui/dam/ZelDAMResources.h"
#include "ui/toolkit/VyPostInitManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using namespace config_cache_test;

constexpr int kInterchange = 99;
constexpr int kRunBinaryQuery = 267;
// A small PNG image's bytes.
std::string PngBytes()
{
    juce::Image image(juce::Image::RGB, 8, 8, true);
    image.clear(image.getBounds(), juce::Colours::orange);
    juce::MemoryOutputStream stream;
    juce::PNGImageFormat().writeImageToStream(image, stream);
    // Built from pointer and length because PNG data contains zero bytes, at which a plain C
    // string would end.
    return std::string(static_cast<const char*>(stream.getData()), stream.getDataSize());
}

// A server answer with one file attached, its name followed by a colon and the byte count. The
// name goes in unchecked, so a test can also pass one with a path, such as "../x.png".
SimAnswer InterchangeFile(const std::string& name)
{
    const std::string bytes = PngBytes();
    // Widens char by char, which is right for plain ASCII names like the ones used here.
    const std::wstring wide(name.begin(), name.end());
    return SimAnswer::Data({SimValue::File("bin", name + ":" + std::to_string(bytes.size()), bytes, wide)});
}

// A saved document in docs/ with two empty graphic frames, one holding content and a text frame,
// opened with a view; the DAM registrations loaded as a plug-in.
class DAMDragDropTest : public dam_actions_test::DAMActionsTest
{
protected:
    // The server's answers are in place before a test builds its panel, and the frames are made
    // anew for every test, so each test starts with three frames that carry no asset id.
    void SetUp() override
    {
        DAMActionsTest::SetUp();
        // The resources are static and outlive a single test, while SetUp runs for each one. The
        // check keeps the registrations from being added a second time.
        if (resources_.bosses.empty())
        {
            resources_.id = hs::PluginID(0x7F107405);
            resources_.name = "dam-test";
            AddDAMResources(resources_);
        }
        ASSERT_TRUE(host_.LoadPlugIn(&plugin_));
        server_.SetAnswer(query_definition_rows::kGetQueryDef, query_definition_rows::LinesAnswer({}));
        // The query yields assets 501, 503 and 504. The ids have a gap and are far from the row
        // numbers 0 to 2, so a row taken for an id would show up in the tests.
        server_.SetAnswer(kRunBinaryQuery,
                          SimAnswer::Data({SimValue::Array({}), I(3),
                                           SimValue::Array({SimServerRow::ServerObject(16, 501).ToValue(),
                                                            SimServerRow::ServerObject(16, 503).ToValue(),
                                                            SimServerRow::ServerObject(16, 504).ToValue()})}));

        ASSERT_TRUE(OpenSavedTestDocument(document_, Folder()));
        hs::DocBuilder doc(document_.GetUIDRef());
        const hs::UID spread = doc.GetSpreads().front();
        // The drop points of the tests follow from these rectangles: {20, 20} falls into empty_,
        // {420, 20} into second_, {60, 250} into filled_ and {250, 50} into text_.
        empty_ = doc.AddFrame(spread, {10, 10, 110, 110});
        second_ = doc.AddFrame(spread, {400, 10, 500, 110});
        filled_ = doc.AddFrame(spread, {10, 200, 110, 300});
        // Gives filled_ a content item without any asset id, so its id stays 0 until a test sets
        // one.
        doc.AddItem(hs::kFrameItemBoss, filled_, {0, 0, 40, 40});
        text_ = hs::TextBuilder(doc).AddTextFrame(spread, {200, 10, 300, 110});
    }

    // The document is closed first, while the base fixture it was opened with is still set up.
    void TearDown() override
    {
        document_.Close();
        DAMActionsTest::TearDown();
    }

    fs::path Folder() const { return home_.Path() / "docs"; }

    /// A drag from the panel with its list's current selection; false when it added nothing.
    bool Drag(ZelDAMPanel& panel, hs::uint32 flavor = kVyDAMFlavor)
    {
        hs::InterfacePtr<hs::IDragDropController> controller(
            hs::CreateObject2<hs::IDragDropController>(hs::kDragDropControllerBoss));
        bool added = false;
        if (flavor == kVyDAMFlavor)
        {
            added = panel.DoAddDragContent(controller.get());
        }
        else
        {
            // A foreign flavour is put on the controller directly, without the panel, so such a
            // drag needs no selection and always counts as added.
            controller->AddFlavor(flavor, controller->AddDragItem(1));
            added = true;
        }
        // When the panel added nothing, null is set in place of the controller, so the targets are
        // not given an empty drag.
        host_->GetUI().GetDropTargets().SetDrag(added ? controller.get() : nullptr);
        return added;
    }

    bool Drop(const hs::PMPoint& at) { return hs::DropTargets::DropAt(at); }

    // Reads the id from the frame, not from the content inside it. A frame that never took an
    // asset answers 0.
    hs::int32 BinaryIdOf(hs::UID frame) const
    {
        return KelPageItem(hs::UIDRef(document_.GetUIDRef().GetDataBase(), frame)).GetBinaryId();
    }

    // Also false for an item that has no graphic frame data at all.
    bool HasContent(hs::UID frame) const
    {
        const hs::InterfacePtr<hs::IGraphicFrameData> data(hs::UIDRef(document_.GetUIDRef().GetDataBase(), frame),
                                                           hs::IID_IGRAPHICFRAMEDATA);
        return data && data->GetContentUID() != hs::kInvalidUID;
    }

    // The asset ids asked for, in order and with repeats, so a test can check the number of
    // downloads and their targets in one comparison.
    std::vector<int> InterchangeRequests()
    {
        std::vector<int> ids;
        for (const SimRequest& request : server_.Journal().RequestsForCode(kInterchange))
            ids.push_back(request.IntParam(0));
        return ids;
    }

    // Full paths of the regular files at any depth. Taken before and after an action, two such
    // sets show which files are new.
    std::set<fs::path> FilesUnder(const fs::path& root) const
    {
        std::set<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (entry.is_regular_file())
                files.insert(entry.path());
        return files;
    }

    // The host (of the base fixture) outlives the members: the plug-in must outlive the host.
    static inline hs::PlugInResources resources_;
    static inline hs::PlugIn plugin_{&resources_};
    KelDocument document_;
    hs::UID empty_ = hs::kInvalidUID;
    hs::UID second_ = hs::kInvalidUID;
    hs::UID filled_ = hs::kInvalidUID;
    hs::UID text_ = hs::kInvalidUID;
};

TEST_F(DAMDragDropTest, TheDragCarriesTheLastOfThreeSelectedBinariesAndNoOutline)
{
    VyPostInitManager::GetInstance().RunPostInit();
    ZelDAMPanel panel(nullptr);
    // Fills the list from the answer prepared in SetUp. It has to come before any selection, since
    // until then there are no rows to select.
    panel.GetMainComp().QuerySelected(1);
    ASSERT_EQ(panel.GetMainComp().GetList().GetItems().size(), 3u);
    EXPECT_FALSE(Drag(panel)) << "nothing selected";

    // Selects the rows of 501, 503 and 504. Only one asset can travel with the drag, and it has to
    // be the last, 504.
    panel.GetMainComp().GetList().GetTable()->selectRangeOfRows(0, 2);
    hs::InterfacePtr<hs::IDragDropController> controller(
        hs::CreateObject2<hs::IDragDropController>(hs::kDragDropControllerBoss));
    ASSERT_TRUE(panel.DoAddDragContent(controller.get()));
    EXPECT_TRUE(controller->HasFlavor(kVyDAMFlavor));
    // The data must be internalized before the target handler is asked for; the scrap data below
    // is read from that handler, as a drop target would do.
    ASSERT_EQ(controller->InternalizeDragData(kVyDAMFlavor), hs::kSuccess);
    const hs::InterfacePtr<hs::IDataExchangeHandler> handler(controller->QueryTargetHandler());
    const hs::InterfacePtr<IVyDAMScrapData> scrap(handler, IID_IVYDAMSCRAPDATA);
    ASSERT_TRUE(scrap);
    EXPECT_EQ(scrap->GetBinaryId(), 504);

    // Starts with its own address, a value that is certainly not null, so a null afterwards proves
    // that the panel wrote the region and did not just leave it alone.
    hs::SysRgn region = reinterpret_cast<hs::SysRgn>(&region);
    EXPECT_TRUE(panel.DoMakeDragOutlineRegion(region));
    EXPECT_EQ(region, nullptr);
}

TEST_F(DAMDragDropTest, AnEmptyFrameTakesTheAssetOnceForEachDrop)
{
    server_.SetAnswer(kInterchange, InterchangeFile("pic.png"));
    VyPostInitManager::GetInstance().RunPostInit();
    ZelDAMPanel panel(nullptr);
    panel.GetMainComp().QuerySelected(1);
    panel.GetMainComp().GetList().SelectItemById(503);

    ASSERT_TRUE(Drag(panel));
    EXPECT_TRUE(Drop({20, 20}));
    // The second drop gets a drag of its own, built from the selection that is still in the list.
    ASSERT_TRUE(Drag(panel));
    EXPECT_TRUE(Drop({420, 20}));

    EXPECT_EQ(InterchangeRequests(), (std::vector<int>{503, 503})) << "one download per drop";
    EXPECT_TRUE(fs::is_regular_file(Folder() / "pic.png"));
    for (hs::UID frame : {empty_, second_})
    {
        EXPECT_TRUE(HasContent(frame));
        EXPECT_EQ(BinaryIdOf(frame), 503);
    }
}

// Both drags start properly; it is the target that turns them down. A refusal must come before the
// download, so no interchange request may be in the journal.
TEST_F(DAMDragDropTest, TextFramesAndOtherFlavoursAreRefused)
{
    server_.SetAnswer(kInterchange, InterchangeFile("pic.png"));
    VyPostInitManager::GetInstance().RunPostInit();
    ZelDAMPanel panel(nullptr);
    panel.GetMainComp().QuerySelected(1);
    panel.GetMainComp().GetList().SelectItemById(501);

    ASSERT_TRUE(Drag(panel));
    EXPECT_FALSE(Drop({250, 50})) << "a text frame";
    // Aimed at the empty frame, which does take the panel's own flavour, so the flavour alone can
    // be the reason for the refusal.
    ASSERT_TRUE(Drag(panel, 0x4D47));
    EXPECT_FALSE(Drop({20, 20})) << "a foreign flavour";
    EXPECT_TRUE(InterchangeRequests().empty());
    EXPECT_FALSE(HasContent(empty_));
    EXPECT_EQ(BinaryIdOf(filled_), 0);
}

// A frame that holds a picture takes the dropped one in its place (the old content goes); one undo
// brings the old content back.
TEST_F(DAMDragDropTest, AFilledFrameHasItsContentReplacedAndOneUndoBringsItBack)
{
    server_.SetAnswer(kInterchange, InterchangeFile("pic.png"));
    VyPostInitManager::GetInstance().RunPostInit();
    ZelDAMPanel panel(nullptr);
    panel.GetMainComp().QuerySelected(1);
    panel.GetMainComp().GetList().SelectItemById(501);
    hs::IDataBase* db = document_.GetUIDRef().GetDataBase();
    // Looks the content up anew on every call, because the drop and the undo both change which
    // item the frame holds.
    const auto content = [&] {
        const hs::InterfacePtr<hs::IGraphicFrameData> data(hs::UIDRef(db, filled_), hs::IID_IGRAPHICFRAMEDATA);
        return data ? data->GetContentUID() : hs::kInvalidUID;
    };
    const hs::UID before = content();
    ASSERT_NE(before, hs::kInvalidUID);
    // The picture an earlier drop placed.
    KelPageItem(hs::UIDRef(db, filled_)).SetBinaryId(77);
    // Counted after the id 77 was set, so that change cannot be mistaken for a step of the drop.
    const hs::int32 steps = host_->GetCommands().GetUndoStepCount(db);

    ASSERT_TRUE(Drag(panel));
    EXPECT_TRUE(Drop({60, 250}));
    EXPECT_EQ(InterchangeRequests(), (std::vector<int>{501}));
    const hs::UID after = content();
    ASSERT_NE(after, hs::kInvalidUID);
    EXPECT_NE(after, before);
    // The old item must be gone from the database, not merely detached from the frame. The text is
    // what a failure prints.
    EXPECT_FALSE(db->IsValidUID(before)) << "the old content stays";
    EXPECT_EQ(db->GetClass(after), hs::kImageItemBoss);
    EXPECT_EQ(BinaryIdOf(filled_), 501);
    // Removing the old content, placing the new and storing the id make up one step together. With
    // more steps, a single undo would leave the frame half changed.
    EXPECT_EQ(host_->GetCommands().GetUndoStepCount(db), steps + 1);

    ASSERT_TRUE(host_->GetCommands().Undo(db));
    EXPECT_EQ(content(), before);
    EXPECT_TRUE(db->IsValidUID(before));
    EXPECT_FALSE(db->IsValidUID(after));
    // The id returns along with the content; otherwise the old picture would carry the id of the
    // asset that was just undone.
    EXPECT_EQ(BinaryIdOf(filled_), 77);
}

// Both drops reach the server and fail on its answer: first a file name that leads out of the
// folder, then an answer without a file. Neither may leave content or an id in the frame.
TEST_F(DAMDragDropTest, AssetZeroAndAServerNameWithAPathFailWithoutWritingOutsideTheFolder)
{
    VyPostInitManager::GetInstance().RunPostInit();
    ZelDAMPanel panel(nullptr);
    panel.GetMainComp().QuerySelected(1);
    panel.GetMainComp().GetList().SelectItemById(504);
    // Taken once the panel is ready and before the first drop, so files written up to here do not
    // count as new.
    const std::set<fs::path> before = FilesUnder(home_.Path());

    // Seen from the docs folder this name leads to x.png directly in the home folder, which is the
    // place checked further down.
    server_.SetAnswer(kInterchange, InterchangeFile("../x.png"));
    ASSERT_TRUE(Drag(panel));
    EXPECT_FALSE(Drop({20, 20}));

    // A drag whose scrap data the source never set: asset 0 is asked for, nothing comes.
    server_.SetAnswer(kInterchange, SimAnswer::Data({}));
    hs::InterfacePtr<hs::IDragDropController> bare(
        hs::CreateObject2<hs::IDragDropController>(hs::kDragDropControllerBoss));
    // The controller's own handler is made the source without an asset id ever being put into it.
    // The flavour is still added, so the frame accepts the drag and the drop goes as far as the
    // request.
    const hs::InterfacePtr<hs::IDataExchangeHandler> handler(bare->QueryHandler(kVyDAMFlavor));
    bare->SetSourceHandler(handler.get());
    bare->AddFlavor(kVyDAMFlavor, bare->AddDragItem(1));
    host_->GetUI().GetDropTargets().SetDrag(bare.get());
    EXPECT_FALSE(Drop({20, 20}));

    // Two requests show that both drops were accepted and failed later; a refusal up front would
    // leave this list empty.
    EXPECT_EQ(InterchangeRequests(), (std::vector<int>{504, 0}));
    EXPECT_FALSE(HasContent(empty_));
    EXPECT_EQ(BinaryIdOf(empty_), 0);
    EXPECT_FALSE(fs::exists(home_.Path() / "x.png"));
    // Compares with the earlier set: the only new files allowed are those directly in a Logs
    // folder, where the failures may be recorded.
    for (const fs::path& file : FilesUnder(home_.Path()))
    {
        if (before.count(file) == 0)
        {
            EXPECT_EQ(file.parent_path().filename(), "Logs") << file;
        }
    }
}
} // namespace

namespace
{
// Calls the drop helper directly rather than through the drop targets, because only then can the
// test choose the action code.
TEST_F(DAMDragDropTest, OnlyTheDropActionIsPerformed)
{
    server_.SetAnswer(kInterchange, InterchangeFile("pic.png"));
    VyPostInitManager::GetInstance().RunPostInit();
    ZelDAMPanel panel(nullptr);
    panel.GetMainComp().QuerySelected(1);
    panel.GetMainComp().GetList().SelectItemById(501);
    hs::InterfacePtr<hs::IDragDropController> controller(
        hs::CreateObject2<hs::IDragDropController>(hs::kDragDropControllerBoss));
    ASSERT_TRUE(panel.DoAddDragContent(controller.get()));
    const hs::InterfacePtr<hs::IDragDropTargetFlavorHelper> helper(
        hs::CreateObject2<hs::IDragDropTargetFlavorHelper>(kVyDAMDropHelperBoss));
    ASSERT_TRUE(helper);
    const hs::InterfacePtr<hs::IPMUnknown> frame(hs::UIDRef(document_.GetUIDRef().GetDataBase(), empty_),
                                                 hs::IID_IGRAPHICFRAMEDATA);
    ASSERT_TRUE(frame);
    // Acceptance is settled without an action code. The failures below therefore come from the
    // action and not from the frame or the flavour.
    EXPECT_TRUE(helper->AcceptsDrag(frame.get(), controller.get()).accepts);
    // The refused actions must not use up the drag or start a download: the same controller and
    // frame serve the successful drop afterwards.
    for (hs::int32 action : {0, 1, 3})
        EXPECT_EQ(helper->PerformDrop(frame.get(), controller.get(), action), hs::kFailure) << action;
    EXPECT_TRUE(InterchangeRequests().empty());
    EXPECT_EQ(helper->PerformDrop(frame.get(), controller.get(), hs::kDropAction), hs::kSuccess);
    EXPECT_EQ(BinaryIdOf(empty_), 501);
}
} // namespace
