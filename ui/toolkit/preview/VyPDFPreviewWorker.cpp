/*
 * Opens and draws PDF files on a thread of its own, so that a slow file does not hold up the
 * message thread. Open, Close and Draw queue requests; Run takes them one at a time and Serve
 * carries them out with the engine, of which other threads use only Abort once the thread runs.
 * Results return through Post to the callbacks on the message thread. Each open or close takes a
 * new file number, and a result with an older number is dropped. The thread and the posted results
 * share the State, which can thus outlive the worker.
 */
#include "ui/toolkit/preview/VyPDFPreviewWorker.h"

#include "common/VyLogger.h"
#include "common/VyTextUtils.h"
#include "ui/toolkit/VyPDFEngine.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <exception>
#include <filesystem>
#include <list>
#include <mutex>
#include <thread>
#include <utility>

namespace
{

// The threads of destroyed workers, which end on their own once their step under way has stopped:
// the message thread never waits for them; the module's unload does (JoinRetiredThreads), and so
// does the process's exit.
class RetiredThreads
{
public:
    // At the process's exit the threads still running (their steps aborted) are waited for.
    ~RetiredThreads() { JoinAll(); }

    void Add(std::thread thread, std::shared_ptr<std::atomic<bool>> ended)
    {
        const std::lock_guard lock(mutex_);
        // Those that have ended meanwhile are joined now (at once).
        for (auto it = retired_.begin(); it != retired_.end();) {
            if (it->ended->load()) {
                it->thread.join();
                it = retired_.erase(it);
            } else {
                ++it;
            }
        }
        retired_.push_back({std::move(thread), std::move(ended)});
    }

    void JoinAll()
    {
        // The list is emptied under the lock but joined outside it, so Add and Running need not
        // wait for a long step. Threads taken out here no longer count in Running.
        std::list<Retired> retired;
        {
            const std::lock_guard lock(mutex_);
            retired.swap(retired_);
        }
        for (Retired& each : retired)
            each.thread.join();
    }

    std::size_t Running()
    {
        const std::lock_guard lock(mutex_);
        return static_cast<std::size_t>(std::count_if(retired_.begin(), retired_.end(),
                                                      [](const Retired& each) { return !each.ended->load(); }));
    }

private:
    struct Retired
    {
        std::thread thread;
        // Shared by itself, so that the list can tell a thread has ended without holding its
        // State.
        std::shared_ptr<std::atomic<bool>> ended;
    };
    std::mutex mutex_;
    std::list<Retired> retired_;
};

RetiredThreads& Retired()
{
    static RetiredThreads retired;
    return retired;
}

} // namespace

struct VyPDFPreviewWorker::State : std::enable_shared_from_this<VyPDFPreviewWorker::State>
{
    // An open uses path and deleteOnClose, a draw page and zoom; file is the number of the file
    // the request belongs to.
    struct Request
    {
        enum class Kind
        {
            kOpen,
            kClose,
            kDraw,
        };
        Kind kind = Kind::kClose;
        std::wstring path;
        bool deleteOnClose = false;
        int page = 0;
        double zoom = 1.0;
        unsigned file = 0;
    };

    State(std::chrono::milliseconds stepTime, std::size_t memoryBytes, Opened openedCallback, Drawn drawnCallback)
        : opened(std::move(openedCallback)), drawn(std::move(drawnCallback)), stepTime(stepTime), memoryBytes(memoryBytes)
    {
        engine.SetBounds(stepTime, memoryBytes);
    }

    void Run();
    void Serve(const Request& request);
    // Drops what was asked for the file before and puts the request (an open or a close) in its
    // place; the step under way, which belongs to the file before, is abandoned (the next open
    // resets the engine). Message thread.
    void StartNewFile(Request request);
    void Post(std::function<void(State&)> deliver);
    std::string DescribeOverrun(const char* step) const;

    // Message thread only.
    Opened opened;
    Drawn drawn;
    bool alive = true;

    const std::chrono::milliseconds stepTime;
    const std::size_t memoryBytes;

    // Guards queue, stopping, working and posted, which both threads use.
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Request> queue;
    bool stopping = false;
    bool working = false;
    // Results posted and not yet delivered.
    int posted = 0;
    // The file asked for last (message thread): results of earlier ones are dropped.
    unsigned file = 0;

    // The worker thread's own.
    VyPDFEngine engine;
    std::wstring path;
    std::thread thread;
    // Set by the thread as it ends.
    std::shared_ptr<std::atomic<bool>> ended = std::make_shared<std::atomic<bool>>(false);
};

