/*
 * Checks the models behind the program's list boxes and tables: their entries and lookups, how
 * they find their control under a parent component, what they paint and whom they notify. Painting
 * is called on the model with an off-screen image, and small helpers reduce the result to pixels
 * that can be compared. RecordingListener writes notifications to a log shared by several
 * listeners, so the log shows their order too. The check box test also needs the message pump,
 * because its click arrives asynchronously.
 */
#include "testing/ui/UiTestPump.h"
#include "ui/toolkit/VySimpleListBoxModel.h"
#include "ui/toolkit/VyTableListBoxModel.h"
#include "ui/toolkit/ZelCheckListBoxModel.h"
#include "ui/toolkit/ZelListBox.h"
#include "ui/toolkit/ZelLookAndFeel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
TEST(VyTableListBoxModelTest, AddRowRefusesEmptyTextAndIdZeroAndNumbersIdMinusOne)
{
    VyTableListBoxModel model(nullptr);
    // AddRow returns the new row's index, or -1 when it refuses the row.
    EXPECT_EQ(model.AddRow("", 5, 0, false), -1);
    EXPECT_EQ(model.AddRow("a", 0, 0, false), -1);
    EXPECT_EQ(model.getNumRows(), 0);
    EXPECT_EQ(model.AddRow("a", 10, 1, true), 0);
    EXPECT_EQ(model.AddRow("b", 11, 2, false), 1);
    EXPECT_EQ(model.AddRow("c", 12, 3, false), 2);
    EXPECT_EQ(model.AddRow("d", -1, 4, false), 3);
    ASSERT_NE(model.GetRow(3), nullptr);
    // An id of -1 asks the model to number the row itself. The row at index 3 gets 4, its index
    // plus one, and not 13, one above the highest id in use.
    EXPECT_EQ(model.GetRow(3)->id, 4);
    EXPECT_EQ(model.GetRow(0)->value, 1);
    EXPECT_TRUE(model.GetRow(0)->flag);
    EXPECT_EQ(model.GetRow(0)->cells.at(0), "a");
    EXPECT_EQ(model.GetRow(4), nullptr);
    EXPECT_EQ(model.GetRow(-1), nullptr);
    model.Clear();
    EXPECT_EQ(model.getNumRows(), 0);
}

// The white ground and black pen make drawn text show up as pixels that are not white, which IsAll
// then looks for.
juce::Image PaintCell(VyTableListBoxModel& model, int row, int columnId)
{
    juce::Image image(juce::Image::ARGB, 100, 20, true);
    juce::Graphics g(image);
    g.fillAll(juce::Colours::white);
    g.setColour(juce::Colours::black);
    model.paintCell(g, row, columnId, 100, 20, false);
    return image;
}

bool IsAll(const juce::Image& image, juce::Colour colour)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt(x, y) != colour)
                return false;
    return true;
}

TEST(VyTableListBoxModelTest, EmptyCellTextKeepsTheOldAndUnsetCellsDrawNothing)
{
    VyTableListBoxModel model(nullptr);
    model.AddRow("first", 1, 0, false);
    model.SetCellText(0, 2, "kept");
    model.SetCellText(0, 2, "");
    // Row 5 does not exist; the call is ignored and adds no row.
    model.SetCellText(5, 1, "nowhere");
    EXPECT_EQ(model.GetRow(0)->cells.at(2), "kept");
    // Writing index 2 does not create an entry for index 1, so an unset cell can be told from a
    // set one.
    EXPECT_EQ(model.GetRow(0)->cells.count(1), 0u);

    EXPECT_FALSE(IsAll(PaintCell(model, 0, 3), juce::Colours::white)); // column id 3 = index 2
    EXPECT_TRUE(IsAll(PaintCell(model, 0, 2), juce::Colours::white));  // never set
    EXPECT_TRUE(IsAll(PaintCell(model, 7, 1), juce::Colours::white));  // no such row
}

