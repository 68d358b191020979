#include "ui/toolkit/VyFileChooser.h"

#include "ui/toolkit/VyFocusWhenShown.h"
#include "ui/toolkit/VyModalLoopScope.h"

#include <memory>

namespace
{
// The browser's name field: the text field among its own children (the folder's box is a combo box).
juce::TextEditor* NameFieldOf(juce::FileBrowserComponent& browser)
{
    for (juce::Component* child : browser.getChildren())
        if (auto* field = dynamic_cast<juce::TextEditor*>(child))
            return field;
    return nullptr;
}

// The browser answers with the name field's text while the field is editable and with the files
// selected in the list while it is read-only; it makes the field read-only for good when several
// files may be chosen. Told of each change before the dialog (which enables its Open button by
// the answer), this keeps the field editable while at most one file is selected.
class NameFieldWhileOneFile final : public juce::FileBrowserListener
{
public:
    NameFieldWhileOneFile(juce::FileBrowserComponent& browser, juce::TextEditor& field) : browser_(browser), field_(field)
    {
        field_.setReadOnly(false);
        browser_.addListener(this);
    }
    ~NameFieldWhileOneFile() override { browser_.removeListener(this); }

    void selectionChanged() override
    {
        field_.setReadOnly(true);
        field_.setReadOnly(browser_.getNumSelectedFiles() > 1);
    }
    void fileClicked(const juce::File&, const juce::MouseEvent&) override {}
    void fileDoubleClicked(const juce::File&) override {}
    void browserRootChanged(const juce::File&) override {}

private:
    juce::FileBrowserComponent& browser_;
    juce::TextEditor& field_;
};
} // namespace

std::vector<juce::File> ChooseFilesToOpen(const juce::String& title, const juce::File& folder, const juce::String& patterns)
{
    const int flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles |
                      juce::FileBrowserComponent::canSelectMultipleItems;
    juce::WildcardFileFilter filter(patterns, {}, {});
    juce::FileBrowserComponent browser(flags, folder, &filter, nullptr);
    juce::TextEditor* field = NameFieldOf(browser);
    std::unique_ptr<NameFieldWhileOneFile> keeper;
    // Before the dialog: it listens after the keeper.
    if (field != nullptr)
        keeper = std::make_unique<NameFieldWhileOneFile>(browser, *field);
    juce::FileChooserDialogBox dialog(title, {}, browser, false, browser.findColour(juce::AlertWindow::backgroundColourId));
    dialog.centreWithDefaultSize(nullptr);
    dialog.enterModalState(true);
    int result = 0;
    {
        const VyFocusWhenShown focus(dialog, field);
        result = WaitForModalState(dialog);
    }
    std::vector<juce::File> files;
    if (result == 0)
        return files;
    for (int i = 0; i < browser.getNumSelectedFiles(); ++i)
        files.push_back(browser.getSelectedFile(i));
    return files;
}
