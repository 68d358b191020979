// Editing an asset: the program from the configuration, the shared program of one run or the
// program-choice dialog, the check-out, and the start of the program with the local file as its one
// argument.

#include "DAMActionsTest.h"

#include "TestTemporaryHome.h"
#include "WaitUntil.h"
#include "session/ZelClientConfig.h"
#include "ui/browser/display/ItemKindDisplays.h"
#include "ui/browser/display/ZelItemDisplay.h"
#include "ui/dam/VyDAMBinaryActions.h"
#include "ui/dam/VyEditBinaryMainComp.h"
#include "ui/dam/ZelDAMBinaryActions.h"

#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace dam_actions_test {

namespace {

class EditBinaryTest : public DAMActionsTest
{
protected:
    void SetUp() override
    {
        DAMActionsTest::SetUp();
        recorder_ = MakeRecorder("recorder");
    }

    // A program that writes its argument count and arguments, one a line, into "<name>.args".
    fs::path MakeRecorder(const std::string& name)
    {
        const fs::path program = home_.Path() / "programs" / name;
        // "$0.args" puts the output beside the script, with the count first: a single argument
        // /x/a b.png gives the lines "1" and "/x/a b.png", while a path split at its space would
        // give "2" and two pieces. The mode set next is needed because a script without an execute
        // bit cannot be started.
        TestTemporaryHome::WriteFile(program, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$0.args\"\n");
        ::chmod(program.c_str(), 0755);
        return program;
    }

    // The lines the recorder wrote, once it has written them.
    std::string RecordedArguments(const fs::path& program)
    {
        const fs::path args = program.string() + ".args";
        // The program runs as its own process and may not have written yet when EditBinary
        // returns. The shell creates the file empty before printf fills it, so existence alone is
        // not enough and the size is awaited too.
        EXPECT_TRUE(WaitUntil([&] { return fs::exists(args) && fs::file_size(args) > 0; }, std::chrono::seconds(10)));
        return server_call_test::ReadFile(args);
    }

    // Answers the program-choice dialog with the path and OK, recording its extension field's state.
    void ChooseProgram(ScriptedModalService& modal, const fs::path& program)
    {
        // The path is captured by value because the answer runs later, when EditBinary opens the
        // dialog and this function has already returned.
        modal.AnswerDialog([this, program](VyJuceDialogComponent& dialog) {
            // The cast to a reference throws when another kind of dialog is shown, so a wrong
            // dialog cannot pass unnoticed.
            auto& choice = dynamic_cast<VyEditBinaryMainComp&>(dialog);
            // Read before SetApplication, so the list holds what the dialog proposed by itself and
            // not the path set below.
            offered.push_back(choice.GetApplication().getFullPathName().toStdString());
            sizes.push_back({dialog.getWidth(), dialog.getHeight()});
            choice.SetApplication(program.wstring());
            ScriptedModalService::PressButton(dialog, "btOk");
        });
    }

