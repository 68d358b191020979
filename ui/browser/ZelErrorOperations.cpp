/*
 * Turns errors into dialogs: a code with its text goes to the error reporter, while an order's
 * error becomes a message box put together here.
 */
#include "ui/browser/ZelErrorOperations.h"

#include "session/ZelErrorReporter.h"
#include "ui/shell/orders/KelOrden.h"
#include "ui/toolkit/VyMessageBoxes.h"
#include "ui/toolkit/ZelErrorManager.h"

namespace
{
constexpr int kWarningIcon = 2;
} // namespace

void ShowErrorByCode(int32_t code, const std::wstring& text)
{
    ZelErrorReporter::Get().ShowError(code, text, {});
}

void ShowOrderError(const KelOrden& order)
{
    // The shown flag is only read here; nothing in this function sets it.
    if (!order.HasError() || order.IsErrorShown())
        return;
    ShowMessageBox(kWarningIcon, "Zel",
                   juce::String(ZelErrorManager::FormatErrorMessage(order.GetErrorCode(), order.GetErrorText()).c_str()));
}

void ShowOrderResult(const KelOrden& order)
{
    ShowOrderError(order);
}
