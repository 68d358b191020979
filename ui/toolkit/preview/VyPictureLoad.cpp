/*
 * Loads picture files on one background thread and hands each result to the message thread. A
 * handle and the worker's queue share a Job: the worker takes it, reads the file, decodes it,
 * shrinks it if needed, then posts a call that runs the job's callback. Cancelling sets an atomic
 * flag, looked at before the read, during the decode, after it and again in the posted call. The
 * two picture functions keep no state of their own, so they can also be called without the worker.
 */
#include "ui/toolkit/preview/VyPictureLoad.h"

#include "common/VyFileUtils.h"
#include "common/VyLogger.h"
#include "common/VyTextUtils.h"
#include "common/picture/VyPictureDecoder.h"
#include "session/ZelClientConfig.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <exception>
#include <filesystem>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

// Shared by the handle, the queue and the posted call, so it outlives a handle destroyed midway.
// The path, side and callback are written before the job is queued and not changed afterwards,
// which lets the worker read them without a lock.
struct VyPictureLoad::Job
{
    std::wstring path;
    int maxSide = 0;
    Done done;
    // Set on the message thread; the worker reads it to skip a file nobody waits for.
    std::atomic<bool> cancelled{false};
    // Message thread only.
    bool delivered = false;
};

namespace
{

// The worker thread and the files waiting for it.
class PictureWorker
{
public:
    ~PictureWorker() { Stop(); }

    void Add(std::shared_ptr<VyPictureLoad::Job> job)
    {
        {
            const std::lock_guard lock(mutex_);
            queue_.push_back(std::move(job));
            // Not joinable means no thread was started yet or Stop has taken it away, so a load
            // after Stop starts a new one. The stop flag must be cleared first, or the new thread
            // would return at once.
            if (!thread_.joinable()) {
                stopping_ = false;
                thread_ = std::thread([this] { Run(); });
            }
        }
        wake_.notify_one();
    }

    // The thread is swapped out under the lock but joined outside it: Run needs the mutex to see
    // the flag, so joining with it held would deadlock. A file being decoded is not cancelled
    // here, so the call blocks until that file is finished.
    void Stop()
    {
        std::thread thread;
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
            queue_.clear();
            thread.swap(thread_);
        }
        wake_.notify_one();
        if (thread.joinable())
            thread.join();
    }

private:
    void Run()
    {
        for (;;) {
            std::shared_ptr<VyPictureLoad::Job> job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                if (stopping_)
                    return;
                job = std::move(queue_.front());
                queue_.pop_front();
            }
            // Called with the mutex released, so a long decode doesn't block Add on the message
            // thread.
            if (!job->cancelled.load())
                Serve(std::move(job));
        }
    }

    static void Serve(std::shared_ptr<VyPictureLoad::Job> job)
    {
        std::string error;
        juce::Image picture;
        // An exception leaving the thread function would end the process, so it becomes a failed
        // load with its text as the reason.
        try {
            picture = ReadOutsidePicture(job->path, job->maxSide, error, &job->cancelled);
        } catch (const std::exception& exception) {
            picture = {};
            error = exception.what();
        }
        // Nobody waits for a cancelled picture.
        if (job->cancelled.load())
            return;
        if (!picture.isValid())
            VyLogger::GetInstance().Log(VyLogLevel::kWarn, "picture \"" + Utf16ToUtf8Lossy(job->path)
                                                               + "\" not shown: " + error);
        // Asks without creating, since a message manager must not come into being on this thread;
        // with none there is nobody to deliver to.
        if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
            return;
        juce::MessageManager::callAsync([job = std::move(job), picture] {
            // The handle may have been cancelled after the call was posted. Cancel runs on this
            // same thread, so the answer cannot change before the callback starts.
            if (job->cancelled.load() || job->delivered)
                return;
            // Set before the callback, so IsPending is already false inside it.
            job->delivered = true;
            if (job->done)
                job->done(picture);
        });
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<VyPictureLoad::Job>> queue_;
    std::thread thread_;
    bool stopping_ = false;
};

PictureWorker& Worker()
{
    static PictureWorker worker;
    return worker;
}

// The whole file, or nothing with `error` set.
bool ReadWholeFile(const std::wstring& path, std::vector<std::uint8_t>& bytes, std::string& error)
{
    std::error_code status;
    const std::filesystem::path file = ToFileSystemPath(path);
    const auto size = std::filesystem::file_size(file, status);
    if (status) {
        error = "the file cannot be read: " + status.message();
        return false;
    }
    // Checked before the buffer is sized, so an oversized file costs no memory.
    if (size > kMaxPictureFileBytes) {
        error = "the file is " + std::to_string(size) + " bytes, more than the " + std::to_string(kMaxPictureFileBytes)
                + " read";
        return false;
    }
    std::FILE* stream = std::fopen(file.c_str(), "rb");
    if (stream == nullptr) {
        error = "the file cannot be opened";
        return false;
    }
    bytes.resize(static_cast<std::size_t>(size));
    const std::size_t read = bytes.empty() ? 0 : std::fread(bytes.data(), 1, bytes.size(), stream);
    std::fclose(stream);
    bytes.resize(read);
    return true;
}

} // namespace

