#include "InDesignModel/Core/KelServerClient.h"

#include "common/VyModuleState.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <algorithm>
#include <cassert>
#include <exception>
#include <memory>
#include <sstream>
#include <system_error>

#include <fmt/format.h>

#include "InDesignModel/Core/KelSSvrModelService.h"
#include "InDesignModel/Core/KelServerClientListener.h"
#include "InDesignModel/Core/ZelMachineConfig.h"
#include "InDesignModel/Interfaces/IZelLoginData.h"
#include "common/SCErrorTypes.h"
#include "common/VyLogger.h"
#include "common/VyTextUtils.h"
#include "session/ZelClientConfig.h"
#include "session/ZelLoginData.h"
#include "session/KelSSvrProxyConnect.h"
#include "session/ZelServerCall.h"
#include "soap/Commands/SCGetPreferences.h"
#include "soap/Commands/SCLogin.h"
#include "soap/Commands/SCLogout.h"

namespace
{


// The client version sent with the login.
constexpr int kVersionMajor = 6;
constexpr int kVersionMinor = 1;
constexpr int kVersionBuild = 16;

// TCP keep-alive of the reverse channel: probes after a minute of silence, every 10 s, 6 at most.
constexpr int kKeepAliveIdleSeconds = 60;
constexpr int kKeepAliveIntervalSeconds = 10;
constexpr int kKeepAliveProbes = 6;

constexpr std::chrono::milliseconds kFirstReloginDelay{100};
constexpr std::chrono::milliseconds kLongestReloginDelay{10000};
// A channel lost sooner than this after its login counts as a failed attempt: the login that
// follows waits (a server that drops every channel at once is not called in a loop). A channel
// that held longer than the longest pause is followed by a login at once.
constexpr std::chrono::seconds kSteadyChannel{10};
// How soon a pause between logins notices a stop signal.
constexpr std::chrono::milliseconds kStopSignalSlice{100};

// The preference elements of SCGetPreferences and where the login data keep them. Elements 4 to 7,
// 19, 33 and 34 are not taken.
struct FlagPreference
{
    int element;
    void (IZelLoginData::*store)(bool);
};

struct NumberPreference
{
    int element;
    void (IZelLoginData::*store)(hs::int32);
};

struct TextPreference
{
    int element;
    void (IZelLoginData::*store)(const std::wstring&);
    bool expandHost;
};

constexpr FlagPreference kFlagPreferences[] = {
    {0, &IZelLoginData::SetPrefFlag0},
    {1, &IZelLoginData::SetPrefFlag1},
    {3, &IZelLoginData::SetCheckinSetting},
    {12, &IZelLoginData::SetPdfPresetSetting},
    {15, &IZelLoginData::SetContentAutoUpdate},
    {18, &IZelLoginData::SetPrefFlag18},
    {31, &IZelLoginData::SetDamOption},
    {32, &IZelLoginData::SetIncludeAnchoredBinaries},
};

constexpr NumberPreference kNumberPreferences[] = {
    {2, &IZelLoginData::SetTextAdornmentSetting},
    {8, &IZelLoginData::SetPrefInt8},
    {9, &IZelLoginData::SetVersionKeepSetting1},
    {10, &IZelLoginData::SetPrefInt10},
    {11, &IZelLoginData::SetVersionKeepSetting2},
    {13, &IZelLoginData::SetPdfOptimizerSetting},
    {14, &IZelLoginData::SetPrefInt14},
    {16, &IZelLoginData::SetPrefInt16},
    {17, &IZelLoginData::SetQueryPageSize},
    {25, &IZelLoginData::SetOverflowTolerance},
    {26, &IZelLoginData::SetAdFrameColour},
    {30, &IZelLoginData::SetPort},
    {36, &IZelLoginData::SetPrefInt36},
};

constexpr TextPreference kTextPreferences[] = {
    {20, &IZelLoginData::SetPrefHostText20, true},
    {21, &IZelLoginData::SetMathSetting1, true},
    {22, &IZelLoginData::SetBulletStyleName, false},
    {23, &IZelLoginData::SetNumberingStyleName, false},
    {24, &IZelLoginData::SetPrefText24, false},
    {27, &IZelLoginData::SetPrefText27, false},
    {28, &IZelLoginData::SetPrefText28, false},
    {29, &IZelLoginData::SetPrefText29, false},
    {35, &IZelLoginData::SetMathSetting2, true},
};

void Log(int level, std::string_view message)
{
    VyLogger::GetInstance().Log(level, message);
}

void StorePreferences(const SCGetPreferences& preferences, IZelLoginData& loginData)
{
    for (const FlagPreference& row : kFlagPreferences)
        (loginData.*row.store)(preferences.GetResultBool(row.element));
    for (const NumberPreference& row : kNumberPreferences)
        (loginData.*row.store)(preferences.GetResultInt(row.element));
    for (const TextPreference& row : kTextPreferences) {
        const std::wstring text = preferences.GetResultString(row.element);
        (loginData.*row.store)(row.expandHost ? KelServerClient::ExpandHostMacro(text) : text);
    }
}

// Whether setting one keep-alive option of the connection's socket failed.
bool FailsToSet(SOAP_SOCKET socket, int level, int option, int value)
{
    return ::setsockopt(socket, level, option, &value, sizeof value) != 0;
}

} // namespace

