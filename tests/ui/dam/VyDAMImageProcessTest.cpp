// The upload of a document's linked images: which frames are offered, the dialog's rows and
// choices, the import on the wire and the asset ids the frames end with.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "FakeLoginData.h"
#include "host/journal/Journal.h"
#include "host/runtime/Host.h"
#include "testing/ui/ScriptedModalService.h"
#include "ui/dam/ComboBoxCustomComp.h"
#include "ui/dam/DamDocumentTestSupport.h"
#include "ui/dam/InsertImagesDialogComp.h"
#include "ui/dam/ToggleButtonGroupComp.h"
#include "ui/dam/VyDAMImageProcess.h"

namespace dam_image_process_test {

using namespace dam_test;

// The request that carries an array of asset ids and is answered with those that exist.
constexpr int kCheckBinaryExist = 100;
constexpr int kPageType = 1;
constexpr int kStoryType = 4;
// EIs of the document: content checked out or not, and the page's own.
constexpr int kOutEi = 31;
constexpr int kInEi = 32;
constexpr int kPageEi = 30;
// Far above the ids the tests give to frames by hand (the highest is 77), so an id from 900 on can
// only come from an import.
constexpr int kFirstNewAsset = 900;

using Lines = std::vector<std::string>;

// A press at the component's origin with the button of the modifiers.
juce::MouseEvent PressOn(juce::Component& component, int buttonModifier)
{
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {}, juce::ModifierKeys(buttonModifier),
                            0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component, now, {}, now, 1, false);
}

/// A stand-in document with frames linking PNG files of the test's folder; the server confirms the
/// assets in `existing`, imports files as new assets numbered from kFirstNewAsset and refuses the
/// imports of the names (stems) in `refused`.
class ImageProcessTest : public DamDocumentTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first, since the lines below use the host's workspace and the
        // simulated server.
        DamDocumentTest::SetUp();
        const hs::InterfacePtr<hs::IPMUnknown> login(hs::Host::Get()->GetWorkspaceRef(), FakeLoginData::kDefaultIID);
        // The cast is unchecked and right only while the workspace's login object is a
        // FakeLoginData. The plain pointer outlives the local InterfacePtr, so it depends on the
        // workspace keeping the object.
        login_ = static_cast<FakeLoginData*>(login.get());
        ASSERT_NE(login_, nullptr);

        // The set is read at each request and not copied here, so a test may fill or change it
        // after SetUp. The answer keeps the order asked: ids 5 and 6 with only 5 existing give an
        // array of 5.
        server_.SetScript(kCheckBinaryExist, [this](const SimRequest& request) {
            std::vector<SimValue> found;
            for (const SimValue& id : request.params->items.at(0).items)
                if (existing.count(static_cast<int>(id.number)) > 0)
                    found.push_back(I(static_cast<int>(id.number)));
            return SimAnswer::Data({SimValue::Array(std::move(found))});
        });
        // Item 2 of the record is the asset name without its extension, so "story" refuses
        // story.png. A refused import uses up no number: after two refusals the first success
        // still gets 900.
        server_.SetScript(kImportBinaries, [this](const SimRequest& request) {
            if (refused.count(RecordOf(request).items.at(2).text) > 0)
                return SimAnswer::Error(36, L"import refused");
            return ImportedAs(nextAsset_++);
        });
    }

    /// A new empty document with the three EIs.
    void NewDocument() override
    {
        // The items must be set again for each new document. kOutEi and kPageEi are checked out
        // and kInEi is not; the page differs from the story only in its type, which is what
        // decides whether its images can be mandatory.
        DamDocumentTest::NewDocument();
        document_.SetEiInfo(kOutEi, 0, 0, true, false);
        document_.SetEiType(kOutEi, kStoryType);
        document_.SetEiInfo(kInEi, 0, 0, false, false);
        document_.SetEiType(kInEi, kStoryType);
        document_.SetEiInfo(kPageEi, 0, 0, true, false);
        document_.SetEiType(kPageEi, kPageType);
    }


    // Reads the ids back from the frames after a run, so the tests compare what the document ends
    // with.
    static std::vector<int> AssetIds(const std::vector<KelPageItem>& frames)
    {
        std::vector<int> ids;
        for (const KelPageItem& frame : frames)
            ids.push_back(frame.GetBinaryId());
        return ids;
    }

    /// The file names of the dialog's rows, in order.
    static std::vector<std::wstring> RowNames(const InsertImagesDialogComp& dialog)
    {
        std::vector<std::wstring> names;
        for (const ZelBinariesToDAM& record : dialog.GetRecords())
            names.push_back(record.fileName);
        return names;
    }

    /// The cell component of the row and column, made as the table makes it.
    template <typename Cell>
    static Cell& CellOf(InsertImagesDialogComp& dialog, int row, int column)
    {
        // The table makes components only for the rows it shows, so its content is brought up to
        // date first. Note the order: getCellComponent takes the column before the row. In these
        // tests column 3 holds the choice and column 4 the binary type.
        dialog.GetTable().updateContent();
        auto* cell = dynamic_cast<Cell*>(dialog.GetTable().getCellComponent(column, row));
        // Null means that the row has no component or one of another type; throwing ends the test
        // with the row's number instead of using a null pointer.
        if (cell == nullptr)
            throw std::out_of_range("no cell component at row " + std::to_string(row));
        return *cell;
    }

    /// The asset names (stems) of the imports sent, in order.
    std::vector<std::wstring> ImportedNames()
    {
        std::vector<std::wstring> names;
        for (const SimRequest& request : Sent(kImportBinaries))
            names.push_back(RecordOf(request).items.at(2).text);
        return names;
    }

    /// The alert boxes shown: icon kind, title and message.
    Lines Alerts() const
    {
        Lines alerts;
        // Dialogs and menus are recorded in the same list and are left out here, so an empty
        // result means no message box even when the upload dialog was shown.
        for (const ScriptedRequest& request : modal_.Requests())
            if (request.kind == ScriptedRequest::Kind::Alert)
                alerts.push_back(std::to_string(request.iconKind) + " " + request.title.toStdString() + ": "
                                 + request.message.toStdString());
        return alerts;
    }

    std::set<int> existing;
    std::set<std::wstring> refused;
    FakeLoginData* login_ = nullptr;
    // One service for the whole test, so its requests add up over several runs and an index counts
    // from the start of the test.
    ScriptedModalService modal_;
    int nextAsset_ = kFirstNewAsset;
};

