// The import and check-in dialog without a window: control states, validation, the title, filling
// from the server's binary info, and the import it sends.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/VyLocalDataFolder.h"
#include "session/KelRepositorioLocal.h"
#include "session/ZelClientConfig.h"
#include "testing/ui/ScriptedModalService.h"
#include "ui/dam/DamServerTestSupport.h"
#include "ui/dam/VyImportBinaryDialog.h"

namespace import_dialog_test {

using namespace dam_test;

// Drives the import dialog by component name: presses toggles, chooses files and sets combos, then
// reads back control states, alert titles and the request that reached the simulated server. Some
// tests build the dialog and may call Validate directly, others go through Run with scripted user
// answers. Server answers must be set before the dialog is built, because the constructor already
// asks for an existing asset's info. Sent records are checked by position: 0 asset id, 2 name, 3
// editable file, 9 exchange file, 10 file type, 16 check-in, 18 editable file doubles as exchange
// file, 19 stage.
constexpr int kAssetId = 5;

class ImportDialogTest : public DamServerTest
{
protected:
    static juce::ToggleButton& Toggle(juce::Component& dialog, const char* name)
    {
        return ChildNamed<juce::ToggleButton>(dialog, name);
    }
    static juce::FilenameComponent& Chooser(juce::Component& dialog, const char* name)
    {
        return ChildNamed<juce::FilenameComponent>(dialog, name);
    }
    static juce::ComboBox& Combo(juce::Component& dialog, const char* name)
    {
        return ChildNamed<juce::ComboBox>(dialog, name);
    }
    // The notification is synchronous, so the dialog has reacted to the new file (for example by
    // filling in the name) before this returns. The false keeps the file out of the chooser's
    // recently used list.
    static void Choose(juce::Component& dialog, const char* chooser, const fs::path& file)
    {
        Chooser(dialog, chooser).setCurrentFile(juce::File(juce::String(file.string())), false,
                                                juce::sendNotificationSync);
    }

    // Enabled (1) or not (0): editable chooser, file type, stage, use-editable label, use-editable
    // toggle, exchange chooser; then the use-editable toggle's state.
    static std::string States(juce::Component& dialog)
    {
        std::string states;
        // The casts give the braced list one element type; without them the mixed pointer types
        // could not be deduced. The order here fixes what each digit means in the expected strings
        // of the toggle test.
        for (juce::Component* control :
             {static_cast<juce::Component*>(&Chooser(dialog, "mFilenameCmp")),
              static_cast<juce::Component*>(&Combo(dialog, "cmbFileType")),
              static_cast<juce::Component*>(&Combo(dialog, "cbStage")),
              static_cast<juce::Component*>(&ChildNamed<juce::Label>(dialog, "lbOpcExcSameFile")),
              static_cast<juce::Component*>(&Toggle(dialog, "tbOpcExcSameFile")),
              static_cast<juce::Component*>(&Chooser(dialog, "mExcFilenameCmp"))})
            states += control->isEnabled() ? '1' : '0';
        return states + (Toggle(dialog, "tbOpcExcSameFile").getToggleState() ? " on" : " off");
    }

    // The binary info the server gives for the asset: editable and exchange file names, whether
    // the exchange file is the editable one, file type and stage.
    void AnswerInfo(std::wstring editable, std::wstring exchange, bool same, int fileType, int stage)
    {
        // Row order differs from the parameter order: name at 2, editable file at 3, exchange file
        // at 4, file type at 5, the same-file flag at 6 and stage at 7. The type therefore comes
        // before the flag here, but after it in the parameters.
        server_.SetAnswer(kGetBinaryInfo,
                          SimAnswer::Data({I(27), SimValue::Empty(), S(L"Cover"), S(std::move(editable)),
                                           S(std::move(exchange)), I(fileType), B(same), I(stage)}));
    }

