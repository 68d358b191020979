/*
 * Lets the user decide for each listed image whether it is inserted and with which binary type.
 * The dialog edits its own copy of the records, and a table row number is also the index of its
 * record. Changes to a row go through SetChoice and SetBinaryType; the batch menu and the "set all
 * types" box call these for each row and then RefreshRows, since the cells do not follow the
 * records by themselves. OK ends the dialog with 1 once Validate passes, Cancel with 0.
 */
#include "ui/dam/InsertImagesDialogComp.h"

#include <algorithm>
#include <cmath>

#include "common/VyTranslations.h"
#include "ui/dam/ComboBoxCustomComp.h"
#include "ui/dam/ToggleButtonGroupComp.h"
#include "ui/dam/ZelBinaryImport.h"
#include "ui/toolkit/VyDialogManager.h"
#include "ui/toolkit/VyMessageBoxes.h"
#include "ui/toolkit/VyModalService.h"
#include "ui/toolkit/VyTranslatedText.h"
#include "ui/toolkit/ZelLookAndFeel.h"

namespace
{

constexpr int kRowHeight = 75;
// The margins of a text cell's text.
constexpr int kCellTextLeft = 7;
constexpr int kCellTextRight = 4;
constexpr int kTableWidth = 500;
constexpr int kTableScrollBar = 10;
constexpr int kChoiceWidth = 100;
// A header title's margins and room for the sort arrow; a cell combo's arrow and margins.
constexpr int kHeaderTextMargins = 8 + 14;
constexpr int kComboArrowAndMargins = 42;

bool IsListedFileType(int binaryType)
{
    const std::vector<ZelBinaryFileType>& types = GetBinaryFileTypes();
    return std::any_of(types.begin(), types.end(), [binaryType](const ZelBinaryFileType& type) {
        return type.id == binaryType;
    });
}

} // namespace

InsertImagesDialogComp::InsertImagesDialogComp(const std::vector<ZelBinariesToDAM>& records)
    : VyJuceDialogComponent(0),
      titleLabel_("lbTitle", TranslatedText(L"Images not in DAM:")),
      batchButton_(TranslatedText(L"Batch choice")),
      typeLabel_("lbApplyBinaryType", TranslatedText(L"Set all types to:")),
      applyTypeCombo_("cbApplyBinaryType"),
      table_("table", this),
      cancelButton_(TranslatedText(L"Cancel")),
      okButton_(TranslatedText(L"Ok")),
      rowCount_(static_cast<int>(records.size())),
      records_(records)
{
    // Mandatory images start as chosen whatever the caller passed; SetChoice keeps them so
    // afterwards.
    for (ZelBinariesToDAM& record : records_)
        if (record.mandatory)
            record.choice = 1;

    batchButton_.setName("btBatchChoice");
    cancelButton_.setName("btCancel");
    okButton_.setName("btOk");
    for (const ZelBinaryFileType& type : GetBinaryFileTypes())
        applyTypeCombo_.addItem(juce::String(type.name.c_str()), type.id);
    applyTypeCombo_.addListener(this);

    table_.setRowHeight(kRowHeight);
    juce::TableHeaderComponent& header = table_.getHeader();
    const int flags = juce::TableHeaderComponent::visible | juce::TableHeaderComponent::resizable
                      | juce::TableHeaderComponent::draggable | juce::TableHeaderComponent::appearsOnColumnMenu
                      | juce::TableHeaderComponent::sortable;
    // Every column within the table: the page's and the type's as wide as their titles need (the
    // type's also as its choices), the choice's as its three boxes, the file name's the rest.
    const auto titleWidth = [&](const juce::String& title) {
        const juce::Font font(static_cast<float>(table_.getHeaderHeight()) * 0.5f, juce::Font::bold);
        return static_cast<int>(std::ceil(font.getStringWidthFloat(title))) + kHeaderTextMargins;
    };
    const juce::String pageTitle = TranslatedText(L"Page number");
    const juce::String typeTitle = TranslatedText(L"Binary Type");
    const int pageWidth = std::max(70, titleWidth(pageTitle));
    int typeWidth = std::max(100, titleWidth(typeTitle));
    for (const ZelBinaryFileType& type : GetBinaryFileTypes())
        typeWidth = std::max(typeWidth, juce::Font(15.0f).getStringWidth(juce::String(type.name.c_str())) + kComboArrowAndMargins);
    // With the smallest page and type widths this gives 500 - 10 - 70 - 100 - 100 = 220. Longer
    // titles or type names reduce it, but not below 125, so the width stays within the column's
    // limits of 125 and 310.
    const int fileWidth = std::max(125, kTableWidth - kTableScrollBar - pageWidth - kChoiceWidth - typeWidth);
    header.addColumn(TranslatedText(L"Exchange file name"), kFileNameColumn, fileWidth, 125, 310, flags);
    // Equal minimum and maximum widths fix this column and the two after it; only the file name's
    // column can be resized.
    header.addColumn(pageTitle, kPageColumn, pageWidth, pageWidth, pageWidth, flags);
    header.addColumn(TranslatedText(L"Choice"), kChoiceColumn, kChoiceWidth, kChoiceWidth, kChoiceWidth, flags);
    header.addColumn(typeTitle, kBinaryTypeColumn, typeWidth, typeWidth, typeWidth, flags);
    header.addListener(this);

    // The element type is spelled out because the members are of different classes, from which a
    // braced list cannot deduce a common pointer type.
    for (juce::Component* child : std::initializer_list<juce::Component*>{
             &titleLabel_, &batchButton_, &typeLabel_, &applyTypeCombo_, &table_, &cancelButton_, &okButton_})
        addAndMakeVisible(child);
    for (juce::Button* button : {&batchButton_, &cancelButton_, &okButton_})
        button->addListener(this);
    // With only mandatory records, or none at all, a batch choice could change nothing.
    batchButton_.setEnabled(std::any_of(records_.begin(), records_.end(),
                                        [](const ZelBinariesToDAM& record) { return !record.mandatory; }));
    setSize(520, 380);
}

