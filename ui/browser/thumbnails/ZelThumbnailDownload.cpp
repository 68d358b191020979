#include "ui/browser/thumbnails/ZelThumbnailDownload.h"

#include "common/VyLocalDataFolder.h"
#include "common/VyLogger.h"
#include "session/KelRepositorioLocal.h"
#include "session/SoapUserContext.h"
#include "session/ZelLoginData.h"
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
constexpr int kBinaryKind = 16;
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

std::mutex gStartMutex;
std::atomic<bool> gStop{false};
std::unique_ptr<std::thread> gWorker;
std::shared_ptr<ThumbnailJob> gJob;
// The shut-down hook's registration number; 0 while not registered.
int gStopThumbnailDownloadHook = 0;

void ReleaseJobItems(ThumbnailJob& job)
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
        if (gStop.load())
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
        if (gStop.load())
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
    juce::MessageManager::callAsync([job] { ReleaseJobItems(*job); });
}

// The items the worker downloads for: the binaries, in order.
std::vector<ZelItem*> BinariesOf(const std::vector<ZelItem*>& items)
{
    std::vector<ZelItem*> binaries;
    for (ZelItem* item : items)
        if (item != nullptr && item->GetKind() == kBinaryKind)
            binaries.push_back(item);
    return binaries;
}

std::wstring ThumbnailsFolder()
{
    return KelRepositorioLocal(GetLocalDataFolder(ZelLoginData::GetInstance().GetLoginName())).GetBinariesPath(true);
}
} // namespace

void StopThumbnailDownload()
{
    if (gWorker == nullptr)
        return;
    gStop.store(true);
    if (gWorker->joinable())
        gWorker->join();
    gWorker.reset();
    if (gJob != nullptr)
        ReleaseJobItems(*gJob);
    gJob.reset();
}

void StartThumbnailDownload(const std::vector<ZelItem*>& items)
{
    const std::lock_guard<std::mutex> lock(gStartMutex);
    StopThumbnailDownload();
    gStop.store(false);

    auto job = std::make_shared<ThumbnailJob>();
    try {
        job->folder = ThumbnailsFolder();
    } catch (const std::exception& exception) {
        LogErrorCString("thumbnail download: no thumbnails folder: {}", exception.what());
        return;
    }
    job->items = BinariesOf(items);
    ZelItem::RetainAll(job->items);
    try {
        gWorker = std::make_unique<std::thread>(ThumbnailDownloadWorker, job);
    } catch (const std::exception& exception) {
        LogErrorCString("thumbnail download: no worker thread: {}", exception.what());
        ReleaseJobItems(*job);
        return;
    }
    gJob = std::move(job);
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