TEST_F(ImageProcessTest, ADocumentWithoutCandidatesAsksNothingAndSaysNothing)
{
    existing = {5};
    const fs::path png = WritePng("a.png", 8);
    // None of the frames starts an upload. Ids 5, 77 and -1 are already settled, kInEi is not
    // checked out, and the last frame differs from a plain Frame(png) only in its final argument.
    // The frame with asset 6 is not offered although the server lacks it: an unconfirmed asset
    // comes up again only when some other frame is a candidate.
    const std::vector<KelPageItem> frames = {Frame(png, 0, 5), Frame(png, 0, 77), Frame(png, 0, -1),
                                             Frame(png, kInEi, 0), Frame(png, kOutEi, 6), Frame(png, 0, 0, true)};
    // Having nothing to do counts as success. Even with messages on there is no box, unlike the
    // next test, where candidates exist but none is left to insert.
    EXPECT_TRUE(VyDAMImageProcess(document_).Process(true));
    EXPECT_TRUE(modal_.Requests().empty());
    EXPECT_EQ(Count(kCheckBinaryExist), 0) << "no candidate: the assets are not checked";
    EXPECT_EQ(AssetIds(frames), (std::vector<int>{5, 77, -1, 0, 6, 0}));
}

TEST_F(ImageProcessTest, CandidatesTakingConfirmedAssetsOrMissingFilesLeaveNothingToInsert)
{
    existing = {5};
    const fs::path shared = WritePng("shared.png", 8);
    const fs::path gone = WritePng("gone.png", 8);
    const KelPageItem confirmed = Frame(shared, 0, 5);
    Frame(shared, kInEi, 5); // the same asset: asked once
    const KelPageItem unknown = Frame(WritePng("unknown.png", 8), kInEi, 6);
    // Has no asset of its own but links the same file as the confirmed asset 5, so it takes 5
    // without an import.
    KelPageItem sameFile = Frame(shared);
    const KelPageItem missing = Frame(gone);
    // Deleted only after the frame was made, so the frame still links a file that is gone; it is
    // left out and keeps id 0.
    fs::remove(gone);
    const KelPageItem empty(hs::UIDRef(builder_->GetDataBase(), builder_->AddFrame(builder_->GetSpreads().front(), {0, 0, 10, 10})));

    for (const bool messages : {false, true}) {
        SCOPED_TRACE(messages);
        // The first run gave this frame asset 5; the reset makes both runs start from the same
        // document.
        sameFile.SetBinaryId(0);
        // Only the run with messages may show a box. The single entry in Alerts() further down
        // proves that the other run stayed silent.
        if (messages)
            modal_.Answer(1);
        EXPECT_TRUE(VyDAMImageProcess(document_).Process(messages));
        EXPECT_EQ(AssetIds({confirmed, unknown, sameFile, missing, empty}), (std::vector<int>{5, 6, 5, 0, 0}));
    }
    EXPECT_EQ(Alerts(), (Lines{"3 Zel: There are no images to insert."}));
    const std::vector<SimRequest> checks = Sent(kCheckBinaryExist);
    // One check for each run. Asset 5 is on two frames but asked once, and 6 is asked although its
    // item is not checked out; unconfirmed there, it simply stays on its frame.
    ASSERT_EQ(checks.size(), 2u);
    std::vector<long long> asked;
    for (const SimValue& id : checks[0].params->items.at(0).items)
        asked.push_back(id.number);
    EXPECT_EQ(asked, (std::vector<long long>{5, 6}));
    EXPECT_EQ(Count(kImportBinaries), 0);
}

