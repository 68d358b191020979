// The file chooser for opening files: while it waits for the user the host's loop sleeps (the main
// thread is not woken over and over).

#include "UiWindowFixture.h"
#include "testing/ui/ComponentSnapshot.h"
#include "testing/ui/ModalResponder.h"
#include "host/runner/MainLoop.h"
#include "host/testing/TestHost.h"
#include "ui/toolkit/VyFileChooser.h"
#include "ui/toolkit/VyModalLoopScope.h"
#include "ui/toolkit/VyPointerWatchPace.h"
#include "ui/toolkit/VyToolkitFrames.h"

#include <juce_events/native/juce_linux_EventLoopInternal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{

// The times the thread went to sleep and was woken (its voluntary context switches); -1 unread.
long long WakeupsOf(pid_t thread)
{
    std::ifstream status("/proc/self/task/" + std::to_string(thread) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
            return std::stoll(line.substr(24));
    return -1;
}

/** A folder with two libraries and a file of another kind; an interactive host that waits on the
    toolkit's descriptors, as the user-interface plug-in sets it up. */
class FileChooserWindowTest : public UiWindowFixture
{
protected:
    void SetUp() override
    {
        UiWindowFixture::SetUp();
        folder_ = juce::File(juce::String(home_.Path().string())).getChildFile("libraries");
        ASSERT_TRUE(folder_.createDirectory());
        for (const char* name : {"Sports.indl", "Weather.indl", "notes.txt"})
            ASSERT_TRUE(folder_.getChildFile(name).replaceWithText("library"));
        host_ = std::make_unique<hs::TestHost>();
        (*host_)->GetMainLoop().SetInteractive(true);
        hs::ToolkitEvents events;
        events.descriptors = [] { return juce::LinuxEventLoopInternal::getRegisteredFds(); };
        events.dispatch = [](int fd) { juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd(fd); };
        events.cancelModal = [] { EndAllModalLoops(); };
        events.flush = [] {
            VyToolkitFrames::PaintPending();
            VyPointerWatchPace::Rest();
        };
        hs::SetToolkitEvents(std::move(events));
        ASSERT_TRUE(hs::CanWaitInNestedLoop());
        VyToolkitFrames::HostPaints();
    }
    void TearDown() override
    {
        hs::SetToolkitEvents({});
        VyToolkitFrames::Stop();
        host_.reset();
        UiWindowFixture::TearDown();
    }

    juce::File folder_;
    std::unique_ptr<hs::TestHost> host_;
};

TEST_F(FileChooserWindowTest, CancelChoosesNothing)
{
    ModalResponder responder({[](juce::Component& modal) { SaveComponentSnapshot(modal, "shown"); },
                              ModalResponder::ClickButton("Cancel")});
    EXPECT_TRUE(ChooseFilesToOpen("Choose a library to import...", folder_, "*.indl").empty());
}

// While the chooser waits, the main thread sleeps in the host's loop: woken by the toolkit's few
// timers (the caret's blink, the pointer's watch), not every millisecond as the toolkit's own
// modal loop polls.
TEST_F(FileChooserWindowTest, AWaitingChooserLetsTheMainThreadSleep)
{
    const pid_t main = gettid();
    std::atomic<long long> woken{-1};
    std::atomic<double> seconds{0};
    // Counted from another thread, which does not wake the main one, once the dialog stands and
    // has taken the focus.
    std::thread counter;
    ModalResponder responder({[&](juce::Component&) {
        counter = std::thread([&, main] {
            std::this_thread::sleep_for(std::chrono::milliseconds(2500));
            const long long before = WakeupsOf(main);
            const auto start = std::chrono::steady_clock::now();
            std::this_thread::sleep_for(std::chrono::seconds(2));
            const long long after = WakeupsOf(main);
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            woken = before < 0 || after < 0 ? -1 : after - before;
            juce::MessageManager::callAsync([] { EndAllModalLoops(); });
        });
    }});
    EXPECT_TRUE(ChooseFilesToOpen("Choose a library to import...", folder_, "*.indl").empty());
    if (counter.joinable())
        counter.join();
    ASSERT_GE(woken.load(), 0) << "the main thread's wake-ups cannot be read";
    // Measured: a handful a second; the toolkit's modal loop wakes about a thousand times a second.
    EXPECT_LE(static_cast<double>(woken.load()), 50 * seconds.load() + 20) << woken.load() << " wake-ups in " << seconds.load() << " s";
}

} // namespace
