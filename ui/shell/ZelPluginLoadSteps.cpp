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

#include <juce_gui_basics/juce_gui_basics.h>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>

#include <cstdlib>
#include <memory>

namespace {

constexpr std::uint64_t kPluginLogFileLimit = 10485760;
constexpr int kToolkitTickMilliseconds = 1;

// Lets the host run one nested dispatch while the toolkit holds the thread in a modal loop.
class ToolkitDispatchTimer final : public juce::Timer
{
public:
    void timerCallback() override { hs::DispatchFromToolkit(); }
};

std::unique_ptr<ToolkitDispatchTimer>& DispatchTimer()
{
    static std::unique_ptr<ToolkitDispatchTimer> timer;
    return timer;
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
    hs::SetPlatformPump([](hs::uint32 millisecondsLeft) {
        if (juce::MessageManager* messages = juce::MessageManager::getInstanceWithoutCreating())
            messages->runDispatchLoopUntil(static_cast<int>(millisecondsLeft));
    });
    DispatchTimer() = std::make_unique<ToolkitDispatchTimer>();
    DispatchTimer()->startTimer(kToolkitTickMilliseconds);
}

void ZelPluginLoadSteps::StopToolkit()
{
    DispatchTimer().reset();
    hs::SetPlatformPump({});
    juce::shutdownJuce_GUI();
}

bool ZelPluginLoadSteps::HasDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0';
}
