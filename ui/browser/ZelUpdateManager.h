#pragma once
// Applies the server's update groups to the cached items and tells the item containers.

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>

class vys__array;

/**
    The one place where a command's report of created, deleted and modified server objects reaches
    the item model; also keeps the last-write times of files opened in external programs.

    ApplyUpdateGroup runs on the main thread. It holds no item afterwards: every reference it takes
    is released at the end of its step, so items no view keeps are destroyed there. The one
    instance is made on first use.
*/
class ZelUpdateManager
{
public:
    static ZelUpdateManager& GetInstance();

    ZelUpdateManager() = default;
    virtual ~ZelUpdateManager();
    ZelUpdateManager(const ZelUpdateManager&) = delete;
    ZelUpdateManager& operator=(const ZelUpdateManager&) = delete;

    /**
        Created objects (element 1), then deleted ones (element 2, cached items keep their fields),
        then modified ones (element 0): each row becomes its cached item through the item factory
        (rows that are no server object or give no item are skipped), and a list with at least one
        row is handed to every container (NotifyItemsAdded, NotifyItemsRemoved, NotifyItemsChanged)
        even when no row gave an item. Null does nothing. Errors of a handler pass through; the
        step's items are released either way.
    */
    void ApplyUpdateGroup(const vys__array* updateGroup);

    // Stores the file's last-write time under the path, replacing an earlier record; stores nothing
    // when no file is there. A file-system error of the existence check is raised.
    void RecordFileTime(const std::filesystem::path& path);
    // The recorded time of the path; 0 when none was recorded.
    std::int64_t GetRecordedFileTime(const std::filesystem::path& path);
    // The file's last-write time in whole seconds since 1970 UTC; 0 when there is no file or its
    // attributes cannot be read.
    static std::int64_t GetFileTime(const std::filesystem::path& path);

private:
    std::recursive_mutex mutex_;
    std::map<std::filesystem::path, std::int64_t> fileTimes_;
};
