#pragma once
// The import palette's content: the virtual path and registration tag of the selected frames, and
// the import of their files.

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

#include "host/base/UIDRef.h"

class KelPageItem;

/**
    Shows the virtual path and registration tag of the frames selected in the document handed over
    by the selection observer, writes the user's choice of path and every edit of the tag into each
    selected frame's record, and imports: for every frame tied to a file, downloads the file from
    its virtual path on the server and places it in the frame. The path combo lists the paths of one
    CE (of every CE for CE 0). Message thread only; not copyable.
*/
class ZelImportComponent : public juce::Component,
                           public juce::Button::Listener,
                           public juce::ComboBox::Listener,
                           public juce::TextEditor::Listener
{
public:
    ZelImportComponent();
    ~ZelImportComponent() override;

    /** Fills the combo with the CE's virtual paths (CE 0: every CE's, in ascending CE id) and
        empties the editor; nothing when the CE is the one shown. */
    void SetCeId(int ceId);
    /** Shows the document's selection without notifying anyone: the common path and tag, or
        "(multiple values)". A document that is not a system page document (type 1 or 3), or none,
        disables the Import button. */
    void SetDocument(const hs::UIDRef& document);

    int GetCeId() const { return ceId_; }
    const hs::UIDRef& GetDocument() const { return document_; }
    juce::ComboBox& GetPathCombo() { return pathCombo_; }
    juce::TextEditor& GetRegistrationEditor() { return registrationEditor_; }
    juce::TextButton& GetImportButton() { return importButton_; }

    void buttonClicked(juce::Button* button) override;
    void comboBoxChanged(juce::ComboBox* combo) override;
    void textEditorTextChanged(juce::TextEditor& editor) override;
    void resized() override;

private:
    /** The selected page items with group members; false when the current document is gone. */
    bool GetSelectedItems(std::vector<KelPageItem>& items) const;
    /** Places the files of the frames; shows the outcome. */
    void Import();
    void AddVirtualPaths(int ceId);

    juce::Label pathLabel_;
    juce::ComboBox pathCombo_;
    juce::Label registrationLabel_;
    juce::TextEditor registrationEditor_;
    juce::TextButton importButton_;
    hs::UIDRef document_;
    int ceId_ = -1;

    JUCE_DECLARE_NON_COPYABLE(ZelImportComponent)
};
