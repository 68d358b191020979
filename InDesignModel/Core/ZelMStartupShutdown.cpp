#include "InDesignModel/Core/ZelMStartupShutdown.h"

#include "InDesignModel/ContentManager/VyKelTextUpdateManager.h"
#include "InDesignModel/Core/KelClientServerCall.h"
#include "InDesignModel/Core/KelServerClient.h"
#include "InDesignModel/Core/ZelConnectionState.h"
#include "InDesignModel/Core/ZelConnectionWatch.h"
#include "InDesignModel/Core/ZelModelAlerts.h"
#include "InDesignModel/Core/ZelModelIDs.h"
#include "InDesignModel/Core/ZelModelLoadSteps.h"
#include "InDesignModel/Interfaces/IZelContentManager.h"
#include "InDesignModel/Interfaces/IZelLoginData.h"
#include "InDesignModel/Interfaces/IZelModelUtils.h"
#include "InDesignModel/Interfaces/IZelPrivileges.h"
#include "ZelIDEngine/ZelEngine.h"
#include "ZelIDEngine/ZelEngineIdleTask.h"
#include "common/VyLogger.h"
#include "common/VyTextUtils.h"
#include "common/VyTranslations.h"
#include "common/gsloader.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/idle/IIdleTask.h"
#include "host/objects/InterfacePtr.h"
#include "host/runner/MainLoop.h"
#include "host/session/ISession.h"
#include "session/ZelClientConfig.h"
#include "session/ZelLoginData.h"
#include "session/ZelPrivileges.h"
#include "session/ZelServerCall.h"

#include <signal.h>

#include <exception>
#include <memory>
#include <string>

#include <fmt/format.h>
#include <fmt/xchar.h>

HS_REGISTER_IMPLEMENTATION(ZelMStartupShutdown, kZelMStartupShutdownImpl);

namespace {

// The status line's watch of the client session's channel, from a started session to Shutdown.
std::unique_ptr<ZelConnectionWatch> gConnectionWatch;

// Exit code of a headless host whose engine the server refused.
constexpr int kExitLoginRefused = 4;
constexpr const wchar_t* kLoginFailedMessage =
    L"Zel Server login error.\nZel will not be available.\nPlease close InDesign and try again.";

// Logs what a step let escape; the logger never throws.
void LogEscaped(const char* step)
{
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& exception) {
        VyLogger::GetInstance().LogCString(VyLogLevel::kError, std::string(step) + " failed: {}", exception.what());
    } catch (...) {
        VyLogger::GetInstance().LogCString(VyLogLevel::kError, std::string(step) + " failed: {}", "unknown exception");
    }
}

// Runs one shut-down step so that a failure of one never keeps the next from running.
template <class Step>
void Guarded(const char* name, Step step)
{
    try {
        step();
    } catch (...) {
        LogEscaped(name);
    }
}

template <class I>
hs::InterfacePtr<I> QueryWorkspace(hs::ISession* session)
{
    if (session == nullptr)
        return hs::InterfacePtr<I>();
    const hs::InterfacePtr<hs::IPMUnknown> workspace(session->QueryWorkspace());
    return hs::InterfacePtr<I>(workspace.get(), I::kDefaultIID);
}

hs::InterfacePtr<hs::IIdleTask> QueryEngineIdleTask(hs::ISession* session)
{
    return hs::InterfacePtr<hs::IIdleTask>(session, ZelEngineIdleTask::kSessionIID);
}

// Why the local client service gave no session: the SOAP runtime's fault text and detail
// ("Connection refused (connect failed in tcp_connect())"), else its error code.
std::wstring SessionCallFailure(KelClientServerCall& call, int code)
{
    const char* text = soap_fault_string(&call);
    if (text == nullptr || *text == '\0')
        return fmt::format(L"error {}", code);
    std::wstring reason = Utf8ToUtf16(text);
    if (const char* detail = soap_fault_detail(&call); detail != nullptr && *detail != '\0')
        reason += L" (" + Utf8ToUtf16(detail) + L")";
    return reason;
}

