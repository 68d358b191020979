/*
 * Loads or makes the installation's id while the single instance is constructed, so GetMachineUid
 * later just reads the settings in memory. The constructor works in two stages, reading the file
 * and then making an id if none was found, and a flag carries from the first to the second whether
 * the file may be written.
 */
#include "InDesignModel/Core/ZelMachineConfig.h"

#include "common/VyModuleState.h"

#include <exception>
#include <filesystem>
#include <system_error>

#include "common/VyFileUtils.h"
#include "common/VyLogger.h"
#include "common/VyTextUtils.h"

namespace {

constexpr const char* kFileName = "ZelMachine.cfg";
constexpr const char* kUidKey = "MACHINE.UID";

void LogFailure(const std::string& what)
{
    VyLogger::LogErrorString("machine id file: {}", what);
}

} // namespace

ZelMachineConfig& ZelMachineConfig::GetInstance()
{
    static VyModuleInstance<ZelMachineConfig> instance([] { return new ZelMachineConfig(); });
    return instance.Get();
}

ZelMachineConfig::ZelMachineConfig()
{
    bool mayWrite = true;
    try {
        const std::filesystem::path path = std::filesystem::path(GetConfigFolder()) / kFileName;
        filePath_ = ToWidePath(path);
        std::error_code error;
        const std::filesystem::file_status status = std::filesystem::status(path, error);
        // The status call can report a missing file through the error code as well, and that is
        // the ordinary first run, not a failure.
        if (error && error != std::errc::no_such_file_or_directory) {
            mayWrite = false;
            LogFailure(Utf16ToUtf8(filePath_) + ": " + error.message());
        } else if (std::filesystem::exists(status)) {
            settings_.Load(filePath_);
        }
    } catch (const std::exception& failure) {
        mayWrite = false;
        LogFailure(failure.what());
    }
    if (!GetMachineUid().empty())
        return;
    try {
        // Set before Save, so the id is in memory even when the write is skipped or throws.
        settings_.SetString(kUidKey, CreateGuidString());
        if (mayWrite)
            settings_.Save(filePath_);
    } catch (const std::exception& failure) {
        LogFailure(failure.what());
    }
}

ZelMachineConfig::~ZelMachineConfig() = default;

std::wstring ZelMachineConfig::GetMachineUid() const
{
    try {
        return settings_.GetString(kUidKey, L"");
    } catch (const std::exception&) {
        return {};
    }
}