    fs::path recorder_;
    // One entry for each answered dialog, in order, kept over several modal services: in a test
    // with two runs, index 1 belongs to the second run.
    std::vector<std::string> offered;
    std::vector<std::pair<int, int>> sizes;
};

TEST_F(EditBinaryTest, TheConfiguredProgramGetsTheLocalPathAsOneArgument)
{
    // Spaces, both kinds of quotes and a command substitution: a start that went through a shell,
    // or split the command line, would change the argument or the count.
    const std::string name = "my \"odd\" file 'x' $(y).png";
    // Widening char by char works only because the name is pure ASCII.
    ServeCheckOut(name, std::wstring(name.begin(), name.end()), "IMAGE");
    ZelClientConfig::GetInstance().SetDefaultApp(L"png", recorder_.wstring());
    std::wstring shared;
    // The item is called original.png but the check-out delivers another name; the program must
    // get the path of the delivered file.
    EXPECT_TRUE(EditBinary(Binary(4, L"original.png"), false, false, -1, &shared));
    EXPECT_EQ(RecordedArguments(recorder_), "1\n" + (BinariesFolder() / name).string() + "\n");
    // The run's shared program is filled even when it came from the configuration and no dialog
    // was shown.
    EXPECT_EQ(shared, recorder_.wstring());
    EXPECT_EQ(Count(kCheckOutBinaries), 1);
}

TEST_F(EditBinaryTest, OneRunAsksOnceAndTheForcedRunAsksForEachAsset)
{
    ServeCheckOut("f.bin", L"f.bin", "BYTES");
    // Three different extensions, none configured, so a choice stored for one extension cannot
    // explain why the other two do not ask.
    const std::vector<ZelItem*> assets = {Binary(1, L"a.png"), Binary(2, L"b.jpg"), Binary(3, L"c.tif")};
    {
        ScriptedModalService modal;
        ChooseProgram(modal, recorder_);
        // Declared outside the loop: the first asset's dialog fills it, and the next two assets
        // find it filled and do not ask.
        std::wstring shared;
        for (ZelItem* asset : assets)
            EXPECT_TRUE(EditBinary(asset, false, false, -1, &shared));
        EXPECT_EQ(modal.Requests().size(), 1u);
        EXPECT_EQ(modal.Requests()[0].title, "Edit binary");
        EXPECT_EQ(shared, recorder_.wstring());
    }
    // The choice is stored only for the extension of the asset that asked, so png is configured
    // now and jpg is not.
    EXPECT_EQ(ZelClientConfig::GetInstance().GetDefaultApp(L"png"), recorder_.wstring());
    EXPECT_EQ(ZelClientConfig::GetInstance().GetDefaultApp(L"jpg"), L"");
    // Compared before the forced run, which adds three more entries to both lists.
    EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{460, 80}}));
    EXPECT_EQ(offered, (std::vector<std::string>{""}));
    {
        ScriptedModalService modal;
        for (std::size_t i = 0; i < assets.size(); ++i)
            ChooseProgram(modal, recorder_);
        std::wstring shared;
        // With the second argument true each asset asks, although the shared program is filled
        // from the first one on.
        for (ZelItem* asset : assets)
            EXPECT_TRUE(EditBinary(asset, true, false, -1, &shared));
        EXPECT_EQ(modal.Requests().size(), 3u);
    }
    // The configured program of "png" is offered when the choice is forced.
    EXPECT_EQ(offered.at(1), recorder_.string());
    // Three assets in each of two runs: an asset already checked out by the first run is checked
    // out again by the second.
    EXPECT_EQ(Count(kCheckOutBinaries), 6);
}

TEST_F(EditBinaryTest, TheAssetMenuEditsEveryAssetWithTheRegisteredActionsAskingOnce)
{
    ServeCheckOut("f.bin", L"f.bin", "BYTES");
    ZelDAMBinaryActions::Register();
    {
        ScriptedModalService modal;
        // The answers are queued in the order the boxes open: first the menu, then the one program
        // choice that serves all three assets.
        modal.AnswerMenu([](const juce::PopupMenu& menu) {
            return ScriptedModalService::FindEnabledItem(menu, "Check out and edit");
        });
        ChooseProgram(modal, recorder_);
        GetItemDisplay(16)->ShowPopupMenu({Binary(1, L"a.png"), Binary(2, L"b.jpg"), Binary(3, L"c.tif")});
        EXPECT_EQ(modal.Requests().size(), 2u) << "the menu and one program choice";
    }
    // Undoes the Register call above, so the actions do not stay registered for the tests that
    // follow.
    ZelDAMBinaryActions::Unregister();
    EXPECT_EQ(SentIds(kCheckOutBinaries), (std::vector<int>{1, 2, 3}));
    // The text is not compared, as all three starts write to the same file; the call only makes
    // sure that a program was started and wrote.
    RecordedArguments(recorder_);
}

TEST_F(EditBinaryTest, NoExtensionOrAMissingProgramAsksAndCancelChecksNothingOut)
{
    // A configured path with no file behind it counts as no program, so a.png must ask just as the
    // file without an extension does.
    ZelClientConfig::GetInstance().SetDefaultApp(L"png", (home_.Path() / "gone").wstring());
    struct AskCase
    {
        const char* name;
        const wchar_t* file;
    };
    for (const AskCase c : {AskCase{"no extension", L"README"}, AskCase{"missing program", L"a.png"}}) {
        SCOPED_TRACE(c.name);
        ScriptedModalService modal;
        modal.Answer(0);
        std::wstring shared;
        EXPECT_FALSE(EditBinary(Binary(5, c.file), false, false, -1, &shared));
        EXPECT_EQ(modal.Requests().size(), 1u);
        EXPECT_TRUE(shared.empty());
    }
    // The program is settled before the check-out, so a cancelled choice leaves no asset checked
    // out.
    EXPECT_EQ(Count(kCheckOutBinaries), 0);
}

