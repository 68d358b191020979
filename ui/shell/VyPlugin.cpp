/*
 * Brings the plug-in's services up when the host loads it and takes them down when it unloads.
 * Load builds in order of dependence, from the logger through the toolkit to the objects and hooks
 * that use them, and Unload works backwards through nearly the same list. Several services are
 * installed as raw pointers to objects this class owns, so each is detached before its owner is
 * reset. Flags and hook ids record how far Load came, so that Unload undoes the parts they guard
 * just when these were set up.
 */
#include "ui/shell/VyPlugin.h"

#include "common/VyModuleState.h"
#include "common/VyLogger.h"
#include "common/gsloader.h"
#include "commonZi/Annotations/VyDrawContext.h"
#include "session/ZelHostCallWaiter.h"
#include "session/ZelErrorReporter.h"
#include "ui/browser/ZelStartupHooks.h"
#include "ui/browser/thumbnails/ZelThumbnailDownload.h"
#include "ui/dam/ZelDAMBinaryActions.h"
#include "ui/panels/ZelContentPalette.h"
#include "ui/panels/ZelTagTaskManager.h"
#include "ui/panels/ZelMathManager.h"
#include "ui/panels/host/UpdateColourSchemeFromHost.h"
#include "ui/shell/ZelPluginLoadSteps.h"
#include "ui/shell/VyDrawContextInDesignImpl.h"
#include "ui/shell/VyKelSelectionObserver.h"
#include "ui/shell/orders/OrderHooks.h"
#include "ui/shell/ZelPluginResources.h"
#include "ui/toolkit/VyHeadlessModalService.h"
#include "ui/toolkit/VyUserActionWatcher.h"
#include "ui/toolkit/ZelErrorManager.h"
#include "ui/toolkit/ZelLookAndFeel.h"

#include <xercesc/util/PlatformUtils.hpp>

#include <exception>
#include <string>

namespace {


// Logs what the edge caught; logging itself never throws.
void LogEscapedFromPlugIn(const char* where, const std::exception_ptr& escaped)
{
    try {
        // Rethrowing is how the type behind the exception pointer is recovered, so that a standard
        // exception can be logged with its own text.
        std::rethrow_exception(escaped);
    } catch (const std::exception& exception) {
        VyLogger::GetInstance().LogCString(VyLogLevel::kError, std::string(where) + " failed: {}", exception.what());
    } catch (...) {
        VyLogger::GetInstance().LogCString(VyLogLevel::kError, std::string(where) + " failed: {}", "unknown exception");
    }
}

// Constructed when the library is loaded, before the host calls anything, so the real set-up
// belongs in Load and not in the constructor.
VyPlugin gZelPlugIn;

} // namespace

VyPlugin::VyPlugin() : PlugIn(&ZelPluginResources()) {}

VyPlugin::~VyPlugin() = default;

