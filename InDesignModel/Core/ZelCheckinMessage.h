#pragma once
// The queue of the server's check-in notifications between the reverse channel and the main thread.

#include "session/ZelCheckinMessageData.h"

#include <deque>
#include <mutex>

/**
    The check-in notifications the reverse channel receives, oldest first, until the main thread
    takes them. Messages are copied in and out under the queue's mutex, so no reference crosses
    threads; the queue has no bound. One process-wide instance, created on first use from either
    thread and destroyed at process exit. Not copyable.
*/
class ZelCheckinMessage
{
public:
    static ZelCheckinMessage& GetInstance();

    ZelCheckinMessage(const ZelCheckinMessage&) = delete;
    ZelCheckinMessage& operator=(const ZelCheckinMessage&) = delete;

    // Appends a copy at the back. Reverse-channel thread.
    void Push(const ZelCheckinMessageData& message);
    // Copies the oldest message into message, removes it and returns true; false, with message
    // untouched, when the queue is empty. Main thread.
    bool Pop(ZelCheckinMessageData& message);

private:
    ZelCheckinMessage() = default;

    std::mutex mutex_;
    std::deque<ZelCheckinMessageData> queue_;
};
