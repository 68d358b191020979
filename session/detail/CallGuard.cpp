#include "session/detail/CallGuard.h"

#include <poll.h>
#include <sys/socket.h>

#include <stdsoap2.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "common/VyModuleState.h"
#include "session/ServerConnectionSetup.h"

namespace ZelServerAccess::detail
{
namespace
{

// Longest single wait of a guarded read: how soon an abandoned call notices.
constexpr std::chrono::milliseconds kSlice{100};
// An answer may hold one element for every this many bytes of its size limit: each element read
// becomes an object of its own, so the count bounds the memory an answer of small elements takes.
constexpr unsigned long long kBytesPerElement = 32;

std::atomic<unsigned> g_epoch{0};
std::atomic<int> g_callTimeLimit{0};
static_assert(std::atomic<unsigned>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

// The process's stop (LimitCallTime) is forgotten with what the module keeps: a load of the module
// that follows its unload in the same process starts with calls unlimited.
struct ForgetTheStop final : VyForgettable
{
    ForgetTheStop() { VyModuleState::Watch(this); }
    ~ForgetTheStop() { VyModuleState::Released(this); }
    void Forget() override { g_callTimeLimit.store(0); }
} g_forgetTheStop;

thread_local CallGuard* t_guard = nullptr;

// The contexts of the calls under way, so that the shut-down can wake them wherever they wait
// (connect, TLS handshake, send or read): a fixed table that a signal handler may walk. A call
// that finds no free slot is still bounded by its deadline and the epoch checks.
constexpr std::size_t kWaitingSlots = 64;
std::atomic<struct soap*> g_waiting[kWaitingSlots];
static_assert(std::atomic<struct soap*>::is_always_lock_free);

int TakeSlot(struct soap* context) noexcept
{
    for (std::size_t slot = 0; slot < kWaitingSlots; ++slot) {
        struct soap* none = nullptr;
        if (g_waiting[slot].compare_exchange_strong(none, context))
            return static_cast<int>(slot);
    }
    return -1;
}

// The runtime's own transfer functions, taken from the first context hooked.
using RecvFunction = size_t (*)(struct soap*, char*, size_t);
using SendFunction = int (*)(struct soap*, const char*, size_t);
std::atomic<RecvFunction> g_originalRecv{nullptr};
std::atomic<SendFunction> g_originalSend{nullptr};

int SecondsLeft(std::chrono::steady_clock::time_point deadline)
{
    const auto left = std::chrono::ceil<std::chrono::seconds>(deadline - std::chrono::steady_clock::now());
    return std::max(1, static_cast<int>(left.count()));
}

// A runtime time-out value (seconds when positive, microseconds when negative) in milliseconds;
// 0 when none.
long long TimeoutMilliseconds(int value)
{
    if (value > 0)
        return 1000LL * value;
    if (value < 0)
        return -static_cast<long long>(value) / 1000;
    return 0;
}

bool IsBase64Type(std::string_view type)
{
    const std::size_t colon = type.rfind(':');
    const std::string_view name = colon == std::string_view::npos ? type : type.substr(colon + 1);
    return name == "base64Binary" || name == "base64";
}

// Where the runtime is in the answer's input: bytes read (decoded), less those not yet parsed.
unsigned long long InputPosition(const struct soap* context)
{
    return context->count - (context->buflen - context->bufidx);
}

bool HasBufferedInput(struct soap* context)
{
#ifdef WITH_OPENSSL
    if (context->ssl != nullptr && SSL_pending(context->ssl) > 0)
        return true;
#endif
    return false;
}

} // namespace

struct CallGuardHooks
{
    static size_t Recv(struct soap* context, char* buffer, size_t length)
    {
        CallGuard* guard = t_guard;
        if (guard == nullptr || &guard->context_ != context || !soap_valid_socket(context->socket))
            return g_originalRecv.load()(context, buffer, length);
        const auto start = std::chrono::steady_clock::now();
        const long long readLimit = TimeoutMilliseconds(guard->savedRecvTimeout_);
        while (!HasBufferedInput(context)) {
            if (g_epoch.load() != guard->epoch_) {
                guard->abandoned_ = true;
                return GiveUp(context);
            }
            const auto now = std::chrono::steady_clock::now();
            if (guard->hasDeadline_ && now >= guard->deadline_) {
                guard->expired_ = true;
                return GiveUp(context);
            }
            auto wait = kSlice;
            if (guard->hasDeadline_)
                wait = std::min(wait, std::chrono::ceil<std::chrono::milliseconds>(guard->deadline_ - now));
            if (readLimit > 0) {
                const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(now - start).count();
                if (waited >= readLimit) {
                    guard->readTimedOut_ = true;
                    return GiveUp(context); // read as the runtime's own time-out
                }
                wait = std::min(wait, std::chrono::milliseconds(readLimit - waited));
            }
            pollfd watched{context->socket, POLLIN, 0};
            const int ready = ::poll(&watched, 1, static_cast<int>(wait.count()));
            if (ready > 0)
                break;
            if (ready < 0 && errno != EINTR)
                break;
        }
        if (guard->hasDeadline_)
            context->recv_timeout = std::min(SecondsLeft(guard->deadline_),
                                             guard->savedRecvTimeout_ > 0 ? guard->savedRecvTimeout_ : 1 << 30);
        return g_originalRecv.load()(context, buffer, length);
    }