void VyPDFPreviewWorker::State::Run()
{
    for (;;) {
        Request request;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [this] { return stopping || !queue.empty(); });
            if (stopping)
                break;
            request = std::move(queue.front());
            queue.pop_front();
            // Set under the same lock as the pop, so IsBusy never finds the request neither queued
            // nor in work.
            working = true;
        }
        // An exception leaving the thread would end the process. Here the request is given up and
        // the loop goes on to the next one; no result is posted when the exception came before
        // Post.
        try {
            Serve(request);
        } catch (const std::exception& exception) {
            VyLogger::GetInstance().Log(VyLogLevel::kError, std::string("PDF preview: ") + exception.what());
        }
        const std::lock_guard lock(mutex);
        // A result that Post has sent off is already counted in posted, so IsBusy has no gap
        // between the two.
        working = false;
    }
    // The file is closed (and removed when asked) by the thread, once its last step has stopped.
    try {
        engine.Close();
    } catch (const std::exception& exception) {
        VyLogger::GetInstance().Log(VyLogLevel::kError, std::string("PDF preview: ") + exception.what());
    }
}

std::string VyPDFPreviewWorker::State::DescribeOverrun(const char* step) const
{
    switch (engine.RanOver()) {
    case VyPDFEngine::Overrun::kTime:
        return std::string(step) + " took longer than "
               + std::to_string(std::chrono::duration_cast<std::chrono::seconds>(stepTime).count())
               + " s (SETTINGS.PreviewSeconds)";
    case VyPDFEngine::Overrun::kMemory:
        return std::string(step) + " needed more than " + std::to_string(memoryBytes)
               + " bytes (SETTINGS.PreviewMemoryBytes)";
    case VyPDFEngine::Overrun::kAborted: return {};
    case VyPDFEngine::Overrun::kNone: break;
    }
    return std::string(step) + " failed: the file cannot be read";
}

void VyPDFPreviewWorker::State::Serve(const Request& request)
{
    switch (request.kind) {
    case Request::Kind::kClose: engine.Close(); return;
    case Request::Kind::kOpen: {
        engine.Close();
        path = request.path;
        // This file is a path and hides the member of the same name, the number that belongs to
        // the message thread.
        const std::filesystem::path file(request.path);
        engine.SetFolder(file.parent_path().wstring());
        std::vector<juce::Point<double>> sizes;
        std::string error;
        if (engine.Open(file.filename().wstring(), request.deleteOnClose)) {
            // Pages count from 1, so the size of page n is at sizes[n - 1].
            for (int page = 1; page <= engine.GetPageCount(); ++page) {
                double width = 0;
                double height = 0;
                engine.GetPageSize(page, width, height);
                sizes.emplace_back(width, height);
            }
        } else {
            error = DescribeOverrun("opening it");
            // An abort means the file was replaced or the worker destroyed, so nobody waits for
            // the result.
            if (engine.RanOver() == VyPDFEngine::Overrun::kAborted)
                return;
            VyLogger::GetInstance().Log(VyLogLevel::kWarn,
                                        "PDF preview of \"" + Utf16ToUtf8Lossy(path) + "\" abandoned: " + error);
        }
        // The request's own number is sent along, since the member may have moved on: a result of
        // file 3 is dropped once a later Open or Close has made it 4.
        const unsigned from = request.file;
        Post([sizes = std::move(sizes), error, from](State& state) {
            if (from == state.file && state.opened)
                state.opened(sizes, error);
        });
        return;
    }
    case Request::Kind::kDraw: {
        double width = 0;
        double height = 0;
        engine.SetZoom(request.zoom, request.zoom);
        engine.GetScaledPageSize(request.page, width, height);
        juce::Image picture;
        const double pixels = std::ceil(width) * std::ceil(height);
        // A page without a size gives 0 pixels and skips the drawing; the picture then stays
        // invalid and is logged below.
        if (pixels >= 1) {
            // A page larger than the bound is drawn at a smaller zoom.
            const double shrink = pixels > kMaxPagePixels ? std::sqrt(kMaxPagePixels / pixels) : 1.0;
            // Pixels grow with the square of the zoom, hence the root: four times too many pixels
            // halve the zoom. The size is then asked for again at the new zoom.
            engine.SetZoom(request.zoom * shrink, request.zoom * shrink);
            engine.GetScaledPageSize(request.page, width, height);
            const int w = std::max(1, static_cast<int>(std::ceil(width)));
            const int h = std::max(1, static_cast<int>(std::ceil(height)));
            picture = juce::Image(juce::Image::RGB, w, h, true, juce::SoftwareImageType());
            juce::Graphics graphics(picture);
            if (!engine.Render(graphics, 0, 0, picture.getBounds(), request.page))
                picture = {};
        }
        if (!picture.isValid()) {
            if (engine.RanOver() == VyPDFEngine::Overrun::kAborted)
                return;
            VyLogger::GetInstance().Log(VyLogLevel::kWarn, "PDF preview of \"" + Utf16ToUtf8Lossy(path) + "\": page "
                                                               + std::to_string(request.page) + " not shown: "
                                                               + DescribeOverrun("drawing it"));
        }
        const unsigned from = request.file;
        const int page = request.page;
        // The zoom asked for, not the shrunken one, so the receiver can match the picture to its
        // request. A failed drawing is posted too, with an invalid image.
        const double zoom = request.zoom;
        Post([picture, from, page, zoom](State& state) {
            if (from == state.file && state.drawn)
                state.drawn(page, zoom, picture);
        });
        return;
    }
    }
}

