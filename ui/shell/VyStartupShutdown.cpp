/*
 * Brings the client side up and down around the host's session, one guarded step at a time.
 * Startup attaches the login data first, because the mode is worked out from it, and stores the
 * result in interactive_; only then does it branch into StartInteractive, which in turn calls
 * StartListener. Shutdown reads the same flag to undo what that branch set up, and releases the
 * login data last. listener_ is the other shared state: StartListener fills it, and Shutdown or a
 * failed start empties it.
 */
#include "ui/shell/VyStartupShutdown.h"

#include "InDesignModel/Interfaces/IZelContentManager.h"
#include "common/VyException.h"
#include "common/VyFileUtils.h"
#include "common/VyLogger.h"
#include "common/VyTranslations.h"
#include "common/VyUserRepository.h"
#include "common/openai/AIImageDescription.h"
#include "commonZi/KelDocument.h"
#include "host/alerts/CAlert.h"
#include "host/base/HostConstants.h"
#include "host/base/PMString.h"
#include "host/database/IDataBase.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/idle/IIdleTask.h"
#include "host/notify/IObserver.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/session/IApplication.h"
#include "host/session/ISession.h"
#include "host/session/IUserNamePrefs.h"
#include "host/session/IWorkspaceOptions.h"
#include "session/KelRepositorioLocal.h"
#include "session/ZelClientConfig.h"
#include "session/ZelLoginData.h"
#include "session/ZelPrivileges.h"
#include "ui/browser/ZelCurrentSelection.h"
#include "ui/client/KelClientCloseSessionHandler.h"
#include "ui/client/KelMiniSSvrImpl.h"
#include "ui/shell/ZelPluginIDs.h"
#include "ui/shell/orders/KelOrdenManager.h"
#include "ui/shell/orders/KelOrderHandlers.h"
#include "ui/shell/orders/OrderHooks.h"
#include "ui/shell/orders/VyMainWindowHandle.h"
#include "ui/toolkit/VyPostInitManager.h"
#include "ui/toolkit/ZelErrorManager.h"

#include <exception>
#include <string>

HS_REGISTER_IMPLEMENTATION(VyStartupShutdown, kVyStartupShutdownImpl);

namespace
{
constexpr const char* kListenerHost = "localhost";
constexpr int kListenerBacklog = 100;
constexpr int kShuttingDownCode = 36;
constexpr const wchar_t* kShuttingDownText = L"The client is shutting down";

// Runs one step so that its failure is one ERROR line and never keeps the next step from running.
template <class Step>
void Guarded(const char* name, Step step)
{
    // The braces in the text are left for the logger to fill: a step named "start-up: libraries"
    // that throws something other than a std::exception logs "start-up: libraries failed: unknown
    // exception". The step runs before Guarded returns, so its lambda may capture locals by
    // reference.
    try {
        step();
    } catch (const std::exception& exception) {
        VyLogger::GetInstance().LogCString(VyLogLevel::kError, std::string(name) + " failed: {}", exception.what());
    } catch (...) {
        VyLogger::GetInstance().LogCString(VyLogLevel::kError, std::string(name) + " failed: {}", "unknown exception");
    }
}

hs::InterfacePtr<hs::IPMUnknown> QueryWorkspace(hs::ISession* session)
{
    return hs::InterfacePtr<hs::IPMUnknown>(session != nullptr ? session->QueryWorkspace() : nullptr);
}

hs::InterfacePtr<hs::IIdleTask> QueryIdleTask(hs::ISession* session)
{
    return hs::InterfacePtr<hs::IIdleTask>(session, IID_IZELIDLETASK);
}

hs::PMString HostText(const std::wstring& text)
{
    hs::PMString shown(text);
    // Login names and messages are finished text, so the string is marked as not translatable and
    // the host does not look it up as a key.
    shown.SetTranslatable(hs::kFalse);
    return shown;
}

// The workspace's user name, between the begin and the end of a transaction of its database.
void GiveWorkspaceTheLoginName(hs::IPMUnknown* workspace)
{
    const hs::InterfacePtr<hs::IUserNamePrefs> userName(workspace, hs::UseDefaultIID());
    if (!userName)
        return;
    // Without a database the name is still set, only outside a transaction.
    hs::IDataBase* database = hs::GetDataBase(workspace);
    if (database != nullptr)
        database->BeginTransaction();
    userName->SetUserName(HostText(ZelLoginData::GetInstance().GetLoginName()));
    if (database != nullptr)
        database->EndTransaction();
}

// The repository's read-only copies and temporary files, emptied; each folder made when missing.
void EmptyReadOnlyAndTempFolders()
{
    const KelRepositorioLocal repository = UserRepository();
    for (const std::wstring& folder : {repository.GetSoloLecturaRootPath(), repository.GetTempPath()})
        ClearFolder(KelRepositorioLocal::EnsureFolder(folder));
}
} // namespace