TEST(VyTableListBoxModelTest, FindsItsTableAfreshUnderTheParent)
{
    juce::Component parent;
    VyTableListBoxModel model(&parent);
    EXPECT_EQ(model.GetTableListBox(), nullptr);
    juce::Component holder;
    parent.addAndMakeVisible(holder);
    // This table comes first among the children but has no model, so the search must match the
    // table's model and cannot just take the first table. Both sit one level down, in holder, so
    // it must also descend.
    auto other = std::make_unique<juce::TableListBox>("other", nullptr);
    auto table = std::make_unique<juce::TableListBox>("table", &model);
    holder.addAndMakeVisible(*other);
    holder.addAndMakeVisible(*table);
    EXPECT_EQ(model.GetTableListBox(), table.get());
    // Deleting the table takes it out of the component tree. The next lookup must then give null,
    // not a pointer to the deleted table.
    table.reset();
    EXPECT_EQ(model.GetTableListBox(), nullptr);
}

TEST(VySimpleListBoxModelTest, EntriesLookupsAndChecks)
{
    VySimpleListBoxModel model(true, true);
    model.AddItem("zero", 0, 1, false);
    model.AddItem("", 3, 1, false);
    EXPECT_EQ(model.getNumRows(), 0);
    model.AddItem("a", 7, 1, false);
    model.AddItem("b", 7, 1, true); // same id and key: a second entry
    model.AddItem("c", 8, 2, true);
    ASSERT_EQ(model.getNumRows(), 3);

    // Starts at a value that no lookup gives, so each write is visible: a match stores its index,
    // and a miss stores the number of entries, 3 here.
    int position = -5;
    EXPECT_EQ(model.FindItem(7, 1, &position), model.GetItem(0));
    EXPECT_EQ(position, 0);
    EXPECT_EQ(model.FindItem(7, 2, &position), nullptr);
    EXPECT_EQ(position, 3);
    EXPECT_EQ(model.FindItem(8, 2), model.GetItem(2));

    // A row out of range leaves the caller's id untouched, so 42 survives the first call; a valid
    // row overwrites it.
    int id = 42;
    EXPECT_FALSE(model.IsItemChecked(5, &id));
    EXPECT_EQ(id, 42);
    EXPECT_TRUE(model.IsItemChecked(1, &id));
    EXPECT_EQ(id, 7);
    EXPECT_EQ(model.GetItemText(1), L"b");
    EXPECT_EQ(model.GetItemText(3), L"");
    EXPECT_EQ(model.GetItem(-1), nullptr);

    // Entries 0 and 1 share id 7 and key 1; the first match is the one changed and returned. An
    // unknown pair returns null.
    EXPECT_EQ(model.SetItemCheckedById(true, 7, 1), model.GetItem(0));
    EXPECT_TRUE(model.IsItemChecked(0));
    EXPECT_EQ(model.SetItemCheckedById(true, 9, 9), nullptr);
    model.SetItemChecked(2, false);
    model.SetItemChecked(9, true);
    EXPECT_FALSE(model.IsItemChecked(2));
    model.Clear();
    EXPECT_EQ(model.getNumRows(), 0);
}

TEST(VySimpleListBoxModelTest, RecreatedListBoxIsFoundAgain)
{
    juce::Component parent;
    VySimpleListBoxModel model(false, true);
    model.SetParentComponent(&parent);
    auto first = std::make_unique<ZelListBox>("first", &model);
    parent.addAndMakeVisible(*first);
    EXPECT_EQ(model.GetListBox(), first.get());
    first.reset(); // the old list box is never touched again (AddressSanitizer)
    auto second = std::make_unique<ZelListBox>("second", &model);
    parent.addAndMakeVisible(*second);
    EXPECT_EQ(model.GetListBox(), second.get());
    EXPECT_FALSE(model.ListBoxHasFocus(true));
}

