// The property panel and its rows without a display: editors made per type, the label column,
// dragging the split, marking differing values, row heights and the panel's listeners.

#include "ui/properties/ZelPropertyPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "ui/properties/ZelTextPropertyComponent.h"
#include "ui/toolkit/ZelLookAndFeel.h"

namespace
{
// Exercises a property panel and its rows without a window on screen. The tests fill a panel
// through SetProperties or AddSection, fetch the row components with EditorsOf, and check bounds,
// colours, values or listener calls. Expected positions are plain pixels that follow from the
// sizes given to setSize. Dragging is imitated by handing made-up events straight to a split bar,
// typing by setting the text of a row's inner editor and then calling FlushEdits. Where drawing or
// colours matter, the test installs its own look and feel, so that the expected colours are known
// exactly.
ZelProperty TextProperty(const wchar_t* label, const wchar_t* value, bool isInline = true)
{
    return ZelProperty(ZelProperty::TextType, label, "Ei.Field", true, std::wstring(value), isInline, false);
}

// The pointers are borrowed from the panel. Tests collect them again after SetProperties instead
// of keeping those of the earlier rows.
std::vector<ZelPropertyComponent*> EditorsOf(const ZelPropertyPanel& panel)
{
    std::vector<ZelPropertyComponent*> editors;
    panel.GetEditors(editors);
    return editors;
}

// Positions are relative to the component, which is both target and originator. The distance
// dragged is the difference between the two points: start x 2 and now x 32 make a drag of 30
// pixels to the right.
juce::MouseEvent DragEvent(juce::Component& component, juce::Point<float> start, juce::Point<float> now)
{
    const juce::Time time = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), now, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                            &component, &component, time, start, time, 1, true);
}

/** Tells of changes; the first may delete the panel. */
class PanelChangeRecorder : public ZelPropertyPanel::Listener
{
public:
    explicit PanelChangeRecorder(std::unique_ptr<ZelPropertyPanel>* toDelete = nullptr) : toDelete_(toDelete) {}
    void PropertyChanged(ZelProperty& property) override
    {
        // The label is copied out before the panel can be deleted, as the property reference may
        // not outlive the panel.
        labels.push_back(property.GetLabel());
        if (toDelete_ != nullptr)
            toDelete_->reset();
    }
    std::vector<std::wstring> labels;

private:
    // Points at the test's own smart pointer, not at the panel, so that after the reset the test
    // can see the null. Null here means that changes are merely recorded.
    std::unique_ptr<ZelPropertyPanel>* toDelete_;
};

TEST(ZelPropertyPanelTest, EditorsAreMadePerTypeAndUnknownTypesSkipped)
{
    std::vector<ZelProperty> properties;
    // Twelve properties go in, one for each type from 0 to 11, with the same integer value
    // whatever the type. Ten rows come out, so a type without an editor is dropped without leaving
    // a gap or a null pointer.
    for (int type = 0; type <= 11; ++type)
        properties.emplace_back(type, L"Campo", "Ei.Field", true, 0, true, false);
    ZelPropertyPanel panel;
    panel.SetProperties(properties);
    const auto editors = EditorsOf(panel);
    // Fatal on a wrong count, because front() and back() below need a filled vector.
    ASSERT_EQ(editors.size(), 10u) << "types 0 and 11 have no editor";
    EXPECT_EQ(editors.front()->GetProperty().GetType(), 1);
    EXPECT_EQ(editors.back()->GetProperty().GetType(), 10);
    EXPECT_EQ(ZelProperty(11, L"x", "k", true, 0, true, false).CreateEditor(false), nullptr);
    EXPECT_EQ(ZelProperty(0, L"x", "k", true, 0, true, false).CreateEditor(true), nullptr);
}

