#include "ui/shell/ZelPluginLoadSteps.h"

#include "common/VyFileUtils.h"
#include "common/VyLogger.h"
#include "common/VyTextUtils.h"
#include "common/VyXMLChConv.h"
#include "commonZi/ZiPlugInFiles.h"
#include "host/alerts/CAlert.h"
#include "host/base/PMString.h"
#include "host/runner/MainLoop.h"
#include "ui/shell/ZelPluginIDs.h"
#include "ui/toolkit/VyBusyToolkit.h"
#include "ui/toolkit/VyModalLoopScope.h"
#include "ui/toolkit/VyPointerWatchPace.h"
#include "ui/toolkit/VyToolkitFrames.h"
#include "ui/toolkit/VyTooltipWindow.h"
#include "ui/toolkit/preview/VyPDFPreviewWorker.h"
#include "ui/toolkit/preview/VyPictureLoad.h"

#include <juce_events/native/juce_linux_EventLoopInternal.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>

#include <cstdlib>
#include <memory>

namespace {

constexpr std::uint64_t kPluginLogFileLimit = 10485760;

// The tooltip window while the toolkit runs.
std::unique_ptr<VyTooltipWindow>& Tooltips()
{
    static std::unique_ptr<VyTooltipWindow> window;
    return window;
}
} // namespace

void ZelPluginLoadSteps::SetUpLogger()
{
    VyLogger& logger = VyLogger::GetInstance();
    logger.SetName("zelplugin");
    logger.SetFolder(std::filesystem::path(GetUserProfileFolder()) / "zellogs");
    logger.SetMaxFileSize(kPluginLogFileLimit);
    logger.SetLevel(VyLogLevel::kInfo);
    logger.SetEcho(false);
    logger.Log(VyLogLevel::kInfo, "Initializing Zel Plugin");
}

bool ZelPluginLoadSteps::InitializeXmlParser(const std::function<void()>& initialize)
{
    try {
        if (initialize)
            initialize();
        else
            xercesc::XMLPlatformUtils::Initialize("en_US");
        return true;
    } catch (const xercesc::XMLException& exception) {
        hs::PMString message(VyXMLChConv(exception.getMessage()).GetWideText());
        message.SetTranslatable(hs::kFalse);
        hs::CAlert::StartupErrorAlert(message);
        return false;
    }
}

std::filesystem::path ZelPluginLoadSteps::FindResourcesFolder(hs::ISession* session, bool& hadPlugInList)
{
    const std::filesystem::path file = ZiPlugInFiles::FindPlugInFile(session, kZelPluginID, &hadPlugInList);
    return file.empty() ? file : ZiPlugInFiles::ResourcesFolderOf(file);
}

void ZelPluginLoadSteps::SetUpResources(const std::filesystem::path& resourcesFolder)
{
    SetResourcesFolder(resourcesFolder);
    ZiPlugInFiles::SetUpTranslations(resourcesFolder);
}

void ZelPluginLoadSteps::StartToolkit()
{
    juce::initialiseJuce_GUI();
    // The host's main loop sleeps on the toolkit's descriptors (its message queue, its display
    // connection) and hands over each one that is readable: the toolkit's events, timers and
    // posted messages all arrive through them. The host's nested dispatches run only while a modal
    // loop holds the thread (VyModalLoopScope), and a stop signal ends those loops. Where the loop
    // waits on them, it also paints the toolkit's windows before every wait, in place of their
    // frame timers, which would wake it at the display's rate for every window on the screen, and
    // keeps the toolkit's watch of the pointer at its resting pace.
    hs::ToolkitEvents events;
    events.descriptors = [] { return juce::LinuxEventLoopInternal::getRegisteredFds(); };
    events.dispatch = [](int fd) { juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd(fd); };
    events.cancelModal = [] { EndAllModalLoops(); };
    events.flush = [] {
        if (!VyToolkitFrames::IsHostPainting())
            return;
        VyToolkitFrames::PaintPending();
        VyPointerWatchPace::Rest();
        VyTooltipWindow::WatchWindows();
    };
    hs::SetToolkitEvents(std::move(events));
    if (hs::CanWaitInNestedLoop())
        VyToolkitFrames::HostPaints();
    // While a server call keeps the thread, the toolkit's windows are drawn and take no input.
    InstallBusyToolkitHooks();
    // Tooltips show where the pointer rests.
    Tooltips() = std::make_unique<VyTooltipWindow>();
}

void ZelPluginLoadSteps::StopToolkit()
{
    // The picture worker's and the PDF previews' threads belong to this module: they end before the
    // module is unloaded.
    VyPictureLoad::StopWorker();
    VyPDFPreviewWorker::JoinRetiredThreads();
    RemoveBusyToolkitHooks();
    Tooltips().reset();
    hs::SetToolkitEvents({});
    VyToolkitFrames::Stop();
    juce::shutdownJuce_GUI();
}

bool ZelPluginLoadSteps::HasDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0';
}