InsertImagesDialogComp::~InsertImagesDialogComp()
{
    for (juce::Button* button : {&batchButton_, &cancelButton_, &okButton_})
        button->removeListener(this);
    applyTypeCombo_.removeListener(this);
    table_.getHeader().removeListener(this);
    // The table keeps a pointer to this dialog as its model and is destroyed after this body has
    // run, so the pointer is cleared first.
    table_.setModel(nullptr);
}

juce::String InsertImagesDialogComp::MessageWithFileName(const wchar_t* message, const std::wstring& fileName)
{
    std::wstring text = Translate(message);
    // Only the first {} is replaced, and the file name goes in as plain text, so braces in a name
    // do no harm. A translation without {} is shown unchanged.
    if (const std::size_t at = text.find(L"{}"); at != std::wstring::npos)
        text.replace(at, 2, fileName);
    return juce::String(text.c_str());
}

bool InsertImagesDialogComp::IsRow(int row) const
{
    // Cell components start with row -1; the setters that use this test ignore such a row instead
    // of indexing the records with it.
    return row >= 0 && row < rowCount_ && row < static_cast<int>(records_.size());
}

int InsertImagesDialogComp::GetChoice(int row) const
{
    return IsRow(row) ? records_[static_cast<std::size_t>(row)].choice : 0;
}

void InsertImagesDialogComp::SetChoice(int row, int choice)
{
    if (!IsRow(row))
        return;
    ZelBinariesToDAM& record = records_[static_cast<std::size_t>(row)];
    // For a mandatory record the requested value is dropped: the -1 of "ignore all" is stored as
    // 1.
    record.choice = record.mandatory ? 1 : choice;
}

void InsertImagesDialogComp::SetBinaryType(int row, int binaryType)
{
    // Any id is stored, for mandatory rows too; whether it is a listed type is checked in
    // Validate.
    if (IsRow(row))
        records_[static_cast<std::size_t>(row)].binaryType = binaryType;
}

void InsertImagesDialogComp::RefreshRows()
{
    // updateContent makes the table call refreshComponentForCell again, which loads the new values
    // into the cell components; repaint covers the cells drawn by paintCell.
    table_.updateContent();
    table_.repaint();
}

void InsertImagesDialogComp::BatchChoice()
{
    juce::PopupMenu menu;
    menu.addItem(1, TranslatedText(L"Choose \"insert all\"."));
    menu.addItem(2, TranslatedText(L"Choose \"ignore all\"."));
    menu.addItem(3, TranslatedText(L"Choose \"none all\"."));
    const int chosen = GetModalService().ShowMenu(menu);
    if (chosen < 1 || chosen > 3)
        return;
    // Menu items 1, 2 and 3 become the stored choices 1 (insert), -1 (ignore) and 0 (none).
    const int choice = chosen == 1 ? 1 : (chosen == 2 ? -1 : 0);
    for (int row = 0; row < rowCount_; ++row)
        SetChoice(row, choice);
    RefreshRows();
}

// Stops at the first row at fault, selects it and names its file, so the user corrects one row per
// press of OK. An empty list passes.
bool InsertImagesDialogComp::Validate()
{
    const auto fail = [this](int row, const wchar_t* message) {
        table_.selectRow(row, false, true);
        ShowMessageBox(2, "Zel", MessageWithFileName(message, records_[static_cast<std::size_t>(row)].fileName));
        return false;
    };
    for (int row = 0; IsRow(row); ++row) {
        const ZelBinariesToDAM& record = records_[static_cast<std::size_t>(row)];
        if (record.mandatory && record.choice != 1)
            return fail(row, kMandatoryMessage);
        // Only images to be inserted need a type: an optional row with choice 0 or -1 passes
        // without one.
        if ((record.mandatory || record.choice == 1) && !IsListedFileType(record.binaryType))
            return fail(row, L"The exchange file name '{}' does not have the binary type selected.");
    }
    return true;
}

