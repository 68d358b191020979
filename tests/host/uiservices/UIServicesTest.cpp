// Menu actions and their state refresh, the suppressed-UI questions and key and HTML-extension
// events, with a test plug-in in the process.

#include "UIServicesTestPlugIn.h"

#include "host/actions/ActionIDs.h"
#include "host/actions/Actions.h"
#include "host/actions/SuppressedUI.h"
#include "host/events/HostEvents.h"
#include "host/events/IEventDispatcher.h"
#include "host/events/IEventHandler.h"
#include "host/events/IHtmlExtensionEvents.h"
#include "host/journal/Journal.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/runner/MainLoop.h"
#include "host/session/IApplication.h"
#include "host/session/ISession.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"
#include "host/base/HostConstants.h"
#include "host/objects/UtilsBoss.h"
#include "host/tools/ITool.h"
#include "host/tools/IToolBoxUtils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

namespace uiservicestest {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Every test gets a fresh host with the toy plug-in loaded, so journal entries and handler numbers
// never carry over from one test to the next.
class UIServices : public ::testing::Test {
protected:
  // A fatal ASSERT cannot be used in a constructor, so a failed load is reported here and the test
  // body still runs.
  UIServices() { EXPECT_TRUE(host_.LoadPlugIn(plugin_.Get())); }

  std::vector<std::string> Texts(const std::string& kind) { return host_.GetJournal().Texts(kind); }