TEST_F(ImageProcessTest, TwoFramesOfOneFileMakeOneRowAndBothTakeTheNewAsset)
{
    const fs::path one = WritePng("one.png", 16, juce::Colours::orange);
    const fs::path two = WritePng("two.png", 16);
    const fs::path three = WritePng("three.png", 16);
    // The first and third frames link one file and so share row 0, although only the third belongs
    // to an item.
    const std::vector<KelPageItem> frames = {Frame(one), Frame(two), Frame(one, kOutEi), Frame(three)};
    builder_->AddGroup({frames[3].GetUIDRef().GetUID()}); // group members are found too
    modal_.AnswerDialog([](VyJuceDialogComponent& shown) {
        auto& dialog = dynamic_cast<InsertImagesDialogComp&>(shown);
        EXPECT_EQ(RowNames(dialog), (std::vector<std::wstring>{L"one.png", L"two.png", L"three.png"}));
        EXPECT_EQ(dialog.GetRecords()[0].pageName, L"1");
        EXPECT_EQ(dialog.GetChoice(2), 0) << "without the DAM option a row starts at Nothing";
        // The choices are 1 for Insert, 0 for Nothing and -1 for Ignore. Row 0 is inserted, so
        // both its frames end with 900; row 1 is ignored and its frame gets -1; row 2 is left
        // alone and stays 0.
        ScriptedModalService::PressButton(CellOf<ToggleButtonGroupComp>(dialog, 0, 3), "Insert");
        ScriptedModalService::PressButton(CellOf<ToggleButtonGroupComp>(dialog, 1, 3), "Ignore");
        // The synchronous notification lets the dialog take over the type before OK is pressed on
        // the next line.
        CellOf<ComboBoxCustomComp>(dialog, 0, 4).GetComboBox().setSelectedId(kVideos, juce::sendNotificationSync);
        ScriptedModalService::PressButton(dialog, "btOk");
    });
    // Drops what building the document has written, so the progress texts compared below come from
    // the upload alone.
    host_.GetJournal().Clear();
    EXPECT_TRUE(VyDAMImageProcess(document_).Process(true));

    EXPECT_EQ(AssetIds(frames), (std::vector<int>{kFirstNewAsset, -1, kFirstNewAsset, 0}));
    EXPECT_EQ(ImportedNames(), (std::vector<std::wstring>{L"one"}));
    const std::vector<SimRequest> sent = Sent(kImportBinaries);
    // The items of the record are checked by position, so this test also fixes the order in which
    // the import sends its fields.
    const SimValue& record = RecordOf(sent.at(0));
    EXPECT_EQ(record.items.at(0).number, 0) << "a new asset";
    EXPECT_EQ(record.items.at(10).number, kVideos);
    EXPECT_EQ(record.items.at(19).number, 0) << "stage 0";
    EXPECT_EQ(record.items.at(18).number, 1) << "the exchange file is the editable one";
    EXPECT_EQ(record.items.at(3).kind, SimValue::Kind::File);
    EXPECT_EQ(record.items.at(3).bytes, server_call_test::ReadFile(one));
    EXPECT_EQ(sent.at(0).transaction, 0);
    // The bar counts rows and not imports: three tasks, with a status line for the ignored and the
    // untouched file too, although only one.png is sent.
    EXPECT_EQ(host_.GetJournal().Texts("progress"),
              (Lines{"state off", "task open \"DAM import\" tasks 3", "task position 0",
                     "task status \"Importing file one.png\"", "task position 1",
                     "task status \"Importing file two.png\"", "task position 2",
                     "task status \"Importing file three.png\"", "task close", "state off"}));
    EXPECT_TRUE(Alerts().empty());
    ASSERT_EQ(modal_.Requests().size(), 1u);
    EXPECT_EQ(modal_.Requests()[0].title, "");
}

