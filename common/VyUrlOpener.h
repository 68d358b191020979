#pragma once
// Opens a web address from server data in the desktop's browser, without a shell.

#include <string_view>

/**
    Hands `url` (UTF-8) to "xdg-open" as its one argument, started through posix_spawnp with an
    argument vector and the process environment: no shell sees the text, so quotes, "$(...)",
    backquotes, ';' or "&&" in it reach the browser as they are. Only an absolute http or https URL
    is accepted: the scheme compared without regard to case, followed by "://" and a non-empty
    host, with no white space or control characters (C0, DEL, C1) anywhere. Anything else is
    refused with a WARN line in the log and nothing is started.

    Returns true when xdg-open was started. The child is reaped by a detached thread that waits for
    it, so no zombie remains whatever xdg-open does. Never throws; any thread may call it.
*/
bool OpenUrlInBrowser(std::string_view url);