juce::Image DecodeOutsidePicture(const std::uint8_t* data, std::size_t size, std::uint64_t maxPixels,
                                 std::string& error, bool* tooLarge, int fitSide, const std::atomic<bool>* cancelled)
{
    VyPictureDecoder::Limits limits;
    limits.maxPixels = maxPixels;
    VyPictureDecoder decoder(data, size, limits);
    if (!decoder.ReadHeader()) {
        error = decoder.GetError();
        // Written only when the header is refused; the caller must set it to false beforehand.
        if (tooLarge != nullptr)
            *tooLarge = decoder.IsTooLarge();
        return {};
    }
    // Must come before the image is made, which takes its size from the decoder's scaled width and
    // height.
    decoder.ScaleToFit(fitSide);
    decoder.SetCancelFlag(cancelled);
    juce::Image picture;
    try {
        // The pixels are left uncleared because the image is returned only after a successful
        // decode.
        picture = juce::Image(juce::Image::ARGB, decoder.GetWidth(), decoder.GetHeight(), false, juce::SoftwareImageType());
    } catch (const std::bad_alloc&) {
        error = "no memory for a picture of " + std::to_string(decoder.GetWidth()) + " x "
                + std::to_string(decoder.GetHeight()) + " pixels";
        return {};
    }
    bool decoded = false;
    {
        const juce::Image::BitmapData pixels(picture, juce::Image::BitmapData::writeOnly);
        // The decoder is given rows of four-byte pixels; with another stride it isn't run, and the
        // fallback text below becomes the reason.
        if (pixels.pixelStride == 4)
            decoded = decoder.Decode(pixels.data, static_cast<std::size_t>(pixels.lineStride));
    }
    if (!decoded) {
        error = decoder.GetError().empty() ? std::string("the picture's pixels cannot be held") : decoder.GetError();
        return {};
    }
    return picture;
}

juce::Image ReadOutsidePicture(const std::wstring& path, int maxSide, std::string& error,
                               const std::atomic<bool>* cancelled)
{
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(path, bytes, error))
        return {};
    const auto maxPixels = static_cast<std::uint64_t>(ZelClientConfig::GetInstance().GetMaxPicturePixels());
    bool tooLarge = false;
    juce::Image picture =
        DecodeOutsidePicture(bytes.data(), bytes.size(), maxPixels, error, &tooLarge, maxSide, cancelled);
    if (!picture.isValid()) {
        if (tooLarge)
            error += " (SETTINGS.MaxPicturePixels)";
        return {};
    }
    bytes = {};
    const int width = picture.getWidth();
    const int height = picture.getHeight();
    if (maxSide <= 0 || (width <= maxSide && height <= maxSide))
        return picture;
    // The tighter side decides: 600 x 400 with a limit of 256 gives a scale of about 0.427, hence
    // 256 x 171 after rounding. A 1000 x 1 picture limited to 100 would round to a height of 0, so
    // each side is kept at 1 or more.
    const double scale = std::min(double(maxSide) / width, double(maxSide) / height);
    return picture.rescaled(std::max(1, static_cast<int>(width * scale + 0.5)),
                            std::max(1, static_cast<int>(height * scale + 0.5)), juce::Graphics::highResamplingQuality);
}

VyPictureLoad::VyPictureLoad(const std::wstring& path, int maxSide, Done done) : job_(std::make_shared<Job>())
{
    job_->path = path;
    job_->maxSide = maxSide;
    job_->done = std::move(done);
    Worker().Add(job_);
}

VyPictureLoad::~VyPictureLoad()
{
    Cancel();
}

// Leaves the other handle empty, so its destructor cancels nothing.
VyPictureLoad::VyPictureLoad(VyPictureLoad&& other) noexcept : job_(std::move(other.job_)) {}

VyPictureLoad& VyPictureLoad::operator=(VyPictureLoad&& other) noexcept
{
    if (this != &other) {
        // The load held so far is cancelled first, otherwise its callback would still run with no
        // handle left to stop it.
        Cancel();
        job_ = std::move(other.job_);
    }
    return *this;
}

// Only raises the flag and lets go of the job; it doesn't wait for the worker. Harmless on an
// empty handle or when repeated.
void VyPictureLoad::Cancel()
{
    if (job_)
        job_->cancelled.store(true);
    job_.reset();
}

bool VyPictureLoad::IsPending() const
{
    // A failed load also counts as delivered, once its callback has been given the null image.
    return job_ && !job_->delivered;
}

void VyPictureLoad::StopWorker()
{
    Worker().Stop();
}
