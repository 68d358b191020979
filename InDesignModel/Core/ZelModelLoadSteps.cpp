/*
 * Prepares the process around the plug-in: logging, crash reports, the XML library and the
 * translated texts. Logs and crash reports go below the user's profile folder, while the resources
 * are found through the plug-in's own file in the session's list. Failures that the steps detect
 * go to the logger or to ZelModelAlerts, which logs too, so SetUpLogger has to come before the
 * others. The one logger setting that needs the client configuration is applied separately, by
 * ApplyLogSettings.
 */
#include "InDesignModel/Core/ZelModelLoadSteps.h"

#include "InDesignModel/Core/ZelCrashHandler.h"
#include "InDesignModel/Core/ZelModelAlerts.h"
#include "InDesignModel/Core/ZelModelIDs.h"
#include "common/VyFileUtils.h"
#include "common/VyLogger.h"
#include "common/VyXMLChConv.h"
#include "commonZi/ZiPlugInFiles.h"
#include "host/base/PMString.h"
#include "session/ZelClientConfig.h"

#include <fmt/format.h>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>

#include <system_error>

namespace {

// 10 * 1024 * 1024 bytes, that is 10 MiB for one file.
constexpr std::uint64_t kLogFileLimit = 10485760;

std::filesystem::path ProfileFolder()
{
    return std::filesystem::path(GetUserProfileFolder());
}

void Warn(const std::string& message)
{
    VyLogger::GetInstance().Log(VyLogLevel::kWarn, message);
}

} // namespace

void ZelModelLoadSteps::SetUpLogger()
{
    VyLogger& logger = VyLogger::GetInstance();
    logger.SetName("zelmodelplugin");
    logger.SetFolder(ProfileFolder() / "zellogs");
    logger.SetMaxFileSize(kLogFileLimit);
    logger.SetLevel(VyLogLevel::kInfo);
    logger.SetEcho(false);
}

void ZelModelLoadSteps::ApplyLogSettings()
{
    VyLogger::GetInstance().SetMaxFiles(static_cast<std::size_t>(ZelClientConfig::GetInstance().GetMaxLogFiles()));
}

bool ZelModelLoadSteps::SetUpCrashReports()
{
    const std::filesystem::path folder = ProfileFolder() / "ZelCrashReports";
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(folder, error);
    // Asked before the error code, because a missing folder may set the code too and would then be
    // taken for an unreadable one.
    if (status.type() == std::filesystem::file_type::not_found) {
        // create_directories also returns false when the folder is already there, for instance
        // made meanwhile by another process, so a failure needs a set error code as well.
        if (!std::filesystem::create_directories(folder, error) && error) {
            Warn(fmt::format("crash reports off: cannot create the folder {}: {}", folder.string(), error.message()));
            return false;
        }
    } else if (error) {
        Warn(fmt::format("crash reports off: cannot read the status of {}: {}", folder.string(), error.message()));
        return false;
    } else if (status.type() != std::filesystem::file_type::directory) {
        Warn(fmt::format("crash reports off: {} is not a folder", folder.string()));
        return false;
    }
    if (!ZelCrashHandler::Install(folder, ZEL_CLIENT_VERSION)) {
        Warn(fmt::format("crash reports off: cannot install the crash handler for {}", folder.string()));
        return false;
    }
    return true;
}

bool ZelModelLoadSteps::InitializeXmlParser()
{
    try {
        xercesc::XMLPlatformUtils::Initialize("en_US");
        return true;
    } catch (const xercesc::XMLException& exception) {
        hs::PMString message(VyXMLChConv(exception.getMessage()).GetWideText());
        // The parser's message is finished text, not a key to translate.
        message.SetTranslatable(hs::kFalse);
        ZelModelAlerts::Raise(ZelModelAlerts::Kind::StartupError, message);
        return false;
    }
}

std::filesystem::path ZelModelLoadSteps::ResourcesFolderOf(const std::filesystem::path& pluginFile)
{
    return ZiPlugInFiles::ResourcesFolderOf(pluginFile);
}

std::filesystem::path ZelModelLoadSteps::FindPlugInFile(hs::ISession* session)
{
    return ZiPlugInFiles::FindPlugInFile(session, kZelModelPluginID);
}

std::filesystem::path ZelModelLoadSteps::FindResourcesFolder(hs::ISession* session)
{
    const std::filesystem::path file = FindPlugInFile(session);
    // An empty path is passed on as it is, since ResourcesFolderOf would have no file name to
    // build the folder's name from.
    return file.empty() ? file : ResourcesFolderOf(file);
}

void ZelModelLoadSteps::SetUpTranslations(const std::filesystem::path& resourcesFolder)
{
    ZiPlugInFiles::SetUpTranslations(resourcesFolder);
}
