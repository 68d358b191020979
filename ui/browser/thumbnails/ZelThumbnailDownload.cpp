#include "ui/browser/thumbnails/ZelThumbnailDownload.h"

#include "common/VyLogger.h"
#include "common/VyUserRepository.h"
#include "session/SoapUserContext.h"
#include "session/ZelServerCall.h"
#include "soap/Commands/SCDownloadBinThumbnails.h"
#include "soap/Commands/SDInfoBinaries.h"
#include "ui/browser/ZelItem.h"
#include "ui/browser/ZelItemBusyClaim.h"
#include "ui/shell/orders/OrderHooks.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <chrono>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace
{
constexpr auto kBusyRetryPause = std::chrono::milliseconds(10);

/**
    One download run. The worker reads the items (and their ids) and claims their busy flags; the
    references are given back on the message thread only, exactly once: by the message the worker
    posts when its loop ends, or by the start or stop that joins the worker, whichever comes first.
    `released` is read and written on the message thread only.
*/
struct ThumbnailJob
{
    std::vector<ZelItem*> items;
    std::wstring folder;
    bool released = false;
};

std::mutex gThumbnailStartMutex;
std::atomic<bool> gThumbnailStop{false};
std::unique_ptr<std::thread> gThumbnailWorker;
std::shared_ptr<ThumbnailJob> gThumbnailJob;
// The shut-down hook's registration number; 0 while not registered.
int gStopThumbnailDownloadHook = 0;

void ReleaseThumbnailJobItems(ThumbnailJob& job)
{
    if (job.released)
        return;
    job.released = true;
    const std::vector<ZelItem*> items = std::exchange(job.items, {});
    ZelItem::ReleaseAll(items);
}

// Claims the item's busy flag into `claim`, waiting while someone else holds it; false, and
// `claim` empty, when a stop came first.
bool ClaimUnlessStopped(ZelItem& item, std::optional<ZelItemBusyClaim>& claim)
{
    for (;;) {
        claim.emplace(item);
        if (claim->IsHeld())
            return true;
        claim.reset();
        if (gThumbnailStop.load())
            return false;
        std::this_thread::sleep_for(kBusyRetryPause);
    }
}

void DownloadThumbnails(const ThumbnailJob& job)
{
    ZelServerCall call;
    SoapUserContext context;
    context.SetAttachmentFolder(job.folder);
    for (ZelItem* item : job.items) {
        if (gThumbnailStop.load())
            return;
        SCDownloadBinThumbnails command;
        SDInfoBinaries row;
        row.SetIntField0(item->GetId());
        command.AddRecordParam0(row);
        std::optional<ZelItemBusyClaim> claim;
        if (!ClaimUnlessStopped(*item, claim))
            return;
        // A failed download leaves the placeholder; nothing to report or retry.
        (void)call.Execute(command, &context, false);
    }
}

void ThumbnailDownloadWorker(std::shared_ptr<ThumbnailJob> job)
{
    try {
        DownloadThumbnails(*job);
    } catch (const std::exception& exception) {
        LogErrorCString("thumbnail download: {}", exception.what());
    } catch (...) {
        LogErrorCString("thumbnail download: {}", "unknown exception");
    }
    // When no message loop takes the message, the next start or stop releases the items.
    juce::MessageManager::callAsync([job] { ReleaseThumbnailJobItems(*job); });
}

// The items the worker downloads for: every listed item, whatever its kind (the server answers
// for the kinds it keeps thumbnails of), in order.
std::vector<ZelItem*> ThumbnailItemsOf(const std::vector<ZelItem*>& items)
{
    std::vector<ZelItem*> listed;
    for (ZelItem* item : items)
        if (item != nullptr)
            listed.push_back(item);
    return listed;
}

std::wstring ThumbnailDownloadFolder()
{
    return UserRepository().GetBinariesPath(true);
}
} // namespace

void StopThumbnailDownload()
{
    if (gThumbnailWorker == nullptr)
        return;
    gThumbnailStop.store(true);
    if (gThumbnailWorker->joinable())
        gThumbnailWorker->join();
    gThumbnailWorker.reset();
    if (gThumbnailJob != nullptr)
        ReleaseThumbnailJobItems(*gThumbnailJob);
    gThumbnailJob.reset();
}

void StartThumbnailDownload(const std::vector<ZelItem*>& items)
{
    const std::lock_guard<std::mutex> lock(gThumbnailStartMutex);
    StopThumbnailDownload();
    gThumbnailStop.store(false);

    auto job = std::make_shared<ThumbnailJob>();
    try {
        job->folder = ThumbnailDownloadFolder();
    } catch (const std::exception& exception) {
        LogErrorCString("thumbnail download: no thumbnails folder: {}", exception.what());
        return;
    }
    job->items = ThumbnailItemsOf(items);
    ZelItem::RetainAll(job->items);
    try {
        gThumbnailWorker = std::make_unique<std::thread>(ThumbnailDownloadWorker, job);
    } catch (const std::exception& exception) {
        LogErrorCString("thumbnail download: no worker thread: {}", exception.what());
        ReleaseThumbnailJobItems(*job);
        return;
    }
    gThumbnailJob = std::move(job);
}

void RegisterThumbnailDownloadHook()
{
    if (gStopThumbnailDownloadHook != 0)
        return;
    gStopThumbnailDownloadHook = OrderHooks::StopThumbnailDownload.Register([] { StopThumbnailDownload(); });
}

void UnregisterThumbnailDownloadHook()
{
    OrderHooks::StopThumbnailDownload.Unregister(gStopThumbnailDownloadHook);
    gStopThumbnailDownloadHook = 0;
}
