// The assign-edit-file dialog without a window: its validation, the assignment it sends and the
// result of its run.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/ZelClientConfig.h"
#include "testing/ui/ScriptedModalService.h"
#include "ui/dam/DamServerTestSupport.h"
#include "ui/dam/VyDAMAssignEditFileDlg.h"

namespace assign_edit_file_test {

using namespace dam_test;

// The asset id each dialog is opened for. An accepted import answer carries the same id back,
// while an answer with id 0 counts as a failed assignment.
constexpr int kAssetId = 12;

class AssignEditFileTest : public DamServerTest
{
protected:
    // Keeps the alerts only, in the order they came up. The dialog that Run opens is recorded in
    // the same list, so without the filter its title would stand among the alert titles.
    static std::vector<std::string> AlertTitles(const ScriptedModalService& modal)
    {
        std::vector<std::string> titles;
        for (const ScriptedRequest& request : modal.Requests())
            if (request.kind == ScriptedRequest::Kind::Alert)
                titles.push_back(request.title.toStdString());
        return titles;
    }
};

// Ids 0 and -4 return false before any modal request is made. The valid id opens the dialog, and
// the scripted result 0 makes Run return false without an import command.
TEST_F(AssignEditFileTest, OnlyExistingAssetsOpenTheDialog)
{
    ScriptedModalService modal;
    EXPECT_FALSE(VyDAMAssignEditFileDlg::Run(0));
    EXPECT_FALSE(VyDAMAssignEditFileDlg::Run(-4));
    EXPECT_TRUE(modal.Requests().empty());
    // Queued only after the two refused calls, since only the next Run is expected to ask for an
    // answer.
    modal.Answer(0);
    EXPECT_FALSE(VyDAMAssignEditFileDlg::Run(kAssetId));
    ASSERT_EQ(modal.Requests().size(), 1u);
    EXPECT_EQ(modal.Requests()[0].title, "Assign edit file");
    EXPECT_EQ(Count(kImportBinaries), 0);
}

TEST_F(AssignEditFileTest, ALocalFileIsCheckedThenSentAsTheEditableFileAndItsFolderStored)
{
    const fs::path file = WriteText("cover.psd", "layered image bytes");
    server_.SetAnswer(kImportBinaries, ImportedAs(kAssetId));
    ScriptedModalService modal;
    // The callback works the open dialog while Run is still waiting on it. It presses OK four
    // times: with no file, with a file that does not exist, with a real file but no type, and with
    // both. Only the last press may send the import.
    modal.AnswerDialog([&](VyJuceDialogComponent& dialog) {
        auto pressOk = [&dialog] { ScriptedModalService::PressButton(dialog, "btOk"); };
        pressOk();
        // The path is set but nothing was written there, so the second press meets a chosen file
        // that is missing on disk. No change message is sent, so the dialog has to read the
        // chooser when OK is pressed.
        ChildNamed<juce::FilenameComponent>(dialog, "mFilenameCmp")
            .setCurrentFile(juce::File(juce::String((files_ / "gone.psd").string())), false, juce::dontSendNotification);
        pressOk();
        ChildNamed<juce::FilenameComponent>(dialog, "mFilenameCmp")
            .setCurrentFile(juce::File(juce::String(file.string())), false, juce::dontSendNotification);
        pressOk();
        // Checked between the third and fourth press: the three refused presses sent nothing, so
        // the single request found later belongs to the complete input.
        EXPECT_EQ(Count(kImportBinaries), 0);
        ChildNamed<juce::ComboBox>(dialog, "cmbFileType").setSelectedId(kVideos, juce::sendNotificationSync);
        pressOk();
    });
    // One answer for each alert of the first three presses. They are queued before Run because the
    // alerts come up inside it.
    for (int alert = 0; alert < 3; ++alert)
        modal.Answer(1);

    EXPECT_TRUE(VyDAMAssignEditFileDlg::Run(kAssetId));

    EXPECT_EQ(AlertTitles(modal),
              (std::vector<std::string>{"Select editable file", "Select editable file", "Select file type"}));
    const std::vector<SimRequest> sent = Sent(kImportBinaries);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].params->items.at(1).number, 0);
    const SimValue& record = RecordOf(sent[0]);
    EXPECT_EQ(record.items[0].number, kAssetId);
    // Field 3 carries the file itself: the bytes read from disk and the bare name cover.psd,
    // without its folder.
    ASSERT_EQ(record.items[3].kind, SimValue::Kind::File);
    EXPECT_EQ(record.items[3].attachmentType, "BinariesFile");
    EXPECT_EQ(record.items[3].text, L"cover.psd");
    EXPECT_EQ(record.items[3].bytes, "layered image bytes");
    EXPECT_EQ(record.items[10].number, kVideos);
    EXPECT_EQ(record.items[16].number, 0);
    // These fields must go out empty, not as zero. Field 18 is among them here, whereas the
    // exchange-file test below expects it to be 1.
    for (const int field : {9, 14, 15, 18, 19})
        EXPECT_EQ(record.items[field].kind, SimValue::Kind::Empty) << field;
    // The folder is remembered, not the file: choosing cover.psd inside files_ stores files_.
    EXPECT_EQ(ZelClientConfig::GetInstance().GetLastDirForEditFile(), files_.wstring());
}