// Seconds the shut-down's own server calls (unregistration, logout) may take each.
constexpr int kShutDownCallSeconds = 3;

// SIGTERM and SIGINT end the calls waiting for the server at once (a start-up login against a
// silent server would otherwise hold the process), then go on to the handler installed before.
struct sigaction gStopPrevious[2];
constexpr int kStopSignals[2] = {SIGTERM, SIGINT};
bool gStopHandlersInstalled = false;

extern "C" void OnStopSignal(int signal, siginfo_t* info, void* context)
{
    ZelServerCall::EndWaitingCalls(kShutDownCallSeconds);
    const struct sigaction& previous = gStopPrevious[signal == SIGTERM ? 0 : 1];
    if ((previous.sa_flags & SA_SIGINFO) != 0) {
        if (previous.sa_sigaction != nullptr)
            previous.sa_sigaction(signal, info, context);
    } else if (previous.sa_handler == SIG_DFL) {
        ::sigaction(signal, &previous, nullptr);
        ::raise(signal);
    } else if (previous.sa_handler != SIG_IGN && previous.sa_handler != nullptr) {
        previous.sa_handler(signal);
    }
}

void InstallStopHandlers()
{
    if (gStopHandlersInstalled)
        return;
    struct sigaction action {};
    action.sa_sigaction = &OnStopSignal;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < 2; ++i)
        ::sigaction(kStopSignals[i], &action, &gStopPrevious[i]);
    gStopHandlersInstalled = true;
}

void RemoveStopHandlers()
{
    if (!gStopHandlersInstalled)
        return;
    for (int i = 0; i < 2; ++i)
        ::sigaction(kStopSignals[i], &gStopPrevious[i], nullptr);
    gStopHandlersInstalled = false;
}

} // namespace