void InsertImagesDialogComp::resized()
{
    titleLabel_.setBounds(15, 16, 250, 22);
    batchButton_.setBounds(370, 14, 140, 24);
    typeLabel_.setBounds(15, 48, 130, 22);
    applyTypeCombo_.setBounds(150, 45, 360, 24);
    table_.setBounds(10, 85, kTableWidth, 250);
    cancelButton_.setBounds(430, 348, 80, 24);
    okButton_.setBounds(340, 348, 80, 24);
}

void InsertImagesDialogComp::buttonClicked(juce::Button* button)
{
    if (button == &batchButton_) {
        BatchChoice();
        return;
    }
    int result = 0;
    if (button == &okButton_) {
        // A failed check returns before EndDialog, so the dialog stays open with the row at fault
        // selected.
        if (!Validate())
            return;
        result = 1;
    } else if (button != &cancelButton_) {
        return;
    }
    if (VyDialogManager* manager = GetDialogManager())
        manager->EndDialog(result);
}

void InsertImagesDialogComp::mouseDown(const juce::MouseEvent&)
{
    table_.deselectAllRows();
}

void InsertImagesDialogComp::comboBoxChanged(juce::ComboBox* combo)
{
    if (combo != &applyTypeCombo_)
        return;
    const int binaryType = applyTypeCombo_.getSelectedId();
    // A JUCE combo box reports 0 when nothing is selected; the rows then keep their types.
    if (binaryType == 0)
        return;
    // Overwrites the type of each row, mandatory ones and those set singly included.
    for (int row = 0; row < rowCount_; ++row)
        SetBinaryType(row, binaryType);
    RefreshRows();
}

int InsertImagesDialogComp::getNumRows()
{
    return rowCount_;
}

void InsertImagesDialogComp::paintRowBackground(juce::Graphics& g, int row, int, int, bool selected)
{
    if (selected)
        g.fillAll(table_.findColour(ZelLookAndFeel::SelectedRowColourId));
    else
        g.fillAll(table_.findColour(row % 2 != 0 ? ZelLookAndFeel::OddRowColourId : ZelLookAndFeel::EvenRowColourId));
}

void InsertImagesDialogComp::paintCell(juce::Graphics& g, int row, int column, int width, int height, bool)
{
    // The other two columns are filled by the components from refreshComponentForCell.
    if (!IsRow(row) || (column != kFileNameColumn && column != kPageColumn))
        return;
    const ZelBinariesToDAM& record = records_[static_cast<std::size_t>(row)];
    const std::wstring& text = column == kFileNameColumn ? record.fileName : record.pageName;
    g.setColour(table_.findColour(ZelLookAndFeel::DefaultTextColourId));
    // Inside the cell with a margin on either side: a name too long for it ends in an ellipsis that
    // shows whole, instead of running under the next column.
    g.drawText(juce::String(text.c_str()), kCellTextLeft, 8, std::max(0, width - kCellTextLeft - kCellTextRight), height,
               juce::Justification::topLeft, true);
}

// The table hands over the cell's current component and uses the one returned, so a component that
// is not returned has to be deleted here.
juce::Component* InsertImagesDialogComp::refreshComponentForCell(int row, int column, bool, juce::Component* existing)
{
    if (!IsRow(row) || (column != kChoiceColumn && column != kBinaryTypeColumn)) {
        delete existing;
        return nullptr;
    }
    const ZelBinariesToDAM& record = records_[static_cast<std::size_t>(row)];
    if (column == kChoiceColumn) {
        // The cast gives null both for an empty cell and for a component of the other kind;
        // deleting a null pointer is harmless, so both cases share one branch.
        auto* choice = dynamic_cast<ToggleButtonGroupComp*>(existing);
        if (choice == nullptr) {
            delete existing;
            choice = new ToggleButtonGroupComp(*this);
        }
        choice->SetRowAndColumn(row, column);
        choice->ShowChoice(GetChoice(row));
        // Set on each call, because a reused component may come from a row with the other
        // mandatory state.
        choice->setEnabled(!record.mandatory);
        return choice;
    }
    auto* type = dynamic_cast<ComboBoxCustomComp*>(existing);
    if (type == nullptr) {
        delete existing;
        type = new ComboBoxCustomComp(*this);
    }
    // The row is set before the value, so a reused combo box reports later selections for this row
    // and not for its former one.
    type->SetRowAndColumn(row, column);
    type->ShowBinaryType(record.binaryType);
    return type;
}

void InsertImagesDialogComp::backgroundClicked(const juce::MouseEvent&)
{
    // Reached by a click in the table's empty area, as mouseDown is by one on the dialog itself.
    table_.deselectAllRows();
}

// The header listener interface demands these callbacks. Nothing is done in them, so the records
// keep their order and row numbers stay valid as indices.
void InsertImagesDialogComp::tableColumnsChanged(juce::TableHeaderComponent*) {}

void InsertImagesDialogComp::tableColumnsResized(juce::TableHeaderComponent*) {}

void InsertImagesDialogComp::tableSortOrderChanged(juce::TableHeaderComponent*) {}