// With tbSameFile pressed the dialog wants no local file, only a type. Validate sends the command
// itself, and its result follows the answer: the asset's own id is a success, id 0 or an error is
// not.
TEST_F(AssignEditFileTest, TheExchangeFileNeedsOnlyATypeAndTheServersIdDecides)
{
    struct Case
    {
        const char* label;
        SimAnswer answer;
        bool accepted;
    };
    const Case cases[] = {{"taken", ImportedAs(kAssetId), true},
                          {"answered without an id", ImportedAs(0), false},
                          {"refused", SimAnswer::Error(70, L"locked"), false}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.label);
        // The simulated server is shared by the three cases; clearing its journal lets each case
        // expect exactly one request.
        server_.Journal().Clear();
        server_.SetAnswer(kImportBinaries, test.answer);
        VyDAMAssignEditFileDlg dialog(kAssetId);
        juce::FilenameComponent& chooser = ChildNamed<juce::FilenameComponent>(dialog, "mFilenameCmp");
        ScriptedModalService::PressButton(dialog, "tbSameFile");
        EXPECT_FALSE(chooser.isEnabled());
        EXPECT_FALSE(ChildNamed<juce::Label>(dialog, "lbFile").isEnabled());
        {
            // Lives only for the Validate call that lacks a type, which raises one alert. That
            // call sends nothing, as the single request counted below confirms.
            ScriptedModalService modal;
            modal.Answer(1);
            EXPECT_FALSE(dialog.Validate());
            EXPECT_EQ(AlertTitles(modal), std::vector<std::string>{"Select file type"});
        }
        ChildNamed<juce::ComboBox>(dialog, "cmbFileType").setSelectedId(kImages, juce::sendNotificationSync);
        EXPECT_EQ(dialog.Validate(), test.accepted);

        const std::vector<SimRequest> sent = Sent(kImportBinaries);
        ASSERT_EQ(sent.size(), 1u);
        const SimValue& record = RecordOf(sent[0]);
        EXPECT_EQ(record.items[0].number, kAssetId);
        // Field 18 set to 1 takes the place of an attached file: field 3 stays empty and the
        // request has no attachments.
        EXPECT_EQ(record.items[18].number, 1);
        EXPECT_EQ(record.items[16].number, 0);
        EXPECT_EQ(record.items[10].number, kImages);
        EXPECT_EQ(record.items[3].kind, SimValue::Kind::Empty);
        EXPECT_TRUE(sent[0].attachments.empty());

        // A second press switches the option off again, and the file chooser must come back to
        // life.
        ScriptedModalService::PressButton(dialog, "tbSameFile");
        EXPECT_TRUE(chooser.isEnabled());
    }
}

} // namespace assign_edit_file_test