TEST_F(ImageProcessTest, UnconfirmedAssetsAreOfferedAgainOnlyInCheckedOutItems)
{
    struct Case {
        const char* name;
        bool checkFails;
        std::set<int> existing;
        std::vector<std::wstring> rows;
    };
    // Asset 7 is in the checked-out item and 8 in the other one. An unconfirmed 7 brings out.png
    // back, while in.png never appears. A failed check counts as nothing confirmed, even though
    // both assets exist. Files of frames without an asset come first, so new.png precedes out.png
    // although its frame was made last.
    const Case cases[] = {{"nothing confirmed", false, {}, {L"new.png", L"out.png"}},
                          {"out confirmed", false, {7}, {L"new.png"}},
                          {"check failed", true, {7, 8}, {L"new.png", L"out.png"}}};
    const fs::path out = WritePng("out.png", 8);
    const fs::path in = WritePng("in.png", 8);
    const fs::path fresh = WritePng("new.png", 8);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // A fresh document for each case, so the frames of the case before are not found again.
        NewDocument();
        existing = test.existing;
        // This replaces the script from SetUp and nothing puts it back, so the failing case has to
        // stay last.
        if (test.checkFails)
            server_.SetAnswer(kCheckBinaryExist, SimAnswer::Error(36, L"no check"));
        const std::vector<KelPageItem> frames = {Frame(out, kOutEi, 7), Frame(in, kInEi, 8), Frame(fresh)};
        std::vector<std::wstring> rows;
        // The rows can be captured by reference because the dialog is answered inside Process,
        // while the variable is still alive.
        modal_.AnswerDialog([&rows](VyJuceDialogComponent& shown) {
            rows = RowNames(dynamic_cast<InsertImagesDialogComp&>(shown));
            ScriptedModalService::PressButton(shown, "btCancel");
        });
        // A cancelled dialog is what makes Process return false, which a caller can use to stop
        // its own work.
        EXPECT_FALSE(VyDAMImageProcess(document_).Process(false));
        EXPECT_EQ(rows, test.rows);
        EXPECT_EQ(AssetIds(frames), (std::vector<int>{7, 8, 0})) << "cancel changes nothing";
    }
    EXPECT_EQ(Count(kImportBinaries), 0);
}