KelServerClient& KelServerClient::GetInstance()
{
    static VyModuleInstance<KelServerClient> instance([] { return new KelServerClient(); });
    return instance.Get();
}

KelServerClient::KelServerClient() : ZelServer(SOAP_IO_KEEPALIVE, SOAP_IO_KEEPALIVE), random_(std::random_device{}())
{
    tcp_keep_alive = 1;
}

KelServerClient::~KelServerClient()
{
    // The shut-down has normally stopped the channel; never leave a joinable thread behind.
    if (thread_.joinable())
        EndChannel();
}

void KelServerClient::SetClientType(int clientType)
{
    clientType_ = clientType;
}

void KelServerClient::SetUserName(const std::wstring& userName)
{
    userName_ = userName;
}

void KelServerClient::SetPassword(const std::wstring& password)
{
    password_ = password;
}

bool KelServerClient::Login()
{
    if (!LogInAndConnect())
        return false;
    Notify(&KelServerClientListener::OnConnected);
    return true;
}

bool KelServerClient::LogInAndConnect()
{
    IZelLoginData* loginData = ZelLoginData::GetInstance().GetAttachedInterface();
    if (Stopping())
        return false;
    {
        ZelServerCall call;
        SCLogin login;
        login.SetIntParam5(kVersionMajor);
        login.SetIntParam6(kVersionMinor);
        login.SetIntParam7(kVersionBuild);
        const int userId = loginData != nullptr ? loginData->GetUserId() : 0;
        if (userId != 0) {
            login.SetIntParam4(userId);
        } else {
            login.SetStringParam2(userName_);
            login.SetStringParam3(password_);
        }
        login.SetStringParam1(ZelMachineConfig::GetInstance().GetMachineUid());
        login.SetIntParam0(clientType_);

        if (!call.Execute(login, nullptr, false)) {
            if (login.HasError()) {
                const int code = login.GetErrorCode();
                const std::string codeText = fmt::format("{}({})", GetErrorTypeName(code), code);
                Log(VyLogLevel::kError, fmt::format("SCLogin error: ({}) {}", codeText, Utf16ToUtf8Lossy(login.GetErrorText())));
                logNextLoginFailure_ = true;
                refused_ = true;
                return false;
            }
            if (logNextLoginFailure_.exchange(false)) {
                // A connection that ended without an answer reads to the runtime like a time-out;
                // the call itself knows which of the two it met.
                const bool ended = call.GetConnection().error == SOAP_EOF && !login.GetCallFailure().empty();
                Log(VyLogLevel::kError, "SCLogin error: " + (ended ? Utf16ToUtf8Lossy(login.GetCallFailure())
                                                                   : call.GetConnection().DescribeFailure()));
            }
            return false;
        }
        logNextLoginFailure_ = true;
        if (loginData != nullptr)
            StoreLoginData(login, *loginData);
    }
    if (Stopping())
        return false;
    {
        ZelServerCall call;
        SCGetPreferences preferences;
        if (call.Execute(preferences, nullptr, false) && loginData != nullptr)
            StorePreferences(preferences, *loginData);
    }
    const int sessionId = loginData != nullptr ? loginData->GetSessionId() : 0;
    // A channel that cannot be announced after a good login is tried again, not a refusal.
    return !Stopping() && Connect(sessionId);
}

void KelServerClient::StoreLoginData(const SCLogin& login, IZelLoginData& loginData) const
{
    loginData.SetSessionId(login.GetResultInt0());
    loginData.SetUserId(login.GetResultInt1());
    loginData.SetUserName(login.GetUserName());
    loginData.SetClientType(clientType_);
    loginData.SetAutoSaveMinutes(login.GetAutoSaveMinutes());
    loginData.SetLoginName(login.GetLoginName());
    loginData.SetLoginInt2(login.GetResultInt2());
}

