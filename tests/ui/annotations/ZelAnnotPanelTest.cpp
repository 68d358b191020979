// The annotation panel without a window: its modes, its labels and the changes it makes to the
// shapes it shows or to the defaults.

#include "AnnotTestHost.h"

#include "ui/ScopedTimeZone.h"
#include "testing/ui/ScriptedModalService.h"
#include "testing/ui/UiTestPump.h"
#include "ui/annotations/VyAnnotDefaultValues.h"
#include "ui/annotations/VyAnnotDefaultValuesInDesignImpl.h"
#include "ui/annotations/ZelAnnotPanel.h"
#include "ui/toolkit/VyColourSelectorDialog.h"

#include <cmath>

namespace annottest
{
namespace
{

// What the controls allow in a mode.
struct ModeRow
{
    // The table fills these fields by position, and the last six are all bool, so a changed order
    // here compiles without complaint and gives the rows another meaning.
    const char* name;
    // Each word is passed to Shape, where anything other than "stroke" or "note" makes a note of
    // user 8.
    std::vector<std::string> shapes;  // "note", "stroke", "others-note"
    // As the rows have it: 0 nothing shown, 1 one own note, 2 one own stroke, 3 several shapes, 4
    // another user's note.
    int mode;
    bool textEditable;
    bool textSize;
    bool lineColour;
    // One flag for two buttons, background and text colour, which are enabled together.
    bool noteColours;
    bool lineWidth;
    // Also true for two shapes, although every control in that row is disabled; false for another
    // user's note.
    bool editingDefaults;
};

// Keeps one panel over a host logged in as user 7. A test makes shapes with Shape, hands them to
// SetShapes, then works the controls or calls the panel's handlers directly, and reads the result
// from the shapes, the controls and the journal.
class ZelAnnotPanelTest : public AnnotTestHost
{
protected:
    ZelAnnotPanelTest() : AnnotTestHost(false) {}

    void SetUp() override
    {
        AnnotTestHost::SetUp();
        // Shapes by author 7 are therefore the user's own, and author 8 stands for somebody else.
        login_->userId = 7;
    }

    // Puts the shape on the first spread and returns a pointer to it. The values are chosen to be
    // told apart: font size 30 differs from a new note's 12, and stroke and note have different
    // colours.
    VyAnnotShape* Shape(const std::string& kind)
    {
        const hs::UID spread = Spreads()[0];
        if (kind == "stroke")
        {
            auto stroke = std::make_unique<VyAnnotBezier>(1, 1);
            stroke->SetAuthor(7, L"author 7", L"");
            stroke->SetColour(0, 1, 0, 1);
            stroke->SetLineWidth(4);
            return Add(spread, std::move(stroke));
        }
        auto note = MakeNote(1, 1, kind == "note" ? 7 : 8, L"note text");
        note->SetFontSize(30);
        note->SetBackgroundColour(1, 0, 0, 1);
        return Add(spread, std::move(note));
    }

