#pragma once
// The process-wide thumbnail download worker: fetches the thumbnails of binaries in the background.

#include <vector>

class ZelItem;

/**
    Stops any running worker (as StopThumbnailDownload) and starts a new one for the binaries
    (kind 16) among the items, in order: one thumbnail request (command 83) each, the files landing
    in the local repository's "Binaries/Thumbnails" folder. Other kinds are skipped. Every item is
    retained here before the thread starts and released on the message thread again: by a message
    the worker posts when its loop ends, or by the next start or stop, whichever comes first.
    Holds a mutex for the whole call; the join waits for the previous worker's current request at
    most (bounded by the call path's time-outs). Failed downloads are ignored. Message thread only.
*/
void StartThumbnailDownload(const std::vector<ZelItem*>& items);

/**
    Asks the worker to stop before its next item (also while it waits for an item's busy flag),
    joins it and releases the items it still holds. Returns at once when there is no worker, or
    after joining a finished one. Message thread only.
*/
void StopThumbnailDownload();

/**
    Connects StopThumbnailDownload to the shut-down's OrderHooks::StopThumbnailDownload; Unregister
    disconnects it. Called at the UI plug-in's load and unload on the main thread; a second Register
    without Unregister between them does nothing.
*/
void RegisterThumbnailDownloadHook();
void UnregisterThumbnailDownloadHook();
