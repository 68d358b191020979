/*
 * Keeps the fields in step with the frames selected in one document and places the files those
 * frames point to. SetDocument loads the fields from the selection; the combo and editor callbacks
 * carry user changes back into the frames, and the button starts Import. These paths share
 * document_, which is tested for null and looked up among the open documents before frames are
 * read or written, because it may have been closed since it was set. Updates made by the code
 * itself are silent, since a notification would be taken for a user's edit.
 */
#include "ui/panels/ZelImportComponent.h"

#include "common/VyBaseException.h"
#include "common/VyLogger.h"
#include "common/VyTranslations.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPageItem.h"
#include "session/ZelCEManager.h"
#include "ui/toolkit/VyMessageBoxes.h"
#include "ui/toolkit/VyTranslatedText.h"

#include <fmt/format.h>
#include <fmt/xchar.h>

#include <algorithm>
#include <exception>
#include <string>

namespace
{

constexpr int kImportLabelJustification = juce::Justification::centredLeft; // 33
constexpr int kImportDocTypePage = 1;
constexpr int kImportDocTypeOther = 3;

void StyleImportLabel(juce::Label& label)
{
    label.setFont(juce::Font(15.0f));
    label.setJustificationType(juce::Justification(kImportLabelJustification));
    label.setEditable(false, false, false);
}

// True while the document is one of the host's open documents.
bool IsImportDocumentOpen(const hs::UIDRef& document)
{
    std::vector<ZiDocument> open;
    GetOpenDocuments(open);
    return std::any_of(open.begin(), open.end(),
                       [&document](const ZiDocument& candidate) { return candidate.GetUIDRef() == document; });
}

// Places one frame's file; false (logged at ERROR) when the download or the placing failed.
bool PlaceImportFrame(KelPageItem& item)
{
    const std::string frame = std::to_string(item.GetUIDRef().GetUID());
    // Both handlers turn an exception into a logged false, so one bad frame does not stop the
    // remaining ones in Import. The frame number is prepared beforehand so that every log entry
    // can name the frame.
    try {
        if (item.PlaceVirtualPathFile(true))
            return true;
        VyLogger::GetInstance().LogString(VyLogLevel::kError, "import of frame {}: the file could not be downloaded",
                                          frame);
    } catch (const VyBaseException& exception) {
        VyLogger::GetInstance().Log(VyLogLevel::kError,
                                    "import of frame " + frame + " failed: " + VyBaseException::GetReport(exception));
    } catch (const std::exception& exception) {
        VyLogger::GetInstance().Log(VyLogLevel::kError, "import of frame " + frame + " failed: " + exception.what());
    }
    return false;
}

} // namespace

ZelImportComponent::ZelImportComponent()
    : pathLabel_({}, TranslatedText(L"Virtual Path:")),
      registrationLabel_({}, TranslatedText(L"Registration tag")),
      importButton_(TranslatedText(L"Import"))
{
    StyleImportLabel(pathLabel_);
    StyleImportLabel(registrationLabel_);
    pathCombo_.setEditableText(false);
    pathCombo_.setJustificationType(juce::Justification(kImportLabelJustification));
    pathCombo_.setTextWhenNothingSelected(TranslatedText(L"(there are no virtual paths selected)"));
    pathCombo_.setTextWhenNoChoicesAvailable(TranslatedText(L"(there are no virtual paths available)"));
    registrationEditor_.setName("teRegister");
    registrationEditor_.setMultiLine(false);
    registrationEditor_.setReadOnly(false);

    for (juce::Component* child : std::initializer_list<juce::Component*>{
             &pathLabel_, &pathCombo_, &registrationLabel_, &registrationEditor_, &importButton_})
        addAndMakeVisible(*child);
    importButton_.addListener(this);
    pathCombo_.addListener(this);
    registrationEditor_.addListener(this);
}

// This object is registered as listener on its own widgets, so it is taken off them while they
// still exist; the members are destroyed after this body.
ZelImportComponent::~ZelImportComponent()
{
    importButton_.removeListener(this);
    pathCombo_.removeListener(this);
    registrationEditor_.removeListener(this);
}