    static fs::path BinariesFolder()
    {
        // Has to name the same user as the session the dialog runs in, since the tests compare the
        // dialog's local paths with this folder.
        return KelRepositorioLocal(GetLocalDataFolder(L"ana")).GetBinariesPath(false);
    }
};

TEST_F(ImportDialogTest, TogglesEnableTheirControlsAndTheStageNeedsPrivilege1129)
{
    struct Case
    {
        bool stagePrivilege;
        std::vector<const char*> clicks;
        const char* states;
    };
    // A fresh dialog has everything enabled although no toggle is on; the first click applies the
    // rules. So clicking tbOpcEditFile twice gives 000001, not the initial 111111. The
    // use-editable toggle needs both file toggles on, and switching either of them off also clears
    // it. Without the privilege only the third digit changes, and it stays 0 whatever is clicked.
    const Case cases[] = {
        {true, {}, "111111 off"},
        {true, {"tbOpcEditFile"}, "111101 off"},
        {true, {"tbOpcEditFile", "tbOpcEditFile"}, "000001 off"},
        {true, {"tbOpcExcFile"}, "111001 off"},
        {true, {"tbOpcExcFile", "tbOpcExcFile"}, "111000 off"},
        {true, {"tbOpcEditFile", "tbOpcExcFile"}, "111111 off"},
        {true, {"tbOpcEditFile", "tbOpcExcFile", "tbOpcExcSameFile"}, "111110 on"},
        {true, {"tbOpcEditFile", "tbOpcExcFile", "tbOpcExcSameFile", "tbOpcExcFile"}, "111000 off"},
        {true, {"tbOpcEditFile", "tbOpcExcFile", "tbOpcExcSameFile", "tbOpcEditFile"}, "000001 off"},
        {true, {"tbOpcEditFile", "tbOpcExcFile", "tbOpcExcSameFile", "tbOpcExcSameFile"}, "111111 off"},
        {false, {}, "110111 off"},
        {false, {"tbOpcEditFile"}, "110101 off"},
        {false, {"tbOpcEditFile", "tbOpcEditFile", "tbOpcEditFile"}, "110101 off"},
        {false, {"tbOpcExcFile", "tbOpcEditFile"}, "110111 off"},
    };
    for (const Case& test : cases) {
        std::string trace = test.stagePrivilege ? "1129:" : "no 1129:";
        for (const char* click : test.clicks)
            trace += std::string(" ") + click;
        SCOPED_TRACE(trace);
        // Set before the dialog is built, so that the constructor and the later clicks see the
        // same privilege.
        grantedPrivileges = test.stagePrivilege ? std::set<int>{1129} : std::set<int>{};
        VyImportBinaryDialog dialog(0, false, -1);
        // Each press flips a toggle, so a name listed twice switches it on and off again. The
        // dialog is new for each case, and no clicks carry over.
        for (const char* click : test.clicks)
            ScriptedModalService::PressButton(dialog, click);
        EXPECT_EQ(States(dialog), test.states);
    }
    EXPECT_EQ(Count(kGetBinaryInfo), 0) << "a new asset asks for no binary info";
}

// Every press of Ok but the last stops at one alert, and each step in between repairs just the
// fault last reported. That proves the order of the checks: name, file option, editable file, file
// type, stage, exchange file.
TEST_F(ImportDialogTest, ValidationTellsTheFirstMissingChoiceThenImportsAndStoresTheFolder)
{
    const fs::path editable = WritePng("cover.png", 80, juce::Colours::red);
    server_.SetAnswer(kImportBinaries, ImportedAs(901));
    ScriptedModalService modal;
    // The script runs while Run holds the dialog open, so a press of Ok that fails leaves the same
    // dialog ready for the next step.
    modal.AnswerDialog([&](VyJuceDialogComponent& dialog) {
        auto pressOk = [&dialog] { ScriptedModalService::PressButton(dialog, "btOk"); };
        pressOk();
        ChildNamed<juce::TextEditor>(dialog, "edBinaryName").setText("Cover", false);
        pressOk();
        ScriptedModalService::PressButton(dialog, "tbOpcEditFile");
        pressOk();
        // A path to a file that does not exist counts as no choice, so the same alert comes a
        // second time.
        Choose(dialog, "mFilenameCmp", files_ / "missing.png");
        pressOk();
        Choose(dialog, "mFilenameCmp", editable);
        pressOk();
        Combo(dialog, "cmbFileType").setSelectedId(kImages, juce::sendNotificationSync);
        EXPECT_EQ(Combo(dialog, "cbStage").getSelectedId(), kImageDone) << "the default stage";
        // Choosing the type has already selected a stage, so the stage must be cleared by hand to
        // reach its alert; no notification is sent for that.
        Combo(dialog, "cbStage").setSelectedId(0, juce::dontSendNotification);
        pressOk();
        Combo(dialog, "cbStage").setSelectedId(kImageNew, juce::sendNotificationSync);
        ScriptedModalService::PressButton(dialog, "tbOpcExcFile");
        pressOk();
        // Seven presses have failed by now, and none of them may have sent a request.
        EXPECT_EQ(Count(kImportBinaries), 0);
        // With the editable file doubling as the exchange file, the empty exchange chooser is no
        // longer an error and the eighth press imports.
        ScriptedModalService::PressButton(dialog, "tbOpcExcSameFile");
        pressOk();
    });
    // One answer for each of the seven failing presses. They are queued before Run because the
    // alerts appear while it is running.
    for (int alert = 0; alert < 7; ++alert)
        modal.Answer(1);

    EXPECT_TRUE(VyImportBinaryDialog::Run(0, false, -1));

    std::vector<std::string> titles;
    for (const ScriptedRequest& request : modal.Requests()) {
        // The list also holds the request for the dialog itself, which is not an alert.
        if (request.kind != ScriptedRequest::Kind::Alert)
            continue;
        titles.push_back(request.title.toStdString());
        EXPECT_EQ(request.iconKind, 2);
        EXPECT_TRUE(request.message.isEmpty());
        EXPECT_EQ(request.buttonTexts, juce::StringArray("Ok"));
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"The name cannot be empty.",
                                                "You must select editable file or exchange file",
                                                "Select editable file", "Select editable file", "Select file type",
                                                "Select stage", "Select exchange file"}));

    const std::vector<SimRequest> sent = Sent(kImportBinaries);
    ASSERT_EQ(sent.size(), 1u);
    const SimValue& record = RecordOf(sent[0]);
    EXPECT_EQ(record.items[0].number, 0);
    EXPECT_EQ(record.items[2].text, L"Cover");
    EXPECT_EQ(record.items[3].text, L"cover.png");
    // No second file goes along: the field stays empty and the flag at 18 says that the editable
    // file serves as both.
    EXPECT_EQ(record.items[9].kind, SimValue::Kind::Empty);
    EXPECT_EQ(record.items[10].number, kImages);
    EXPECT_EQ(record.items[19].number, kImageNew);
    EXPECT_EQ(record.items[16].number, 0) << "the dialog's check-in flag";
    EXPECT_EQ(record.items[18].number, 1);
    EXPECT_EQ(sent[0].params->items.at(1).number, 0) << "info argument -1: no request flag";
    // The last folder is the one that held the chosen editable file.
    EXPECT_EQ(ZelClientConfig::GetInstance().GetLastDirForEditFile(), files_.wstring());
    // Reads the configuration back from disk, because the getter above would also be satisfied by
    // a value held only in memory.
    EXPECT_NE(server_call_test::ReadFile(home_.Path() / "ZelClient.cfg").find(files_.string()), std::string::npos)
        << "the folder is written at once";
}