  // Declared before host_ so that it is destroyed after it: the host may use the plug-in's tables
  // until its own end.
  UIServicesTestPlugIn plugin_;
  TestHost host_;
};

TEST_F(UIServices, RefreshChangesOnlyTheEntriesTheComponentSets) {
  // Both presets differ from what the test would otherwise see: disabled is not the host's
  // default, so keeping it shows the entry was left alone, and enabled-checked must give way to
  // the component's plain disabled.
  Actions::Preset(ActionID(0x7E2313), kActionDisabled);
  Actions::Preset(ActionID(0x7E2310), kActionEnabledChecked);
  const std::vector<Actions::Result> states = Actions::Refresh(
      {ActionID(0x7E2310), ActionID(0x7E2311), ActionID(0x7E2312), ActionID(0x7E2313), ActionID(0x7E2314)});
  EXPECT_THAT(states, ElementsAre(Actions::Result{ActionID(0x7E2310), kActionDisabled, "", false},
                                  Actions::Result{ActionID(0x7E2311), kActionEnabledChecked, "Hide Toy Marks", false},
                                  Actions::Result{ActionID(0x7E2312), kActionEnabled, "", false},
                                  // Left alone: the preset state and the host's default.
                                  Actions::Result{ActionID(0x7E2313), kActionDisabled, "", false},
                                  Actions::Result{ActionID(0x7E2314), kActionEnabled, "", false}));
  // One call for the component's five entries.
  EXPECT_EQ(host_.GetJournal().Count("action"), 6u);
  // The call is noted once for the whole list, with its length and the component's class, ahead of
  // the other five entries.
  EXPECT_EQ(Texts("action").front(), "refresh 5 on 0x7E2301");
}

TEST_F(UIServices, ASuppressedActionNeverReachesItsComponent) {
  // Two actions go in but the journal shows "refresh 1": the suppressed one is taken out before
  // the component is called and reported as disabled.
  const std::vector<Actions::Result> states = Actions::Refresh({kToySuppressedAction, ActionID(0x7E2314)});
  ASSERT_EQ(states.size(), 2u);
  EXPECT_TRUE(states[0].suppressed);
  EXPECT_EQ(states[0].state, kActionDisabled);
  EXPECT_FALSE(states[1].suppressed);
  EXPECT_THAT(Texts("action"), Contains("refresh 1 on 0x7E2301"));
  EXPECT_FALSE(Actions::Perform(kToySuppressedAction));
  // ToyComponent notes each perform under "test", so an empty list proves that the call never got
  // to it.
  EXPECT_THAT(Texts("test"), ElementsAre());
  EXPECT_THAT(Texts("suppressed"), Contains("CheckAction 0x7E231F: yes"));
}

TEST_F(UIServices, PerformPassesTheFrontDocumentWhenThereIsOne) {
  // The same action runs before and after the document exists, so only the front document can
  // explain the two different notes. 0x7E2399 is in no action table of the plug-in; Perform
  // returns false and the component hears nothing.
  EXPECT_TRUE(Actions::Perform(ActionID(0x7E2312)));
  DocBuilder document;
  EXPECT_TRUE(Actions::Perform(ActionID(0x7E2312)));
  EXPECT_FALSE(Actions::Perform(ActionID(0x7E2399)));
  EXPECT_THAT(Texts("test"), ElementsAre("perform 0x7E2312 without a document", "perform 0x7E2312 with a document"));
  EXPECT_THAT(Texts("action"), Contains("perform 0x7E2399: not registered"));
}

// An action about the front document starts disabled while none is open and enabled once one is;
// its component leaves it alone both times.
TEST_F(UIServices, AnActionAboutTheFrontDocumentIsDisabledWithoutOne) {
  // The state comes from the kWithFrontDocument entry in the plug-in's action table, as the
  // component has no branch for this id.
  EXPECT_EQ(Actions::Refresh({kToyDocumentAction}).at(0).state, kActionDisabled);
  DocBuilder document;
  EXPECT_EQ(Actions::Refresh({kToyDocumentAction}).at(0).state, kActionEnabled);
}

TEST_F(UIServices, TheHostsOwnComponentGetsTheSharedActionsRefresh) {
  // The shared action is registered to the toy component, which hands the refresh on; this journal
  // line therefore shows that the forwarding worked.
  Actions::Refresh({kHostSharedActionID});
  EXPECT_THAT(Texts("action"), Contains("host component refresh 0x1814 without a front document"));
}

TEST_F(UIServices, SuppressedControlsAndMenuPaths) {
  // The second id stands for the parent, and it alone decides here: control 0x602 is suppressed
  // under one parent and not under another, nor under an empty one.
  EXPECT_TRUE(suppressed::CheckControl(WidgetID(0x602), WidgetID(0x186225)));
  EXPECT_FALSE(suppressed::CheckControl(WidgetID(0x602), WidgetID(0x4096)));
  EXPECT_FALSE(suppressed::CheckControl(WidgetID(0x602), WidgetID()));
  // The drag-and-drop question looks at the control's own id instead, so it is answered yes with
  // an empty parent.
  EXPECT_TRUE(suppressed::CheckDragDropControl(WidgetID(0x1835), WidgetID()));
  EXPECT_TRUE(suppressed::CheckMenuPath(PMString("Main:&Type:&Font")));
  // Case matters.
  EXPECT_FALSE(suppressed::CheckMenuPath(PMString("Main:&type:&Font")));
  // A path holding "CharPanelPopup" is suppressed wherever the name stands, while the Font path
  // must match as a whole; "Main:&Type:Size" does neither.
  EXPECT_TRUE(suppressed::CheckMenuPath(PMString("Panels:CharPanelPopup:Size")));
  EXPECT_FALSE(suppressed::CheckMenuPath(PMString("Main:&Type:Size")));
  EXPECT_THAT(Texts("suppressed"), Contains("CheckControl 0x602: yes"));
}

// The pointer is borrowed: both InterfacePtrs end with this function, so callers must not keep it
// beyond the application's life.
IEventDispatcher* Dispatcher() {
  InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
  InterfacePtr<IEventDispatcher> dispatcher(application, IID_IEVENTDISPATCHER);
  return dispatcher.get();  // the application holds it
}

// Handler numbers follow creation, so first is 1 and second is 2, and being added last makes 2 the
// first to be asked.
TEST_F(UIServices, KeyEventsGoToTheNewestHandlerFirstAndOnToTheDefault) {
  InterfacePtr<IEventHandler> first(CreateObject2<IEventHandler>(kToyEventHandlerClass));
  InterfacePtr<IEventHandler> second(CreateObject2<IEventHandler>(kToyEventHandlerClass));
  ASSERT_TRUE(Dispatcher());
  Dispatcher()->AddEventHandler(first);
  Dispatcher()->AddEventHandler(second);

  // Handler 2 consumes Backspace, so handler 1 is not asked. Neither wants 'a' (0x61), which
  // passes 2, then 1, then the host default, and InjectKey returns false.
  EXPECT_TRUE(HostEvents::InjectKey(KeyEventKind::kKeyDown, kBackspaceKey));
  EXPECT_FALSE(HostEvents::InjectKey(KeyEventKind::kKeyDown, 'a'));
  EXPECT_THAT(Texts("test"), ElementsAre("handler 2 KeyDown 0x8", "handler 2 KeyDown 0x61", "handler 1 KeyDown 0x61"));
  EXPECT_THAT(Texts("event"), Contains("KeyDown 0x8: consumed by handler 2"));
  EXPECT_THAT(Texts("event"), Contains("KeyDown 0x61: passed to the host default"));
  EXPECT_THAT(Texts("event"), Not(Contains("KeyDown 0x8: passed to the host default")));

  Dispatcher()->RemoveEventHandler(second);
  // Cleared so that the check below sees only what happens after the removal.
  host_.GetJournal().Clear();
  EXPECT_TRUE(HostEvents::InjectKey(KeyEventKind::kKeyDown, kBackspaceKey));
  // The toy handler overrides KeyDown alone, so the key-up is neither consumed nor noted.
  EXPECT_FALSE(HostEvents::InjectKey(KeyEventKind::kKeyUp, kBackspaceKey));
  EXPECT_THAT(Texts("test"), ElementsAre("handler 1 KeyDown 0x8"));
}

TEST_F(UIServices, TheSelectToolsHandlerIsThereOnlyWhileTheToolIsActive) {
  InterfacePtr<IToolBoxUtils> tools(UtilsBoss::QueryUtils<IToolBoxUtils>());
  ASSERT_TRUE(tools);
  // ASSERT_TRUE in a lambda returns from the lambda only; after a missing tool the test goes on
  // with the previous tool still active.
  const auto switchTo = [&](ClassID toolClass) {
    InterfacePtr<ITool> tool(tools->QueryTool(toolClass));
    ASSERT_TRUE(tool);
    tools->SetActiveTool(tool, kDefaultToolType);
  };
  switchTo(kToySelectToolClass);
  EXPECT_TRUE(HostEvents::InjectKey(KeyEventKind::kKeyDown, kBackspaceKey));
  // Back to the host's default tool (class 0x1D010).
  switchTo(kDefaultToolBoss);
  EXPECT_FALSE(HostEvents::InjectKey(KeyEventKind::kKeyDown, kBackspaceKey));
  // The old tool is deselected before the new one is selected. The toy tool's Deselect takes its
  // handler out, which is why the second Backspace falls through to the default.
  EXPECT_THAT(Texts("tool-call"), ElementsAre("deselect 0x1D010", "select 0x7E2309", "deselect 0x7E2309", "select 0x1D010"));
  EXPECT_THAT(Texts("event"), ElementsAre("handler added (1)", "KeyDown 0x8: consumed by handler 1", "handler removed (0)",
                                          "KeyDown 0x8: passed to the host default"));
}

// Keeps type and data of each event in order of arrival, so a repeated or misdirected delivery
// shows up in the list.
class Listener final : public HtmlExtensionEventListener {
public:
  void OnEvent(const HtmlExtensionEvent& event) override { received.push_back(event.type + ":" + event.data); }
  std::vector<std::string> received;
};

TEST_F(UIServices, HtmlEventsArriveOnceAtTheNextDispatchAndOnlyForTheirType) {
  InterfacePtr<IHtmlExtensionEvents> service(GetExecutionContextSession(), IID_IHTMLEXTENSIONEVENTS);
  ASSERT_TRUE(service);
  Listener x, y;
  service->AddEventListener("x", &x);
  service->AddEventListener("y", &y);
  // Sent from another thread, as a panel's extension would.
  std::thread sender([&] { service->DispatchEvent({"x", "APPLICATION", "app", "ext", "one"}); });
  // Joining first means the event has been sent for certain, so the empty list shows that delivery
  // waits for the main loop; it also keeps the two threads from touching the list together.
  sender.join();
  EXPECT_THAT(x.received, ElementsAre());
  host_->GetMainLoop().RunDispatch();
  // The second run would deliver the event again if it had stayed in the queue.
  host_->GetMainLoop().RunDispatch();
  EXPECT_THAT(x.received, ElementsAre("x:one"));
  EXPECT_THAT(y.received, ElementsAre());

  service->DispatchEvent({"x", "APPLICATION", "app", "ext", "two"});
  // Removed after sending but before the dispatch: the waiting event "two" must not reach a
  // listener that is no longer there.
  service->RemoveEventListener("x", &x);
  host_->GetMainLoop().RunDispatch();
  EXPECT_THAT(x.received, ElementsAre("x:one"));
}

}  // namespace
}  // namespace uiservicestest
