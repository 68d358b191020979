/*
 * Brings the plug-in's process-wide services up when the host loads it and takes them down on
 * unload. Load starts logging first, then crash reports, the error reporter, the call waiter, the
 * XML parser and translations; Unload ends the parser and withdraws the rest. The reporter and
 * waiter are owned here but registered elsewhere as raw pointers, so they must be unregistered
 * before they are destroyed.
 */
#include "InDesignModel/Core/VyModelPlugin.h"

#include "InDesignModel/Core/ZelCrashHandler.h"
#include "InDesignModel/Core/ZelModelErrorReporter.h"
#include "InDesignModel/Core/ZelModelLoadSteps.h"
#include "InDesignModel/Core/ZelModelResources.h"
#include "common/VyModuleState.h"
#include "common/VyLogger.h"
#include "session/ZelClientConfig.h"
#include "session/ZelHostCallWaiter.h"

#include <xercesc/util/PlatformUtils.hpp>

#include <exception>

namespace {


// Logs what the edge caught; logging itself never throws.
void LogEscaped(const char* where, const std::exception_ptr& escaped)
{
    try {
        // An exception_ptr cannot be inspected directly; rethrowing it lets the handlers below
        // recover the message.
        std::rethrow_exception(escaped);
    } catch (const std::exception& exception) {
        VyLogger::GetInstance().LogCString(VyLogLevel::kError, std::string(where) + " failed: {}", exception.what());
    } catch (...) {
        VyLogger::GetInstance().LogCString(VyLogLevel::kError, std::string(where) + " failed: {}", "unknown exception");
    }
}

VyModelPlugin gPlugIn;

} // namespace

VyModelPlugin::VyModelPlugin() : PlugIn(&ZelModelResources()) {}

hs::bool16 VyModelPlugin::Load(hs::ISession* session)
{
    if (loadedBefore_)
        VyModuleState::ForgetAll();
    // Set before the setup, so a load whose setup fails still counts as an earlier one.
    loadedBefore_ = true;
    try {
        ZelModelLoadSteps::SetUpLogger();
        ZelModelLoadSteps::SetUpCrashReports();
        const bool engineMode = ZelClientConfig::GetInstance().GetEngineMode();
        errorReporter_ = std::make_unique<ZelModelErrorReporter>(engineMode);
        ZelModelLoadSteps::ApplyLogSettings();
        ZelErrorReporter::Register(errorReporter_.get());
        // A person waits on the client's server calls; the engine's have no one watching.
        if (!engineMode) {
            callWaiter_ = std::make_unique<ZelHostCallWaiter>();
            ZelCallWaiter::Install(callWaiter_.get());
        }
        xmlParserInitialized_ = ZelModelLoadSteps::InitializeXmlParser();
        ZelModelLoadSteps::SetUpTranslations(ZelModelLoadSteps::FindResourcesFolder(session));
    } catch (...) {
        // A step that throws skips the setup steps after it, but the base load below still runs
        // and decides the result.
        LogEscaped("ZelModelPlugin load", std::current_exception());
    }
    return PlugIn::Load(session);
}

hs::bool16 VyModelPlugin::Unload()
{
    try {
        if (xmlParserInitialized_) {
            // Cleared before Terminate, so a throw there cannot lead a later unload to terminate
            // the parser a second time.
            xmlParserInitialized_ = false;
            xercesc::XMLPlatformUtils::Terminate();
        }
    } catch (...) {
        LogEscaped("ZelModelPlugin unload", std::current_exception());
    }
    // The registration goes first: resetting the owner before it would leave a dangling pointer
    // installed.
    ZelCallWaiter::Install(nullptr);
    callWaiter_.reset();
    ZelErrorReporter::Register(nullptr);
    errorReporter_.reset();
    ZelCrashHandler::Uninstall();
    return PlugIn::Unload();
}

HS_PLUGIN_EXPORT hs::IPlugIn* GetPlugIn()
{
    return &gPlugIn;
}
