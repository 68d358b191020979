#pragma once
// Runs a piece of code in a child process that may not write a single byte to any file.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <exception>
#include <functional>

/**
    Forks; the child sets its file size limit to 0 (as `ulimit -f 0`) with SIGXFSZ ignored, so every
    write to a file fails with EFBIG, runs `body` and exits with its result: 0 for true, 1 for false,
    2 when it raised. Returns that code, or -1 when the child could not run or ended otherwise.
*/
inline int RunWithoutFileSpace(const std::function<bool()>& body)
{
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit none{0, 0};
        if (::setrlimit(RLIMIT_FSIZE, &none) != 0)
            ::_exit(3);
        int code = 2;
        try {
            code = body() ? 0 : 1;
        } catch (...) {
            code = 2;
        }
        ::_exit(code);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}
