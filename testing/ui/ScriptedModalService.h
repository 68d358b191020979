#pragma once
// A modal service that answers dialogs, alert boxes and menus from a script, without windows.

#include "ui/toolkit/VyModalService.h"

#include <deque>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

/** One item of a menu that was shown, submenus' items included (in menu order). */
struct ScriptedMenuItem
{
    int id = 0;
    juce::String text;
    bool enabled = false;
    bool ticked = false;
};

/** What the toolkit asked for. */
struct ScriptedRequest
{
    enum class Kind
    {
        Dialog,
        Alert,
        Menu
    };
    Kind kind = Kind::Alert;
    juce::String title;
    juce::String message;
    int iconKind = 0;
    juce::StringArray buttonTexts;
    std::optional<juce::String> textBlock;
    std::optional<juce::String> textField;
    std::vector<ScriptedMenuItem> menuItems;
};

/**
    Installs itself as the modal service for its lifetime (restoring the one before) and answers
    each request with the next scripted answer, recording every request. An answer is a plain
    result, or a callback that gets the dialog (to fill fields or press its buttons; the result is
    what the dialog ended with, 0 when it did not end) or the menu (returns the chosen id). A request
    without an answer, or of a kind the answer does not fit, fails the test and gives 0; answers left
    over at destruction fail it too. Message thread only; not copyable.
*/
class ScriptedModalService : public VyModalService
{
public:
    using DialogAction = std::function<void(VyJuceDialogComponent&)>;
    using MenuAction = std::function<int(const juce::PopupMenu&)>;

    ScriptedModalService();
    ~ScriptedModalService() override;

    ScriptedModalService(const ScriptedModalService&) = delete;
    ScriptedModalService& operator=(const ScriptedModalService&) = delete;

    /** The next request of any kind gets the result (an alert's field keeps its initial text). */
    void Answer(int result);
    /** The next alert gets the result and its field the text. */
    void AnswerAlert(int result, const juce::String& fieldText);
    void AnswerDialog(DialogAction action);
    void AnswerMenu(MenuAction action);

    const std::vector<ScriptedRequest>& Requests() const;

    /** Clicks the dialog's button of that component name (or text) as a user would, through the
        button's listeners; fails the test when there is no such enabled button. */
    static void PressButton(juce::Component& dialog, const juce::String& name);
    /** The first enabled item of the menu with that text; fails the test and gives 0 without one. */
    static int FindEnabledItem(const juce::PopupMenu& menu, const juce::String& text);

    int RunDialog(VyJuceDialogComponent& dialog, const juce::String& title, bool resizable) override;
    VyAlertResult RunAlert(const VyAlertRequest& request) override;
    int ShowMenu(const juce::PopupMenu& menu) override;

private:
    struct AlertAnswer
    {
        int result;
        std::optional<juce::String> fieldText;
    };
    using ScriptedAnswer = std::variant<AlertAnswer, DialogAction, MenuAction>;

    std::optional<ScriptedAnswer> NextAnswer();
    // A plain result, or the action of the expected kind; a missing or mismatched answer fails the
    // test and gives 0.
    template <typename Action>
    std::variant<int, Action> NextAnswerFor(const char* what);

    std::deque<ScriptedAnswer> answers_;
    std::vector<ScriptedRequest> requests_;
    VyModalService* previous_;
};
