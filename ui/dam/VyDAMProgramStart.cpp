#include "ui/dam/VyDAMProgramStart.h"

#include "common/VyLogger.h"
#include "common/VyTextUtils.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

bool StartEditingProgram(const std::wstring& program, const std::wstring& file)
{
    const std::string programPath = Utf16ToUtf8Lossy(program);
    std::string filePath = Utf16ToUtf8Lossy(file);
    std::string programArgument = programPath;
    std::vector<char*> arguments = {programArgument.data(), filePath.data(), nullptr};

    pid_t child = 0;
    const int error = posix_spawn(&child, programPath.c_str(), nullptr, nullptr, arguments.data(), environ);
    if (error != 0) {
        VyLogger::GetInstance().Log(VyLogLevel::kError, "cannot start the editing program \"" + programPath
                                                            + "\": " + std::strerror(error));
        return false;
    }
    std::thread([child] {
        int status = 0;
        while (waitpid(child, &status, 0) == -1 && errno == EINTR) {
        }
    }).detach();
    return true;
}