void VyPDFPreviewWorker::State::StartNewFile(Request request)
{
    request.file = ++file;
    {
        const std::lock_guard lock(mutex);
        queue.clear();
        queue.push_back(std::move(request));
        // The lock keeps the worker from taking the new request before the abort, so the step
        // aborted is never one of the new request.
        if (working)
            engine.Abort();
    }
    wake.notify_one();
}

void VyPDFPreviewWorker::State::Post(std::function<void(State&)> deliver)
{
    // Without a message manager nothing could run the delivery, and posted would never go down
    // again.
    if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return;
    {
        const std::lock_guard lock(mutex);
        ++posted;
    }
    // The state outlives the worker while a result is on its way; it is delivered only while the
    // worker lives.
    std::shared_ptr<State> self = shared_from_this();
    juce::MessageManager::callAsync([self, deliver = std::move(deliver)] {
        {
            const std::lock_guard lock(self->mutex);
            // Counted down before the delivery, so a callback that asks IsBusy does not count its
            // own result.
            --self->posted;
        }
        if (self->alive)
            deliver(*self);
    });
}

VyPDFPreviewWorker::VyPDFPreviewWorker(std::chrono::milliseconds stepTime, std::size_t memoryBytes, Opened opened,
                                       Drawn drawn)
    : state_(std::make_shared<State>(stepTime, memoryBytes, std::move(opened), std::move(drawn)))
{
    // The thread holds the state until it ends: a destroyed worker's thread finishes on its own.
    state_->thread = std::thread([state = state_] {
        state->Run();
        state->ended->store(true);
    });
}

VyPDFPreviewWorker::~VyPDFPreviewWorker()
{
    state_->alive = false;
    {
        const std::lock_guard lock(state_->mutex);
        // Set under the mutex, so the thread cannot miss it between testing its condition and
        // going to sleep.
        state_->stopping = true;
        state_->queue.clear();
        state_->engine.Abort();
    }
    state_->wake.notify_one();
    // The thread must leave the State: the last reference may go on that very thread, and
    // destroying a joinable std::thread ends the process.
    Retired().Add(std::move(state_->thread), state_->ended);
}

void VyPDFPreviewWorker::JoinRetiredThreads()
{
    // Blocks until every thread taken from the list has closed its file and ended; a live worker's
    // thread is not in it.
    Retired().JoinAll();
}

std::size_t VyPDFPreviewWorker::RetiredThreadsRunning()
{
    return Retired().Running();
}

void VyPDFPreviewWorker::Open(const std::wstring& path, bool deleteOnClose)
{
    State::Request request;
    request.kind = State::Request::Kind::kOpen;
    request.path = path;
    request.deleteOnClose = deleteOnClose;
    state_->StartNewFile(std::move(request));
}

void VyPDFPreviewWorker::Close()
{
    State::Request request;
    request.kind = State::Request::Kind::kClose;
    state_->StartNewFile(std::move(request));
}

void VyPDFPreviewWorker::Draw(int page, double zoom)
{
    {
        const std::lock_guard lock(state_->mutex);
        // Only waiting draws are compared, so a page being drawn at this moment can be queued once
        // more. The zoom must match exactly.
        for (const State::Request& waiting : state_->queue)
            if (waiting.kind == State::Request::Kind::kDraw && waiting.page == page && waiting.zoom == zoom)
                return;
        State::Request request;
        request.kind = State::Request::Kind::kDraw;
        request.page = page;
        request.zoom = zoom;
        // Read on the message thread, so a draw belongs to the file last asked for and waits
        // behind its open request.
        request.file = state_->file;
        state_->queue.push_back(std::move(request));
    }
    state_->wake.notify_one();
}

void VyPDFPreviewWorker::ForgetDraws()
{
    const std::lock_guard lock(state_->mutex);
    // A waiting open or close stays, and a draw under way can still deliver its picture.
    std::erase_if(state_->queue,
                  [](const State::Request& request) { return request.kind == State::Request::Kind::kDraw; });
}

bool VyPDFPreviewWorker::IsBusy() const
{
    const std::lock_guard lock(state_->mutex);
    return state_->working || !state_->queue.empty() || state_->posted > 0;
}
