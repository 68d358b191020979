#include "ui/panels/ZelFormulaDownload.h"

#include <thread>

namespace
{

constexpr int kFormulaWaitStepMs = 100;

} // namespace

ZelFormulaDownload::~ZelFormulaDownload() = default;

void ZelFormulaDownload::Start(const std::shared_ptr<ZelFormulaDownload>& download, const juce::URL& url,
                               const juce::File& target, const juce::String& extraHeaders)
{
    std::thread([download, url = juce::URL(url), target, extraHeaders]() mutable {
        const auto options = juce::URL::DownloadTaskOptions()
                                 .withExtraHeaders(extraHeaders)
                                 .withListener(download.get())
                                 .withUsePost(true);
        std::unique_ptr<juce::URL::DownloadTask> task = url.downloadToFile(target, options);
        std::unique_lock<std::mutex> lock(download->mutex_);
        download->made_ = true;
        if (!download->abandoned_) {
            download->task_ = std::move(task);
            return;
        }
        lock.unlock();
        task.reset();
        target.deleteFile();
    }).detach();
}

bool ZelFormulaDownload::Wait(std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (made_ && task_ == nullptr)
                return false;
            if (made_ && !downloading_)
                return !tooLarge_ && !task_->hadError() && task_->statusCode() == 200;
        }
        if (tooLarge_ || std::chrono::steady_clock::now() >= deadline)
            return false;
        juce::Thread::sleep(kFormulaWaitStepMs);
    }
}

void ZelFormulaDownload::Abandon()
{
    std::unique_ptr<juce::URL::DownloadTask> task;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        abandoned_ = true;
        task = std::move(task_);
    }
    // Outside the lock: the task's thread may be reporting to this listener.
}

void ZelFormulaDownload::finished(juce::URL::DownloadTask*, bool)
{
    downloading_ = false;
}

void ZelFormulaDownload::progress(juce::URL::DownloadTask*, juce::int64 bytesDownloaded, juce::int64 totalLength)
{
    if (bytesDownloaded > maxBytes_ || totalLength > maxBytes_)
        tooLarge_ = true;
}
