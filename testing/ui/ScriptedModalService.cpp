/*
 * Stands in for modal windows in tests by taking prepared answers from a queue. The constructor
 * puts the object in place as the modal service and the destructor puts the earlier one back.
 * RunDialog, RunAlert and ShowMenu each record what was asked and then take the front answer, so
 * answers must be queued in the order in which the requests will come. A callback works on the
 * real dialog or menu and may use PressButton or FindEnabledItem; a dialog's result is caught by a
 * temporary manager.
 */
#include "testing/ui/ButtonSearch.h"
#include "testing/ui/ScriptedModalService.h"

#include "testing/ui/UiTestPump.h"
#include "ui/toolkit/VyDialogManager.h"
#include "ui/toolkit/VyJuceDialogComponent.h"

#include <gtest/gtest.h>

namespace
{
// Takes the result a dialog ends with while a scripted answer works on it.
class RecordingManager : public VyDialogManager
{
public:
    // A second call overwrites the first, so the last result counts.
    void EndDialog(int result) override { ended = result; }

    std::optional<int> ended;
};

// Notes that a button has told its listeners about a click.
class ClickWatcher : public juce::Button::Listener
{
public:
    void buttonClicked(juce::Button*) override { clicked = true; }

    bool clicked = false;
};

// Flattens the menu: the iterator descends into submenus, whose own entries are left out. A
// submenu Export holding PDF and PNG, followed by Quit, gives PDF, PNG, Quit.
void CollectItems(const juce::PopupMenu& menu, std::vector<ScriptedMenuItem>& items)
{
    for (juce::PopupMenu::MenuItemIterator it(menu, true); it.next();)
    {
        const juce::PopupMenu::Item& item = it.getItem();
        if (item.isSeparator || item.subMenu != nullptr)
            continue;
        items.push_back({item.itemID, item.text, item.isEnabled, item.isTicked});
    }
}
} // namespace

ScriptedModalService::ScriptedModalService() : previous_(InstallModalService(this)) {}

ScriptedModalService::~ScriptedModalService()
{
    InstallModalService(previous_);
    if (!answers_.empty())
        ADD_FAILURE() << answers_.size() << " scripted answers were not used";
}

void ScriptedModalService::Answer(int result)
{
    // A missing field text differs from an empty one: nullopt leaves an alert's text alone, an
    // empty string clears it.
    answers_.push_back(AlertAnswer{result, std::nullopt});
}

void ScriptedModalService::AnswerAlert(int result, const juce::String& fieldText)
{
    answers_.push_back(AlertAnswer{result, fieldText});
}

void ScriptedModalService::AnswerDialog(DialogAction action)
{
    answers_.push_back(std::move(action));
}

void ScriptedModalService::AnswerMenu(MenuAction action)
{
    answers_.push_back(std::move(action));
}

const std::vector<ScriptedRequest>& ScriptedModalService::Requests() const
{
    return requests_;
}

void ScriptedModalService::PressButton(juce::Component& dialog, const juce::String& name)
{
    juce::Button* button = FindButton(dialog, name);
    if (button == nullptr || !button->isEnabled())
    {
        ADD_FAILURE() << "no enabled button " << name;
        return;
    }
    // The click arrives later as a message, so the watcher is added before it and messages are
    // pumped until it is heard, for at most 2000 ms.
    ClickWatcher watcher;
    button->addListener(&watcher);
    button->triggerClick();
    if (!PumpUntil([&watcher] { return watcher.clicked; }, 2000))
        ADD_FAILURE() << "the click on " << name << " was not delivered";
    // The watcher lives in this stack frame, so the button must not keep a pointer to it.
    button->removeListener(&watcher);
}

int ScriptedModalService::FindEnabledItem(const juce::PopupMenu& menu, const juce::String& text)
{
    std::vector<ScriptedMenuItem> items;
    CollectItems(menu, items);
    for (const ScriptedMenuItem& item : items)
        if (item.enabled && item.text == text)
            return item.id;
    ADD_FAILURE() << "no enabled menu item " << text;
    return 0;
}

std::optional<ScriptedModalService::ScriptedAnswer> ScriptedModalService::NextAnswer()
{
    if (answers_.empty())
    {
        // The callers record the request before they ask for an answer, so the first one is number
        // 1.
        ADD_FAILURE() << "no scripted answer for request " << requests_.size();
        return std::nullopt;
    }
    ScriptedAnswer answer = std::move(answers_.front());
    answers_.pop_front();
    return answer;
}

template <typename Action>
std::variant<int, Action> ScriptedModalService::NextAnswerFor(const char* what)
{
    std::optional<ScriptedAnswer> answer = NextAnswer();
    if (!answer)
        return 0;
    // Fits a dialog as well as a menu; a field text given with it is not used here.
    if (const auto* plain = std::get_if<AlertAnswer>(&*answer))
        return plain->result;
    if (auto* action = std::get_if<Action>(&*answer))
        return std::move(*action);
    // The unfitting answer has already left the queue, so the next request gets the one after it.
    ADD_FAILURE() << "an answer of another kind for " << what;
    return 0;
}

int ScriptedModalService::RunDialog(VyJuceDialogComponent& dialog, const juce::String& title, bool)
{
    ScriptedRequest request;
    request.kind = ScriptedRequest::Kind::Dialog;
    request.title = title;
    for (juce::TextButton* button : {dialog.GetOkButton(), dialog.GetCancelButton()})
        if (button != nullptr)
            request.buttonTexts.add(button->getButtonText());
    requests_.push_back(request);

    std::variant<int, DialogAction> answer = NextAnswerFor<DialogAction>("a dialog");
    if (const int* result = std::get_if<int>(&answer))
        return *result;
    // The manager is a local object, so it is attached just for the callback and detached before
    // it goes away. EndDialog(1) during the callback makes the result 1; without such a call it is
    // 0.
    RecordingManager manager;
    dialog.SetDialogManager(&manager);
    std::get<DialogAction>(answer)(dialog);
    dialog.SetDialogManager(nullptr);
    return manager.ended.value_or(0);
}

VyAlertResult ScriptedModalService::RunAlert(const VyAlertRequest& alert)
{
    ScriptedRequest request;
    request.kind = ScriptedRequest::Kind::Alert;
    request.title = alert.title;
    request.message = alert.message;
    request.iconKind = alert.iconKind;
    for (const VyAlertButton& button : alert.buttons)
        request.buttonTexts.add(button.text);
    request.textBlock = alert.textBlock;
    request.textField = alert.textField;
    requests_.push_back(request);

    VyAlertResult result;
    // Set before the answer is looked at, so the early returns and a plain result also give back
    // the initial text.
    result.fieldText = alert.textField.value_or(juce::String());
    std::optional<ScriptedAnswer> answer = NextAnswer();
    if (!answer)
        return result;
    const auto* plain = std::get_if<AlertAnswer>(&*answer);
    if (plain == nullptr)
    {
        ADD_FAILURE() << "a dialog or menu answer for the alert " << alert.title;
        return result;
    }
    result.result = plain->result;
    if (plain->fieldText)
        result.fieldText = *plain->fieldText;
    return result;
}

int ScriptedModalService::ShowMenu(const juce::PopupMenu& menu)
{
    ScriptedRequest request;
    request.kind = ScriptedRequest::Kind::Menu;
    CollectItems(menu, request.menuItems);
    requests_.push_back(request);

    std::variant<int, MenuAction> answer = NextAnswerFor<MenuAction>("a menu");
    if (const int* result = std::get_if<int>(&answer))
        return *result;
    return std::get<MenuAction>(answer)(menu);
}
