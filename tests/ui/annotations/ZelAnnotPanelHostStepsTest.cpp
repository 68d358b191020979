// The annotation panel while the host changes what it shows underneath it: pages deleted and
// moved, steps undone and redone that free or read back the spreads' annotation layers. The panel
// lets go of the notes that go, keeps the others, and typing in it afterwards changes nothing; the
// host gives back every note unchanged.

#include "AnnotTestHost.h"

#include "commonZi/Annotations/AnnotationsText.h"
#include "InDesignModel/Interfaces/IZelLoginData.h"
#include "commonZi/KelDocument.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/CommandProcessor.h"
#include "host/commands/ICommand.h"
#include "host/layout/LayoutIDs.h"
#include "host/testing/RunInsideCommand.h"
#include "session/detail/SessionWorkspace.h"
#include "testing/ui/UiTestPump.h"
#include "ui/annotations/ZelAnnotPanel.h"

#include <functional>

namespace annottest
{
namespace
{

// An ordinary command that itself changes nothing: the notes change inside it.
constexpr hs::ClassID kStepCommand{0x212};

class ZelAnnotPanelHostStepsTest : public AnnotTestHost
{
protected:
    ZelAnnotPanelHostStepsTest() : AnnotTestHost(true) {}

    void SetUp() override
    {
        AnnotTestHost::SetUp();
        // The user 7 in a server session; user 8's note is another user's.
        const hs::InterfacePtr<IZelLoginData> login(QuerySessionWorkspaceInterface<IZelLoginData>());
        ASSERT_TRUE(login);
        login->SetStandalone(false);
        login->SetUserId(7);
        Add(Spreads()[1], MakeNote(10, 10, 7, L"mine"));
        Add(Spreads()[0], MakeNote(40, 10, 8, L"theirs"));
        Builder().MarkSaved();
    }

public:
    hs::UID SpreadAt(std::size_t index) { return Spreads().at(index); }
    /** The first page of the spread at the index. */
    hs::UID PageOf(std::size_t index) { return Builder().GetPagesOf(SpreadAt(index)).front(); }
    hs::UIDRef Document() { return Builder().GetDocument(); }
    /** The spread's note with the text, or null. */
    VyAnnotTextShape* NoteOn(hs::UID spread, const std::wstring& text)
    {
        std::vector<VyAnnotShape*> shapes;
        if (VyAnnotLayer* layer = Layer(spread))
            layer->GetShapes(shapes);
        for (VyAnnotShape* shape : shapes)
            if (auto* note = dynamic_cast<VyAnnotTextShape*>(shape); note && note->GetText() == text)
                return note;
        return nullptr;
    }
    void DeletePage(hs::UID page)
    {
        const hs::InterfacePtr<hs::ICommand> command(hs::CmdUtils::CreateCommand(hs::kDeletePageCmdBoss));
        command->SetItemList(hs::UIDList(hs::UIDRef(Builder().GetDataBase(), page)));
        ASSERT_EQ(hs::CmdUtils::ProcessCommand(command), hs::kSuccess);
    }
    void MovePage(hs::UID page, hs::UID spread)
    {
        ASSERT_EQ(KelDocument(Builder().GetDocument())
                      .MovePageToSpread(hs::UIDRef(Builder().GetDataBase(), page),
                                        hs::UIDRef(Builder().GetDataBase(), spread), 1, -2),
                  0);
    }
    void Undo() { ASSERT_TRUE(host_->GetCommands().Undo(Builder().GetDataBase())); }
    void Redo() { ASSERT_TRUE(host_->GetCommands().Redo(Builder().GetDataBase())); }
    std::string Annotations() { return annot_test::AnnotationsText(Builder().GetDocument()); }