ZelMStartupShutdown::ZelMStartupShutdown(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

void ZelMStartupShutdown::Startup()
{
    try {
        hs::ISession* session = hs::GetExecutionContextSession();
        InitializeImageLibrary(ZelModelLoadSteps::FindPlugInFile(session).string().c_str());

        InstallStopHandlers();
        ZelLoginData::GetInstance().Attach();
        hs::InterfacePtr<IZelLoginData> loginData = QueryWorkspace<IZelLoginData>(session);
        if (!loginData) {
            VyLogger::GetInstance().Log(VyLogLevel::kError, "start-up: the session workspace has no login data");
            return;
        }
        loginData->SetInitialised(true);
        loginData->SetClientType(KelServerClient::kInteractiveClient);

        if (hs::InterfacePtr<hs::IIdleTask> idleTask = QueryEngineIdleTask(session))
            idleTask->InstallTask(0);

        if (ZelClientConfig::GetInstance().GetEngineMode())
            StartEngine();
        else
            StartClient(*loginData);

        if (loginData->GetStandalone())
            return;
        if (hs::InterfacePtr<IZelPrivileges> privileges = QueryWorkspace<IZelPrivileges>(session))
            privileges->LoadPrivileges();
    } catch (...) {
        LogEscaped("start-up");
    }
}

void ZelMStartupShutdown::StartClient(IZelLoginData& loginData)
{
    loginData.SetStandalone(true);

    // A local client service that is absent or answers nonsense means no session: the client runs
    // standalone, and says so with the port it asked and the reason.
    const int servicePort = ZelClientConfig::GetInstance().GetLocalPort2();
    ckel__DatosSesion_Response session;
    {
        KelClientServerCall call;
        if (const int code = call.GetDatosSesion(session); code != SOAP_OK) {
            ReportConnectionState(ZelConnectionState::Standalone,
                                  fmt::format(L"Standalone: no session from the local client service on port {}: {}",
                                              servicePort, SessionCallFailure(call, code)),
                                  fmt::format(L"{}:{}", ZelClientConfig::GetInstance().GetHost(),
                                              ZelClientConfig::GetInstance().GetPort()));
            return;
        }
    }

    ZelEngine::GetInstance().Start();
    loginData.SetUserId(session.m_nIDUsuario);
    loginData.SetLoginName(session.m_sUsuario);
    KelServerClient& client = KelServerClient::GetInstance();
    client.SetClientType(loginData.GetClientType());
    const ZelClientConfig& config = ZelClientConfig::GetInstance();
    const std::wstring server = fmt::format(L"{}:{}", config.GetHost(), config.GetPort());
    if (!client.Login()) {
        ReportConnectionState(ZelConnectionState::Standalone,
                              fmt::format(L"Standalone: the content server at {} did not log in user \"{}\" "
                                          L"(id {}) of the local client service on port {}",
                                          server, session.m_sUsuario, session.m_nIDUsuario, servicePort),
                              server);
        ZelEngine::GetInstance().Stop();
        hs::PMString message(Translate(kLoginFailedMessage));
        message.SetTranslatable(hs::kFalse);
        ZelModelAlerts::Raise(ZelModelAlerts::Kind::StartupModal, message);
        return;
    }
    loginData.SetStandalone(false);
    if (!client.Start()) {
        loginData.SetStandalone(true);
        ReportConnectionState(ZelConnectionState::Standalone,
                              fmt::format(L"Standalone: the reverse channel to the content server at {} did not start",
                                          server),
                          server);
        return;
    }
    ReportConnectionState(ZelConnectionState::Session,
                          fmt::format(L"Connected to {} as \"{}\" (id {}), session from the local client service "
                                      L"on port {}",
                                      server, loginData.GetLoginName(), loginData.GetUserId(), servicePort),
                          server, loginData.GetLoginName());
    // From now on the status line follows the channel: lost, logged in again, ended.
    gConnectionWatch = std::make_unique<ZelConnectionWatch>(server);
}

void ZelMStartupShutdown::StartEngine()
{
    VyLogger::GetInstance().Log(VyLogLevel::kInfo, "Initializing Zel Engine");
    if (hs::InterfacePtr<IZelModelUtils> utils = QueryWorkspace<IZelModelUtils>(hs::GetExecutionContextSession()))
        utils->SetDBObserverLocked(true);

    const ZelClientConfig& config = ZelClientConfig::GetInstance();
    KelServerClient& client = KelServerClient::GetInstance();
    client.SetClientType(KelServerClient::kEngineClient);
    client.SetUserName(config.GetEngineUsername());
    client.SetPassword(config.GetEnginePassword());
    ZelEngine::GetInstance().Start();

    // The channel starts whatever the first login answered: after a transport failure its loop
    // logs in again, after a refusal it ends at once, and a headless host quits with code 4.
    if (!client.Login() && client.IsRefused())
        hs::RequestQuit(kExitLoginRefused, "the server refused the engine's login");
    (void)client.Start();
}

void ZelMStartupShutdown::Shutdown()
{
    hs::ISession* session = hs::GetExecutionContextSession();
    // Calls still waiting for the server end now; the unregistration and logout get a short limit.
    RemoveStopHandlers();
    ZelServerCall::EndWaitingCalls(kShutDownCallSeconds);
    Guarded("shut-down: idle task", [&] {
        if (hs::InterfacePtr<hs::IIdleTask> idleTask = QueryEngineIdleTask(session))
            idleTask->UninstallTask();
    });
    Guarded("shut-down: text update manager", [] { VyKelTextUpdateManager::GetInstance().ClearSavedTag(); });
    Guarded("shut-down: engine", [] {
        ZelEngine::GetInstance().Stop();
        if (ZelClientConfig::GetInstance().GetEngineMode())
            VyLogger::GetInstance().Log(VyLogLevel::kInfo, "Stopping Zel Engine");
    });
    Guarded("shut-down: privileges", [] { ZelPrivileges::GetInstance().Detach(); });
    Guarded("shut-down: connection watch", [] { gConnectionWatch.reset(); });
    Guarded("shut-down: server client", [] { KelServerClient::GetInstance().Stop(); });
    Guarded("shut-down: login data", [] { ZelLoginData::GetInstance().Detach(); });
    Guarded("shut-down: content manager", [&] {
        if (hs::InterfacePtr<IZelContentManager> contents = QueryWorkspace<IZelContentManager>(session))
            contents->Clear();
    });
}
