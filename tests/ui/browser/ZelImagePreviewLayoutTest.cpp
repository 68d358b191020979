// The preview pane without a server: spread layout, zoom rules, bar areas, buttons, menu, status.

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "testing/ui/ScriptedModalService.h"
#include "tests/TestTemporaryHome.h"
#include "ui/browser/ZelImagePreviewComponent.h"

namespace preview_layout_test {

using Pane = ZelImagePreviewComponent;

// One layout example: pages are given as number and column code, and the expected places are
// listed in the same order.
struct LayoutCase
{
    const char* name;
    int pageCount;
    Pane::PageList pages;
    std::vector<std::vector<int>> expected; // slot, row, column per page
    juce::Point<int> content;               // pages of 100 x 200
};

TEST(ZelImagePreviewLayout, PagesFollowTheirColumnCodes)
{
    const LayoutCase cases[] = {
        {"four pages coded 0", 4, {{1, 0}, {2, 0}, {3, 0}, {4, 0}},
         {{0, 0, 0}, {1, 0, 1}, {2, 1, 0}, {3, 1, 1}}, {100 + 140 + 40, 200 + 280 + 40}},
        {"page 1 coded 3", 4, {{1, 3}, {2, 0}, {3, 0}, {4, 0}},
         {{1, 0, 1}, {3, 1, 1}, {4, 2, 0}, {5, 2, 1}}, {100 + 140 + 40, 200 + 520 + 40}},
        {"page 2 missing", 4, {{1, 0}, {3, 0}, {4, 0}},
         {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {3, 3, 0}}, {100 + 40 + 40, 200 + 760 + 40}},
        {"page 3 coded 1", 4, {{1, 0}, {2, 0}, {3, 1}, {4, 0}},
         {{0, 0, 0}, {1, 0, 1}, {2, 2, 0}, {3, 3, 0}}, {100 + 140 + 40, 200 + 760 + 40}},
        {"page 1 coded 2 on slot 0 stays", 2, {{1, 2}, {2, 2}},
         {{0, 0, 0}, {2, 1, 0}}, {100 + 40 + 40, 200 + 280 + 40}},
        {"no pages", 0, {}, {}, {40, 40}},
    };
    for (const LayoutCase& c : cases) {
        const std::vector<Pane::PagePlace> places = Pane::PlacePages(c.pageCount, c.pages);
        // Must stop the test on a mismatch, because the loop below indexes the expected places by
        // the same position.
        ASSERT_EQ(places.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < places.size(); ++i) {
            EXPECT_EQ((std::vector<int>{places[i].slot, places[i].row, places[i].column}), c.expected[i])
                << c.name << ", page " << i + 1;
        }
        const std::vector<juce::Point<double>> sizes(places.size(), juce::Point<double>(100.0, 200.0));
        // With 100 x 200 pages the width is 40 + columns * 100 + 40 and the height 40 + rows *
        // 240. For "page 3 coded 1" that is 280 x 1000: the second column counts towards the width
        // although the last page stands in the first.
        EXPECT_EQ(Pane::ComputeContentSize(places, sizes), c.content) << c.name;
    }
    // The last page's size counts, and fractions are cut at the end.
    const auto places = Pane::PlacePages(2, {{1, 0}, {2, 0}});
    // Both pages share a row, and the last page's size stands for each column: 40 + 2 * 50.7 + 40
    // = 181.4 becomes 181, and 40 + 80.6 + 40 = 160.6 becomes 160. The taller first page has no
    // influence.
    EXPECT_EQ(Pane::ComputeContentSize(places, {{100.0, 200.0}, {50.7, 80.6}}), juce::Point<int>(181, 160));
}

TEST(ZelImagePreviewLayout, BarAndImageAreasPerPosition)
{
    struct Case
    {
        int position;
        juce::Rectangle<int> bar, image;
    };
    // Bar and image together fill the 400 x 300 pane: 75 + 325 across for side bars, 25 + 275 down
    // for top and bottom. Position 0 has no bar, and the unknown position 9 is treated the same
    // way.
    const Case cases[] = {
        {0, {}, {0, 0, 400, 300}},
        {1, {0, 0, 75, 300}, {75, 0, 325, 300}},
        {2, {0, 0, 400, 25}, {0, 25, 400, 275}},
        {3, {325, 0, 75, 300}, {0, 0, 325, 300}},
        {4, {0, 275, 400, 25}, {0, 0, 400, 275}},
        {9, {}, {0, 0, 400, 300}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Pane::ComputeBarBounds(c.position, 400, 300), c.bar) << c.position;
        EXPECT_EQ(Pane::ComputeImageBounds(c.position, 400, 300), c.image) << c.position;
    }
    // Content of 800 x 600 in an area of 400 x 300 needs half size in both directions. Content
    // without width gives 0, so a caller can get a zoom that shows nothing.
    EXPECT_FLOAT_EQ(Pane::ComputeFitZoom({0, 0, 400, 300}, {720 + 80, 520 + 80}), 0.5f);
    EXPECT_EQ(Pane::ComputeFitZoom({0, 0, 400, 300}, {0, 40}), 0.0f);
}

// Searches depth first, comparing each child's name before going into its children. A match that
// is not a button gives null.
juce::Button* FindButton(juce::Component& root, const juce::String& name)
{
    for (juce::Component* child : root.getChildren()) {
        if (child->getName() == name)
            return dynamic_cast<juce::Button*>(child);
        if (juce::Button* found = FindButton(*child, name))
            return found;
    }
    return nullptr;
}

// Zoom In, 1:1, Zoom Out, Fit Size enabled.
std::vector<bool> ButtonStates(Pane& pane)
{
    std::vector<bool> states;
    // The order here is the order of the expected lists in the tests. All four buttons must exist,
    // since the search result is used without a check.
    for (const char* name : {"btZoomIn", "btSized", "btZoomOut", "btZoomFit"})
        states.push_back(FindButton(pane, name)->isEnabled());
    return states;
}

TEST(ZelImagePreviewLayout, ZoomStepsStopInsideTheRangeAndSetTheButtons)
{
    Pane pane("preview");
    pane.setSize(400, 300);
    pane.GetBar().setEnabled(true); // as after a load: a button's state reads through its bar
    // Counts the steps that changed the zoom; the loop ends at the first one that is refused, and
    // 100 is only a guard against an endless run.
    int steps = 0;
    for (int i = 0; i < 100; ++i, ++steps) {
        const float before = pane.GetZoom();
        pane.Zoom(0.1f);
        if (pane.GetZoom() == before)
            break;
    }
    // From 1.0, 39 steps of 0.1 reach 4.9. Repeated float additions are not exact, so the step
    // count and the zoom are checked against bounds and not exact values.
    EXPECT_GE(steps, 39) << pane.GetZoom();
    EXPECT_LT(pane.GetZoom(), 5.0f);
    EXPECT_GT(pane.GetZoom(), 4.85f);
    EXPECT_EQ(ButtonStates(pane), (std::vector<bool>{true, true, true, true})) << "4.9: one more step stays below 5";

    // Sets the zoom to exactly 1, so an exact comparison is possible, and switches the 1:1 button
    // off.
    pane.ZoomToOriginal();
    EXPECT_EQ(pane.GetZoom(), 1.0f);
    EXPECT_EQ(ButtonStates(pane), (std::vector<bool>{true, false, true, true}));
    // Far more steps than the range allows; those that would leave it are refused and the zoom
    // stays above 0.1.
    for (int i = 0; i < 100; ++i)
        pane.Zoom(-0.1f);
    EXPECT_GT(pane.GetZoom(), 0.1f);
    EXPECT_LT(pane.GetZoom(), 0.25f);
    pane.Zoom(0.0f);
    EXPECT_LT(pane.GetZoom(), 0.25f) << "a zero step changes nothing";

    pane.ZoomToFit();
    EXPECT_TRUE(pane.IsFitMode());
    EXPECT_FALSE(ButtonStates(pane)[3]) << "Fit Size is off in fit mode";
    pane.ZoomToOriginal();
    EXPECT_TRUE(pane.IsFitMode() == false);
    pane.ZoomToFit();
    // The 1:1 button takes the fit mode into account as well as the zoom, because pressing it also
    // leaves that mode.
    EXPECT_TRUE(ButtonStates(pane)[1]) << "1:1 is on in fit mode, also at zoom 1";
    FindButton(pane, "btSized")->triggerClick();
    // triggerClick only posts the click, so the message loop has to run before its effect can be
    // seen.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    EXPECT_FALSE(pane.IsFitMode()) << "the bar's button runs its action";
}

TEST(ZelImagePreviewLayout, TheMenuPlacesTheBarAndEnablesByZoomAlone)
{
    ScriptedModalService modal;
    Pane pane("preview");
    pane.setSize(400, 300);

    // The answer must be queued before the menu opens. It is picked by the item's text and so does
    // not depend on menu ids.
    modal.AnswerMenu([](const juce::PopupMenu& menu) { return ScriptedModalService::FindEnabledItem(menu, "None"); });
    pane.ShowPopupMenu();
    EXPECT_EQ(pane.GetBarPosition(), 0);
    EXPECT_FALSE(pane.GetBar().isVisible());
    // With the bar hidden the image view gets its space as well.
    EXPECT_EQ(pane.GetImageView().getBounds(), juce::Rectangle<int>(0, 0, 400, 300));

    modal.AnswerMenu([](const juce::PopupMenu& menu) { return ScriptedModalService::FindEnabledItem(menu, "Top"); });
    pane.ShowPopupMenu();
    EXPECT_EQ(pane.GetBarPosition(), 2);
    EXPECT_TRUE(pane.GetBar().isVisible());
    EXPECT_EQ(pane.GetImageView().getBounds(), juce::Rectangle<int>(0, 25, 400, 275));

    // In fit mode at zoom 1, "Origin Size" is disabled (zoom alone) and "Fit to Width" too.
    pane.ZoomToFit();
    // Answer 0 chooses nothing; the menu is opened only so that its items can be read from the
    // recorded request.
    modal.Answer(0);
    pane.ShowPopupMenu();
    std::map<juce::String, bool> enabled;
    for (const ScriptedMenuItem& item : modal.Requests().back().menuItems)
        enabled[item.text] = item.enabled;
    // Unlike the 1:1 button in the bar, the menu item ignores the fit mode. The lookup with at()
    // throws when an item is missing, so a renamed entry also fails the test.
    EXPECT_FALSE(enabled.at("Origin Size"));
    EXPECT_FALSE(enabled.at("Fit to Width"));
    EXPECT_TRUE(enabled.at("Zoom In"));
    EXPECT_TRUE(enabled.at("Righ"));
}

TEST(ZelImagePreviewLayout, TheStatusKeepsTheBarPosition)
{
    juce::Component palette;
    palette.setComponentID("Palette");
    juce::Component tab;
    tab.setComponentID("Tab");
    palette.addAndMakeVisible(tab);
    Pane pane("preview");
    tab.addAndMakeVisible(pane);
    pane.setSize(400, 300);
    // The pane's own part of the key is "ImagePreview" and not the name given to its constructor.
    EXPECT_EQ(pane.GetStatusKey(), L"Palette/Tab/ImagePreview");
    pane.SetStatusParent(&palette);
    // With a status parent set, the key continues from that component, and "Tab" in between no
    // longer appears.
    EXPECT_EQ(pane.GetStatusKey(), L"Palette/ImagePreview");

    pane.RestoreStatus(L"<PREVIEWLAYOUT BarLayout=\"4\"/>");
    EXPECT_EQ(pane.GetBarPosition(), 4);
    EXPECT_TRUE(pane.GetBar().isVisible());
    EXPECT_EQ(pane.GetBar().getBounds(), juce::Rectangle<int>(0, 275, 400, 25));
    // An empty text, another root element, text that is not XML and a missing attribute all leave
    // position 4 in place. The missing attribute must not be read as 0, which would hide the bar.
    for (const wchar_t* ignored : {L"", L"<OTHER BarLayout=\"1\"/>", L"not xml", L"<PREVIEWLAYOUT/>"}) {
        pane.RestoreStatus(ignored);
        EXPECT_EQ(pane.GetBarPosition(), 4) << testing::PrintToString(std::wstring(ignored));
    }
    pane.RestoreStatus(L"<PREVIEWLAYOUT BarLayout=\"0\"/>");
    EXPECT_EQ(pane.GetBarPosition(), 0);
    EXPECT_FALSE(pane.GetBar().isVisible());

    pane.RestoreStatus(L"<PREVIEWLAYOUT BarLayout=\"3\"/>");
    const std::wstring saved = pane.SaveStatus();
    EXPECT_EQ(saved.find(L'\n'), std::wstring::npos);
    EXPECT_EQ(saved.rfind(L"<PREVIEWLAYOUT", 0), 0u) << "no declaration";
    TestTemporaryHome folder;
    const std::filesystem::path file = folder.Path() / "status.xml";
    TestTemporaryHome::WriteFile(file, juce::String(saved.c_str()).toStdString());
    // Runs the external xmllint tool, which must be installed; exit code 0 means that the saved
    // text is well-formed.
    EXPECT_EQ(std::system(("xmllint --noout " + file.string()).c_str()), 0);
    // A second pane that starts from its own defaults shows that the saved text alone carries the
    // position.
    Pane other("other");
    other.RestoreStatus(saved);
    EXPECT_EQ(other.GetBarPosition(), 3);
}

TEST(ZelImagePreviewLayout, KeysZoomOnlyWhileSomethingIsShown)
{
    Pane pane("preview");
    pane.setSize(400, 300);
    // Returning false leaves the key unhandled, so JUCE can offer it to the parent components.
    EXPECT_FALSE(pane.keyPressed(juce::KeyPress('+', juce::ModifierKeys(), '+')));
    EXPECT_EQ(pane.GetZoom(), 1.0f);
    EXPECT_FALSE(pane.GetBar().isEnabled()) << "a new pane's bar is disabled";
}

} // namespace preview_layout_test
