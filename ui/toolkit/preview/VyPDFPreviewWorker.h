#pragma once
// A PDF preview's MuPDF work, done on a thread of its own.

#include <juce_graphics/juce_graphics.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

/**
    Opens one PDF file at a time and draws its pages, on a thread of its own, so that a damaged or
    huge file never holds the message thread: each step (opening the file, interpreting a page,
    drawing it) runs under the bounds given at construction (VyPDFEngine::SetBounds), and one that
    passes them is abandoned. What comes of each request is posted to the message thread:

    - `opened` with the sizes of the file's pages in points (the pages of its real page tree, at
      most VyPDFEngine::kMaxPages), or with none and the reason when the file cannot be read or its
      opening ran over;
    - `drawn` with a page (from 1), the zoom it was drawn at and its picture at that zoom, opaque
      RGB; a null picture when the page cannot be drawn or its drawing ran over (the caller shows a
      placeholder). A page larger than kMaxPagePixels at that zoom is drawn smaller: the picture
      is then smaller than the page at the zoom.

    A failed step writes one WARN line naming the file and why. Open drops what was asked for the
    file before and abandons the step under way; results of an earlier file are never posted. Draw
    asks for a page; asking again for one that waits does nothing. The destructor abandons the step
    under way and returns at once, whatever the step does: the thread ends on its own once the step
    has stopped, closing the file (removing it when asked), and JoinRetiredThreads (at the module's
    unload) waits for the threads of destroyed workers. No callback runs after the destructor.
    Calls and callbacks on the message thread only. Not copyable.
*/
class VyPDFPreviewWorker
{
public:
    using Opened = std::function<void(const std::vector<juce::Point<double>>& pageSizes, const std::string& error)>;
    using Drawn = std::function<void(int page, double zoom, const juce::Image& picture)>;

    /** The most pixels one drawn page may have. */
    static constexpr std::size_t kMaxPagePixels = std::size_t{16} << 20;

    VyPDFPreviewWorker(std::chrono::milliseconds stepTime, std::size_t memoryBytes, Opened opened, Drawn drawn);
    ~VyPDFPreviewWorker();

    VyPDFPreviewWorker(const VyPDFPreviewWorker&) = delete;
    VyPDFPreviewWorker& operator=(const VyPDFPreviewWorker&) = delete;

    /** Opens the file (closing the one before); with deleteOnClose it is removed when closed. */
    void Open(const std::wstring& path, bool deleteOnClose);
    /** Closes the file; nothing more comes of what was asked for it. */
    void Close();
    /** Asks for the page drawn at the zoom. */
    void Draw(int page, double zoom);
    /** Drops the pages asked for that are not being drawn yet. */
    void ForgetDraws();
    /** Whether a request has not been answered yet. */
    bool IsBusy() const;

    /** Waits for the threads of destroyed workers to end. */
    static void JoinRetiredThreads();
    /** How many threads of destroyed workers are still running. */
    static std::size_t RetiredThreadsRunning();

    struct State;

private:
    std::shared_ptr<State> state_;
};