    static int Send(struct soap* context, const char* buffer, size_t length)
    {
        CallGuard* guard = t_guard;
        if (guard != nullptr && &guard->context_ == context) {
            if (g_epoch.load() != guard->epoch_) {
                guard->abandoned_ = true;
                context->errnum = 0;
                return SOAP_EOF;
            }
            if (guard->hasDeadline_) {
                if (std::chrono::steady_clock::now() >= guard->deadline_) {
                    guard->expired_ = true;
                    context->errnum = 0;
                    return SOAP_EOF;
                }
                context->send_timeout = std::min(SecondsLeft(guard->deadline_),
                                                 guard->savedSendTimeout_ > 0 ? guard->savedSendTimeout_ : 1 << 30);
            }
        }
        return g_originalSend.load()(context, buffer, length);
    }

    // Counts the elements of an answer as they are read; past the budget of its size limit the
    // answer is refused before more objects are made of it.
    static int ElementBegin(struct soap* context, const char*)
    {
        CallGuard* guard = t_guard;
        if (guard == nullptr || &guard->context_ != context || context->recv_maxlength == 0)
            return SOAP_OK;
        // A text becomes wide characters of 4 bytes each (ServerConnectionSetup's bound on its
        // length); base64 content becomes fewer bytes than it takes on the wire: only the answer's
        // size bounds it.
        context->maxlength = IsBase64Type(context->type) ? 0 : TextCharacterBound(context->recv_maxlength);
        // The runtime may begin the same element more than once while it finds its type: an
        // element is counted once per place in the input.
        const unsigned long long at = InputPosition(context);
        guard->contentAt_ = at;
        guard->contentIsBase64_ = context->maxlength == 0;
        guard->inLeaf_ = true;
        if (guard->elements_ != 0 && at == guard->lastElementAt_)
            return SOAP_OK;
        guard->lastElementAt_ = at;
        if (++guard->elements_ <= guard->ElementBudget())
            return SOAP_OK;
        guard->tooManyElements_ = true;
        return context->error = SOAP_LENGTH;
    }

    // Charges the text of an element that held no element, now that it has been read: the bytes
    // from the end of its start tag to the start of its end tag.
    static int ElementEnd(struct soap* context, const char* tag, const char*)
    {
        CallGuard* guard = t_guard;
        if (guard == nullptr || &guard->context_ != context || context->recv_maxlength == 0 || !guard->inLeaf_)
            return SOAP_OK;
        guard->inLeaf_ = false;
        const unsigned long long at = InputPosition(context);
        const unsigned long long endTag = (tag != nullptr ? std::strlen(tag) : 0) + 3;
        const unsigned long long text = at > guard->contentAt_ + endTag ? at - guard->contentAt_ - endTag : 0;
        guard->textCharge_ +=
            text * (guard->contentIsBase64_ ? CallGuard::kBase64BytesPerByte : CallGuard::kTextBytesPerByte);
        if (guard->textCharge_ <= guard->TextBudget())
            return SOAP_OK;
        guard->tooMuchText_ = true;
        return context->error = SOAP_LENGTH;
    }

