/*
 * Brings connection events from the channel's thread to the status line and the log on the main
 * thread. Each listener method builds a text and gives it to Post, which stores it under the mutex
 * and signals the event descriptor; the main loop then calls Deliver. Only the newest undelivered
 * state is kept, so quick changes can merge into one line.
 */
#include "InDesignModel/Core/ZelConnectionWatch.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <ctime>
#include <cwchar>

#include "InDesignModel/Core/KelServerClient.h"
#include "common/VyLogger.h"
#include "common/VyTextUtils.h"
#include "host/runner/MainLoop.h"
#include "host/runtime/Host.h"
#include "host/views/HostStatus.h"

namespace {

hs::MainLoop* HostLoop()
{
    hs::Host* host = hs::Host::Get();
    return host != nullptr ? &host->GetMainLoop() : nullptr;
}

} // namespace

ZelConnectionWatch::ZelConnectionWatch(std::wstring server) : server_(std::move(server))
{
    // Non-blocking, because Deliver reads it on the main thread and must not hang there when the
    // counter is 0.
    event_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    hs::MainLoop* loop = HostLoop();
    // Without a descriptor or a main loop no listener is added, so no events are followed; the
    // destructor still closes a descriptor that was opened.
    if (event_ < 0 || loop == nullptr) {
        VyLogger::GetInstance().Log(VyLogLevel::kError, "the status line will not follow the server connection");
        return;
    }
    loop->AddWaitSource(event_, [this] { Deliver(); });
    KelServerClient::GetInstance().AddListener(this);
}

ZelConnectionWatch::~ZelConnectionWatch()
{
    // Waits for an event being told on the channel's thread; none comes after this.
    KelServerClient::GetInstance().RemoveListener(this);
    // The loop has to drop the descriptor before it is closed, since the system may give the same
    // number to another file at once.
    if (event_ >= 0) {
        if (hs::MainLoop* loop = HostLoop())
            loop->RemoveWaitSource(event_);
        ::close(event_);
    }
}

void ZelConnectionWatch::OnReconnecting()
{
    Post(RetryText(L"Reconnecting: the connection to the content server at " + server_ + L" was lost",
                   KelServerClient::GetInstance().NextReloginDelay(), std::chrono::system_clock::now()),
         false);
}

void ZelConnectionWatch::OnReconnectFailed()
{
    const std::chrono::milliseconds delay = KelServerClient::GetInstance().NextReloginDelay();
    // A refusal ends the attempts (OnStopped says so next): an attempt that leaves another to come
    // did not get through to the server.
    if (delay.count() <= 0)
        return;
    Post(RetryText(L"Reconnecting: the content server at " + server_ + L" cannot be reached", delay,
                   std::chrono::system_clock::now()),
         false);
}

std::wstring ZelConnectionWatch::RetryText(const std::wstring& text, std::chrono::milliseconds delay,
                                           std::chrono::system_clock::time_point now)
{
    if (delay.count() <= 0)
        return text;
    const std::time_t at = std::chrono::system_clock::to_time_t(now + delay);
    std::tm local{};
    ::localtime_r(&at, &local);
    wchar_t clock[16] = {};
    std::wcsftime(clock, sizeof clock / sizeof clock[0], L"%H:%M:%S", &local);
    // Both roundings go up, so the wait is not shown too short: 1250 ms is 13 tenths, shown as
    // 1.3, and 12340 ms is 124 tenths, shown as 13. A wait of 9950 ms becomes 100 tenths and is
    // shown as 10, without a decimal.
    const long long tenths = (delay.count() + 99) / 100;
    const std::wstring wait = tenths < 100 ? std::to_wstring(tenths / 10) + L"." + std::to_wstring(tenths % 10)
                                           : std::to_wstring((tenths + 9) / 10);
    return text + L"; next attempt at " + clock + L" (in " + wait + L" s)";
}

void ZelConnectionWatch::OnStopped()
{
    Post(L"Offline: the content server at " + server_ + L" ended the session", false);
}

void ZelConnectionWatch::OnConnected()
{
    Post(L"Online", true);
}

void ZelConnectionWatch::Post(std::wstring text, bool online)
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // Replaces a state still waiting, so the main thread gets the latest one and not a
        // backlog.
        pending_.emplace(std::move(text), online);
    }
    const std::uint64_t one = 1;
    (void)!::write(event_, &one, sizeof one);
}

void ZelConnectionWatch::Deliver()
{
    // The counter is reset before the state is taken. A Post that comes between the two leaves the
    // descriptor signalled, which at worst causes one more call that finds nothing; in the
    // opposite order its wake-up could be wiped out.
    std::uint64_t count = 0;
    (void)!::read(event_, &count, sizeof count);
    std::optional<std::pair<std::wstring, bool>> state;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        state.swap(pending_);
    }
    if (!state)
        return;
    try {
        const std::string text = Utf16ToUtf8Lossy(state->first);
        VyLogger::GetInstance().Log(state->second ? VyLogLevel::kInfo : VyLogLevel::kWarn,
                                    "connection: " + text);
        hs::SetHostStatus(hs::StatusField::kConnection, text);
    } catch (...) {
        // The status line is worth no failure of the main loop.
    }
}