TEST_F(ImageProcessTest, ManyFramesWithAssetsAskEachIdOnceAndKeepTheirOrder)
{
    existing = {5, 6};
    const fs::path shared = WritePng("shared.png", 8);
    const fs::path first = WritePng("first.png", 8);
    const fs::path second = WritePng("second.png", 8);
    const fs::path fresh = WritePng("new.png", 8);
    // In the order made, the frames carry 7, 5, 8, 6 and again 7. The repeated 7 must not be asked
    // twice, and first.png must give one row for its two frames.
    Frame(first, kOutEi, 7);
    Frame(shared, 0, 5);
    Frame(second, kOutEi, 8);
    Frame(shared, 0, 6);
    Frame(first, kOutEi, 7);
    // Its file is linked by two frames with different confirmed assets, 5 and 6, so the choice
    // between them has to be fixed.
    const KelPageItem sameFile = Frame(shared);
    Frame(fresh);
    std::vector<std::wstring> rows;
    modal_.AnswerDialog([&rows](VyJuceDialogComponent& shown) {
        rows = RowNames(dynamic_cast<InsertImagesDialogComp&>(shown));
        ScriptedModalService::PressButton(shown, "btCancel");
    });
    EXPECT_FALSE(VyDAMImageProcess(document_).Process(false));

    const std::vector<SimRequest> checks = Sent(kCheckBinaryExist);
    ASSERT_EQ(checks.size(), 1u);
    std::vector<long long> asked;
    for (const SimValue& id : checks[0].params->items.at(0).items)
        asked.push_back(id.number);
    EXPECT_EQ(asked, (std::vector<long long>{7, 5, 8, 6})) << "each id once, in the frames' order";
    // The frame without an asset leads, followed by the files of the unconfirmed assets 7 and 8 in
    // their frames' order.
    EXPECT_EQ(rows, (std::vector<std::wstring>{L"new.png", L"first.png", L"second.png"}));
    // The asset is taken over before the dialog opens, so the cancel does not undo it.
    EXPECT_EQ(sameFile.GetBinaryId(), 6) << "the file's asset confirmed last";
}

TEST_F(ImageProcessTest, AMandatoryImageIsInsertedFromTheStartAndItsFailedImportDoesNotStopTheUpload)
{
    // With this setting the image in the checked-out story is mandatory. The one in the page's
    // item and the one outside any item stay optional.
    document_.SetBinaryEiLink(1);
    const fs::path story = WritePng("story.png", 8);
    const fs::path page = WritePng("page.png", 8);
    const fs::path loose = WritePng("loose.png", 8);
    // Nothing exists on the server, so asset 44 is unconfirmed and its file is offered again. It
    // comes after the two frames without an asset, which makes story.png row 2.
    const std::vector<KelPageItem> frames = {Frame(story, kOutEi, 44), Frame(page, kPageEi), Frame(loose)};
    refused = {L"story", L"page"};
    modal_.AnswerDialog([this](VyJuceDialogComponent& shown) {
        auto& dialog = dynamic_cast<InsertImagesDialogComp&>(shown);
        EXPECT_EQ(RowNames(dialog), (std::vector<std::wstring>{L"page.png", L"loose.png", L"story.png"}));
        EXPECT_EQ(dialog.GetChoice(2), 1) << "mandatory, although its frame has an asset id";
        EXPECT_EQ(dialog.GetRecords()[2].choice, 1);
        // The mandatory row shows Insert as chosen and its buttons are disabled, so the user
        // cannot take it back.
        ToggleButtonGroupComp& mandatory = CellOf<ToggleButtonGroupComp>(dialog, 2, 3);
        EXPECT_FALSE(mandatory.isEnabled());
        EXPECT_TRUE(mandatory.GetToggle(1)->getToggleState());
        EXPECT_TRUE(CellOf<ToggleButtonGroupComp>(dialog, 0, 3).isEnabled());
        EXPECT_TRUE(CellOf<ToggleButtonGroupComp>(dialog, 0, 3).GetToggle(0)->getToggleState());

        // The menu's answer must be queued before the press, because the menu opens and is
        // answered while the button is handled.
        modal_.AnswerMenu([](const juce::PopupMenu& menu) {
            return ScriptedModalService::FindEnabledItem(menu, "Choose \"ignore all\".");
        });
        ScriptedModalService::PressButton(dialog, "btBatchChoice");
        EXPECT_EQ(dialog.GetChoice(0), -1);
        EXPECT_EQ(dialog.GetChoice(2), 1) << "batch choices keep a mandatory row";
        // Choosing "insert all" puts rows 0 and 1 back from -1 to 1, so all three files are sent,
        // the two refused ones included.
        modal_.AnswerMenu([](const juce::PopupMenu& menu) {
            return ScriptedModalService::FindEnabledItem(menu, "Choose \"insert all\".");
        });
        dialog.BatchChoice();
        ScriptedModalService::PressButton(dialog, "btOk");
    });
    EXPECT_TRUE(VyDAMImageProcess(document_).Process(false)) << "only a cancelled dialog stops a check-in";

    EXPECT_EQ(ImportedNames(), (std::vector<std::wstring>{L"page", L"loose", L"story"})) << "the import goes on";
    // The refused story image loses its old id 44 and gets 0, the page image stays 0, and only
    // loose.png, the one accepted, takes 900.
    EXPECT_EQ(AssetIds(frames), (std::vector<int>{0, 0, kFirstNewAsset})) << "0: offered again at the next upload";
    EXPECT_TRUE(Alerts().empty()) << "no box with messages off";
    // Request 0 is the upload dialog; the menus opened from within it follow, so index 1 is the
    // menu of the button press.
    const ScriptedRequest& menu = modal_.Requests().at(1);
    ASSERT_EQ(menu.kind, ScriptedRequest::Kind::Menu);
    std::vector<std::string> texts;
    for (const ScriptedMenuItem& item : menu.menuItems)
        texts.push_back(item.text.toStdString() + (item.enabled ? "" : " (disabled)"));
    EXPECT_EQ(texts, (std::vector<std::string>{"Choose \"insert all\".", "Choose \"ignore all\".",
                                               "Choose \"none all\"."}));
}