void ZelImportComponent::SetCeId(int ceId)
{
    // ceId_ starts at -1, so the first call fills the combo even for CE 0.
    if (ceId == ceId_)
        return;
    ceId_ = ceId;
    // Without notification: a change message would write the emptied values into the frames of
    // the selection shown next.
    pathCombo_.clear(juce::dontSendNotification);
    registrationEditor_.setText({}, false);
    if (ceId != 0) {
        AddVirtualPaths(ceId);
        return;
    }
    for (const auto& [id, ce] : ZelCEManager::GetInstance().GetCEs())
        AddVirtualPaths(id);
}

// Adds to what the combo already holds, so SetCeId can call it once for each CE. If two CEs both
// list path 12, the name read first stays and the second is skipped. JUCE reserves id 0 for
// "nothing selected".
void ZelImportComponent::AddVirtualPaths(int ceId)
{
    for (const ZelVirtualPathData& path : ZelCEManager::GetInstance().GetVirtualPaths(ceId)) {
        // The combo takes neither id 0 nor an id twice.
        if (path.GetId() == 0 || pathCombo_.indexOfItemId(path.GetId()) >= 0)
            continue;
        pathCombo_.addItem(juce::String(path.GetName().c_str()), path.GetId());
    }
}

void ZelImportComponent::SetDocument(const hs::UIDRef& document)
{
    // Cleared before any check, so that after an early return the callbacks find no document and
    // write to no frame.
    document_ = hs::UIDRef();
    const KelDocument kelDocument(document);
    // The type is read only from a valid document; 0 stands in otherwise and matches neither
    // accepted type.
    const int docType = kelDocument.IsValid() ? kelDocument.GetDocType() : 0;
    if (!kelDocument.IsValid() || kelDocument.GetDocumentId() == 0 ||
        (docType != kImportDocTypePage && docType != kImportDocTypeOther)) {
        importButton_.setEnabled(false);
        return;
    }
    // The combo has to hold this CE's paths before setSelectedId below, which can show only an id
    // that is in the list.
    SetCeId(kelDocument.GetCeId());
    importButton_.setEnabled(true);
    document_ = document;

    std::vector<KelPageItem> items;
    kelDocument.GetSelectedPageItems(items, true, false);
    if (items.empty()) {
        pathCombo_.setSelectedId(0, juce::dontSendNotification);
        registrationEditor_.setText({}, false);
        return;
    }
    // The first frame supplies the values to show, and the loop replaces each one as soon as
    // another frame differs. The path and the tag are judged separately, so frames may share a
    // path and still show mixed tags.
    int shownPathId = items.front().GetVirtualPathId();
    std::wstring shownText = items.front().GetTagRegistration();
    const std::wstring firstText = shownText;
    for (const KelPageItem& item : items) {
        // -1 marks mixed paths and also ends the comparison. With paths 12, 12 and 15 the third
        // frame sets -1, and later frames are no longer compared.
        if (shownPathId != -1 && item.GetVirtualPathId() != shownPathId) {
            pathCombo_.setTextWhenNothingSelected(TranslatedText(L"(multiple values)"));
            shownPathId = -1;
        }
        // Tags are compared with the first frame's own tag, not with the text to be shown: "A",
        // "A", "B" gives "(multiple values)".
        if (item.GetTagRegistration() != firstText)
            shownText = Translate(L"(multiple values)");
    }
    pathCombo_.setSelectedId(shownPathId, juce::dontSendNotification);
    registrationEditor_.setText(juce::String(shownText.c_str()), false);
}

// Reads the selection afresh on each call, so a change goes to the frames selected at that moment
// and not to those seen by SetDocument. True with an empty list is possible; the callers' loops
// then do nothing.
bool ZelImportComponent::GetSelectedItems(std::vector<KelPageItem>& items) const
{
    if (document_.IsNull() || !IsImportDocumentOpen(document_))
        return false;
    KelDocument(document_).GetSelectedPageItems(items, true, false);
    return true;
}

