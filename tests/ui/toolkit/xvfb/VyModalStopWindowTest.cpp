// The host's stop signal while the toolkit's modal loops wait on screen: the loop sees it from the
// toolkit's nested-dispatch timer, each modal loop ends as cancelled (a dialog with 0, a question
// with its Escape button), and nothing modal opens afterwards.

#include "UiWindowFixture.h"
#include "WaitUntil.h"
#include "testing/ui/ComponentSnapshot.h"
#include "testing/ui/ModalResponder.h"
#include "host/journal/Journal.h"
#include "host/runner/MainLoop.h"
#include "host/testing/TestHost.h"
#include "ui/toolkit/VyColourSelectorDialog.h"
#include "ui/toolkit/VyJuceDialogComponent.h"
#include "ui/toolkit/VyMessageBoxes.h"
#include "ui/toolkit/VyModalLoopScope.h"
#include "ui/toolkit/VyModalService.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>

namespace
{

class PlainDialog : public VyJuceDialogComponent
{
public:
    PlainDialog() : VyJuceDialogComponent(3) { setSize(320, 140); }
};

/** An interactive host whose stop descriptor is a pipe of the test, with the toolkit's cancel hook
    registered as the user-interface plug-in registers it. */
class ModalStopWindowTest : public UiWindowFixture
{
protected:
    void SetUp() override
    {
        UiWindowFixture::SetUp();
        ASSERT_EQ(pipe2(stop_, O_NONBLOCK | O_CLOEXEC), 0);
    }
    void TearDown() override
    {
        host_.reset();
        close(stop_[0]);
        close(stop_[1]);
        UiWindowFixture::TearDown();
    }

    void NewHost()
    {
        host_.reset();
        host_ = std::make_unique<hs::TestHost>();
        hs::MainLoop& loop = (*host_)->GetMainLoop();
        loop.SetInteractive(true);
        loop.SetWakeDescriptor(stop_[0]);
        hs::ToolkitEvents events;
        events.cancelModal = [] { EndAllModalLoops(); };
        hs::SetToolkitEvents(events);
    }

    // A step: the window is on screen (its snapshot is written), then SIGTERM arrives.
    ModalResponder::Step SnapshotThenSignal(const char* name)
    {
        return [this, name](juce::Component& modal) {
            SaveComponentSnapshot(modal, name);
            ASSERT_EQ(write(stop_[1], "s", 1), 1);
        };
    }

    int stop_[2] = {-1, -1};
    std::unique_ptr<hs::TestHost> host_;
};

TEST_F(ModalStopWindowTest, StopSignalEndsTheOpenModalLoopAsCancelledAndRefusesTheNext)
{
    struct Row
    {
        const char* name;
        const char* snapshot;
        std::function<int()> run;
        int cancelled;
    };
    PlainDialog dialog;
    // The colour dialog's OK ends it with 0: cancelled, it ends with 1.
    VyColourSelectorDialog colours(juce::Colours::red);
    const Row rows[] = {
        {"dialog", "_dialog", [&] { return RunModalDialog(dialog, L"Stopping", false); }, 0},
        {"question", "_question", [] { return AskYesNo(1, "Zel", "Save the changes?"); }, 2},
        {"colour dialog", "_colours", [&] { return RunModalDialog(colours, L"Select color", false); }, 1},
    };
    for (const Row& row : rows) {
        NewHost();
        ModalResponder responder({SnapshotThenSignal(row.snapshot)});
        // Nobody answers the dialog: only the stop signal ends it.
        int answered = -1;
        EXPECT_TRUE(ReturnsBeforeTheEventDeadline([&] { answered = row.run(); })) << row.name;
        EXPECT_EQ(answered, row.cancelled) << row.name;
        EXPECT_EQ(responder.StepsDone(), 1) << row.name;
        EXPECT_TRUE((*host_)->GetMainLoop().StopSignalled()) << row.name;
        EXPECT_FALSE((*host_)->GetMainLoop().IsRunning()) << row.name;
        EXPECT_TRUE(host_->GetJournal().Contains("loop", "stop signal")) << row.name;
        EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0) << row.name;
        EXPECT_FALSE(VyModalLoopScope::IsActive()) << row.name;

        // Once stopping, nothing modal waits: each answers at once as cancelled.
        // (Nobody would answer them either: one that waited would wait until the deadline.)
        EXPECT_TRUE(ReturnsBeforeTheEventDeadline([&] {
            EXPECT_EQ(RunModalDialog(dialog, L"Late", false), 0) << row.name;
            EXPECT_EQ(RunModalDialog(colours, L"Late", false), 1) << row.name;
            EXPECT_EQ(AskYesNo(1, "Zel", "Late question?"), 2) << row.name;
            juce::PopupMenu menu;
            menu.addItem(1, "Late item");
            EXPECT_EQ(GetModalService().ShowMenu(menu), 0) << row.name;
        })) << row.name;
        EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0) << row.name;
    }
    hs::SetToolkitEvents({});
}

} // namespace
