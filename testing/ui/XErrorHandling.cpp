/*
 * Replaces Xlib's default error handler, which ends the process, with one that prints an error and
 * carries on.
 */
#include "testing/ui/XErrorHandling.h"

#include <cstdio>
#include <set>
#include <utility>

#include <X11/Xlib.h>

namespace
{
// Each kind of error (error code and request) is reported once.
int ReportXError(Display* display, XErrorEvent* event)
{
    // Static, so it lasts between calls: error 3 on request 20 prints once, and error 3 on request
    // 18 prints separately.
    static std::set<std::pair<int, int>> reported;
    if (!reported.emplace(event->error_code, event->request_code).second)
        return 0;
    char text[128] = {};
    XGetErrorText(display, event->error_code, text, sizeof(text));
    std::fprintf(stderr, "X error ignored from now on: %s (request %d)\n", text, static_cast<int>(event->request_code));
    return 0;
}
} // namespace

void InstallLenientXErrorHandler()
{
    XSetErrorHandler(ReportXError);
}