TEST_F(ImageProcessTest, ARefusedOptionalImageKeepsNoAssetAndTheUploadSucceeds)
{
    // Set before Process runs, as the option decides the choice each row starts with.
    login_->damOption = true;
    const fs::path refusedFile = WritePng("refused.png", 8);
    // Two frames of the refused file make one row and so one import, which is why a single report
    // is expected at the end while both frames keep 0.
    const std::vector<KelPageItem> frames = {Frame(refusedFile), Frame(refusedFile), Frame(WritePng("ok.png", 8))};
    refused = {L"refused"};
    modal_.AnswerDialog([](VyJuceDialogComponent& shown) {
        auto& dialog = dynamic_cast<InsertImagesDialogComp&>(shown);
        EXPECT_EQ(dialog.GetChoice(0), 1) << "the DAM option starts every row at Insert";
        EXPECT_FALSE(dialog.GetRecords()[0].mandatory);
        ScriptedModalService::PressButton(dialog, "btOk");
    });
    EXPECT_TRUE(VyDAMImageProcess(document_).Process(true));
    EXPECT_EQ(AssetIds(frames), (std::vector<int>{0, 0, kFirstNewAsset}));
    EXPECT_TRUE(Alerts().empty());
    ASSERT_EQ(reporter_.Reports().size(), 1u) << "the server's refusal is reported by the server call";
}

