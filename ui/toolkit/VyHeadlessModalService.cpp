/*
 * Answers dialogs, alerts and menus without opening a window. A dialog takes the next value of the
 * host's alert script, while an alert goes through the host's modal alert, whose answer is turned
 * back into the result of the matching button.
 */
#include "ui/toolkit/VyHeadlessModalService.h"

#include "host/alerts/AlertScript.h"
#include "host/alerts/CAlert.h"
#include "host/journal/Journal.h"
#include "host/runtime/Host.h"
#include "ui/toolkit/VyJuceDialogComponent.h"

#include <cstddef>

namespace
{
constexpr std::size_t kMaxAlertButtons = 3;

hs::PMString ShownText(const juce::String& text)
{
    hs::PMString shown(std::string_view(text.toStdString()));
    shown.SetTranslatable(hs::kFalse);
    return shown;
}
} // namespace

int VyHeadlessModalService::RunDialog(VyJuceDialogComponent& dialog, const juce::String& title, bool)
{
    hs::Journal::Write("dialog", "headless " + title.toStdString());
    hs::Host* host = hs::Host::Get();
    // Without a host the answer is 0, which closes the dialog like any value but 1.
    const hs::int16 answer = host != nullptr ? host->GetAlerts().NextAnswer(0) : 0;
    return answer == 1 ? dialog.GetAcceptResult() : dialog.GetCloseResult();
}

VyAlertResult VyHeadlessModalService::RunAlert(const VyAlertRequest& request)
{
    juce::String text = request.message;
    if (request.textBlock)
        text << "\n" << *request.textBlock;

    const std::size_t shown = std::min(request.buttons.size(), kMaxAlertButtons);
    // The host's alert takes three button texts, so slots beyond the request's buttons are passed
    // as default strings.
    hs::PMString buttons[kMaxAlertButtons];
    std::size_t defaultIndex = 0;
    bool defaultFound = false;
    for (std::size_t i = 0; i < shown; ++i) {
        buttons[i] = ShownText(request.buttons[i].text);
        if (!defaultFound && request.buttons[i].key == juce::KeyPress(juce::KeyPress::returnKey)) {
            defaultIndex = i;
            defaultFound = true;
        }
    }

    // The host counts buttons from 1: with Return on the second button, defaultIndex 1 is passed
    // as 2, and an answer of 2 reads back buttons[1].
    const hs::int16 answer = hs::CAlert::ModalAlert(ShownText(text), buttons[0], buttons[1], buttons[2],
                                                   static_cast<hs::int16>(defaultIndex + 1),
                                                   static_cast<hs::int16>(request.iconKind));
    VyAlertResult result;
    // With no buttons there is nothing to index, so the result keeps its initial value whatever
    // the host answered.
    if (shown > 0) {
        const bool inRange = answer >= 1 && static_cast<std::size_t>(answer) <= shown;
        result.result = request.buttons[inRange ? static_cast<std::size_t>(answer - 1) : defaultIndex].result;
    }
    if (request.textField)
        result.fieldText = *request.textField;
    return result;
}

int VyHeadlessModalService::ShowMenu(const juce::PopupMenu&)
{
    hs::Journal::Write("menu", "headless");
    return 0;
}
