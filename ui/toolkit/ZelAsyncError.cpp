#include "ui/toolkit/ZelAsyncError.h"

#include "ui/toolkit/ZelErrorManager.h"

#include <utility>

ZelAsyncError::ZelAsyncError(ZelErrorManager& manager, int code, std::wstring message,
                             const std::vector<ZelErrorInfo>& details)
    : manager_(manager), code_(code), message_(std::move(message)), details_(details)
{
}

ZelAsyncError::~ZelAsyncError()
{
    cancelPendingUpdate();
}

void ZelAsyncError::handleAsyncUpdate()
{
    try
    {
        manager_.RunDialog(code_, message_, details_);
    }
    catch (...)
    {
        // Nothing may leave a message callback; the error is dropped with its dialog.
    }
    manager_.Finished(this); // deletes this
}