bool KelServerClient::Connect(int sessionId)
{
    // A connection left open would be reused by the call instead of a new one.
    if (soap_valid_socket(socket))
        CloseConnection();
    max_keep_alive = 0;
    // The server may send its first request right behind the answer, and the runtime drops what it
    // read beyond a message once the message is done: read the answer without reading ahead.
    receiveWithReadAhead_ = frecv;
    frecv = &ReceiveWithoutReadAhead;
    nskel__clientConnectResponse answer;
    const int status = clientConnect(sessionId, answer);
    frecv = receiveWithReadAhead_;
    if (status != SOAP_OK) {
        Log(VyLogLevel::kError, fmt::format("Error connecting to server: {}", SoapFaultLine(this)));
        CloseConnection();
        return false;
    }
    if (!soap_valid_socket(socket)) {
        Log(VyLogLevel::kError, "Error connecting to server: the server closed the connection");
        return false;
    }

    if (FailsToSet(socket, SOL_SOCKET, SO_KEEPALIVE, 1) ||
        FailsToSet(socket, IPPROTO_TCP, TCP_KEEPIDLE, kKeepAliveIdleSeconds) ||
        FailsToSet(socket, IPPROTO_TCP, TCP_KEEPINTVL, kKeepAliveIntervalSeconds) ||
        FailsToSet(socket, IPPROTO_TCP, TCP_KEEPCNT, kKeepAliveProbes))
        Log(VyLogLevel::kError, "Error setting TCP_KEEPALIVE");

    std::string message = "New connection on port ";
    sockaddr_storage local{};
    socklen_t length = sizeof local;
    if (::getsockname(socket, reinterpret_cast<sockaddr*>(&local), &length) == 0) {
        if (local.ss_family == AF_INET)
            message += std::to_string(ntohs(reinterpret_cast<const sockaddr_in&>(local).sin_port));
        else if (local.ss_family == AF_INET6)
            message += std::to_string(ntohs(reinterpret_cast<const sockaddr_in6&>(local).sin6_port));
    }
    Log(VyLogLevel::kInfo, message);
    connectedAt_ = std::chrono::steady_clock::now().time_since_epoch().count();
    connected_ = true;
    return true;
}

std::size_t KelServerClient::ReceiveWithoutReadAhead(struct soap* context, char* buffer, std::size_t length)
{
    auto* client = static_cast<KelServerClient*>(context);
    return client->receiveWithReadAhead_(context, buffer, std::min<std::size_t>(length, 1));
}

bool KelServerClient::Start()
{
    assert(!thread_.joinable() && "the reverse channel starts once");
    try {
        thread_ = std::thread(&KelServerClient::ServeLoop, this);
        return true;
    } catch (const std::system_error& error) {
        Log(VyLogLevel::kError, fmt::format("the reverse channel cannot start: {}", error.what()));
        return false;
    }
}

void KelServerClient::Stop()
{
    RequestStop();
    {
        // No attempt starts from now on; one under way on the channel thread ends first, so that
        // a session it opened is logged out as well.
        const std::lock_guard<std::mutex> lock(loginMutex_);
        if (connected_) {
            ZelServerCall call;
            SCLogout logout;
            call.Execute(logout, nullptr, true);
        }
    }
    EndChannel();
}

void KelServerClient::RequestStop()
{
    const std::lock_guard<std::mutex> lock(stopMutex_);
    stopRequested_ = true;
    stopWake_.notify_all();
}

void KelServerClient::EndChannel()
{
    {
        const std::lock_guard<std::mutex> lock(stopMutex_);
        stopRequested_ = true;
        // Wakes a serve blocked on the connection; the descriptor stays open until the join.
        if (soap_valid_socket(servingSocket_))
            ::shutdown(servingSocket_, SHUT_RDWR);
        stopWake_.notify_all();
    }
    if (thread_.joinable())
        thread_.join();
    CloseConnection();
}

void KelServerClient::Kill()
{
    killed_ = true;
    connected_ = false;
    keep_alive = 0;
    // The notifyKillUser handler is still running: its answer must not reach the server. The
    // descriptor is closed by the loop once the serve has returned.
    if (soap_valid_socket(socket))
        ::shutdown(socket, SHUT_RDWR);
}