TEST(ZelPropertyPanelTest, AutomaticLabelColumnIsAThirdOfTheWidthUpTo200)
{
    // A third of 300 is 100. A third of 900 would be 300, so the upper limit of 200 applies.
    for (const auto& [width, column] : {std::pair{300, 100}, std::pair{900, 200}})
    {
        ZelPropertyPanel panel;
        panel.setSize(width, 200);
        panel.SetProperties({TextProperty(L"Uno", L"1"), TextProperty(L"Dos", L"2")});
        for (ZelPropertyComponent* editor : EditorsOf(panel))
        {
            EXPECT_EQ(editor->GetLabelWidth(), column) << width;
            EXPECT_EQ(editor->getChildComponent(1)->getX(), column) << width;
            // The bar straddles the column's edge: with the column at 100 it covers x 95 to 102,
            // five pixels before the edge and three from it on.
            EXPECT_EQ(editor->GetSplitBar().getBounds(), juce::Rectangle<int>(column - 5, 1, 8, 19)) << width;
        }
    }
    // A row outside a panel has to work out the column from its own width by the same rule: 900
    // gives 200, and 150 gives 50.
    ZelTextPropertyComponent alone(TextProperty(L"Solo", L""), false);
    alone.setSize(900, 22);
    EXPECT_EQ(alone.GetLabelWidth(), 200) << "without a panel";
    alone.setSize(150, 22);
    EXPECT_EQ(alone.GetLabelWidth(), 50);
    // The widget runs from the column to one pixel short of the right edge: 50 + 99 = 149 of 150.
    EXPECT_EQ(alone.getChildComponent(1)->getBounds(), juce::Rectangle<int>(50, 1, 99, 19));
    EXPECT_EQ(alone.GetLabelArea(), juce::Rectangle<int>(1, 1, 49, 20));
}

TEST(ZelPropertyPanelTest, DraggingOneSplitMovesEveryRowAndStaysForLaterRows)
{
    ZelPropertyPanel panel;
    panel.setSize(300, 200);
    panel.SetProperties({TextProperty(L"Uno", L"1"), TextProperty(L"Dos", L"2")});
    ZelPropertyComponent* first = EditorsOf(panel).front();
    auto& bar = first->GetSplitBar();
    // The press comes before the drag, as with a real mouse. The column starts at 300 / 3 = 100
    // and the pointer moves from x 2 to x 32, so it ends at 130.
    bar.mouseDown(DragEvent(bar, {2.0f, 5.0f}, {2.0f, 5.0f}));
    bar.mouseDrag(DragEvent(bar, {2.0f, 5.0f}, {32.0f, 5.0f}));

    EXPECT_EQ(panel.GetLabelWidth(), 130.0);
    for (ZelPropertyComponent* editor : EditorsOf(panel))
        EXPECT_EQ(editor->getChildComponent(1)->getX(), 130);

    // The dragged width belongs to the panel, not to the rows. A row made afterwards starts at
    // 130, where the automatic rule would put it at 100.
    panel.SetProperties({TextProperty(L"Tres", L"3")});
    EXPECT_EQ(EditorsOf(panel).front()->getChildComponent(1)->getX(), 130);
}

TEST(ZelPropertyPanelTest, MarkDifferingValueLooksAtTheFirstMatchingLabelOfEachSection)
{
    juce::LookAndFeel_V4 lookAndFeel;
    // A plain, known background makes the mark computable: a marked row is expected to carry this
    // red with its alpha multiplied by 0.6.
    lookAndFeel.setColour(juce::BooleanPropertyComponent::backgroundColourId, juce::Colours::red);
    ZelPropertyPanel panel;
    panel.setLookAndFeel(&lookAndFeel);
    // Two labels that differ in case alone: both match the probe when the label is searched for,
    // so the order of the rows decides which one is looked at.
    panel.SetProperties({TextProperty(L"Name", L"uno"), TextProperty(L"NAME", L"dos")});
    std::vector<std::unique_ptr<ZelPropertyComponent>> second;
    second.push_back(TextProperty(L"nAME", L"tres").CreateEditor(false));
    panel.AddSection(std::move(second));

    // The row of the second section holds this very value, "tres", and is emptied all the same.
    // The search for a label ignores case, but the comparison that follows does not, so "nAME"
    // differs from "Name".
    const ZelProperty probe(ZelProperty::TextType, L"Name", "Ei.Other", true, std::wstring(L"tres"), true, false);
    panel.MarkDifferingValue(probe);
    const auto editors = EditorsOf(panel);
    ASSERT_EQ(editors.size(), 3u);
    EXPECT_EQ(editors[0]->GetProperty().GetTextValue(), L"") << "differs (the labels are compared exactly)";
    EXPECT_EQ(editors[0]->findColour(juce::BooleanPropertyComponent::backgroundColourId),
              juce::Colours::red.withMultipliedAlpha(0.6f));
    EXPECT_EQ(editors[1]->GetProperty().GetTextValue(), L"dos") << "only the first match is looked at";
    EXPECT_FALSE(editors[1]->isColourSpecified(juce::BooleanPropertyComponent::backgroundColourId));
    EXPECT_EQ(editors[2]->GetProperty().GetTextValue(), L"") << "each section has its own first match";

    const ZelProperty same(ZelProperty::TextType, L"nAME", "k", true, std::wstring(L"dos"), true, false);
    panel.SetProperties({TextProperty(L"nAME", L"dos")});
    panel.MarkDifferingValue(same);
    EXPECT_EQ(EditorsOf(panel).front()->GetProperty().GetTextValue(), L"dos") << "equal: left as it is";
    panel.setLookAndFeel(nullptr);
}

