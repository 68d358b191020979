#pragma once
// One download of the formula image service, run on a thread of its own.

#include <juce_core/juce_core.h>

#include <chrono>
#include <memory>
#include <mutex>

/**
    Runs one POST to the formula image service for the formula manager. Start makes the connection
    and copies the body into the target file on a thread of its own, with the connection time-out
    given: a service that does not connect, or sends less than 100 bytes a second for that long, ends
    the transfer, so the thread never outlives a silent service. The main thread waits (Wait) sleeping
    100 ms at a time until the transfer ends or the deadline comes. Abandon cancels the transfer; an
    abandoned or failed transfer leaves no target file once its thread ends. Shared between the main
    thread and the transfer's thread; not copyable.
*/
class ZelFormulaDownload final
{
public:
    ZelFormulaDownload(juce::int64 maxBytes, int timeoutMs) : maxBytes_(maxBytes), timeoutMs_(timeoutMs) {}
    ZelFormulaDownload(const ZelFormulaDownload&) = delete;
    ZelFormulaDownload& operator=(const ZelFormulaDownload&) = delete;

    /** Starts the POST of the URL's parameters, the body going into the target file. */
    static void Start(const std::shared_ptr<ZelFormulaDownload>& download, const juce::URL& url,
                      const juce::File& target, const juce::String& extraHeaders);
    /** Main thread: true when the transfer ended with status 200 and the whole body, within the size
        limit, before the deadline; false when it failed, passed the size limit or is still running. */
    bool Wait(std::chrono::steady_clock::time_point deadline);
    /** Cancels the transfer; its thread deletes the target file when it ends. */
    void Abandon();

private:
    // The transfer's thread: connect, check the status, copy the body within the size limit.
    bool Transfer(juce::WebInputStream& stream, const juce::File& target);

    const juce::int64 maxBytes_;
    const int timeoutMs_;
    std::mutex mutex_; // guards the four below
    juce::WebInputStream* stream_ = nullptr; // while the transfer runs
    bool done_ = false;
    bool succeeded_ = false;
    bool abandoned_ = false;
};