// The use-editable toggle is never pressed here. The dialog itself has to notice that both
// choosers hold one path and then send the record as if the toggle were on: field 3 filled, field
// 9 empty, field 18 set.
TEST_F(ImportDialogTest, TheSameFileInBothChoosersIsSentOnceAsTheEditableFile)
{
    const fs::path file = WritePng("same.png", 50);
    server_.SetAnswer(kImportBinaries, ImportedAs(902));
    VyImportBinaryDialog dialog(0, true, 3);
    ScriptedModalService::PressButton(dialog, "tbOpcEditFile");
    ScriptedModalService::PressButton(dialog, "tbOpcExcFile");
    Choose(dialog, "mFilenameCmp", file);
    Choose(dialog, "mExcFilenameCmp", file);
    // Choosing the type is enough for a complete form, since it also selects the default stage,
    // expected below as kVideoDone.
    Combo(dialog, "cmbFileType").setSelectedId(kVideos, juce::sendNotificationSync);

    // Validate both checks the form and sends the import, so the new id can be read straight
    // afterwards.
    EXPECT_TRUE(dialog.Validate());
    EXPECT_EQ(dialog.GetAssetId(), 902);

    const std::vector<SimRequest> sent = Sent(kImportBinaries);
    ASSERT_EQ(sent.size(), 1u);
    const SimValue& record = RecordOf(sent[0]);
    EXPECT_EQ(record.items[2].text, L"same") << "the name taken from the chosen file";
    EXPECT_EQ(record.items[3].text, L"same.png");
    EXPECT_EQ(record.items[9].kind, SimValue::Kind::Empty);
    EXPECT_EQ(record.items[18].number, 1);
    EXPECT_EQ(record.items[19].number, kVideoDone);
    EXPECT_EQ(record.items[16].number, 1);
    EXPECT_EQ(sent[0].params->items.at(1).number, 1) << "an info argument other than -1 sets the request flag";
    EXPECT_EQ(sent[0].attachments.size(), 3u) << "the file once and its two previews";
}

