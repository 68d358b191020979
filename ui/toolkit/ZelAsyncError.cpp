#include "ui/toolkit/ZelAsyncError.h"

#include "common/VyTranslations.h"
#include "ui/toolkit/VyMessageBoxes.h"
#include "ui/toolkit/ZelErrorDialog.h"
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
        ZelErrorDialog dialog(code_, message_, details_);
        RunModalDialog(dialog, Translate(L"Zel Error"), false);
    }
    catch (...)
    {
        // Nothing may leave a message callback; the error is dropped with its dialog.
    }
    manager_.Finished(this); // deletes this
}
