#pragma once
// Give-backs of fetched documents that the server never answered, sent again once it is back.

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

/**
    The undo of a document fetch (253) gives the server its documents back. One sent while the
    server cannot be reached (an outage) never arrives, and the server would keep the documents
    checked out: it is kept here, process-wide, and sent again by SendKept, which the engine runs
    once it is logged in again and after each command, when none of its commands holds a document.
    Only engine mode keeps them: an interactive user may hold the same document again by then, and
    a give-back sent late would take it from him. A give-back the server answered with an error is
    not kept: the server has said what it holds. Thread-safe.
*/
class ZelPendingGiveBacks
{
public:
    /** What one undo request carries. */
    struct GiveBack
    {
        std::vector<int> eiIds;                  // slot 0
        std::optional<bool> contentCheckedOut;   // slot 1, when set
        std::optional<bool> layoutCheckedOut;    // slot 2, when set
        int transactionId = 0;                   // joined when not 0
        bool nonOwnedTransaction = false;
        std::vector<int> forwardedIds;           // slot 4
    };

    enum class Outcome
    {
        Answered,
        Refused,     // an error answer: `code` and `text` say why
        Unanswered,  // no answer: `text` says why
    };

    static ZelPendingGiveBacks& GetInstance();

    /** Sends the give-back (with the client type of the login data in slot 3). Never throws. */
    static Outcome Send(const GiveBack& giveBack, int& code, std::wstring& text) noexcept;
    /** Send, keeping the give-back when it got no answer in engine mode. */
    Outcome SendOrKeep(const GiveBack& giveBack, int& code, std::wstring& text) noexcept;
    /** Sends the kept give-backs again, in the order they were kept; those that get no answer stay
        kept. Never throws. */
    void SendKept() noexcept;
    std::size_t KeptCount() const;

private:
    ZelPendingGiveBacks() = default;

    mutable std::mutex mutex_;
    std::vector<GiveBack> kept_;
    // Only one SendKept at a time, so that a give-back is never sent twice at once.
    std::mutex sending_;
};