// The type and stage are required only with an editable file. Left alone, the combos report id 0,
// and that is what the record carries; a chosen type goes out along with its default stage.
TEST_F(ImportDialogTest, ExchangeFileOnlyNeedsNoTypeOrStageAndSendsTheCombosIds)
{
    const fs::path file = WritePng("web.png", 50);
    for (const bool chooseType : {false, true}) {
        SCOPED_TRACE(chooseType);
        // The journal is emptied for each pass, otherwise the second would find two imports.
        server_.Journal().Clear();
        server_.SetAnswer(kImportBinaries, ImportedAs(903));
        VyImportBinaryDialog dialog(0, false, -1);
        ScriptedModalService::PressButton(dialog, "tbOpcExcFile");
        Choose(dialog, "mExcFilenameCmp", file);
        if (chooseType)
            Combo(dialog, "cmbFileType").setSelectedId(kVideos, juce::sendNotificationSync);

        EXPECT_TRUE(dialog.Validate());

        const std::vector<SimRequest> sent = Sent(kImportBinaries);
        ASSERT_EQ(sent.size(), 1u);
        const SimValue& record = RecordOf(sent[0]);
        EXPECT_EQ(record.items[3].kind, SimValue::Kind::Empty);
        EXPECT_EQ(record.items[9].text, L"web.png");
        EXPECT_EQ(record.items[18].number, 0);
        EXPECT_EQ(record.items[10].number, chooseType ? kVideos : 0);
        EXPECT_EQ(record.items[19].number, chooseType ? kVideoDone : 0);
    }
}