TEST_F(EditBinaryTest, OkWithoutAProgramWarnsAndKeepsTheDialogOpen)
{
    ScriptedModalService modal;
    // OK is pressed with the field empty, which opens the warning answered next. The function then
    // ends without closing the dialog, and EditBinary gives false: the press was not taken as a
    // choice.
    modal.AnswerDialog([](VyJuceDialogComponent& dialog) { ScriptedModalService::PressButton(dialog, "btOk"); });
    modal.Answer(1);
    std::wstring shared;
    EXPECT_FALSE(EditBinary(Binary(5, L"a.png"), false, false, -1, &shared));
    ASSERT_EQ(modal.Requests().size(), 2u);
    EXPECT_EQ(modal.Requests()[1].message, "Please, select an application to edit the binary.");
    EXPECT_EQ(modal.Requests()[1].iconKind, 2);
    EXPECT_EQ(Count(kCheckOutBinaries), 0);
}

TEST_F(EditBinaryTest, AnotherUsersLockEndsTheEditSilently)
{
    holders[6] = 44;
    // With the program configured there is no reason for a program dialog, so an empty request
    // list shows that the lock itself brings up no box either.
    ZelClientConfig::GetInstance().SetDefaultApp(L"png", recorder_.wstring());
    ScriptedModalService modal;
    std::wstring shared;
    EXPECT_FALSE(EditBinary(Binary(6, L"a.png"), false, false, -1, &shared));
    EXPECT_TRUE(modal.Requests().empty());
    EXPECT_EQ(Count(kCheckOutBinaries), 0);
}

TEST_F(EditBinaryTest, AMissingLocalFileIsReported)
{
    // The check-out succeeds but delivers no file, so the failure appears only when the local path
    // is looked for.
    server_.SetAnswer(kCheckOutBinaries, SimAnswer::Data({}));
    ZelClientConfig::GetInstance().SetDefaultApp(L"png", recorder_.wstring());
    ScriptedModalService modal;
    modal.Answer(1);
    std::wstring shared;
    EXPECT_FALSE(EditBinary(Binary(6, L"absent.png"), false, false, -1, &shared));
    ASSERT_EQ(modal.Requests().size(), 1u);
    EXPECT_EQ(modal.Requests()[0].message, "The file is missing");
    EXPECT_FALSE(fs::exists(recorder_.string() + ".args"));
}

TEST_F(EditBinaryTest, AProgramThatCannotBeExecutedGivesFalseAndAnErrorLine)
{
    ServeCheckOut("a.png", L"a.png", "BYTES");
    // The file exists, so the program dialog is not needed, but its mode of 0644 makes the start
    // itself fail.
    const fs::path program = home_.Path() / "programs" / "not executable";
    TestTemporaryHome::WriteFile(program, "#!/bin/sh\nexit 0\n");
    ::chmod(program.c_str(), 0644);
    ZelClientConfig::GetInstance().SetDefaultApp(L"png", program.wstring());
    std::wstring shared;
    EXPECT_FALSE(EditBinary(Binary(7, L"a.png"), false, false, -1, &shared));
    const std::string logs = server_call_test::ReadLogs(LogFolder());
    const std::size_t line = logs.find("[ERROR]");
    ASSERT_NE(line, std::string::npos) << logs;
    // Cuts out the one error line, so a path or text elsewhere in the log cannot satisfy the
    // checks. Without a newline the length becomes huge and substr stops at the end of the log.
    const std::string errorLine = logs.substr(line, logs.find('\n', line) - line);
    EXPECT_NE(errorLine.find(program.string()), std::string::npos) << errorLine;
    EXPECT_NE(errorLine.find("Permission denied"), std::string::npos) << errorLine;
}