// Row colours set on the list box itself: 12 red, 13 green, 14 blue.
juce::Colour PaintedRow(juce::ListBoxModel& model, int row, bool selected)
{
    juce::Image image(juce::Image::ARGB, 50, 20, true);
    {
        // The inner scope ends the Graphics before the pixel is read, so that drawing is finished
        // by then.
        juce::Graphics g(image);
        model.paintListBoxItem(row, g, 50, 20, selected);
    }
    return image.getPixelAt(45, 2);
}

void SetRowColours(juce::Component& box)
{
    // Odd and even go by the zero-based row index: row 1 is painted green and row 2 blue.
    box.setColour(ZelLookAndFeel::SelectedRowColourId, juce::Colour(0xffff0000));
    box.setColour(ZelLookAndFeel::OddRowColourId, juce::Colour(0xff00ff00));
    box.setColour(ZelLookAndFeel::EvenRowColourId, juce::Colour(0xff0000ff));
}

TEST(VySimpleListBoxModelTest, RowBackgroundsWithoutFocusAndWithoutHighlight)
{
    juce::Component parent;
    VySimpleListBoxModel highlighting(false, true);
    VySimpleListBoxModel plain(false, false);
    for (VySimpleListBoxModel* model : {&highlighting, &plain})
    {
        model->SetParentComponent(&parent);
        for (int id = 1; id <= 3; ++id)
            model->AddItem("row", id, 0, false);
    }
    // The colours come from the list box found under the parent. None has been added yet, so the
    // pixel stays transparent.
    EXPECT_EQ(PaintedRow(highlighting, 1, false).getAlpha(), 0); // no list box: no background
    ZelListBox highlightingBox("h", &highlighting);
    ZelListBox plainBox("p", &plain);
    parent.addAndMakeVisible(highlightingBox);
    parent.addAndMakeVisible(plainBox);
    SetRowColours(highlightingBox);
    SetRowColours(plainBox);

    const juce::Colour selected = PaintedRow(highlighting, 0, true); // no focus: 60 % alpha
    EXPECT_NEAR(selected.getRed(), 255, 3); // premultiplied storage rounds
    // 60 % of 255 is 153.
    EXPECT_NEAR(selected.getAlpha(), 153, 1);
    EXPECT_EQ(PaintedRow(highlighting, 1, false), juce::Colour(0xff00ff00));
    EXPECT_EQ(PaintedRow(highlighting, 2, false), juce::Colour(0xff0000ff));
    EXPECT_EQ(PaintedRow(plain, 1, true), juce::Colour(0xff00ff00)); // highlighting off
    EXPECT_EQ(PaintedRow(highlighting, 7, true).getAlpha(), 0);       // no entry
}

// Records the notifications it hears; a hook runs inside the next one.
struct RecordingListener : VySimpleListBoxModelListener, VyTableListBoxModelListener
{
    // The log is held by reference, so it must outlive the listener; sharing one vector is what
    // records the order between listeners.
    RecordingListener(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}

    void RowSelected(int row, VySimpleListBoxModel*) override { Hear("selected " + std::to_string(row)); }
    void RowSelected(int row, VyTableListBoxModel*) override { Hear("table selected " + std::to_string(row)); }
    void RowCheckChanged(int row, bool checked, VySimpleListBoxModel* model) override
    {
        // Asks the model from inside the callback: "seen" means the flag had already changed when
        // the listener was told, "stale" that it had not.
        Hear("check " + std::to_string(row) + (checked ? " on" : " off") +
             (model->IsItemChecked(row) == checked ? " seen" : " stale"));
    }
    void Hear(const std::string& what)
    {
        // Written before the hook runs, so whatever the hook changes shows only in later entries.
        // A hook stays set and runs on each notification until it is replaced.
        log.push_back(name + ": " + what);
        if (hook)
            hook();
    }

    std::vector<std::string>& log;
    std::string name;
    std::function<void()> hook;
};

