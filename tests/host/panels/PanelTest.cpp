// Palettes and dialogs without a display: size negotiation, the window step stopping before any
// attach, colour and scale changes, focus, the modal runner, drag sources and the lifetime of
// views a plug-in still holds.

#include "PanelTestPlugIn.h"

#include "host/dialogs/DialogManager.h"
#include "host/dragdrop/DragSources.h"
#include "host/journal/Journal.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/panels/IControlView.h"
#include "host/panels/IPaletteServices.h"
#include "host/panels/IPanelControlData.h"
#include "host/panels/PaletteManager.h"
#include "host/runner/MainLoop.h"
#include "host/session/IApplication.h"
#include "host/session/IInterfaceColors.h"
#include "host/session/IInterfaceScalingPrefs.h"
#include "host/session/ISession.h"
#include "host/testing/TestHost.h"
#include "host/views/HostUI.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <cstdlib>

namespace paneltest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Shared fixture for the palette and dialog tests. Building it creates the plug-in, then the host,
// then loads the one into the other, so a test body starts with the toy panel and dialog
// registered but nothing open.
class Panels : public ::testing::Test {
protected:
  Panels() {
    // Without DISPLAY there is no window system to connect to, which is why the tests can expect
    // native window 0 and the "no native window" line.
    unsetenv("DISPLAY");
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return from the function and cannot
    // be used in a constructor.
    EXPECT_TRUE(host_.LoadPlugIn(plugin_.Get()));
  }

  HostUI& UI() { return host_->GetUI(); }
  PaletteManager& Palettes() { return UI().GetPalettes(); }
  std::vector<std::string> Texts(const std::string& kind) { return host_.GetJournal().Texts(kind); }
  // Opens the toy palette and returns its number. Zero means it did not open; that fails the test,
  // but the zero is still returned to the caller.
  int32 OpenToy() {
    const int32 panel = Palettes().Open("Toy Palette");
    EXPECT_NE(panel, 0);
    return panel;
  }
  // Finds the toy view by widget ID through the panel root's child list, or gives null when the
  // root has no such interface. A test that needs the view after closing the panel takes its own
  // reference, as the held-view test does.
  IControlView* ToyView(int32 panel) {
    InterfacePtr<IPanelControlData> children(Palettes().GetRoot(panel), IID_IPANELCONTROLDATA);
    return children ? children->FindWidget(kToyViewWidget) : nullptr;
  }

  // Declared before host_ and so destroyed after it: the host may use the plug-in's object and
  // resources until its own destructor is done.
  PanelTestPlugIn plugin_;
  TestHost host_;
};

// Opening is idempotent: a second open by the same name returns the same number. An unknown name
// gives 0, and closing reports true just for the call that really closed the panel.
TEST_F(Panels, PanelListOffersThePlugInsPanelsAndOpensThem) {
  InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
  InterfacePtr<IPaletteServices> services(application, IID_IPALETTESERVICES);
  ASSERT_TRUE(services);
  ASSERT_EQ(services->GetPanelCount(), 1);
  EXPECT_EQ(services->GetNthPanelName(0), "Toy Palette");
  const int32 panel = services->OpenPanel("Toy Palette");
  ASSERT_NE(panel, 0);
  EXPECT_EQ(services->OpenPanel("Toy Palette"), panel);
  EXPECT_EQ(services->GetPaletteOf(ToyView(panel)), panel);
  EXPECT_EQ(services->GetPaletteNativeWindow(panel), 0u);
  EXPECT_EQ(services->OpenPanel("No Such Palette"), 0);
  EXPECT_TRUE(services->ClosePanel("Toy Palette"));
  EXPECT_FALSE(services->ClosePanel("Toy Palette"));
}