// Editing an asset the user already holds checks it out again, but a local copy that differs from
// the server's may hold edits not checked in yet: the user decides which copy the program opens.
TEST_F(EditBinaryTest, ALocalCopyOfAnAssetTheUserHoldsIsReplacedOnlyWhenTheUserSaysSo)
{
    ZelClientConfig::GetInstance().SetDefaultApp(L"png", recorder_.wstring());
    const fs::path local = BinariesFolder() / "a.png";
    const std::string question = "You already have this file checked out, and your local copy differs from the "
                                 "server's: it may hold changes that are not checked in. Keep your local copy?\n\na.png";
    // One state before the edit and its outcome: the holder (0 for nobody), the local bytes, the
    // scripted box answers, whether the question appears, and the bytes the local file must end
    // with.
    struct EditCase
    {
        const char* name;
        int holder;
        const char* localBytes; // null: no local copy
        std::vector<int> answers;
        bool asked;
        std::string kept;
    };
    // Answer 1 keeps the local copy and 2 takes the server's. A dismissed box (0) counts as
    // keeping, so closing it loses no edits. Without the user's own hold, a differing copy is
    // replaced without a question.
    const EditCase cases[] = {
        {"held, edited, kept", kUserId, "my edits", {1}, true, "my edits"},
        {"held, edited, dismissed", kUserId, "my edits", {0}, true, "my edits"},
        {"held, edited, server's copy chosen", kUserId, "my edits", {2}, true, "SERVER"},
        {"held, unchanged", kUserId, "SERVER", {}, false, "SERVER"},
        {"held, no local copy", kUserId, nullptr, {}, false, "SERVER"},
        {"not held: a copy left from an earlier check-out", 0, "old", {}, false, "SERVER"},
    };
    int id = 20;
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        ServeCheckOut("a.png", L"a.png", "SERVER");
        // Each case gets an asset of its own, 21 to 26, so the holder set for one case does not
        // reach the next.
        SetHolder(++id, c.holder);
        std::error_code ignored;
        fs::remove(local, ignored);
        // An output file left from the previous case would end the wait in RecordedArguments at
        // once, with the old text.
        fs::remove(recorder_.string() + ".args", ignored);
        if (c.localBytes != nullptr)
            TestTemporaryHome::WriteFile(local, c.localBytes);
        ScriptedModalService modal;
        for (const int answer : c.answers)
            modal.Answer(answer);
        std::wstring shared;
        EXPECT_TRUE(EditBinary(Binary(id, L"a.png"), false, false, -1, &shared));
        EXPECT_EQ(RecordedArguments(recorder_), "1\n" + local.string() + "\n");
        EXPECT_EQ(server_call_test::ReadFile(local), c.kept);
        ASSERT_EQ(modal.Requests().size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(modal.Requests()[0].title, "Zel");
            EXPECT_EQ(modal.Requests()[0].message.toStdString(), question);
            EXPECT_EQ(modal.Requests()[0].iconKind, 1);
        }
        // The default-constructed iterator is the end of the listing. Comparing the whole folder
        // also catches temporary files or folders left by the check-out.
        EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(BinariesFolder()), fs::directory_iterator()),
                  std::vector<fs::path>{local})
            << "nothing but the local copy is left";
    }
    // One check-out for each case, so the request is sent even where the user keeps the local
    // copy.
    EXPECT_EQ(Count(kCheckOutBinaries), 6) << "the server decides every check-out";
}

// A check-out the server refuses leaves the local copy as it was.
TEST_F(EditBinaryTest, ARefusedCheckOutLeavesTheLocalCopy)
{
    server_.SetAnswer(kCheckOutBinaries, SimAnswer::Error(12, L"locked"));
    ZelClientConfig::GetInstance().SetDefaultApp(L"png", recorder_.wstring());
    // The user holds the asset and has edits in the local copy, the case where replacing the file
    // before the server's answer would lose work.
    SetHolder(9, kUserId);
    const fs::path local = BinariesFolder() / "a.png";
    TestTemporaryHome::WriteFile(local, "my edits");
    ScriptedModalService modal;
    std::wstring shared;
    EXPECT_FALSE(EditBinary(Binary(9, L"a.png"), false, false, -1, &shared));
    EXPECT_EQ(server_call_test::ReadFile(local), "my edits");
    EXPECT_FALSE(fs::exists(BinariesFolder() / ".incoming"));
}

TEST_F(EditBinaryTest, NoZombieRemainsAfterTheProgramEnds)
{
    ServeCheckOut("a.png", L"a.png", "BYTES");
    ZelClientConfig::GetInstance().SetDefaultApp(L"png", recorder_.wstring());
    std::wstring shared;
    ASSERT_TRUE(EditBinary(Binary(8, L"a.png"), false, false, -1, &shared));
    // Waits until the script has written its output, which is the last thing it does, so the child
    // is about to end when the polling starts.
    RecordedArguments(recorder_);
    // Looks at children without reaping them: a zombie would stay visible here.
    const bool noChildLeft = WaitUntil(
        [] {
            siginfo_t info{};
            const int result = ::waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT);
            // ECHILD means that no child is left at all. While one still runs or waits to be
            // reaped, waitid gives 0 and the polling goes on.
            return result == -1 && errno == ECHILD;
        },
        std::chrono::seconds(10));
    EXPECT_TRUE(noChildLeft);
}

} // namespace

} // namespace dam_actions_test
