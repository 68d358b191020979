#pragma once
// Crash reports of the model plug-in: one text report per fatal signal, in a folder of the profile.

#include <filesystem>

/**
    Writes one report when the process receives a fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL or
    SIGABRT, which also covers pure virtual calls and std::terminate), then restores the signal's
    previous action and raises the signal again, so that the process ends as it would have.

    The report is a new file "zelmodelplugin-<pid>-<epoch seconds>.txt" in the folder, mode 0600,
    never overwriting one that exists. It records the signal number and name, si_code, the fault
    address, the process and thread ids, the time in seconds since 1970-01-01 00:00 UTC, the
    version text, the backtrace of the faulting thread and a copy of /proc/self/maps, so that the
    addresses can be symbolised offline with addr2line.

    The handler is async-signal-safe: it allocates nothing, takes no lock and formats its numbers by
    hand. It runs on an alternate signal stack, so that a stack overflow is reported too: Install
    gives the calling thread one, and every thread the plug-in starts calls PrepareThread first and
    ReleaseThread last. Only the first fatal signal writes a report; a fault inside the handler, or a
    second thread faulting meanwhile, goes straight to the re-raise.

    Install and Uninstall run on the main thread at load and unload. Uninstall must run before the
    plug-in's code is unloaded: a signal action pointing into an unloaded object would dangle.
*/
class ZelCrashHandler
{
public:
    /** Installs the handler, writing into the folder (which must exist). False, with nothing
        installed, when the folder's path is empty or longer than 4095 bytes, or when a signal
        action or the alternate stack cannot be set. Installing again only replaces the folder and
        the version text. */
    static bool Install(const std::filesystem::path& folder, const char* versionText);
    /** Restores the previous action of every signal whose action is still this handler, and
        releases the calling thread's alternate stack. Nothing when not installed. */
    static void Uninstall();
    static bool IsInstalled();

    /** Gives the calling thread an alternate signal stack, unless it already has one. */
    static bool PrepareThread();
    /** Removes and frees the alternate stack that PrepareThread gave the calling thread. */
    static void ReleaseThread();

    /** Test hook: while set, the handler faults (a null write) right after creating the report. */
    static void SetFaultInHandlerForTesting(bool fault);
};