// Writes the chosen id into each selected frame. The id is 0 when no entry is selected, and Import
// passes over frames whose path id is 0.
void ZelImportComponent::comboBoxChanged(juce::ComboBox* combo)
{
    std::vector<KelPageItem> items;
    if (combo != &pathCombo_ || !GetSelectedItems(items))
        return;
    const int pathId = pathCombo_.getSelectedId();
    for (KelPageItem& item : items)
        item.SetVirtualPathId(pathId);
}

// Runs on each change of the text, so every selected frame receives the whole text again, not just
// the typed character.
void ZelImportComponent::textEditorTextChanged(juce::TextEditor& editor)
{
    std::vector<KelPageItem> items;
    if (&editor != &registrationEditor_ || !GetSelectedItems(items))
        return;
    // The wide pointer belongs to a temporary juce::String that ends with this statement, so the
    // characters are copied into a std::wstring at once.
    const std::wstring text = registrationEditor_.getText().toWideCharPointer();
    for (KelPageItem& item : items)
        item.SetTagRegistration(text);
}

void ZelImportComponent::buttonClicked(juce::Button* button)
{
    if (button == &importButton_)
        Import();
}

// Works on the selected frames or, when none is selected and the user agrees, on the items of the
// whole document. Each tied frame is attempted, and failures are counted and reported once at the
// end.
void ZelImportComponent::Import()
{
    const juce::String title = TranslatedText(L"Zel");
    if (document_.IsNull()) {
        ShowMessageBox(2, title, TranslatedText(L"You must select a document to import."));
        return;
    }
    if (!IsImportDocumentOpen(document_)) {
        ShowMessageBox(2, title, TranslatedText(L"The active document does not belong to the editorial system."));
        return;
    }
    KelDocument document(document_);
    std::vector<KelPageItem> items;
    document.GetSelectedPageItems(items, true, false);
    if (items.empty()) {
        // Only the answer 1 goes on; any other result leaves the document untouched.
        if (AskYesNo(1, title, TranslatedText(L"Do you want to import all virtual path to the active document?")) != 1)
            return;
        document.GetPageItems(items, true, false, true, false);
    }

    int tied = 0;
    int failed = 0;
    // A frame counts as tied only with both a path and a tag. Of 8 frames, 3 without a tag and 2
    // that fail, tied is 5 and failed is 2, reported as 2 of 5. With no tied frame both stay 0 and
    // the plain completion message appears.
    for (KelPageItem& item : items) {
        if (item.GetVirtualPathId() == 0 || item.GetTagRegistration().empty())
            continue;
        ++tied;
        if (!PlaceImportFrame(item))
            ++failed;
    }
    if (failed == 0) {
        ShowMessageBox(3, "Zel", "Import complete.");
        return;
    }
    // The translated format is known only at run time, hence fmt::runtime. A translation must keep
    // placeholders that fit two integers, failed first, or fmt throws.
    const std::wstring line = fmt::format(fmt::runtime(Translate(L"{:d} of {:d} files could not be placed.")), failed, tied);
    ShowMessageBox(2, "Zel", juce::String("Import complete.\n") + juce::String(line.c_str()));
}

// Rows start 30 apart and are 25 high; the editor takes the height left above the button. At 300 x
// 200, x is 10, w is 280 and the rows start at 10, 40, 70 and 100. The editor is then 70 high and
// ends at 170, and the button starts at 175. At a height of 130 or less nothing remains for the
// editor.
void ZelImportComponent::resized()
{
    const int width = getWidth();
    const int height = getHeight();
    const int margin = std::min(width, 20);
    const int x = margin / 2;
    const int w = width - margin;
    const int y0 = std::min(height, 10);
    const int y1 = std::min(height, y0 + 30);
    const int y2 = std::min(height, y1 + 30);
    const int y3 = std::min(height, y2 + 30);
    pathLabel_.setBounds(x, y0, w, 25);
    pathCombo_.setBounds(x, y1, w, 25);
    registrationLabel_.setBounds(x, y2, w, 25);
    registrationEditor_.setBounds(x, y3, w, height - y3 - 30);
    importButton_.setBounds(x, height - 25, w, 25);
}