void KelServerClient::AddListener(KelServerClientListener* listener)
{
    assert(listener != nullptr && "a listener to add");
    const std::lock_guard<std::recursive_mutex> lock(listenersMutex_);
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void KelServerClient::RemoveListener(KelServerClientListener* listener)
{
    const std::lock_guard<std::recursive_mutex> lock(listenersMutex_);
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void KelServerClient::Notify(void (KelServerClientListener::*event)())
{
    const std::lock_guard<std::recursive_mutex> lock(listenersMutex_);
    // A callback may add or remove listeners: the round calls those registered when it began that
    // are still registered.
    const std::vector<KelServerClientListener*> round = listeners_;
    for (KelServerClientListener* listener : round) {
        if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end())
            (listener->*event)();
    }
}

std::wstring KelServerClient::ExpandHostMacro(const std::wstring& text)
{
    std::wstring expanded = text;
    ReplaceAll(expanded, L"%ZelHOST%", ZelClientConfig::GetInstance().GetHost());
    return expanded;
}

std::chrono::milliseconds KelServerClient::ReloginDelay(int failures)
{
    std::chrono::milliseconds delay = kFirstReloginDelay;
    for (int failure = 1; failure < failures && delay < kLongestReloginDelay; ++failure)
        delay *= 2;
    return std::min(delay, kLongestReloginDelay);
}

std::chrono::milliseconds KelServerClient::JitteredReloginDelay(int failures, double jitter)
{
    const std::chrono::milliseconds delay = ReloginDelay(failures);
    const double share = std::clamp(jitter, 0.0, 1.0) / 4;
    return delay - std::chrono::milliseconds(static_cast<long long>(static_cast<double>(delay.count()) * share));
}

std::chrono::milliseconds KelServerClient::NextPause(int failures)
{
    return JitteredReloginDelay(failures, std::uniform_real_distribution<double>(0.0, 1.0)(random_));
}

bool KelServerClient::Stopping() const
{
    return stopRequested_ || ZelServerCall::Stopping();
}

void KelServerClient::ServeLoop()
{
    while (!Stopping() && !refused_ && !killed_) {
        ServeConnection();
        if (killed_) {
            Notify(&KelServerClientListener::OnStopped);
        } else if (!Stopping() && !refused_ && !soap_valid_socket(socket)) {
            const auto held = std::chrono::steady_clock::now() -
                              std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(connectedAt_));
            setbacks_ = held < kSteadyChannel ? setbacks_ + 1 : 0;
            Relogin();
        }
    }
}

void KelServerClient::ServeConnection()
{
    auto service = std::make_unique<KelSSvrModelService>(static_cast<const struct soap&>(*this));
    {
        const std::lock_guard<std::mutex> lock(stopMutex_);
        if (stopRequested_ || !soap_valid_socket(service->socket))
            return;
        servingSocket_ = service->socket;
    }
    const int status = service->serve();
    {
        const std::lock_guard<std::mutex> lock(stopMutex_);
        servingSocket_ = SOAP_INVALID_SOCKET;
    }
    const std::string fault = status != SOAP_OK ? SoapFaultLine(service.get()) : std::string();
    service->Release();
    service.reset();

    if (stopRequested_)
        return;
    // However serving ended, the connection is spent.
    connected_ = false;
    CloseConnection();
    if (status != SOAP_OK && !killed_) {
        Notify(&KelServerClientListener::OnServeError);
        Log(VyLogLevel::kError, fmt::format("Error en SCli_serve: {}", fault));
    }
}

void KelServerClient::Relogin()
{
    std::chrono::milliseconds pause = setbacks_ > 0 ? NextPause(setbacks_) : std::chrono::milliseconds(0);
    nextReloginDelayMs_ = pause.count();
    Notify(&KelServerClientListener::OnReconnecting);
    while (!Stopping() && !refused_) {
        if (pause.count() > 0 && !WaitUnlessStopped(pause))
            break;
        bool loggedIn = false;
        {
            const std::lock_guard<std::mutex> lock(loginMutex_);
            if (Stopping())
                break;
            loggedIn = LogInAndConnect();
        }
        if (loggedIn) {
            nextReloginDelayMs_ = 0;
            Notify(&KelServerClientListener::OnConnected);
            break;
        }
        pause = NextPause(++setbacks_);
        nextReloginDelayMs_ = refused_ ? 0 : pause.count();
        Notify(&KelServerClientListener::OnReconnectFailed);
    }
    nextReloginDelayMs_ = 0;
    Notify(&KelServerClientListener::OnReconnectEnded);
    if (refused_)
        Notify(&KelServerClientListener::OnStopped);
}

bool KelServerClient::WaitUnlessStopped(std::chrono::milliseconds delay)
{
    // Stop wakes the wait; a stop signal cannot, so the wait also looks for one in short slices.
    const auto end = std::chrono::steady_clock::now() + delay;
    std::unique_lock<std::mutex> lock(stopMutex_);
    while (!Stopping()) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= end)
            return true;
        stopWake_.wait_for(lock, std::min<std::chrono::steady_clock::duration>(end - now, kStopSignalSlice));
    }
    return false;
}

void KelServerClient::CloseConnection()
{
    keep_alive = 0;
    soap_closesock(this);
}