VyStartupShutdown::VyStartupShutdown(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

VyStartupShutdown::~VyStartupShutdown() = default;

void VyStartupShutdown::Startup()
{
    ZelLoginData& loginData = ZelLoginData::GetInstance();
    Guarded("start-up: login data", [&] { loginData.Attach(); });
    const bool standalone = loginData.IsStandalone();
    // This stays false when the configuration is not asked, as in standalone mode, or when reading
    // it throws; in the second case the run goes on as interactive.
    bool engine = false;
    Guarded("start-up: configuration",
            [&] { engine = !standalone && ZelClientConfig::GetInstance().GetEngineMode(); });
    interactive_ = !standalone && !engine;

    if (standalone)
        Guarded("start-up: display status", [] { OrderHooks::SetDisplayStatusDisabled(true); });
    else if (interactive_)
        StartInteractive();

    Guarded("start-up: system documents", [] { KelDocument::CloseSystemDocuments(); });
    Guarded("start-up: post-initialisation", [] { VyPostInitManager::GetInstance().RunPostInit(); });
    if (!interactive_)
        return;
    Guarded("start-up: schema translations", [] { OrderHooks::LoadSchemaTranslations(); });
    Guarded("start-up: libraries", [] { OrderHooks::SyncLibraries(); });
}

void VyStartupShutdown::StartInteractive()
{
    hs::ISession* session = hs::GetExecutionContextSession();
    const hs::InterfacePtr<hs::IPMUnknown> workspace = QueryWorkspace(session);
    // The inner return leaves only the lambda: without a content manager one line is logged and
    // the start-up goes on below.
    Guarded("start-up: content cache", [&] {
        const hs::InterfacePtr<IZelContentManager> contentManager(workspace.get(), hs::UseDefaultIID());
        if (!contentManager) {
            VyLogger::GetInstance().Log(VyLogLevel::kError, "start-up: the session workspace has no content manager");
            return;
        }
        contentManager->RestoreContext();
    });
    if (ZelLoginData::GetInstance().GetSessionId() != 0)
        Guarded("start-up: read-only and temporary folders", [] { EmptyReadOnlyAndTempFolders(); });

    // The idle task is the gate for this block: without it the window handle, the observer, the
    // user name and the listener are all skipped, while the workspace option, the math manager and
    // the AI set-up below still run.
    if (const hs::InterfacePtr<hs::IIdleTask> idleTask = QueryIdleTask(session)) {
        Guarded("start-up: idle task", [&] { idleTask->InstallTask(0); });
        const hs::InterfacePtr<hs::IApplication> application(session->QueryApplication());
        if (application)
            VyMainWindowHandle::Set(application->GetMainWindowHandle());
        Guarded("start-up: selection observer", [&] {
            const hs::InterfacePtr<hs::IObserver> observer(application.get(), IID_IZELSELECTIONOBSERVER);
            if (observer)
                observer->AutoAttach();
        });
        Guarded("start-up: user name", [&] { GiveWorkspaceTheLoginName(workspace.get()); });
        StartListener();
    }

    Guarded("start-up: workspace option", [&] {
        const hs::InterfacePtr<hs::IWorkspaceOptions> options(workspace.get(), hs::UseDefaultIID());
        if (options)
            options->SetOption(hs::kFalse);
    });
    Guarded("start-up: math manager", [] { OrderHooks::StartMathManager(); });
    Guarded("start-up: AI set-up", [] {
        // A VyException is caught here so that it goes to ZelErrorManager; other exceptions pass
        // on to Guarded and become its plain log line.
        try {
            AIImageDescription::GetInstance();
        } catch (const VyException& exception) {
            ZelErrorManager::LogException(exception);
        }
    });
}

void VyStartupShutdown::StartListener()
{
    Guarded("start-up: local listener", [&] {
        // The handlers are registered before the listener starts, so that a request arriving
        // straight after Start finds them. They stay registered if the start fails, and Shutdown
        // removes them with or without a listener.
        RegisterOrderHandlers();
        KelClientCloseSessionHandler::Register();
        listener_ = std::make_unique<KelMiniSSvrImpl>(kListenerHost, ZelClientConfig::GetInstance().GetLocalPort1(),
                                                      kListenerBacklog);
        if (listener_->Start())
            return;
        // The error text is asked of the listener, so the message is put together before reset
        // destroys it. A null listener_ then tells Shutdown that there is nothing to stop.
        const std::wstring message = Translate(L"Error initializing client comunications.\n") +
                                     listener_->GetErrorText() +
                                     Translate(L"\nZel will not be available.\nPlease close InDesign and try again.");
        listener_.reset();
        hs::CAlert::StartupModalAlert(HostText(message), 0, 1, 3);
    });
}

void VyStartupShutdown::Shutdown()
{
    Guarded("shut-down: thumbnail download", [] { OrderHooks::StopThumbnailDownload(); });
    if (interactive_) {
        Guarded("shut-down: math manager", [] { OrderHooks::StopMathManager(); });
        hs::ISession* session = hs::GetExecutionContextSession();
        Guarded("shut-down: idle task", [&] {
            if (const hs::InterfacePtr<hs::IIdleTask> idleTask = QueryIdleTask(session)) {
                idleTask->UninstallTask();
                VyLogger::GetInstance().Log(VyLogLevel::kInfo, "Idle task uninstalled");
            }
        });
        // Queued orders are failed with code 36 and the shutting-down text before the listener is
        // told to stop in the next step.
        Guarded("shut-down: order queue",
                [] { KelOrdenManager::GetInstance().FailAll(kShuttingDownCode, kShuttingDownText); });
        Guarded("shut-down: local listener", [&] {
            // Stop comes before the handlers are unregistered, so that they are not taken away
            // under a running listener. Unregistering lies outside the test because StartListener
            // registers them even when no listener comes up.
            if (listener_) {
                listener_->Stop();
                listener_.reset();
                VyLogger::GetInstance().Log(VyLogLevel::kInfo, "Local listener stopped");
            }
            KelClientCloseSessionHandler::Unregister();
            UnregisterOrderHandlers();
        });
        // With the flag cleared, a second call would skip this block and only repeat the steps
        // outside it.
        interactive_ = false;
    }
    Guarded("shut-down: privileges", [] { ZelPrivileges::GetInstance().Detach(); });
    Guarded("shut-down: current selection", [] { ZelCurrentSelection::GetInstance().Clear(); });
    Guarded("shut-down: login data", [] { ZelLoginData::GetInstance().Detach(); });
}