    // Built before SetUp runs, so it exists before the user id is set, and it is destroyed before
    // the host it works on.
    ZelAnnotPanel panel_;
};

class ZelAnnotPanelModeTest : public ZelAnnotPanelTest, public ::testing::WithParamInterface<ModeRow>
{
};

TEST_P(ZelAnnotPanelModeTest, ControlsFollowTheMode)
{
    const ModeRow& row = GetParam();
    VyAnnotMainComp& main = panel_.GetMainComp();
    // Leave mode 0 first, so that the row shows what its own mode changes.
    panel_.SetShapes({Shape("note"), Shape("note")}, false);
    std::vector<VyAnnotShape*> shapes;
    for (const std::string& kind : row.shapes)
        shapes.push_back(Shape(kind));
    // The row with no shapes passes an empty list, which returns the panel to mode 0.
    panel_.SetShapes(shapes, false);

    EXPECT_EQ(main.GetMode(), row.mode);
    EXPECT_EQ(!main.GetTextEditor().isReadOnly(), row.textEditable);
    EXPECT_EQ(main.GetTextSizeSlider().isEnabled(), row.textSize);
    EXPECT_EQ(main.GetLineColourButton().isEnabled(), row.lineColour);
    EXPECT_EQ(main.GetBackgroundColourButton().isEnabled(), row.noteColours);
    EXPECT_EQ(main.GetTextColourButton().isEnabled(), row.noteColours);
    EXPECT_EQ(main.GetLineWidthSlider().isEnabled(), row.lineWidth);
    EXPECT_EQ(main.IsEditingDefaults(), row.editingDefaults);
}

INSTANTIATE_TEST_SUITE_P(
    Selections, ZelAnnotPanelModeTest,
    ::testing::Values(ModeRow{"Nothing", {}, 0, false, true, true, true, true, true},
                      ModeRow{"OneNote", {"note"}, 1, true, true, true, true, true, false},
                      ModeRow{"OneStroke", {"stroke"}, 2, false, false, true, false, true, false},
                      ModeRow{"TwoShapes", {"note", "stroke"}, 3, false, false, false, false, false, true},
                      ModeRow{"AnotherAuthorsNote", {"others-note"}, 4, false, false, false, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Goes from note to stroke to nothing on the same panel, so a value left over from the previous
// selection would show.
TEST_F(ZelAnnotPanelTest, OneShapeShowsItsValuesAndNothingShowsTheDefaults)
{
    VyAnnotMainComp& main = panel_.GetMainComp();
    panel_.SetShapes({Shape("note")}, false);
    EXPECT_EQ(main.GetTextEditor().getText(), "note text");
    EXPECT_EQ(main.GetTextSizeSlider().getValue(), 30);
    // Colours are packed as alpha, red, green, blue: the note's red 1, green 0, blue 0, alpha 1
    // becomes FF FF 00 00.
    EXPECT_EQ(main.GetBackgroundColour(), 0xFFFF0000u);
    EXPECT_EQ(main.GetBackgroundSwatch().findColour(juce::Label::backgroundColourId).getARGB(), 0xFFFF0000u);

    panel_.SetShapes({Shape("stroke")}, false);
    EXPECT_EQ(main.GetTextEditor().getText(), "") << "emptied for a stroke";
    EXPECT_EQ(main.GetLineWidthSlider().getValue(), 4);
    EXPECT_EQ(main.GetLineColour(), 0xFF00FF00u);

    panel_.SetShapes({}, false);
    const VyAnnotDefaultValues& defaults = VyAnnotDefaultValues::GetInstance();
    EXPECT_EQ(main.GetLineWidthSlider().getValue(), defaults.GetLineWidth());
    EXPECT_EQ(main.GetTextSizeSlider().getValue(), defaults.GetFontSize());
    EXPECT_EQ(main.GetLineColour(), defaults.GetLineColourPacked());
    EXPECT_EQ(main.GetBackgroundColour(), defaults.GetBackgroundColourPacked());
}

TEST_F(ZelAnnotPanelTest, LabelsNameTheAuthorAndLocalTimesOfOneShape)
{
    // In this notation the sign is reversed: -2 means two hours ahead of UTC, so 10:00 UTC shows
    // as 12:00. The zone is fixed so that the result does not depend on the machine.
    const ScopedTimeZone zone("XST-2");
    VyAnnotShape* note = Shape("others-note");
    note->SetCreated(1577872800);   // 2020-01-01 10:00 UTC
    note->SetModified(1583020800);  // 2020-03-01 00:00 UTC
    VyAnnotMainComp& main = panel_.GetMainComp();
    panel_.SetShapes({note}, false);
    EXPECT_EQ(main.GetAuthorLabel().getText(), "Created by: author 8");
    EXPECT_EQ(main.GetCreationLabel().getText(), "Creation: 01/01/2020 at 12:00");
    // The day comes before the month: this is the first of March.
    EXPECT_EQ(main.GetModificationLabel().getText(), "Modification: 01/03/2020 at 02:00");

    // With two shapes there is no single author or time, so only the captions remain.
    panel_.SetShapes({note, Shape("note")}, false);
    EXPECT_EQ(main.GetAuthorLabel().getText(), "Created by:");
    EXPECT_EQ(main.GetCreationLabel().getText(), "Creation:");
    EXPECT_EQ(main.GetModificationLabel().getText(), "Modification:");
}

TEST_F(ZelAnnotPanelTest, TypingChangesTheOneNoteAndNeitherOfTwo)
{
    VyAnnotMainComp& main = panel_.GetMainComp();
    auto* first = static_cast<VyAnnotTextShape*>(Shape("note"));
    auto* second = static_cast<VyAnnotTextShape*>(Shape("note"));
    panel_.SetShapes({first, second}, false);
    main.GetTextEditor().moveCaretToEnd();
    main.GetTextEditor().keyPressed(juce::KeyPress('x', 0, 'x'));
    EXPECT_EQ(main.GetTextEditor().getText(), "") << "read-only";
    // Calls the handler directly, going round the read-only editor, so the panel itself has to
    // refuse the text.
    panel_.TextChanged("typed");  // even a change that reached the panel
    // The editor reports changes through the message queue; without pumping, a late change would
    // go unnoticed by the checks below.
    PumpMessages(20);
    EXPECT_EQ(first->GetText(), L"note text");
    EXPECT_EQ(second->GetText(), L"note text");
    // The notes start with a modified time of 0, so any other value means that the panel touched
    // them.
    EXPECT_EQ(first->GetModified(), 0);

    panel_.SetShapes({first}, false);
    main.GetTextEditor().moveCaretToEnd();
    main.GetTextEditor().keyPressed(juce::KeyPress('x', 0, 'x'));
    // Waits for the queued change to arrive. The caret was moved to the end, so the x follows
    // "note text".
    PumpUntil([&] { return first->GetText() == L"note textx"; }, 1000);
    EXPECT_EQ(first->GetText(), L"note textx");
    EXPECT_NE(first->GetModified(), 0) << "touched";
    EXPECT_TRUE(DocumentModified());
}

TEST_F(ZelAnnotPanelTest, AColourChosenForOneNoteTouchesItAndMarksTheDocumentModified)
{
    auto* note = static_cast<VyAnnotTextShape*>(Shape("note"));
    // Comes after the note is added, so that only the colour change can mark the document
    // modified.
    Builder().MarkSaved();
    panel_.SetShapes({note}, false);
    ScriptedModalService modal;
    // The answer has to be in place before the click, because the click opens the dialog and waits
    // for its result.
    modal.AnswerDialog([](VyJuceDialogComponent& dialog) {
        auto& colours = dynamic_cast<VyColourSelectorDialog&>(dialog);
        colours.GetSelector().setCurrentColour(juce::Colour(0xFF0000FFu));
        ScriptedModalService::PressButton(dialog, colours.GetDialogOkButton().getName());
    });
    // Drops earlier entries, so the count of redraws below belongs to the colour change alone.
    Journal().Clear();
    panel_.GetMainComp().buttonClicked(&panel_.GetMainComp().GetBackgroundColourButton());

    ASSERT_EQ(modal.Requests().size(), 1u);
    EXPECT_EQ(modal.Requests()[0].title, "Select color");
    // The byte FF becomes 1.0 in the shape, which stores each component as a fraction.
    EXPECT_EQ(note->GetBackgroundColour().blue, 1.0);
    EXPECT_EQ(note->GetBackgroundColour().red, 0.0);
    EXPECT_NE(note->GetModified(), 0);
    EXPECT_TRUE(DocumentModified());
    EXPECT_EQ(Journal().Texts("view").size(), 1u) << "the note redrawn";
    EXPECT_EQ(panel_.GetMainComp().GetBackgroundColour(), 0xFF0000FFu);
}

TEST_F(ZelAnnotPanelTest, ACancelledColourDialogChangesNothing)
{
    auto* note = static_cast<VyAnnotTextShape*>(Shape("note"));
    Builder().MarkSaved();
    panel_.SetShapes({note}, false);
    ScriptedModalService modal;
    // Never shown; it only supplies the result that closing such a dialog gives, so the test does
    // not repeat the number.
    VyColourSelectorDialog probe{juce::Colour()};
    modal.Answer(probe.GetCloseResult());  // Escape or the close button
    panel_.GetMainComp().buttonClicked(&panel_.GetMainComp().GetLineColourButton());
    EXPECT_EQ(note->GetColour().alpha, 1.0);
    EXPECT_EQ(note->GetModified(), 0);
    EXPECT_FALSE(DocumentModified());
    EXPECT_EQ(panel_.GetMainComp().GetLineColour(), 0xFF000000u);
}

// Unlike typing, a line width goes to every shape shown. The width changes the area a shape
// covers, so it is redrawn once with the old and once with the new one: two shapes give four
// entries.
TEST_F(ZelAnnotPanelTest, LineWidthRedrawsBeforeAndAfterForEveryShape)
{
    VyAnnotShape* note = Shape("note");
    VyAnnotShape* stroke = Shape("stroke");
    panel_.SetShapes({note, stroke}, false);
    Journal().Clear();
    panel_.LineWidthChanged(9);
    EXPECT_EQ(note->GetLineWidth(), 9);
    EXPECT_EQ(stroke->GetLineWidth(), 9);
    EXPECT_EQ(Journal().Texts("view").size(), 4u);
}

// Nothing selected from the start: the information labels read their caption and ":" as after any
// selection without exactly one shape. At the narrowest size every child keeps a margin of 10 from
// both edges and every caption has room for its whole text.
TEST_F(ZelAnnotPanelTest, ANewPanelLabelsItsEmptyFieldsAndKeepsEveryCaptionInside)
{
    ZelAnnotPanel fresh;
    VyAnnotMainComp& main = fresh.GetMainComp();
    EXPECT_EQ(main.GetAuthorLabel().getText(), "Created by:");
    EXPECT_EQ(main.GetCreationLabel().getText(), "Creation:");
    EXPECT_EQ(main.GetModificationLabel().getText(), "Modification:");

    // 390 is the minimum width that ConstrainSize enforces, so it is the tightest case for the
    // captions.
    for (const int width : {390, 400, 520})
    {
        SCOPED_TRACE(width);
        fresh.setSize(width, 250);
        ASSERT_EQ(main.getWidth(), width);
        for (juce::Component* child : main.getChildren())
        {
            SCOPED_TRACE(child->getName().toStdString());
            EXPECT_GE(child->getX(), 10);
            EXPECT_LE(child->getRight(), width - 10);
            // Labels without text are passed over, as they have no caption to fit.
            if (auto* label = dynamic_cast<juce::Label*>(child); label != nullptr && !label->getText().isEmpty())
            {
                // Rounded up, since dropping the fraction would accept a label slightly too narrow
                // for its text.
                const int needed = static_cast<int>(std::ceil(label->getFont().getStringWidthFloat(label->getText())));
                EXPECT_LE(needed, label->getWidth()) << label->getText();
            }
        }
    }
    // The third column stands where it always stood once there is room.
    fresh.setSize(400, 250);
    EXPECT_EQ(main.GetBackgroundColourButton().getX(), 295);
}

TEST_F(ZelAnnotPanelTest, OnlyOnePanelIsCurrentAndItAsksForItsMinimumSize)
{
    EXPECT_EQ(ZelAnnotPanel::GetCurrent(), &panel_);
    // Each dimension is raised to its minimum separately; a size above both, as in the next check,
    // is kept.
    EXPECT_EQ(panel_.ConstrainSize(100, 100), juce::Point<int>(390, 250));
    EXPECT_EQ(panel_.ConstrainSize(500, 300), juce::Point<int>(500, 300));
    {
        ZelAnnotPanel other;
        EXPECT_EQ(ZelAnnotPanel::GetCurrent(), &other);
    }
    // When the newer panel goes, the current one becomes null and does not fall back to panel_,
    // though that still exists.
    EXPECT_EQ(ZelAnnotPanel::GetCurrent(), nullptr);
}

// Has no panel member; its test creates the panel itself once the note is in the layer.
class ZelAnnotPanelDefaultsTest : public AnnotTestHost
{
protected:
    ZelAnnotPanelDefaultsTest() : AnnotTestHost(true) {}
};

TEST_F(ZelAnnotPanelDefaultsTest, TheTextSizeSliderWithNothingSelectedSavesTheDefaultAndChangesNoShape)
{
    auto note = MakeNote(1, 1, 0);
    VyAnnotTextShape* shape = note.get();
    Layer(Spreads()[0])->AddShape(std::move(note));
    ZelAnnotPanel panel;
    // An empty selection puts the panel in mode 0, where the sliders edit the defaults.
    panel.SetShapes({}, false);
    Journal().Clear();
    // The synchronous notification runs the listener before setValue returns, so the checks need
    // no message pumping.
    panel.GetMainComp().GetTextSizeSlider().setValue(40, juce::sendNotificationSync);

    EXPECT_EQ(VyAnnotDefaultValues::GetInstance().GetFontSize(), 40);
    // The note keeps the size it was created with; a new default does not reach existing shapes.
    EXPECT_EQ(shape->GetFontSize(), 12);
    EXPECT_TRUE(Journal().Contains("command", "begin 0xC1A44"));
    // A second object with its own storage has to read the value back, so a change held only in
    // the shared instance would not pass.
    const VyAnnotDefaultValues reloaded(std::make_unique<VyAnnotDefaultValuesInDesignImpl>());
    EXPECT_EQ(reloaded.GetFontSize(), 40) << "saved in the session's preferences";
}

} // namespace
} // namespace annottest