TEST_F(Panels, HeadlessPaletteNegotiatesItsSizeAndStopsBeforeAttaching) {
  const int32 panel = OpenToy();
  // No display: the view's window step finds no native window.
  EXPECT_THAT(Texts("test"), ElementsAre("no native window"));
  EXPECT_EQ(Palettes().GetNativeWindow(panel), 0u);

  // Drops the lines written while opening, so the exact lists below hold the resize alone.
  host_.GetJournal().Clear();
  // The view's hook takes 61 x 40 off the proposal: 301 - 61 = 240 and 200 - 40 = 160. The panel
  // passes the question to this child, so both panel and view end with the frame 240 x 160.
  ASSERT_TRUE(Palettes().Resize(panel, 301, 200));
  EXPECT_THAT(Texts("test"), ElementsAre("hook 301 x 200"));
  EXPECT_THAT(Texts("panel"), ElementsAre("constrain \"Toy Palette\" 301 x 200 -> 240 x 160", "frame 0x18623E (0, 0, 240, 160)",
                                          "frame 0x186225 (0, 0, 240, 160)"));
  // The hook gets the proposal truncated toward zero.
  host_.GetJournal().Clear();
  Palettes().Resize(panel, 250.9, 99.2);
  EXPECT_THAT(Texts("test"), ElementsAre("hook 250 x 99"));
  // 250.9 x 99.2 reaches the hook as 250 x 99, so the frame is 250 - 61 = 189 by 99 - 40 = 59,
  // with no fraction carried over.
  EXPECT_EQ(ToyView(panel)->GetFrame(), (PMRect{0, 0, 189, 59}));
  EXPECT_FALSE(host_.GetJournal().Contains("test", "attach"));
}

TEST_F(Panels, ColourAndScaleChangesAskEachOpenPaletteToRepaint) {
  OpenToy();
  // The dialog has run and closed again with cancel, so it must not show up among the repaints
  // below.
  ASSERT_EQ(UI().GetDialogs().RunModal("Toy Dialog"), 0);
  host_.GetJournal().Clear();
  UI().SetInterfaceColor(3, 0x5353, 0x5353, 0x5353);
  UI().SetInterfaceScaling(1);
  // Two changes and one open palette make two lines: the first from the colour, the second from
  // the scale.
  EXPECT_THAT(Texts("panel"), ElementsAre("repaint \"Toy Palette\"", "repaint \"Toy Palette\""));
  InterfacePtr<IInterfaceColors> colors(GetExecutionContextSession(), IID_IINTERFACECOLORS);
  uint16 red = 0, green = 0, blue = 0;
  colors->GetRGBComponents(3, red, green, blue);
  EXPECT_EQ(red, 0x5353);
  InterfacePtr<IInterfaceScalingPrefs> scaling(host_->GetWorkspaceRef(), IID_IINTERFACESCALINGPREFS);
  EXPECT_EQ(scaling->GetScaling(), 1);
}

TEST_F(Panels, FocusGoesToAWidgetInsideAnOpenPanel) {
  OpenToy();
  EXPECT_TRUE(Palettes().SetKeyFocus(kToyPanelWidget, kToyViewWidget));
  EXPECT_THAT(Texts("panel"), ::testing::Contains("focus 0x186225 in 0x18623E"));
  // Both IDs must match: here the panel is open but the widget belongs to the dialog, and in the
  // next check the widget exists but the container named is not an open panel.
  EXPECT_FALSE(Palettes().SetKeyFocus(kToyPanelWidget, kToyDialogViewWidget));
  EXPECT_FALSE(Palettes().SetKeyFocus(kToyDialogWidget, kToyViewWidget));
}