hs::bool16 VyPlugin::Load(hs::ISession* session)
{
    // The flag is set before the try block, so a load that failed halfway also counts as an
    // earlier one and its leftovers are forgotten next time.
    if (loadedBefore_)
        VyModuleState::ForgetAll();
    loadedBefore_ = true;
    try {
        // Comes first because the later steps, and the handler below, report through the logger.
        ZelPluginLoadSteps::SetUpLogger();
        xmlParserInitialized_ = ZelPluginLoadSteps::InitializeXmlParser();
        bool hadPlugInList = false;
        const std::filesystem::path resources = ZelPluginLoadSteps::FindResourcesFolder(session, hadPlugInList);
        // The image library is initialised from this folder just when the session offered a
        // plug-in list; the resources are set up in either case.
        if (hadPlugInList)
            InitializeImageLibrary(resources.string().c_str());
        ZelPluginLoadSteps::SetUpResources(resources);
        ZelPluginLoadSteps::StartToolkit();
        // Set directly after the toolkit has started: if a later step throws, Unload still stops
        // the toolkit, and if the start itself throws, it doesn't.
        toolkitStarted_ = true;
        // A fixed scheme: the colours follow the host's interface (UpdateColourSchemeFromHost), not the desktop.
        lookAndFeel_ = std::make_unique<ZelLookAndFeel>(true);
        // JUCE keeps the bare pointer, so lookAndFeel_ must outlive its time as the default.
        juce::LookAndFeel::setDefaultLookAndFeel(lookAndFeel_.get());
        errorManager_ = std::make_unique<ZelErrorManager>();
        ZelErrorReporter::Register(errorManager_.get());
        userActionWatcher_ = std::make_unique<VyUserActionWatcher>();
        callWaiter_ = std::make_unique<ZelHostCallWaiter>();
        ZelCallWaiter::Install(callWaiter_.get());
        if (!ZelPluginLoadSteps::HasDisplay()) {
            headlessModalService_ = std::make_unique<VyHeadlessModalService>();
            // The replaced service is remembered because Unload has to put it back.
            previousModalService_ = InstallModalService(headlessModalService_.get());
        }
        RegisterStartupHooks();
        RegisterThumbnailDownloadHook();
        ZelDAMBinaryActions::Register();
        ZelContentPalette::RegisterOrderHooks();
        VyKelSelectionObserver::RegisterOrderHooks();
        ZelTagTaskManager::Install();
        ZelMathManager::RegisterOrderHooks();
        // Every idle pass: the palettes follow the brightness of the host's interface.
        if (colourSchemeHook_ == 0)
            colourSchemeHook_ = OrderHooks::UpdateColourSchemeFromHost.Register([] { UpdateColourSchemeFromHost(); });
        // And from the start: a dialog shown before the first idle pass has the host's look too.
        UpdateColourSchemeFromHost();
        // The last step here and the first one undone in Unload.
        VyDrawContext::SetImplementFactory(&VyDrawContextInDesignImpl::Make);
    } catch (...) {
        // A throwing step skips the rest of the set-up, but the base class's Load still runs and
        // its result is what the host receives.
        LogEscapedFromPlugIn("ZelPlugin load", std::current_exception());
    }
    return PlugIn::Load(session);
}

hs::bool16 VyPlugin::Unload()
{
    try {
        VyDrawContext::SetImplementFactory(nullptr);
        OrderHooks::UpdateColourSchemeFromHost.Unregister(colourSchemeHook_);
        colourSchemeHook_ = 0;
        ZelMathManager::UnregisterOrderHooks();
        ZelTagTaskManager::Uninstall();
        VyKelSelectionObserver::UnregisterOrderHooks();
        ZelContentPalette::UnregisterOrderHooks();
        ZelDAMBinaryActions::Unregister();
        UnregisterThumbnailDownloadHook();
        UnregisterStartupHooks();
        // Set just when Load found no display. The former service goes back in before this one is
        // destroyed, so the installed pointer doesn't dangle.
        if (headlessModalService_) {
            InstallModalService(previousModalService_);
            previousModalService_ = nullptr;
            headlessModalService_.reset();
        }
        // The same order holds for the call waiter and the error manager: first detach the
        // pointer, then destroy the object.
        ZelCallWaiter::Install(nullptr);
        callWaiter_.reset();
        userActionWatcher_.reset();
        ZelErrorReporter::Register(nullptr);
        errorManager_.reset();
        if (toolkitStarted_) {
            // The default is cleared before the object is destroyed, and both happen while the
            // toolkit is still running.
            juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
            lookAndFeel_.reset();
            toolkitStarted_ = false;
            ZelPluginLoadSteps::StopToolkit();
        }
        if (xmlParserInitialized_) {
            // Cleared before the call, so a repeated Unload doesn't terminate the parser a second
            // time for one initialisation.
            xmlParserInitialized_ = false;
            xercesc::XMLPlatformUtils::Terminate();
        }
    } catch (...) {
        LogEscapedFromPlugIn("ZelPlugin unload", std::current_exception());
    }
    return PlugIn::Unload();
}

HS_PLUGIN_EXPORT hs::IPlugIn* GetPlugIn()
{
    // The host gets the address of the static object and not ownership of it.
    return &gZelPlugIn;
}