TEST_F(ImportDialogTest, TitleFollowsTheAssetIdAndTheCheckInFlag)
{
    AnswerInfo(L"", L"", false, kImages, kImageNew);
    const struct
    {
        int assetId;
        bool checkIn;
        // Without the check-in flag the title is the same for new and existing assets; with it,
        // the asset id decides between an import and a check-in.
        const char* title;
    } cases[] = {{0, false, "Update asset"}, {0, true, "Import binary"}, {5, true, "Check in asset"}, {5, false, "Update asset"}};
    ScriptedModalService modal;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.title);
        // Answers the dialog with 0, its cancel result, so Run returns false and nothing is
        // imported.
        modal.Answer(0);
        EXPECT_FALSE(VyImportBinaryDialog::Run(test.assetId, test.checkIn, -1));
        // Fatal on purpose: back() on an empty list would be undefined.
        ASSERT_FALSE(modal.Requests().empty());
        EXPECT_EQ(modal.Requests().back().kind, ScriptedRequest::Kind::Dialog);
        EXPECT_EQ(modal.Requests().back().title.toStdString(), test.title);
        EXPECT_EQ(modal.Requests().back().buttonTexts, juce::StringArray("Ok", "Cancel"));
    }
    EXPECT_EQ(Count(kGetBinaryInfo), 2) << "only existing assets ask for their info";
    EXPECT_EQ(Count(kImportBinaries), 0);
}

// By the time the constructor returns, the info has been fetched and the toggles' effects applied,
// so the checks need no further event handling.
TEST_F(ImportDialogTest, CheckInIsFilledFromTheServerWithTheTypesStagesAndTheLocalCopy)
{
    // The stage is deliberately not the type's default, kVideoDone, so that a dialog that dropped
    // the server's stage would fail. The exchange name is empty because the editable file serves
    // for it.
    AnswerInfo(L"cover.psd", L"", true, kVideos, kVideoNew);
    // The third argument, 4, is passed on as the second parameter of the info request.
    VyImportBinaryDialog dialog(kAssetId, true, 4);

    const std::vector<SimRequest> info = Sent(kGetBinaryInfo);
    ASSERT_EQ(info.size(), 1u);
    EXPECT_EQ(info[0].IntParam(0), kAssetId);
    EXPECT_EQ(info[0].IntParam(1), 4);
    EXPECT_EQ(ChildNamed<juce::TextEditor>(dialog, "edBinaryName").getText(), "Cover");
    EXPECT_TRUE(Toggle(dialog, "tbOpcEditFile").getToggleState());
    EXPECT_TRUE(Toggle(dialog, "tbOpcExcFile").getToggleState());
    EXPECT_TRUE(Toggle(dialog, "tbOpcExcSameFile").getToggleState());
    EXPECT_FALSE(Chooser(dialog, "mExcFilenameCmp").isEnabled()) << "the use-editable toggle's notification";
    juce::ComboBox& fileType = Combo(dialog, "cmbFileType");
    EXPECT_EQ(fileType.getSelectedId(), kVideos);
    EXPECT_FALSE(fileType.isEnabled()) << "the type of an existing asset is fixed";
    juce::ComboBox& stage = Combo(dialog, "cbStage");
    // Fatal because the next check reads the first item by index.
    ASSERT_EQ(stage.getNumItems(), 2) << "the stages follow the type at once";
    EXPECT_EQ(stage.getItemId(0), kVideoNew);
    EXPECT_EQ(stage.getSelectedId(), kVideoNew) << "the asset's stage, not the default one";
    // The server gives a bare name, which the dialog joins to the local binaries folder.
    EXPECT_EQ(Chooser(dialog, "mFilenameCmp").getCurrentFile().getFullPathName().toStdString(),
              (BinariesFolder() / "cover.psd").string());
}

// A name with a folder part, whether it climbs up or goes down, is not joined to the binaries
// folder. The toggles still go on, because the server does report both files; only the choosers
// stay empty.
TEST_F(ImportDialogTest, ServerFileNamesBecomeLocalPathsOnlyAsPlainNames)
{
    AnswerInfo(L"../cover.psd", L"a/web.png", false, kImages, kImageNew);
    VyImportBinaryDialog dialog(kAssetId, true, -1);
    EXPECT_TRUE(Toggle(dialog, "tbOpcEditFile").getToggleState());
    EXPECT_TRUE(Toggle(dialog, "tbOpcExcFile").getToggleState());
    EXPECT_FALSE(Toggle(dialog, "tbOpcExcSameFile").getToggleState());
    EXPECT_TRUE(Chooser(dialog, "mFilenameCmp").getCurrentFileText().isEmpty());
    EXPECT_TRUE(Chooser(dialog, "mExcFilenameCmp").getCurrentFileText().isEmpty());
}