TEST_F(Panels, AViewHeldPastItsPanelStaysValidUntilItsLastRelease) {
  // Counted before the palette opens, so the final comparison covers the panel, the view and
  // whatever else opening created.
  const std::size_t before = GetLiveObjectCount();
  const int32 panel = OpenToy();
  // Takes a reference of its own through the interface query, which keeps the view alive when the
  // panel lets go of it.
  InterfacePtr<IControlView> held(ToyView(panel), IID_ICONTROLVIEW);
  ASSERT_TRUE(held);
  host_.GetJournal().Clear();
  Palettes().Close(panel);
  // The view's window step still runs on close, and by then its parent query finds nothing, which
  // is what makes it write "detached".
  EXPECT_THAT(Texts("test"), ElementsAre("detached"));
  EXPECT_FALSE(Palettes().IsOpen(panel));
  EXPECT_EQ(held->GetWidgetID(), kToyViewWidget);
  EXPECT_EQ(held->GetParent(), nullptr);
  // The temporary pointer takes over the queried reference, so even an unexpected parent would be
  // released and not upset the object count.
  EXPECT_EQ(InterfacePtr<IPMUnknown>(held->QueryParentFor(IID_IPARENTWINDOW)), nullptr);
  // The last reference has to go before counting, or the view itself would still be included.
  held.reset();
  EXPECT_EQ(GetLiveObjectCount(), before);
}

// One modal run: the answer to script, if any, the value RunModal must return, and the exact
// controller calls expected in the journal. With scripted false the answer is not used.
struct DialogRow {
  const char* name;
  bool scripted;
  DialogAnswer answer;
  int32 result;
  std::vector<std::string> testLines;
};

class ModalDialogs : public Panels, public ::testing::WithParamInterface<DialogRow> {};

// Runs one row from opening to close. The object count must return to its starting value whichever
// way the dialog ended.
TEST_P(ModalDialogs, ScriptedRunnerAnswersAndTheControllerSeesTheClose) {
  const DialogRow& row = GetParam();
  if (row.scripted) UI().GetDialogs().GetScript().Script(row.answer);
  const std::size_t before = GetLiveObjectCount();
  EXPECT_EQ(UI().GetDialogs().RunModal("Toy Dialog"), row.result);
  EXPECT_EQ(Texts("test"), row.testLines);
  EXPECT_THAT(Texts("panel").back(), "close dialog \"Toy Dialog\"");
  EXPECT_EQ(GetLiveObjectCount(), before);
}

// Ends the list of each row, since the controller is told of the close after OK, cancel and failed
// validation alike. The number is kToyDialogViewWidget as the controller prints it.
const std::string kClosing = "closing, found 0x186217";

// OK with text validates, then applies, and returns 1. Cancel resets instead, so "ignored" is not
// applied. An empty name fails validation: the run returns 0 with neither apply nor reset. With no
// script the runner behaves as for cancel.
INSTANTIATE_TEST_SUITE_P(
    Answers, ModalDialogs,
    ::testing::Values(
        DialogRow{"ok", true, {{{kToyNameField, "Lead story"}}, true}, 1, {"initialize", "validate", "apply \"Lead story\"", kClosing}},
        DialogRow{"cancel", true, {{{kToyNameField, "ignored"}}, false}, 0, {"initialize", "reset", kClosing}},
        DialogRow{"invalid", true, {{{kToyNameField, ""}}, true}, 0, {"initialize", "validate", kClosing}},
        DialogRow{"unscripted", false, {}, 0, {"initialize", "reset", kClosing}}),
    [](const auto& info) { return std::string(info.param.name); });

// Scripted answers are used up in order: the first run takes OK, the second cancel, and the third
// finds none left. An unknown dialog returns -1 and leaves no "dialog" line.
TEST_F(Panels, ModalRunsAreJournaledAndHeadlessNothingBlocks) {
  UI().GetDialogs().GetScript().Script({{{kToyNameField, "A"}}, true});
  UI().GetDialogs().GetScript().Script({{}, false});
  EXPECT_EQ(UI().GetDialogs().RunModal("Toy Dialog"), 1);
  EXPECT_EQ(UI().GetDialogs().RunModal("Toy Dialog"), 0);
  EXPECT_EQ(UI().GetDialogs().RunModal("Toy Dialog"), 0);
  EXPECT_EQ(UI().GetDialogs().RunModal("No Dialog"), -1);
  // The interactive runner on a headless host closes with cancel at once.
  UI().GetDialogs().SetModalRunner(std::make_unique<InteractiveModalRunner>());
  EXPECT_EQ(UI().GetDialogs().RunModal("Toy Dialog"), 0);
  // Four runs of the toy dialog give five lines, because the first writes its field value as well
  // as its OK.
  EXPECT_THAT(Texts("dialog"), ElementsAre("\"Toy Dialog\" field 0x186218 = \"A\"", "\"Toy Dialog\" OK", "\"Toy Dialog\" cancel",
                                           "\"Toy Dialog\" unscripted: cancel", "\"Toy Dialog\" headless: cancel"));
}

