#pragma once
// The installation's machine id, kept in "ZelMachine.cfg" beside the client configuration.

#include <string>

#include "common/VyIniFile.h"

/**
    Gives the installation a stable machine id, sent with every login: the value of "MACHINE.UID" in
    "ZelMachine.cfg" in the configuration folder, a lower-case GUID of 36 characters. The first use
    loads the file when anything of that name exists; when it holds no id, a new one is made and the
    file written. The id therefore lasts as long as the file.

    Nothing escapes GetInstance: a file that cannot be read (a folder of that name, too), a status
    that cannot be read or a file that cannot be written logs one ERROR line, and the id held in
    memory is used for the process. What exists under that name is then never written over. Created
    on first use (thread-safe), read-only afterwards; not copyable.
*/
class ZelMachineConfig
{
public:
    static ZelMachineConfig& GetInstance();
    virtual ~ZelMachineConfig();

    ZelMachineConfig(const ZelMachineConfig&) = delete;
    ZelMachineConfig& operator=(const ZelMachineConfig&) = delete;

    // Empty only when no GUID could be made.
    std::wstring GetMachineUid() const;
    const std::wstring& GetFilePath() const { return filePath_; }

private:
    ZelMachineConfig();

    std::wstring filePath_;
    VyIniFile settings_;
};