    static size_t GiveUp(struct soap* context)
    {
        context->errnum = 0;
        return 0;
    }
};

CallGuard::CallGuard(struct soap& context, int callTimeoutSeconds)
    : context_(context), epoch_(g_epoch.load()), savedConnectTimeout_(context.connect_timeout),
      savedSendTimeout_(context.send_timeout), savedRecvTimeout_(context.recv_timeout), outer_(t_guard),
      slot_(TakeSlot(&context))
{
    const int limit = g_callTimeLimit.load();
    timeoutSeconds_ = callTimeoutSeconds;
    if (limit > 0 && (timeoutSeconds_ <= 0 || timeoutSeconds_ > limit))
        timeoutSeconds_ = limit;
    if (timeoutSeconds_ > 0) {
        hasDeadline_ = true;
        deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds_);
        // The connect and the TLS handshake wait on the socket outside the read and send hooks,
        // bounded by the runtime's connect, receive and send time-outs: none may outlast the call.
        for (int* timeout : {&context.connect_timeout, &context.recv_timeout, &context.send_timeout}) {
            if (*timeout <= 0 || *timeout > timeoutSeconds_)
                *timeout = timeoutSeconds_;
        }
    }
    t_guard = this;
}

CallGuard::~CallGuard()
{
    if (slot_ >= 0)
        g_waiting[slot_].store(nullptr);
    context_.connect_timeout = savedConnectTimeout_;
    context_.send_timeout = savedSendTimeout_;
    context_.recv_timeout = savedRecvTimeout_;
    t_guard = outer_;
}

int CallGuard::GetReadTimeoutSeconds() const
{
    return static_cast<int>((TimeoutMilliseconds(savedRecvTimeout_) + 999) / 1000);
}

void CallGuard::InstallHooks(struct soap& context)
{
    if (context.frecv != &CallGuardHooks::Recv) {
        RecvFunction none = nullptr;
        g_originalRecv.compare_exchange_strong(none, context.frecv);
        context.frecv = &CallGuardHooks::Recv;
    }
    context.feltbegin = &CallGuardHooks::ElementBegin;
    context.feltendin = &CallGuardHooks::ElementEnd;
    if (context.fsend != &CallGuardHooks::Send) {
        SendFunction none = nullptr;
        g_originalSend.compare_exchange_strong(none, context.fsend);
        context.fsend = &CallGuardHooks::Send;
    }
}

void CallGuard::AbandonWaitingCalls() noexcept
{
    g_epoch.fetch_add(1);
    // The runtime keeps the socket of a connection being made in the context too; shutting it
    // down ends a wait for the connect, the handshake or a send at once. Reads notice the epoch.
    for (std::atomic<struct soap*>& slot : g_waiting) {
        const struct soap* context = slot.load();
        if (context == nullptr)
            continue;
        const SOAP_SOCKET socket = *static_cast<const volatile SOAP_SOCKET*>(&context->socket);
        if (soap_valid_socket(socket))
            ::shutdown(socket, SHUT_RDWR);
    }
}

unsigned long long CallGuard::ElementBudget() const
{
    return std::max<unsigned long long>(1, context_.recv_maxlength / kBytesPerElement);
}

unsigned long long CallGuard::TextBudget() const
{
    return kTextMemoryTimesLimit * context_.recv_maxlength;
}

bool CallGuard::Abandoned() const
{
    return abandoned_ || g_epoch.load() != epoch_;
}

void CallGuard::LimitCallTime(int seconds) noexcept
{
    g_callTimeLimit.store(seconds);
}

bool CallGuard::Stopping() noexcept
{
    return g_callTimeLimit.load() > 0;
}

} // namespace ZelServerAccess::detail