TEST(ZelPropertyPanelTest, RowsStackByHeightAndNotInlineRowsGiveTheWidgetTheirRest)
{
    ZelPropertyPanel panel;
    panel.setSize(300, 400);
    // An inline row is 22 high and a row that is not inline 88, which puts the third row at 22 +
    // 88 = 110. In the tall row the label takes the top, and the widget gets 88 - 22 - 2 = 64
    // pixels below it.
    panel.SetProperties({TextProperty(L"Título", L"a"), TextProperty(L"Observaciones", L"b", false),
                         TextProperty(L"Autor", L"c")});
    const auto editors = EditorsOf(panel);
    EXPECT_EQ(editors[0]->getBounds(), juce::Rectangle<int>(1, 0, 298, 22));
    EXPECT_EQ(editors[1]->getBounds(), juce::Rectangle<int>(1, 22, 298, 88));
    EXPECT_EQ(editors[2]->getY(), 110);
    EXPECT_EQ(editors[1]->getChildComponent(1)->getBounds(), juce::Rectangle<int>(1, 22, 296, 64));
    EXPECT_EQ(editors[1]->GetLabelArea(), juce::Rectangle<int>(1, 1, 296, 20));
    // A cast to a reference throws when the row is of another class, so a wrong editor fails the
    // test instead of being used.
    auto& body = dynamic_cast<ZelTextPropertyComponent&>(*editors[1]).GetBody();
    EXPECT_TRUE(body.GetEditor().isMultiLine());
    EXPECT_TRUE(body.GetEditor().getReturnKeyStartsNewLine());
}

TEST(ZelPropertyPanelTest, EmptyPanelAndAnEmptySection)
{
    ZelPropertyPanel panel;
    EXPECT_TRUE(panel.IsEmpty());
    EXPECT_EQ(panel.GetEmptyMessage(), "(nothing selected)");
    // Emptiness is judged by sections, not by rows: a section without editors counts as content
    // until Clear removes it.
    panel.SetProperties({});
    EXPECT_FALSE(panel.IsEmpty()) << "one empty section: no editors and no message";
    EXPECT_TRUE(EditorsOf(panel).empty());
    panel.Clear();
    EXPECT_TRUE(panel.IsEmpty());
}

