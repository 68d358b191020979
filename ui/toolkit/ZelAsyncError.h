#pragma once
// An error raised on another thread, waiting to be shown on the message thread.

#include "session/ZelErrorInfo.h"

#include <juce_events/juce_events.h>

#include <string>
#include <vector>

class ZelErrorManager;

/**
    Holds a formatted error until the message thread can show it: handleAsyncUpdate runs the error
    dialog, then hands itself back to its manager, which deletes it. Owned by the manager.
*/
class ZelAsyncError : public juce::AsyncUpdater
{
public:
    ZelAsyncError(ZelErrorManager& manager, int code, std::wstring message, const std::vector<ZelErrorInfo>& details);
    ~ZelAsyncError() override;

    void handleAsyncUpdate() override;

private:
    ZelErrorManager& manager_;
    int code_;
    std::wstring message_;
    std::vector<ZelErrorInfo> details_;
};
