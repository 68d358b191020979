// The content tree panel in a window: a query's result in the item list and the fixture EI's
// content in the view, with its tree opened and a row selected.

#include "ui/panels/ZelContentMainComp.h"

#include "testing/SimServerRow.h"
#include "testing/ui/ComponentSnapshot.h"
#include "testing/ui/UiTestPump.h"
#include "ui/browser/QueryDefinitionRows.h"
#include "ui/browser/QuerySelectorComp.h"
#include "ui/browser/list/ItemsQueryTest.h"
#include "ui/panels/ContentView.h"
#include "ui/panels/ContentViewFixture.h"
#include "ui/panels/ZelXMLTreeViewItem.h"
#include "ui/toolkit/ZelLookAndFeel.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using namespace config_cache_test;
using namespace query_definition_rows;

constexpr int kPanelWindowExecuteQuery = 267;
constexpr int kPanelWindowSetPreference = 96;

// Builds an EI row as the query returns it. The 6 is the same type number that Serve and
// SelectItem use, so a row, its content and its selection refer to one object.
SimValue PanelWindowEiRow(int id, const wchar_t* name)
{
    return SimServerRow::ServerObject(6, id).Text(8, name).Int(12, 1).Int(34, 1).ToValue();
}

// The palette's window: the look and feel's background under the panel.
class ContentPanelWindow final : public juce::Component
{
public:
    ContentPanelWindow()
    {
        setLookAndFeel(&lookAndFeel_);
        addAndMakeVisible(panel);
    }
    // Clears the base class's pointer before the lookAndFeel_ member is destroyed.
    ~ContentPanelWindow() override { setLookAndFeel(nullptr); }

    void paint(juce::Graphics& g) override
    {
        g.fillAll(getLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId));
    }
    void resized() override { panel.setBounds(getLocalBounds()); }

    // Comes before the panel so that it is destroyed after it.
    ZelLookAndFeel lookAndFeel_{true};
    ZelContentMainComp panel;
};

// Adds to the query fixture a content manager that serves the EI's XML and schema, and the server
// answers needed to run a query and list three EIs.
class ContentPanelWindowTest : public items_query_test::ItemsQueryTest
{
protected:
    void SetUp() override
    {
        ItemsQueryTest::SetUp();
        EnsureXercesInitialised();
        manager_ = InstallWorkspaceFake<FixtureContentManager>();
        ASSERT_NE(manager_, nullptr);
        // Content is served for type 6, id 5 alone, which is the "Council budget" row below. A
        // test that selects another row needs its own Serve call.
        manager_->Serve(6, 5, ReadContentViewData("content-view.xml"), ReadContentViewData("content-view.xsd"),
                        L"Article");
        server_.SetAnswer(kGetQueryDef, LinesAnswer({{6, 0, 2, L"literal", L""}}));
        // The 3 matches the number of rows that follow it; keep the two in step when changing the
        // list.
        server_.SetAnswer(kPanelWindowExecuteQuery,
                          SimAnswer::Data({SimValue::Array({}), I(3),
                                           SimValue::Array({PanelWindowEiRow(5, L"Council budget"),
                                                            PanelWindowEiRow(6, L"Harbour works"),
                                                            PanelWindowEiRow(7, L"Weather")})}));
        server_.SetAnswer(kPanelWindowSetPreference, SimAnswer::Data({}));
    }

    FixtureContentManager* manager_ = nullptr;
};
} // namespace

// Drives the panel through its own handlers instead of mouse clicks: running the query fills the
// list, and passing on the selected item loads the view.
TEST_F(ContentPanelWindowTest, ScreenshotOfThePanelWithAnEiAndAQueryResult)
{
    ContentPanelWindow window;
    // The entry has to exist under id 41 before that id can be selected.
    window.panel.GetQuerySelector().GetQueriesComboBox().addItem("Latest stories", 41);
    window.panel.GetQuerySelector().SetSelectedQueryId(41);
    window.panel.QuerySelected(41);
    ZelItemsView& list = window.panel.GetItemsView();
    // Works only once QuerySelected has filled the list. It picks type 6, id 5, the one EI with
    // served content.
    list.SelectItem(6, 0, 0, 5, false);
    ASSERT_NE(list.GetSelectedItem(), nullptr);
    window.panel.ItemSelected(list.GetSelectedItem());
    ContentView& view = window.panel.GetContentView();
    // A root row shows that the EI's content reached the view; the steps below dereference it.
    ASSERT_NE(view.GetRootRow(), nullptr);
    view.GetRootRow()->setOpen(true);
    ASSERT_TRUE(view.SelectNodeById(4));
    // Opens the selected row as well, so that its children appear in the picture.
    view.GetSelectedRow()->setOpen(true);

    // The window goes on the desktop after the panel is filled, and the snapshot waits until it is
    // showing.
    window.setBounds(100, 100, 420, 640);
    window.addToDesktop(0);
    window.setVisible(true);
    ASSERT_TRUE(PumpUntil([&window] { return window.isShowing(); }, 3000));
    PumpMessages(50);
    CheckScreenshotFile(SaveComponentSnapshot(window), 420, 640);
    window.removeFromDesktop();
}