TEST_F(ImageProcessTest, OkChecksTheBinaryTypeOfTheRowsToInsertAndSelectsTheFailingRow)
{
    document_.SetBinaryEiLink(1);
    // first.png is outside any item and optional, in row 0; second.png is in the checked-out story
    // and mandatory, in row 1.
    const std::vector<KelPageItem> frames = {Frame(WritePng("first.png", 8)), Frame(WritePng("second.png", 8), kOutEi)};
    modal_.AnswerDialog([this](VyJuceDialogComponent& shown) {
        auto& dialog = dynamic_cast<InsertImagesDialogComp&>(shown);
        juce::TableListBox& table = dialog.GetTable();
        // Both rows are made to fail: row 1 has no type at all, and row 0 is set to Insert with a
        // type that the list does not offer.
        dialog.SetBinaryType(1, 0);
        dialog.SetChoice(0, 1);
        dialog.SetBinaryType(0, 55);

        // One answer for each of the two warnings. They are queued up front because each box opens
        // inside a press of OK.
        modal_.Answer(1);
        modal_.Answer(1);
        ScriptedModalService::PressButton(dialog, "btOk");
        // Both rows are wrong, yet the check stops at the first one: one box, one selected row,
        // and the dialog stays open.
        EXPECT_EQ(table.getSelectedRows().size(), 1);
        EXPECT_EQ(table.getSelectedRow(), 0) << "type 55 is not a listed one";
        // A row not chosen for insertion is not checked, so row 0 may keep its type 55 and the
        // next press gets as far as row 1.
        dialog.SetChoice(0, 0);
        ScriptedModalService::PressButton(dialog, "btOk");
        EXPECT_EQ(table.getSelectedRow(), 1) << "the mandatory row has no type";

        dialog.mouseDown(PressOn(dialog, juce::ModifierKeys::leftButtonModifier));
        EXPECT_EQ(table.getNumSelectedRows(), 0) << "a press outside the controls deselects";

        juce::ComboBox& applyAll = ChildNamed<juce::ComboBox>(dialog, "cbApplyBinaryType");
        EXPECT_EQ(applyAll.getSelectedId(), 0);
        // Applies the type to all rows, including row 0, which is not to be inserted. Afterwards
        // the mandatory row has a listed type and the last OK is accepted.
        applyAll.setSelectedId(kVideos, juce::sendNotificationSync);
        EXPECT_EQ(dialog.GetRecords()[0].binaryType, kVideos);
        EXPECT_EQ(dialog.GetRecords()[1].binaryType, kVideos);
        EXPECT_EQ(CellOf<ComboBoxCustomComp>(dialog, 1, 4).GetComboBox().getSelectedId(), kVideos);
        ScriptedModalService::PressButton(dialog, "btOk");
    });
    EXPECT_TRUE(VyDAMImageProcess(document_).Process(true));
    EXPECT_EQ(Alerts(), (Lines{"2 Zel: The exchange file name 'first.png' does not have the binary type selected.",
                               "2 Zel: The exchange file name 'second.png' does not have the binary type selected."}));
    // Row 0 was set to Nothing, so only second.png is sent and the first frame keeps 0.
    EXPECT_EQ(ImportedNames(), (std::vector<std::wstring>{L"second"}));
    EXPECT_EQ(AssetIds(frames), (std::vector<int>{0, kFirstNewAsset}));
}

TEST_F(ImageProcessTest, ARightButtonPressOnAChoiceOrTypeCellOpensTheBatchChoice)
{
    Frame(WritePng("a.png", 8));
    Frame(WritePng("b.png", 8));
    modal_.AnswerDialog([this](VyJuceDialogComponent& shown) {
        auto& dialog = dynamic_cast<InsertImagesDialogComp&>(shown);
        ToggleButtonGroupComp& choice = CellOf<ToggleButtonGroupComp>(dialog, 0, 3);
        modal_.AnswerMenu([](const juce::PopupMenu& menu) {
            return ScriptedModalService::FindEnabledItem(menu, "Choose \"ignore all\".");
        });
        // The event comes from a toggle inside the cell but is handed to the cell itself, as when
        // the parent listens to its child's mouse events.
        choice.mouseDown(PressOn(*choice.GetToggle(1), juce::ModifierKeys::rightButtonModifier));
        EXPECT_EQ(dialog.GetChoice(0), -1);
        EXPECT_EQ(dialog.GetChoice(1), -1);
        // The cells already shown must follow the batch choice as well, not just the dialog's
        // records. GetToggle takes the choice value, so -1 is the Ignore button.
        EXPECT_TRUE(CellOf<ToggleButtonGroupComp>(dialog, 1, 3).GetToggle(-1)->getToggleState()) << "refreshed";

        ComboBoxCustomComp& type = CellOf<ComboBoxCustomComp>(dialog, 1, 4);
        // The type cell opens the same menu; answer 0 stands for closing it without choosing an
        // entry.
        modal_.AnswerMenu([](const juce::PopupMenu&) { return 0; });
        type.mouseDown(PressOn(type.GetComboBox(), juce::ModifierKeys::rightButtonModifier));
        EXPECT_EQ(dialog.GetChoice(0), -1) << "a dismissed menu changes nothing";
        choice.mouseDown(PressOn(choice, juce::ModifierKeys::leftButtonModifier)); // no menu
        ScriptedModalService::PressButton(dialog, "btOk");
    });
    // OK with every row on Ignore still counts as success, but nothing is sent to the server.
    EXPECT_TRUE(VyDAMImageProcess(document_).Process(true));
    EXPECT_EQ(Count(kImportBinaries), 0);
}

} // namespace dam_image_process_test
