#pragma once
// One download of the formula image service, started off the main thread.

#include <juce_core/juce_core.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>

/**
    Runs one JUCE download task for the formula manager. The toolkit's task connects on the thread
    that creates it and waits for the first answer without any time limit, so Start creates it on a
    thread of its own; the main thread then waits (Wait) sleeping 100 ms at a time until the task
    reports that it finished, the body passes the size limit or the deadline comes. Abandon destroys
    the task (which cancels it); a task still being created when the download is abandoned is
    destroyed, and the file deleted, as soon as its creation returns. Shared between the main thread,
    the starting thread and the task's thread, which only touch the flags; not copyable.
*/
class ZelFormulaDownload final : public juce::URL::DownloadTaskListener
{
public:
    explicit ZelFormulaDownload(juce::int64 maxBytes) : maxBytes_(maxBytes) {}
    ~ZelFormulaDownload() override;
    ZelFormulaDownload(const ZelFormulaDownload&) = delete;
    ZelFormulaDownload& operator=(const ZelFormulaDownload&) = delete;

    /** Starts the POST of the URL's parameters, the body going into the target file. */
    static void Start(const std::shared_ptr<ZelFormulaDownload>& download, const juce::URL& url,
                      const juce::File& target, const juce::String& extraHeaders);
    /** Main thread: true when the task finished without error with status 200 before the deadline;
        false when it could not be made, failed, passed the size limit or is still running. */
    bool Wait(std::chrono::steady_clock::time_point deadline);
    /** Destroys the task, or has it destroyed once made. */
    void Abandon();

    // juce::URL::DownloadTaskListener (the task's thread).
    void finished(juce::URL::DownloadTask* task, bool success) override;
    void progress(juce::URL::DownloadTask* task, juce::int64 bytesDownloaded, juce::int64 totalLength) override;

private:
    const juce::int64 maxBytes_;
    std::atomic<bool> downloading_{true};
    std::atomic<bool> tooLarge_{false};
    std::mutex mutex_; // guards the three below
    std::unique_ptr<juce::URL::DownloadTask> task_;
    bool made_ = false;
    bool abandoned_ = false;
};