// The panel as drawn: each row's label strip in the label colour, the outline left of the widget
// and along the bottom, the label of a read-only row at half strength; an empty panel's message
// in the top 30 pixels only.
TEST(ZelPropertyPanelTest, RowsAndTheEmptyMessageAsDrawn)
{
    juce::LookAndFeel_V4 lookAndFeel;
    const juce::Colour strip(0xFFFFF0A0u);
    const juce::Colour outline(0xFF2040C0u);
    lookAndFeel.setColour(juce::BooleanPropertyComponent::backgroundColourId, strip);
    lookAndFeel.setColour(juce::BooleanPropertyComponent::outlineColourId, outline);
    lookAndFeel.setColour(ZelLookAndFeel::DefaultTextColourId, juce::Colours::black);
    lookAndFeel.setColour(ZelLookAndFeel::WidgetBackgroundColourId, juce::Colours::white);
    // The darkest luminance in the rectangle.
    const auto darkest = [](const juce::Image& image, juce::Rectangle<int> area) {
        // Starts at full brightness, so an empty rectangle reads as white. Pixels outside the
        // image would read as black, hence the areas passed in stay within its 300 by 100.
        float least = 1.0f;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                least = std::min(least, image.getPixelAt(x, y).getPerceivedBrightness());
        return least;
    };

    ZelPropertyPanel panel;
    panel.setLookAndFeel(&lookAndFeel);
    panel.setSize(300, 100);
    panel.SetProperties({TextProperty(L"Título", L"uno"),
                         ZelProperty(ZelProperty::TextType, L"Nodo", "node", false, std::wstring(L"dos"), true, false)});
    // At scale 1 a pixel of the image is a pixel of the panel, so layout coordinates can be used
    // directly.
    const juce::Image rows = panel.createComponentSnapshot(panel.getLocalBounds(), true, 1.0f);
    // Rows at x 1, 22 high; the label column 100 wide: strip (2, y + 1, 99, 20), the outline at x 100.
    for (const int top : {0, 22}) {
        EXPECT_EQ(rows.getPixelAt(90, top + 5), strip) << top;
        EXPECT_EQ(rows.getPixelAt(100, top + 10), outline) << "left of the widget, row at " << top;
        EXPECT_EQ(rows.getPixelAt(50, top + 21), outline) << "along the bottom, row at " << top;
    }
    EXPECT_LT(darkest(rows, {3, 2, 90, 19}), 0.2f) << "an editable row's label in the text colour";
    // The same area as in the first row, moved down by 22. Black at half strength over the strip,
    // whose brightness is about 0.94, gives about 0.47, between the two limits.
    const float readOnly = darkest(rows, {3, 24, 90, 19});
    EXPECT_GT(readOnly, 0.35f) << "a read-only row's label at half strength";
    EXPECT_LT(readOnly, 0.8f) << "but drawn";
    EXPECT_EQ(rows.getPixelAt(150, 70), juce::Colours::white) << "below the rows the panel's background";

    panel.Clear();
    const juce::Image empty = panel.createComponentSnapshot(panel.getLocalBounds(), true, 1.0f);
    // Dark pixels within the top 30, but none in the outer 90 columns on either side, place the
    // message between x 90 and 210.
    EXPECT_LT(darkest(empty, {0, 0, 300, 30}), 0.2f) << "(nothing selected) at the top";
    EXPECT_GT(darkest(empty, {0, 0, 90, 30}), 0.99f) << "centred: nothing at the left end";
    EXPECT_GT(darkest(empty, {210, 0, 90, 30}), 0.99f) << "nor at the right end";
    EXPECT_GT(darkest(empty, {0, 30, 300, 70}), 0.99f) << "nothing below the strip";

    panel.SetProperties({});
    EXPECT_GT(darkest(panel.createComponentSnapshot(panel.getLocalBounds(), true, 1.0f), {0, 0, 300, 100}), 0.99f)
        << "an empty section: neither editors nor the message";
    panel.setLookAndFeel(nullptr);
}

TEST(ZelPropertyPanelTest, ChangesReachTheListenersUntilOneDeletesThePanel)
{
    auto panel = std::make_unique<ZelPropertyPanel>();
    panel->SetProperties({TextProperty(L"Título", L"a")});
    // Refers into a row of the panel, so it must not be used once FlushEdits has led to the
    // deletion.
    auto& body = dynamic_cast<ZelTextPropertyComponent&>(*EditorsOf(*panel).front()).GetBody();
    PanelChangeRecorder deleting(&panel);
    PanelChangeRecorder later;
    // The order matters: the deleting listener is told first, so the other would be reached only
    // by a loop that went on after the panel was gone. However the second registration of the same
    // recorder is treated, it must stay empty.
    panel->AddListener(&deleting);
    panel->AddListener(&later);
    panel->AddListener(&later);

    // No notification is sent, so the new text waits in the editor until FlushEdits picks it up.
    body.GetEditor().setText("b", juce::dontSendNotification);
    panel->FlushEdits();
    EXPECT_EQ(deleting.labels, std::vector<std::wstring>{L"Título"});
    EXPECT_EQ(panel, nullptr);
    EXPECT_TRUE(later.labels.empty());
}

TEST(ZelPropertyPanelTest, FlushEditsAppliesOnlyModifiedEditors)
{
    ZelPropertyPanel panel;
    panel.SetProperties({TextProperty(L"Uno", L"1"), TextProperty(L"Dos", L"2")});
    PanelChangeRecorder recorder;
    panel.AddListener(&recorder);
    auto& body = dynamic_cast<ZelTextPropertyComponent&>(*EditorsOf(panel)[1]).GetBody();
    body.GetEditor().setText("22", juce::dontSendNotification);
    // The first row was not touched and must not be reported, so the recorder holds one label,
    // that of the second row.
    panel.FlushEdits();
    EXPECT_EQ(recorder.labels, std::vector<std::wstring>{L"Dos"});
    EXPECT_EQ(EditorsOf(panel)[1]->GetProperty().GetTextValue(), L"22");
}
} // namespace