TEST_F(ImportDialogTest, AnUpdateKeepsTheTypeUnsetAndAFailedInfoLeavesTheConstructionsFields)
{
    AnswerInfo(L"cover.psd", L"web.png", false, kVideos, kVideoNew);
    {
        // In update mode the name and the exchange path are filled as for a check-in, but the file
        // type and the editable path are left blank.
        VyImportBinaryDialog dialog(kAssetId, false, -1);
        EXPECT_EQ(ChildNamed<juce::TextEditor>(dialog, "edBinaryName").getText(), "Cover");
        EXPECT_EQ(Combo(dialog, "cmbFileType").getSelectedId(), 0) << "the type is set in check-in mode only";
        EXPECT_TRUE(Chooser(dialog, "mFilenameCmp").getCurrentFileText().isEmpty());
        EXPECT_EQ(Chooser(dialog, "mExcFilenameCmp").getCurrentFile().getFullPathName().toStdString(),
                  (BinariesFolder() / "web.png").string());
    }
    // The first dialog is gone before the answer changes, so only the second one meets the error.
    server_.SetAnswer(kGetBinaryInfo, SimAnswer::Error(40, L"no such asset"));
    VyImportBinaryDialog dialog(kAssetId, true, -1);
    EXPECT_TRUE(ChildNamed<juce::TextEditor>(dialog, "edBinaryName").isEmpty());
    EXPECT_EQ(Combo(dialog, "cmbFileType").getSelectedId(), 0);
    // The stages depend on the type, and with none selected the list has no entries.
    EXPECT_EQ(Combo(dialog, "cbStage").getNumItems(), 0);
}

TEST_F(ImportDialogTest, AChosenFileNamesTheAssetOnlyWhileTheNameIsEmpty)
{
    VyImportBinaryDialog dialog(0, false, -1);
    juce::TextEditor& name = ChildNamed<juce::TextEditor>(dialog, "edBinaryName");
    // Only the last extension is dropped, so summer.cover.jpg gives summer.cover. Neither chooser
    // needs an existing file for this.
    Choose(dialog, "mExcFilenameCmp", files_ / "summer.cover.jpg");
    EXPECT_EQ(name.getText(), "summer.cover");
    // The name is no longer empty, so the other chooser leaves it alone, just as it leaves typed
    // text alone below.
    Choose(dialog, "mFilenameCmp", files_ / "winter.psd");
    EXPECT_EQ(name.getText(), "summer.cover");
    name.setText("Typed", false);
    Choose(dialog, "mFilenameCmp", files_ / "autumn.psd");
    EXPECT_EQ(name.getText(), "Typed");
}

TEST_F(ImportDialogTest, AFailedImportKeepsTheDialogOpenWithIdZero)
{
    const fs::path file = WritePng("web.png", 50);
    server_.SetAnswer(kImportBinaries, SimAnswer::Error(61, L"store full"));
    VyImportBinaryDialog dialog(0, false, -1);
    ScriptedModalService::PressButton(dialog, "tbOpcExcFile");
    Choose(dialog, "mExcFilenameCmp", file);
    // False is what keeps the dialog open, so the user can try again with the choices intact.
    EXPECT_FALSE(dialog.Validate());
    EXPECT_EQ(dialog.GetAssetId(), 0);
    // A single report: the dialog adds none of its own to the one for the refused call.
    EXPECT_EQ(reporter_.Reports().size(), 1u);
}

} // namespace import_dialog_test
