// The content palette in a window: a query's result in the item list, the selected EI's content in
// the view with "Preview EI" shown, and an insertion point's EI named in the bar.

#include "ui/panels/ZelContentPalette.h"

#include "testing/SimServerRow.h"
#include "testing/ui/ComponentSnapshot.h"
#include "testing/ui/UiTestPump.h"
#include "ui/browser/QueryDefinitionRows.h"
#include "ui/browser/QuerySelectorComp.h"
#include "ui/browser/list/ItemsQueryTest.h"
#include "ui/panels/ContentView.h"
#include "ui/panels/ContentViewFixture.h"
#include "ui/panels/ZelContentMainComp.h"
#include "ui/panels/ZelXMLTreeViewItem.h"
#include "ui/toolkit/ZelLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{

using namespace config_cache_test;
using namespace query_definition_rows;

constexpr int kPaletteWindowExecuteQuery = 267;
constexpr int kPaletteWindowSetPreference = 96;

// Builds one result row of object kind 6. That kind and the id are what the test later hands to
// SelectItem, and text slot 8 holds the name shown in the list.
SimValue PaletteWindowEiRow(int id, const wchar_t* name, int exportGroup)
{
    return SimServerRow::ServerObject(6, id).Text(8, name).Int(12, 1).Int(29, exportGroup).Int(34, 1).ToValue();
}

// The palette's window: the look and feel's background under the palette.
class ContentPaletteWindow final : public juce::Component
{
public:
    ContentPaletteWindow()
    {
        // The look and feel is set before the palette is added, so the palette already inherits it
        // through its parent when it joins the window.
        setLookAndFeel(&lookAndFeel_);
        addAndMakeVisible(palette);
    }
    // The member look and feel is destroyed before the Component base, so the component has to
    // drop its pointer to it while the object still exists.
    ~ContentPaletteWindow() override { setLookAndFeel(nullptr); }
    void paint(juce::Graphics& g) override
    {
        g.fillAll(getLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId));
    }
    void resized() override { palette.setBounds(getLocalBounds()); }

    // Declared before the palette so that it is destroyed after it: members go in reverse order,
    // and the palette draws with it.
    ZelLookAndFeel lookAndFeel_{true};
    ZelContentPalette palette;
};

class ContentPaletteWindowTest : public items_query_test::ItemsQueryTest
{
protected:
    void SetUp() override
    {
        ItemsQueryTest::SetUp();
        EnsureXercesInitialised();
        // The fixture keeps a plain pointer to the installed fake and does not delete it. It is
        // checked before use because Serve is called on it next.
        manager_ = InstallWorkspaceFake<FixtureContentManager>();
        ASSERT_NE(manager_, nullptr);
        // Content is served for object kind 6 with id 5, the one item the test selects. The other
        // two result rows exist just to fill the list.
        manager_->Serve(6, 5, ReadContentViewData("content-view.xml"), ReadContentViewData("content-view.xsd"),
                        L"Article");
        server_.SetAnswer(kGetQueryDef, LinesAnswer({{13, 0, 2, L"literal", L""}}));
        // The answer holds an empty array, the row count and then the rows, so the 3 must be
        // changed together with the number of rows below it.
        server_.SetAnswer(kPaletteWindowExecuteQuery,
                          SimAnswer::Data({SimValue::Array({}), I(3),
                                           SimValue::Array({PaletteWindowEiRow(5, L"Council budget", 4),
                                                            PaletteWindowEiRow(6, L"Harbour works", 0),
                                                            PaletteWindowEiRow(7, L"Weather", 0)})}));
        server_.SetAnswer(kPaletteWindowSetPreference, SimAnswer::Data({}));
    }

    FixtureContentManager* manager_ = nullptr;
};

} // namespace

TEST_F(ContentPaletteWindowTest, ScreenshotOfThePaletteWithAnEiAQueryResultAndAnInsertionPoint)
{
    ContentPaletteWindow window;
    ZelContentMainComp& panel = window.palette.GetContentComp();
    // The combo gets its entry by hand, and QuerySelected is then called directly with the same id
    // 13, so the result does not depend on a notification from the combo.
    panel.GetQuerySelector().GetQueriesComboBox().addItem("Page contents", 13);
    panel.GetQuerySelector().SetSelectedQueryId(13);
    panel.QuerySelected(13);
    ZelItemsView& list = panel.GetItemsView();
    list.SelectItem(6, 0, 0, 5, false);
    ASSERT_NE(list.GetSelectedItem(), nullptr);
    EXPECT_EQ(window.palette.GetSelectedItem(), list.GetSelectedItem()) << "the palette heard of the selection";
    EXPECT_TRUE(window.palette.GetPreviewEiButton().isVisible());
    ContentView& view = panel.GetContentView();
    // A root row shows that selecting the item loaded its content. The check has to be fatal
    // because the pointer is dereferenced on the next line.
    ASSERT_NE(view.GetRootRow(), nullptr);
    view.GetRootRow()->setOpen(true);
    ASSERT_TRUE(view.SelectNodeById(4));
    window.palette.GetInsertionPoints().SetEiName("EI 5 Council budget");
    window.palette.setEnabled(true);

    window.setBounds(100, 100, 420, 680);
    window.addToDesktop(0);
    window.setVisible(true);
    // Showing does not yet mean painted, so another 50 ms of messages run before the snapshot is
    // taken. The size checked there has to match the bounds set above.
    ASSERT_TRUE(PumpUntil([&window] { return window.isShowing(); }, 3000));
    PumpMessages(50);
    CheckScreenshotFile(SaveComponentSnapshot(window), 420, 680);
    window.removeFromDesktop();
}