TEST(ListBoxModelListenersTest, OrderDuplicatesAndRemovalDuringANotification)
{
    std::vector<std::string> log;
    RecordingListener first(log, "first");
    RecordingListener second(log, "second");
    RecordingListener third(log, "third");
    VySimpleListBoxModel model(false, true);
    model.AddListener(&first);
    model.AddListener(nullptr);
    model.AddListener(&second);
    model.AddListener(&first); // already there
    model.AddListener(&third);
    // Removes the second listener while the model is still notifying the first. The second must
    // not hear even that notification, and the third must not be skipped. On the next notification
    // the hook removes a listener that is already gone, which must change nothing.
    first.hook = [&] { model.RemoveListener(&second); };

    model.selectedRowsChanged(2);
    model.selectedRowsChanged(3);
    EXPECT_EQ(log, (std::vector<std::string>{"first: selected 2", "third: selected 2", "first: selected 3",
                                             "third: selected 3"}));

    log.clear();
    VyTableListBoxModel table(nullptr);
    table.AddListener(&third);
    table.AddListener(&first);
    table.AddListener(&third);
    first.hook = {};
    table.selectedRowsChanged(1);
    // The third listener was added twice but is held once, so one removal is enough and only the
    // first hears row 0. The order is that of adding, not of the listeners' names.
    table.RemoveListener(&third);
    table.selectedRowsChanged(0);
    EXPECT_EQ(log, (std::vector<std::string>{"third: table selected 1", "first: table selected 1",
                                             "first: table selected 0"}));
}

TEST(ZelCheckListBoxModelTest, CheckBoxClickFlipsTheEntryBeforeListenersHear)
{
    juce::Component parent;
    ZelCheckListBoxModel model;
    model.SetParentComponent(&parent);
    model.AddItem("one", 1, 0, false);
    model.AddItem("two", 2, 0, true);
    ZelListBox box("checks", &model);
    parent.addAndMakeVisible(box);
    // The list box creates components only for rows it can show, so it needs a size and an
    // updateContent before the rows are fetched.
    parent.setSize(200, 100);
    box.setBounds(parent.getLocalBounds());
    box.updateContent();

    auto* row0 = dynamic_cast<ZelCheckListBoxModel::InternalCheckWrapper*>(box.getComponentForRowNumber(0));
    auto* row1 = dynamic_cast<ZelCheckListBoxModel::InternalCheckWrapper*>(box.getComponentForRowNumber(1));
    ASSERT_NE(row0, nullptr);
    ASSERT_NE(row1, nullptr);
    EXPECT_FALSE(row0->GetCheckBox().getToggleState());
    EXPECT_TRUE(row1->GetCheckBox().getToggleState());
    // Neither the check box nor its wrapper wants keyboard focus, so clicking a row does not draw
    // the keys away from the list box.
    EXPECT_FALSE(row0->GetCheckBox().getWantsKeyboardFocus());
    EXPECT_FALSE(row0->getWantsKeyboardFocus());
    EXPECT_EQ(row0->GetCheckBox().getBounds(), juce::Rectangle<int>(2, 1, 22, row0->getHeight() - 2));

    std::vector<std::string> log;
    RecordingListener listener(log, "l");
    model.AddListener(&listener);
    // JUCE delivers triggerClick through the message queue, so nothing is logged until messages
    // are pumped.
    row0->GetCheckBox().triggerClick();
    ASSERT_TRUE(PumpUntil([&] { return !log.empty(); }, 2000));
    EXPECT_EQ(log, (std::vector<std::string>{"l: check 0 on seen"}));
    EXPECT_TRUE(model.IsItemChecked(0));

    // A refresh reuses the row components and shows the model's flags.
    model.SetItemChecked(1, false);
    box.updateContent();
    // The same component must come back, now showing the flag cleared in the model.
    EXPECT_EQ(box.getComponentForRowNumber(1), row1);
    EXPECT_FALSE(row1->GetCheckBox().getToggleState());
}
} // namespace
