// The thumbnail download worker against the simulated content server: which items it asks for,
// where the files land, how it stops and on which thread it gives its references back.

#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "common/VyUserRepository.h"
#include "ui/browser/CountingItem.h"
#include "session/ServerCallTestSupport.h"
#include "testing/ui/UiTestPump.h"
#include "ui/browser/thumbnails/ZelThumbnailDownload.h"
#include "ui/shell/orders/OrderHooks.h"
#include "WaitUntil.h"

namespace thumbnail_download_test {

namespace fs = std::filesystem;

// Drives the background thumbnail download through its free functions for start, stop and the
// shut-down hook. The fixture's script answers each request with a small file made from the
// requested id, and the journal shows which ids were asked for. Starting retains the listed items.
// Their references come back through a message on the test's thread, so a test has to pump the
// loop, or through a stop or a new start, which hand them back directly. Items locked by a test
// hold the worker in its wait, which makes the stop cases repeatable.
constexpr int kDownloadThumbnail = 83;
constexpr int kBinary = 16;
constexpr int kPage = 5;
constexpr int kEi = 6;

// The content differs per id, so a file stored under the wrong name would be noticed.
std::string ThumbnailBytes(int id)
{
    return "PNG of " + std::to_string(id);
}

class ZelThumbnailDownloadTest : public server_call_test::ServerCallTest
{
protected:
    void SetUp() override
    {
        ServerCallTest::SetUp();
        StartServer();
        // Answers with the file "<id>_thumb.png" of the binary asked for.
        server_.SetScript(kDownloadThumbnail, [this](const SimRequest& request) {
            // The id is taken from the request, so one script serves every item.
            const int id = RequestedId(request);
            const std::string bytes = ThumbnailBytes(id);
            SimAnswer answer = SimAnswer::Data({SimValue::File(
                "BinariesFile", std::to_string(id) + "_thumb.png:" + std::to_string(bytes.size()), bytes)});
            // Read for each answer, so a test can raise the delay after SetUp has installed the
            // script.
            answer.delay = std::chrono::milliseconds(delay_.load());
            return answer;
        });
    }

    void TearDown() override
    {
        // The worker must be stopped before the items are released, since it works on them.
        // Pumping afterwards handles a message it may still have posted.
        StopThumbnailDownload();
        PumpMessages(20);
        for (CountingItem* item : items_)
            item->Release();
        ServerCallTest::TearDown();
    }

    static int RequestedId(const SimRequest& request)
    {
        // The id sits three levels deep: first parameter, first object, first value. If a level is
        // empty the result is -1, which matches no test item and so shows up in a comparison.
        if (!request.params || request.params->items.empty() || request.params->items[0].items.empty()
            || request.params->items[0].items[0].items.empty())
            return -1;
        return static_cast<int>(request.params->items[0].items[0].items[0].number);
    }

    CountingItem* Item(int id, int kind = kBinary)
    {
        // The fixture keeps the creation reference of each item and gives it up in TearDown.
        items_.push_back(new CountingItem(kind, id, L"item " + std::to_wstring(id)));
        return items_.back();
    }

    // The binary ids of the thumbnail requests, in arrival order.
    std::vector<int> RequestedIds()
    {
        std::vector<int> ids;
        for (const SimRequest& request : server_.Journal().RequestsForCode(kDownloadThumbnail))
            ids.push_back(RequestedId(request));
        return ids;
    }

    bool AllReferencesBack() const
    {
        // A count of 1 means that just the fixture's own reference is left; the worker's would
        // make it 2.
        for (const CountingItem* item : items_)
            if (item->references != 1)
                return false;
        return true;
    }

    // Pumps the loop until the worker's message gave every reference back.
    bool WaitForReferencesBack() { return PumpUntil([this] { return AllReferencesBack(); }, 20000); }

    void ExpectEveryReleaseOnThisThread() const
    {
        // An item without any release passes, so tests first check that the references are back.
        for (const CountingItem* item : items_)
            for (const std::thread::id thread : item->ReleaseThreads())
                EXPECT_EQ(thread, std::this_thread::get_id()) << "item " << item->GetId();
    }

    static fs::path ThumbnailsFolder()
    {
        return UserRepository().GetBinariesPath(true);
    }

