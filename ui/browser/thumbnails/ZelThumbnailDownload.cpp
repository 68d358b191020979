#include "ui/browser/thumbnails/ZelThumbnailDownload.h"

#include "ui/shell/orders/OrderHooks.h"

namespace
{
// The shut-down hook's registration number; 0 while not registered.
int gStopThumbnailDownloadHook = 0;
} // namespace

void StartThumbnailDownload(const std::vector<ZelItem*>&) {}

void StopThumbnailDownload() {}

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
