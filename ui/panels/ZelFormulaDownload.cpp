/*
 * Copies the body of an HTTP POST into a file on a detached thread while another thread polls for
 * the result. Start registers the stream, runs Transfer and publishes the outcome; Wait reads that
 * outcome and Abandon cancels the stream. The mutex guards the state they share.
 */
#include "ui/panels/ZelFormulaDownload.h"

#include "common/VyReplacingFile.h"

#include <algorithm>
#include <filesystem>
#include <thread>

namespace
{

constexpr int kFormulaWaitStepMs = 100;
constexpr int kFormulaCopyChunk = 0x8000;

} // namespace

void ZelFormulaDownload::Start(const std::shared_ptr<ZelFormulaDownload>& download, const juce::URL& url,
                               const juce::File& target, const juce::String& extraHeaders)
{
    // The captured shared pointer keeps the object alive until the thread ends, even if the caller
    // has dropped its own.
    std::thread([download, url = juce::URL(url), target, extraHeaders]() {
        juce::WebInputStream stream(url, true);
        stream.withExtraHeaders(extraHeaders).withConnectionTimeout(download->timeoutMs_);
        bool started = false;
        {
            // Flag and stream change under one lock, so no cancellation is lost: either Abandon
            // finds the stream, or this thread finds the flag and never connects.
            std::lock_guard<std::mutex> lock(download->mutex_);
            started = !download->abandoned_;
            if (started)
                download->stream_ = &stream;
        }
        const bool succeeded = started && download->Transfer(stream, target);
        bool keep = false;
        {
            std::lock_guard<std::mutex> lock(download->mutex_);
            // Cleared while the stream still exists, so Abandon cannot reach a destroyed one.
            download->stream_ = nullptr;
            download->done_ = true;
            download->succeeded_ = succeeded && !download->abandoned_;
            keep = download->succeeded_;
        }
        if (!keep)
            target.deleteFile();
    }).detach();
}

bool ZelFormulaDownload::Transfer(juce::WebInputStream& stream, const juce::File& target)
{
    if (!stream.connect(nullptr) || stream.getStatusCode() != 200)
        return false;
    const juce::int64 announced = stream.getTotalLength();
    // An unknown length is reported as -1 and passes; the copy loop then enforces the limit.
    if (announced > maxBytes_)
        return false;
    // A new file renamed into place when complete: never written through a link under its name.
    VyReplacingFile out(std::filesystem::path(target.getFullPathName().toStdString()));
    juce::int64 copied = 0;
    char buffer[kFormulaCopyChunk];
    // One byte past the limit tells an over-long body from one of exactly the limit.
    while (copied <= maxBytes_) {
        // With a limit of 40000, full reads ask for 32768 and then 7233 bytes.
        const int got = stream.read(buffer, static_cast<int>(std::min<juce::int64>(sizeof buffer, maxBytes_ + 1 - copied)));
        if (got <= 0)
            break;
        if (!out.Write(buffer, static_cast<std::size_t>(got)))
            return false;
        copied += got;
    }
    if (copied > maxBytes_ || stream.isError() || (announced >= 0 && copied != announced))
        return false;
    return out.Commit();
}

bool ZelFormulaDownload::Wait(std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        {
            // The result is checked before the deadline, so a finished transfer counts even when
            // the deadline has passed.
            std::lock_guard<std::mutex> lock(mutex_);
            if (done_)
                return succeeded_;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        juce::Thread::sleep(kFormulaWaitStepMs);
    }
}

void ZelFormulaDownload::Abandon()
{
    std::lock_guard<std::mutex> lock(mutex_);
    abandoned_ = true;
    if (stream_ != nullptr)
        stream_->cancel();
}