TEST_F(Panels, InteractiveRunnerLoopsUntilTheDialogEnds) {
  host_->GetMainLoop().SetInteractive(true);
  host_->GetMainLoop().SetTickMilliseconds(1);
  UI().GetDialogs().SetModalRunner(std::make_unique<InteractiveModalRunner>());
  int pumps = 0;
  // A value RunModal does not return in these tests, so a dialog that was never run cannot pass
  // for an answer.
  int32 result = -2;
  // A toolkit event opens the dialog; the dialog's loop pumps until the third nested pump ends it.
  SetPlatformPump([&](uint32) {
    ++pumps;
    if (pumps == 1) {
      // Blocks inside pump 1 while the dialog's own loop makes pumps 2, 3 and 4. Stop is reached
      // after the fourth has ended the dialog, so the outer loop makes no fifth.
      result = UI().GetDialogs().RunModal("Toy Dialog");
      host_->GetMainLoop().Stop(0);
    } else if (pumps == 4) {
      UI().GetDialogs().EndModal(true);
    }
  });
  host_->GetMainLoop().Run();
  EXPECT_EQ(result, 1);
  EXPECT_EQ(pumps, 4);
  EXPECT_TRUE(host_.GetJournal().Contains("dialog", "\"Toy Dialog\" modal loop"));
}

// Follows a whole drag in order: the start question, the outline, the handler lookup, the content,
// then the item and its flavour.
TEST_F(Panels, DragSourceAddsItsFlavourContentAndOutline) {
  const int32 panel = OpenToy();
  host_.GetJournal().Clear();
  EXPECT_TRUE(StartDrag(panel, {50, 20}));
  EXPECT_THAT(Texts("drag"), ElementsAre("is-drag-start 0x186225 (50, 20): yes", "outline (10, 10, 30, 20) (40, 10, 60, 20)",
                                         "handler for 0x4D46: 0x7E7006", "source handler 0x7E7006 content \"toy asset 42\"",
                                         "item 1", "flavour 0x4D46 item 1", "content added"));
}

TEST_F(Panels, DragSourceThatDeclinesAddsNothingAndBaseOutlineIsTheViewFrame) {
  const int32 panel = OpenToy();
  DragBehaviour().starts = false;
  host_.GetJournal().Clear();
  EXPECT_FALSE(StartDrag(panel, {5, 5}));
  EXPECT_THAT(Texts("drag"), ElementsAre("is-drag-start 0x186225 (5, 5): no"));

  // The fields are starts, outline and throws: the drag starts, but the source leaves the outline
  // to its base class.
  DragBehaviour() = {true, false, false};
  host_.GetJournal().Clear();
  EXPECT_TRUE(StartDrag(panel, {5, 5}));
  // Entry 0 is the start question and entry 1 the outline, here the view's full 200 x 100 frame
  // instead of the two toy rectangles.
  EXPECT_EQ(Texts("drag").at(1), "outline (0, 0, 200, 100)");

  // Outside every view, and a source that throws.
  EXPECT_FALSE(StartDrag(panel, {500, 5}));
  // The exception must stay inside StartDrag: the drag counts as not started, and the journal
  // names the method that threw.
  DragBehaviour().throws = true;
  host_.GetJournal().Clear();
  EXPECT_FALSE(StartDrag(panel, {5, 5}));
  EXPECT_THAT(Texts("exception"), ElementsAre("IDragDropSource::IsDragStart: toy source broke"));
}

}  // namespace
}  // namespace paneltest
