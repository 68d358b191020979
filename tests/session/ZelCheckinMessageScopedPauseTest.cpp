/*
 * Checks that nested pause guards act as one: a counting fake is put in place of the check-in
 * queue, guards are built and destroyed around it, and its log shows which of them reached
 * SetPaused. The tests share the fake's paused flag, queue and log. Each test creates its TestHost
 * before it installs the fake, and the last one builds guards before any fake exists.
 */
#include "session/ZelCheckinMessageScopedPause.h"

#include "InDesignModel/Interfaces/IZelCheckinMessage.h"
#include "host/framework/CPMUnknown.h"
#include "host/testing/TestHost.h"
#include "WorkspaceFake.h"
#include "session/ZelCheckinMessageData.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>

namespace
{
// A check-in queue with the model plug-in's paused flag; logs SetPaused as "P" (true) and "R"
// (false).
class FakeCheckinMessage final : public hs::CPMUnknown<IZelCheckinMessage>
{
public:
    explicit FakeCheckinMessage(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    bool PopMessage(ZelCheckinMessageData& message) override
    {
        // A paused queue answers like an empty one: false, with the caller's message left
        // untouched. The test of waiting messages relies on that when it finds documentId still 0.
        if (paused || queue.empty())
            return false;
        message = queue.front();
        queue.pop_front();
        return true;
    }

    void SetPaused(bool pause) override
    {
        paused = pause;
        log += pause ? "P" : "R";
    }

    std::deque<ZelCheckinMessageData> queue;
    bool paused = false;
    std::string log;
};

using Pause = ZelCheckinMessageScopedPause;
} // namespace

TEST(ZelCheckinMessageScopedPauseTest, OnlyTheOutermostGuardPausesAndResumes)
{
    hs::TestHost host;
    FakeCheckinMessage* fake = InstallWorkspaceFake<FakeCheckinMessage>();
    ASSERT_NE(fake, nullptr);
    const auto mark = [fake] { fake->log += "|"; };

    // Each log is the order of events. For two nested guards, "P||R|" reads: outer pauses, mark
    // inside inner, mark after inner ended without an R, outer resumes, last mark.
    const struct
    {
        const char* name;
        std::function<void()> run;
        const char* log; // "|" marks the points where the scenario looked
    } rows[] = {
        {"one guard", [&] { { Pause guard; mark(); } mark(); }, "P|R|"},
        {"two nested guards",
         [&] {
             {
                 Pause outer;
                 {
                     Pause inner;
                     mark();
                 }
                 mark();
             }
             mark();
         },
         "P||R|"},
        {"two guards one after the other", [&] { { Pause first; } { Pause second; } }, "PRPR"},
        {"three nested guards", [&] { Pause a; { Pause b; { Pause c; } mark(); } mark(); }, "P||R"},
    };
    for (const auto& row : rows) {
        fake->log.clear();
        row.run();
        EXPECT_EQ(fake->log, row.log) << row.name;
        EXPECT_FALSE(fake->paused) << row.name;
    }
}

TEST(ZelCheckinMessageScopedPauseTest, MessagesWaitWhilePaused)
{
    hs::TestHost host;
    FakeCheckinMessage* fake = InstallWorkspaceFake<FakeCheckinMessage>();
    ASSERT_NE(fake, nullptr);
    ZelCheckinMessageData arrived;
    arrived.documentId = 7;
    fake->queue.push_back(arrived);

    ZelCheckinMessageData popped;
    {
        Pause outer;
        {
            Pause inner;
        }
        EXPECT_FALSE(fake->PopMessage(popped)) << "still paused after the inner guard ended";
        EXPECT_EQ(popped.documentId, 0);
    }
    EXPECT_TRUE(fake->PopMessage(popped));
    EXPECT_EQ(popped.documentId, 7);
}

TEST(ZelCheckinMessageScopedPauseTest, GuardsWithoutTheInterfaceCallNothingAndStayBalanced)
{
    hs::TestHost host;
    {
        Pause outer;
        Pause inner;
    }
    // The fake arrives only after both guards have ended. Had they left a count, the next guard
    // would pass for a nested one and the log would stay empty instead of "PR".
    FakeCheckinMessage* fake = InstallWorkspaceFake<FakeCheckinMessage>();
    ASSERT_NE(fake, nullptr);
    {
        Pause guard;
    }
    EXPECT_EQ(fake->log, "PR") << "the guards before the interface left no count behind";
}