    /** A key typed in the panel's text field, and a change that reaches the panel however. */
    void TypeIn(ZelAnnotPanel& panel)
    {
        juce::TextEditor& editor = panel.GetMainComp().GetTextEditor();
        editor.moveCaretToEnd();
        editor.keyPressed(juce::KeyPress('x', 0, 'x'));
        PumpMessages(20);
        panel.TextChanged("typed");
        panel.LineWidthChanged(7);
    }
};

// What the host does underneath the panel showing the user's note "mine" on the one-page second
// spread, and the host step that gives the note back.
struct HostStepRow {
    const char* name;
    std::function<void(ZelAnnotPanelHostStepsTest&)> prepare;
    std::function<void(ZelAnnotPanelHostStepsTest&)> step;
    std::function<void(ZelAnnotPanelHostStepsTest&)> giveBack;
};

void PrintTo(const HostStepRow& row, std::ostream* out)
{
    *out << row.name;
}

class ZelAnnotPanelHostStepTableTest : public ZelAnnotPanelHostStepsTest,
                                       public ::testing::WithParamInterface<HostStepRow>
{
};

TEST_P(ZelAnnotPanelHostStepTableTest, ThePanelLetsGoOfTheNoteAndTheHostGivesItBackUnchanged)
{
    const HostStepRow& row = GetParam();
    const hs::UID spread = Spreads()[1];
    if (row.prepare)
        row.prepare(*this);
    ASSERT_FALSE(HasFatalFailure());
    VyAnnotTextShape* note = NoteOn(spread, L"mine");
    ASSERT_NE(note, nullptr);
    ZelAnnotPanel panel;
    panel.SetShapes({note}, true);
    ASSERT_EQ(panel.GetMainComp().GetMode(), 1);
    const std::string shown = Annotations();

    row.step(*this);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(panel.GetShapes().empty());
    EXPECT_EQ(panel.GetMainComp().GetMode(), 0) << "nothing shown: the defaults";
    TypeIn(panel);
    EXPECT_EQ(panel.GetMainComp().GetTextEditor().getText(), "");

    row.giveBack(*this);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Annotations(), shown) << "every note as it was when shown";
}

INSTANTIATE_TEST_SUITE_P(
    Steps, ZelAnnotPanelHostStepTableTest,
    ::testing::Values(
        HostStepRow{"DeleteItsPage", nullptr,
                    [](ZelAnnotPanelHostStepsTest& t) { t.DeletePage(t.PageOf(1)); },
                    [](ZelAnnotPanelHostStepsTest& t) { t.Undo(); }},
        HostStepRow{"MoveItsPageAway", nullptr,
                    [](ZelAnnotPanelHostStepsTest& t) {
                        t.MovePage(t.PageOf(1), t.SpreadAt(2));
                    },
                    [](ZelAnnotPanelHostStepsTest& t) { t.Undo(); }},
        HostStepRow{"RedoThePageDeletion",
                    [](ZelAnnotPanelHostStepsTest& t) {
                        t.DeletePage(t.PageOf(1));
                        t.Undo();
                    },
                    [](ZelAnnotPanelHostStepsTest& t) { t.Redo(); },
                    [](ZelAnnotPanelHostStepsTest& t) { t.Undo(); }},
        HostStepRow{"UndoAStepThatChangedTheLayer",
                    [](ZelAnnotPanelHostStepsTest& t) {
                        hs::RunInsideCommand(kStepCommand, hs::UIDList(t.Document()), [&t] {
                            t.NoteOn(t.SpreadAt(1), L"mine")->SetLineWidth(3);
                        });
                    },
                    [](ZelAnnotPanelHostStepsTest& t) { t.Undo(); },
                    [](ZelAnnotPanelHostStepsTest& t) { t.Redo(); }}),
    [](const ::testing::TestParamInfo<HostStepRow>& info) { return std::string(info.param.name); });

// Only the notes that go leave the panel: with notes of two spreads shown, deleting one page leaves
// the other spread's note shown, and typing changes that one.
TEST_F(ZelAnnotPanelHostStepsTest, ANoteOfAnotherSpreadStaysShown)
{
    VyAnnotTextShape* gone = NoteOn(Spreads()[1], L"mine");
    VyAnnotTextShape* stays = static_cast<VyAnnotTextShape*>(Add(Spreads()[2], MakeNote(10, 10, 7, L"kept")));
    ZelAnnotPanel panel;
    panel.SetShapes({gone, stays}, false);
    ASSERT_EQ(panel.GetMainComp().GetMode(), 3);

    DeletePage(Builder().GetPagesOf(Spreads()[1]).front());

    ASSERT_EQ(panel.GetShapes(), std::vector<VyAnnotShape*>{stays});
    EXPECT_EQ(panel.GetMainComp().GetMode(), 1);
    panel.TextChanged("kept, typed");
    EXPECT_EQ(stays->GetText(), L"kept, typed");
}

// A panel that goes before the layers it watched leaves them nothing to tell.
TEST_F(ZelAnnotPanelHostStepsTest, APanelClosedBeforeThePageIsDeletedIsNotTold)
{
    {
        ZelAnnotPanel panel;
        panel.SetShapes({NoteOn(Spreads()[1], L"mine")}, false);
    }
    const std::string before = Annotations();
    DeletePage(Builder().GetPagesOf(Spreads()[1]).front());
    Undo();
    EXPECT_EQ(Annotations(), before);
}

} // namespace
} // namespace annottest