    // Atomic because the test sets it while the script may read it on another thread.
    std::atomic<int> delay_{0};
    std::vector<CountingItem*> items_;
};

TEST_F(ZelThumbnailDownloadTest, AnEmptyListStartsAWorkerThatEndsWithoutARequest)
{
    StartThumbnailDownload({});
    PumpMessages(100);
    EXPECT_TRUE(ReturnsBeforeTheEventDeadline([] { StopThumbnailDownload(); }));
    // The whole journal is empty, not just the thumbnail requests.
    EXPECT_EQ(server_.Journal().Size(), 0u);
}

TEST_F(ZelThumbnailDownloadTest, EveryKindIsAskedForInOrderAndTheFilesLandInTheThumbnailsFolder)
{
    const std::vector<ZelItem*> listed = {Item(11), Item(12, kPage), Item(13), Item(14, kEi), Item(15)};
    StartThumbnailDownload(listed);
    // This cannot race with the worker: references return through the message loop, which has not
    // been pumped yet.
    EXPECT_EQ(items_[0]->references, 2) << "retained before the thread starts";
    EXPECT_EQ(items_[1]->references, 2) << "a page is asked for too";
    ASSERT_TRUE(WaitForReferencesBack());

    EXPECT_EQ(RequestedIds(), (std::vector<int>{11, 12, 13, 14, 15}));
    for (int id : {11, 12, 13, 14, 15})
        EXPECT_EQ(TestTemporaryHome::ReadFile(ThumbnailsFolder() / (std::to_string(id) + "_thumb.png")), ThumbnailBytes(id))
            << id;
    EXPECT_EQ(fs::path(ThumbnailsFolder()).parent_path().filename(), "Binaries");
    EXPECT_TRUE(reporter_.Reports().empty()) << "the worker reports nothing";
    ExpectEveryReleaseOnThisThread();
}

TEST_F(ZelThumbnailDownloadTest, AFailedDownloadIsSkippedAndTheNextItemStillAskedFor)
{
    server_.SetScript(kDownloadThumbnail, [](const SimRequest& request) {
        // Item 21 gets an error and item 22 an answer without a file; neither may end the run
        // early or produce a report.
        if (RequestedId(request) == 21)
            return SimAnswer::Error(5, L"no thumbnail");
        return SimAnswer::Data({SimValue::Int(0)});
    });
    StartThumbnailDownload({Item(21), Item(22)});
    ASSERT_TRUE(WaitForReferencesBack());
    EXPECT_EQ(RequestedIds(), (std::vector<int>{21, 22}));
    EXPECT_TRUE(reporter_.Reports().empty());
}

TEST_F(ZelThumbnailDownloadTest, AStopDuringARunReturnsAndNoRequestFollows)
{
    // Slow answers keep the worker inside a download when the stop arrives.
    delay_ = 300;
    StartThumbnailDownload({Item(31), Item(32), Item(33), Item(34), Item(35)});
    // Waiting for the first request makes sure that the run has really begun.
    ASSERT_TRUE(server_.Journal().WaitForSize(1, std::chrono::seconds(10)));
    StopThumbnailDownload();
    // Usually one request, but a second may have gone out just before the stop, hence the limit of
    // two.
    const std::size_t asked = RequestedIds().size();
    EXPECT_LE(asked, 2u) << "the stop takes effect before the next item";
    EXPECT_TRUE(AllReferencesBack()) << "the stop gives the references back at once";

    // Longer than two delayed answers, so a worker still running would have sent another request
    // by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    PumpMessages(50);
    EXPECT_EQ(RequestedIds().size(), asked);
    EXPECT_TRUE(AllReferencesBack()) << "the worker's own message releases nothing twice";
    ExpectEveryReleaseOnThisThread();
}

TEST_F(ZelThumbnailDownloadTest, AStopWithoutAWorkerOrWithAFinishedOneReturnsAtOnce)
{
    EXPECT_TRUE(ReturnsBeforeTheEventDeadline([] { StopThumbnailDownload(); }));

    // The worker has finished its list here, but the stop still has to cope with what is left of
    // it.
    StartThumbnailDownload({Item(41)});
    ASSERT_TRUE(WaitForReferencesBack());
    EXPECT_TRUE(ReturnsBeforeTheEventDeadline([] { StopThumbnailDownload(); }));
    EXPECT_TRUE(ReturnsBeforeTheEventDeadline([] { StopThumbnailDownload(); })) << "a second stop finds nothing";
    EXPECT_EQ(RequestedIds(), std::vector<int>{41});
    EXPECT_TRUE(AllReferencesBack());
}

TEST_F(ZelThumbnailDownloadTest, AStartWhileTheWorkerWaitsForABusyItemSkipsThatItem)
{
    CountingItem* busy = Item(51);
    // The test holds the item's lock, so the worker has to wait at this item.
    ASSERT_TRUE(busy->TryLock());
    StartThumbnailDownload({busy});
    // Gives the worker time to reach the wait before the second start.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    StartThumbnailDownload({Item(52)});
    // No message has been pumped since the start, so the references were returned by the second
    // start itself.
    EXPECT_EQ(busy->references, 1) << "the first worker's references came back when it was joined";
    ASSERT_TRUE(WaitForReferencesBack());
    // Item 51 stays locked to the end of the run and is dropped with the first worker.
    EXPECT_EQ(RequestedIds(), std::vector<int>{52});
    busy->Unlock();
    ExpectEveryReleaseOnThisThread();
}

TEST_F(ZelThumbnailDownloadTest, AStopWhileTheBusyFlagIsNeverGivenBackReturns)
{
    CountingItem* busy = Item(61);
    ASSERT_TRUE(busy->TryLock());
    StartThumbnailDownload({busy, Item(62)});
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The lock is still held here, so the stop has to break the wait rather than sit it out.
    StopThumbnailDownload();
    EXPECT_TRUE(AllReferencesBack());
    PumpMessages(50);
    // Item 62 is free but stands behind the busy one; the worker does not jump ahead to it.
    EXPECT_TRUE(RequestedIds().empty());
    EXPECT_TRUE(AllReferencesBack());
    busy->Unlock();
    ExpectEveryReleaseOnThisThread();
}

TEST_F(ZelThumbnailDownloadTest, TheShutDownHookStopsTheWorkerOnlyWhileRegistered)
{
    CountingItem* busy = Item(71);
    ASSERT_TRUE(busy->TryLock());
    RegisterThumbnailDownloadHook();
    // Registering twice must count as once, because the single unregister below has to be enough.
    RegisterThumbnailDownloadHook();
    StartThumbnailDownload({busy});
    // Goes through the hook as the shut-down does, not through the direct stop function.
    OrderHooks::StopThumbnailDownload();
    EXPECT_EQ(busy->references, 1) << "the shut-down's call stopped the worker";

    UnregisterThumbnailDownloadHook();
    StartThumbnailDownload({busy});
    OrderHooks::StopThumbnailDownload();
    // The worker still waits at the locked item and keeps its reference.
    EXPECT_EQ(busy->references, 2) << "unregistered, the call does nothing";
    // The direct stop does not depend on the hook.
    StopThumbnailDownload();
    EXPECT_EQ(busy->references, 1);
    busy->Unlock();
}

} // namespace thumbnail_download_test
