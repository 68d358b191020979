#pragma once
// The total deadline of a server call and the prompt end of waiting calls at shut-down.

#include <chrono>

struct soap;

namespace ZelServerAccess::detail
{

/**
    Bounds one server call made on the constructing thread: every read of the call waits in short
    slices and gives up, as an end of input, once the call's total deadline has passed (when
    `callTimeoutSeconds` is above 0) or once AbandonWaitingCalls ran after the guard was made. Each
    read still waits at most the connection's own receive time-out, and sends, the connect and the
    TLS handshake are cut to the call's time; the shut-down (AbandonWaitingCalls) wakes each of those waits at once.
    Without a guard on the thread the connection behaves as before.

    The answer's elements are counted as they are read: past one element for every 32 bytes of the
    context's answer size limit (`recv_maxlength`) the answer is refused (TooManyElements), so that an
    answer of many small elements cannot take memory far beyond a small multiple of that limit. So
    are its texts: each text read is charged what it takes in memory (kTextBytesPerByte for every
    byte of it, its wide copies included; base64 content less), and past kTextMemoryTimesLimit times
    the limit in all the answer is refused (TooMuchText), so that an answer of many large texts
    cannot either.

    InstallHooks puts the read, send and element hooks on a context (once; copies of the context
    keep them).
    Not copyable; one guard per thread at a time.
*/
class CallGuard
{
public:
    CallGuard(struct soap& context, int callTimeoutSeconds);
    ~CallGuard();

    CallGuard(const CallGuard&) = delete;
    CallGuard& operator=(const CallGuard&) = delete;

    // Whether a read gave up because the total deadline passed.
    bool Expired() const { return expired_; }
    // Whether a read gave up because no byte came for the connection's receive time-out, and that
    // time-out in seconds.
    bool ReadTimedOut() const { return readTimedOut_; }
    int GetReadTimeoutSeconds() const;
    // Whether waiting calls were abandoned while this call ran.
    bool Abandoned() const;
    int GetTimeoutSeconds() const { return timeoutSeconds_; }
    // Whether the answer held more elements than its size limit allows, and how many it may hold.
    bool TooManyElements() const { return tooManyElements_; }
    unsigned long long ElementBudget() const;
    // Whether the answer's texts would take more memory than its size limit allows, and how much
    // they may take.
    bool TooMuchText() const { return tooMuchText_; }
    unsigned long long TextBudget() const;

    // Memory one byte of a text of an answer takes, its copies while it is read and kept included.
    static constexpr unsigned long long kTextBytesPerByte = 8;
    // ...and one byte of base64 content, which becomes three quarters of a byte.
    static constexpr unsigned long long kBase64BytesPerByte = 2;
    // What all texts of an answer may take in memory, in times the answer's size limit.
    static constexpr unsigned long long kTextMemoryTimesLimit = 3;

    static void InstallHooks(struct soap& context);

    // Ends every waiting call at once (async-signal-safe): the sockets of the calls under way are
    // shut down, whether they wait for the connect, the TLS handshake, a send or a read. Calls
    // made afterwards run normally.
    static void AbandonWaitingCalls() noexcept;
    // From now on no call may take longer than `seconds` (the shut-down's own short deadline).
    static void LimitCallTime(int seconds) noexcept;
    // Whether LimitCallTime has run: the process is stopping (async-signal-safe).
    static bool Stopping() noexcept;

private:
    friend struct CallGuardHooks;

    struct soap& context_;
    std::chrono::steady_clock::time_point deadline_;
    bool hasDeadline_ = false;
    unsigned epoch_ = 0;
    int timeoutSeconds_ = 0;
    int savedConnectTimeout_ = 0;
    int savedSendTimeout_ = 0;
    int savedRecvTimeout_ = 0;
    bool expired_ = false;
    bool readTimedOut_ = false;
    bool abandoned_ = false;
    bool tooManyElements_ = false;
    bool tooMuchText_ = false;
    CallGuard* outer_ = nullptr;
    // Elements of the answer read so far.
    unsigned long long elements_ = 0;
    // Where in the input the last counted element began.
    unsigned long long lastElementAt_ = 0;
    // The innermost element begun: where its content begins, whether it holds base64 content and
    // whether no element has begun inside it yet (its content is text).
    unsigned long long contentAt_ = 0;
    bool contentIsBase64_ = false;
    bool inLeaf_ = false;
    // What the texts read so far take in memory.
    unsigned long long textCharge_ = 0;
    // Index in the table of calls under way; -1 when it was full.
    int slot_ = -1;
};

} // namespace ZelServerAccess::detail
