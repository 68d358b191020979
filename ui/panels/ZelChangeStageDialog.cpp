/*
 * Asks the server for the stages of the checked-in pages and EIs and lets the user pick a next
 * stage for each row. LoadRows fills pageRows_ and eiRows_ once, during construction; two table
 * models then read them through the dialog's row accessors. A combo box in each stage cell writes
 * its choice straight back into the row, beside the untouched starting stage. After the run the
 * caller collects the rows where the two stages differ. The stage lists belong to ZelCEManager and
 * are held by pointer, so they must outlive the tables.
 */
#include "ui/panels/ZelChangeStageDialog.h"

#include "common/VyTranslations.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPage.h"
#include "session/ZelCEManager.h"
#include "session/ZelPageStageData.h"
#include "session/ZelPrivileges.h"
#include "session/ZelServerCall.h"
#include "session/ZelValidNextStageData.h"
#include "soap/Commands/SCGetObjectStageInfo.h"
#include "soap/Commands/SDObjectStageInfo.h"
#include "ui/toolkit/ZelBoxLayoutManager.h"
#include "ui/toolkit/ZelLookAndFeel.h"
#include "ui/toolkit/VyListRowBackground.h"
#include "ui/toolkit/ZelComboBox.h"

#include <algorithm>
#include <string>
#include <utility>

namespace
{

// Object kinds: written into each request record and read back from each result row, where they
// decide which table the row joins.
constexpr int kStagePageKind = 5;
constexpr int kStageEiKind = 6;
// LoadRows passes this type both when it looks up the document and when it looks up each page.
constexpr int kPageDocumentType = 1;
// Moving pages, and EIs, out of a stage.
constexpr int kPageStagePrivilege = 104;
constexpr int kEiStagePrivilege = 1100;

// These are column ids, not positions: the EI table shows Name (3) before Stage (2). JUCE does not
// accept 0 as a column id.
constexpr int kNumberColumn = 1;
constexpr int kStageColumn = 2;
constexpr int kNameColumn = 3;

// One table that allows the move is enough, and an empty list allows none. The stage a row already
// has gets no special treatment: it is offered when a table accepts the pair with from equal to
// to.
bool AcceptsStageMove(const std::vector<ZelValidNextStageData>& tables, int from, int to)
{
    return std::any_of(tables.begin(), tables.end(), [&](const ZelValidNextStageData& table) {
        return table.IsValidTransition({from, to});
    });
}

std::unique_ptr<juce::Label> MakeStageLabel(const char* componentName, const wchar_t* text)
{
    auto label = std::make_unique<juce::Label>(componentName, juce::String(Translate(text).c_str()));
    label->setFont(juce::Font(15.0f));
    label->setJustificationType(juce::Justification::centredLeft);
    label->setEditable(false);
    return label;
}

// The id given here is what the model later receives as the column when it paints or refreshes a
// cell.
void AddStageColumn(juce::TableListBox& table, const juce::String& text, int id, int width, int minWidth,
                    int maxWidth)
{
    table.getHeader().addColumn(text, id, width, minWidth, maxWidth,
                                juce::TableHeaderComponent::defaultFlags);
}

/** A table that leaves Return to the dialog: the list box would take it (pressed with a row
    selected, and its state change with the focus anywhere in the table) and the dialog's default
    button would never see it. */
class StageTable final : public juce::TableListBox
{
public:
    using juce::TableListBox::TableListBox;

    // Returning false tells JUCE that the key was not used, so it travels on to the parent
    // components and reaches the dialog.
    bool keyPressed(const juce::KeyPress& key) override
    {
        return !key.isKeyCode(juce::KeyPress::returnKey) && juce::TableListBox::keyPressed(key);
    }
    // This callback carries no key, so the keyboard itself is asked whether Return is down at the
    // moment.
    bool keyStateChanged(bool isKeyDown) override
    {
        return !juce::KeyPress::isKeyCurrentlyDown(juce::KeyPress::returnKey) &&
               juce::TableListBox::keyStateChanged(isKeyDown);
    }
};

} // namespace

/** The editor of one row's stage: a combo box filling the cell less 2 pixels on each side. Tab reaches
    it, the arrow keys change the stage, Space opens its list and Return is left to the dialog. */
class ZelChangeStageDialog::StageComboBox : public juce::Component, public juce::ComboBox::Listener
{
public:
    // The pages flag is fixed for life and selects which of the dialog's two row lists a choice is
    // written to.
    StageComboBox(ZelChangeStageDialog& dialog, bool pages) : dialog_(dialog), pages_(pages)
    {
        combo_.setWantsKeyboardFocus(true);
        combo_.addListener(this);
        addAndMakeVisible(combo_);
    }
    ~StageComboBox() override { combo_.removeListener(this); }

    juce::ComboBox& GetComboBox() { return combo_; }
    // The table reuses editors for other rows while scrolling, so the row is set again at each
    // refill and must not be taken as permanent.
    void SetRow(int row) { row_ = row; }

    void resized() override { combo_.setBounds(getLocalBounds().reduced(2)); }
    // Stores the choice in the row at once; there is no separate apply step. It runs for changes
    // that send a notification, which Fill avoids when it rebuilds the list.
    void comboBoxChanged(juce::ComboBox*) override
    {
        if (pages_)
            dialog_.SetPageStage(row_, combo_.getSelectedId());
        else
            dialog_.SetEiStage(row_, combo_.getSelectedId());
    }

private:
    ZelChangeStageDialog& dialog_;
    ZelComboBox combo_{"cbStage"};
    // No row until Fill has run; the dialog's setters ignore -1.
    int row_ = -1;
    const bool pages_;
};

/** The rows of one table, read from the dialog, with the stages of the document's configuration
    unit (owned by ZelCEManager) once the rows are loaded. */
class ZelChangeStageDialog::StageTableListBoxModel : public juce::TableListBoxModel
{
public:
    StageTableListBoxModel(ZelChangeStageDialog& dialog, bool pages) : dialog_(dialog), pages_(pages) {}

    // Set after construction because the table itself takes the model as a constructor argument.
    // Until then paintCell draws nothing.
    void SetTable(juce::TableListBox* table) { table_ = table; }
    // Keeps the addresses without copying, so both containers must stay alive and in place for as
    // long as the model is used. Until this is called the stage names are empty and the combo
    // boxes get no entries.
    void SetPageStages(const std::map<int, ZelPageStageData>* stages, const std::vector<ZelValidNextStageData>* next)
    {
        pageStages_ = stages;
        validNext_ = next;
    }
    void SetEiStages(const std::vector<ZelEiStageData>* stages, const std::vector<ZelValidNextStageData>* next)
    {
        eiStages_ = stages;
        validNext_ = next;
    }

    int getNumRows() override
    {
        return static_cast<int>(pages_ ? dialog_.GetPageRows().size() : dialog_.GetEiRows().size());
    }

    // Gives the text by column id. The page table has no Name column, and an unknown column or a
    // row out of range yields an empty string.
    juce::String GetCellText(int row, int column) const
    {
        if (column == kNumberColumn)
            return juce::String((pages_ ? dialog_.GetPageText(row) : dialog_.GetEiIdText(row)).c_str());
        if (column == kStageColumn)
            return juce::String(StageName(pages_ ? dialog_.GetPageStage(row) : dialog_.GetEiStage(row)).c_str());
        if (column == kNameColumn && !pages_)
            return juce::String(dialog_.GetEiName(row).c_str());
        return {};
    }

    void paintRowBackground(juce::Graphics& g, int row, int width, int height, bool selected) override
    {
        PaintRowBackground(g, table_, row, width, height, selected, true);
    }

    void paintCell(juce::Graphics& g, int row, int column, int width, int height, bool) override
    {
        if (table_ == nullptr)
            return;
        const juce::Colour text = table_->findColour(ZelLookAndFeel::DefaultTextColourId, false);
        g.setColour(text);
        // The text is inset by 2 pixels on each side: a cell 110 wide leaves 106 for it, and
        // longer text is cut off with an ellipsis.
        g.drawText(GetCellText(row, column), 2, 0, width - 4, height, juce::Justification::centredLeft, true);
        g.setColour(text.withAlpha(0.2f));
        // A faint line one pixel high along the bottom edge separates the rows.
        g.fillRect(0, height - 1, width, 1);
    }

    // JUCE hands over the cell's former component, which must be either returned or deleted here.
    // Returning null leaves the cell to paintCell alone, as for the number and name columns.
    juce::Component* refreshComponentForCell(int row, int column, bool, juce::Component* existing) override
    {
        if (column != kStageColumn)
        {
            delete existing;
            return nullptr;
        }
        // The cast gives null both for a missing component and for one of another type; deleting a
        // null pointer is harmless, so one branch serves both.
        auto* editor = dynamic_cast<StageComboBox*>(existing);
        if (editor == nullptr)
        {
            delete existing;
            editor = new StageComboBox(dialog_, pages_);
        }
        // A reused editor still holds the entries and row of its previous use, so it is refilled
        // on each refresh.
        Fill(*editor, row);
        return editor;
    }

private:
    // Looks a stage id up in the page map or, for EIs, by a linear search of the vector. An
    // unknown id, or lists not yet set, gives an empty name.
    std::wstring StageName(int stageId) const
    {
        if (pages_)
        {
            if (pageStages_ == nullptr)
                return {};
            const auto found = pageStages_->find(stageId);
            return found != pageStages_->end() ? found->second.GetName() : std::wstring();
        }
        if (eiStages_ == nullptr)
            return {};
        for (const ZelEiStageData& stage : *eiStages_)
        {
            if (stage.GetId() == stageId)
                return stage.GetName();
        }
        return {};
    }

    // Rebuilds the combo box for the row from the stages that its chosen stage may move to. With
    // stages 3, 5 and 7, a row at 3 and the moves 3 to 3 and 3 to 5 allowed, the list holds 3 and
    // 5.
    void Fill(StageComboBox& editor, int row) const
    {
        juce::ComboBox& combo = editor.GetComboBox();
        // Silent on purpose of safety for the data: the editor may still carry its previous row,
        // and a notification would write the emptied selection, id 0, into that row.
        combo.clear(juce::dontSendNotification);
        // This is the stage chosen so far, not the starting stage, so a refill after a choice
        // tests the moves from the chosen one.
        const int current = pages_ ? dialog_.GetPageStage(row) : dialog_.GetEiStage(row);
        if (validNext_ != nullptr && pages_ && pageStages_ != nullptr)
        {
            std::vector<ZelPageStageData> kept;
            for (const auto& [id, stage] : *pageStages_)
            {
                if (AcceptsStageMove(*validNext_, current, id))
                    kept.push_back(stage);
            }
            // The map runs in id order; a stable sort keeps that order among stages that
            // PageStageOrderLess treats as equal. The sort works on copies, so the manager's map
            // is untouched.
            std::stable_sort(kept.begin(), kept.end(), PageStageOrderLess);
            for (const ZelPageStageData& stage : kept)
                combo.addItem(juce::String(stage.GetName().c_str()), stage.GetId());
        }
        if (validNext_ != nullptr && !pages_ && eiStages_ != nullptr)
        {
            // EI stages keep the order of the manager's list.
            for (const ZelEiStageData& stage : *eiStages_)
            {
                if (AcceptsStageMove(*validNext_, current, stage.GetId()))
                    combo.addItem(juce::String(stage.GetName().c_str()), stage.GetId());
            }
        }
        editor.SetRow(row);
        // Silent as well, since showing the stored stage is not a choice by the user. If the stage
        // is not among the entries, the box shows no selection and the row keeps its stage.
        combo.setSelectedId(current, juce::dontSendNotification);
    }

    ZelChangeStageDialog& dialog_;
    const bool pages_;
    const std::map<int, ZelPageStageData>* pageStages_ = nullptr;
    const std::vector<ZelEiStageData>* eiStages_ = nullptr;
    const std::vector<ZelValidNextStageData>* validNext_ = nullptr;
    juce::TableListBox* table_ = nullptr;
};

// The order matters: the models exist before the tables that take them, the tables and their
// columns before LoadRows refreshes them, and the size comes last so that resized finds the layout
// and its children in place.
ZelChangeStageDialog::ZelChangeStageDialog(int documentId, const std::set<int>& pageIds, const std::set<int>& eiIds)
    : VyJuceDialogComponent(3)
{
    layout_ = std::make_unique<ZelBoxLayoutManager>(ZelBoxLayoutManager::Vertical);
    // The check-in goes on however the dialog ends: the buttons say what becomes of the stages.
    for (auto [button, text] : {std::pair{GetOkButton(), L"Check In with These Stages"},
                                std::pair{GetCancelButton(), L"Check In without Changing Stages"}})
    {
        button->setButtonText(juce::String(Translate(text).c_str()));
        button->changeWidthToFitText(GetButtonHeight());
        // A button is at least the standard width and grows with its translated text.
        button->setSize(std::max(button->getWidth(), GetButtonWidth()), GetButtonHeight());
    }
    // The first button takes the keyboard when the dialog shows; Tab goes on to the second, then
    // through the tables and their stages.
    GetOkButton()->setExplicitFocusOrder(1);
    GetCancelButton()->setExplicitFocusOrder(2);
    pagesLabel_ = MakeStageLabel("lbPages", L"Pages");
    eisLabel_ = MakeStageLabel("lbEIs", L"Information entities");
    pagesModel_ = std::make_unique<StageTableListBoxModel>(*this, true);
    eisModel_ = std::make_unique<StageTableListBoxModel>(*this, false);
    pagesTable_ = std::make_unique<StageTable>("Pages Table", pagesModel_.get());
    eisTable_ = std::make_unique<StageTable>("EIs Table", eisModel_.get());
    pagesModel_->SetTable(pagesTable_.get());
    eisModel_->SetTable(eisTable_.get());
    AddStageColumn(*pagesTable_, juce::String(Translate(L"Zel Number").c_str()), kNumberColumn, 170, 50, 550);
    AddStageColumn(*pagesTable_, "Stage", kStageColumn, 330, 45, 445);
    AddStageColumn(*eisTable_, "EI Number", kNumberColumn, 110, 50, 550);
    AddStageColumn(*eisTable_, "Name", kNameColumn, 200, 45, 445);
    AddStageColumn(*eisTable_, "Stage", kStageColumn, 200, 45, 445);
    for (juce::Component* child : std::initializer_list<juce::Component*>{
             pagesLabel_.get(), pagesTable_.get(), eisLabel_.get(), eisTable_.get()})
        addAndMakeVisible(*child);

    const int labelFlags = ZelLayoutManager::Expand | ZelLayoutManager::AllBorders;
    layout_->Add(pagesLabel_.get(), 0, labelFlags, 3);
    layout_->Add(pagesTable_.get(), 1, ZelLayoutManager::Expand | ZelLayoutManager::AllBorders, 2);
    layout_->Add(eisLabel_.get(), 0, labelFlags, 3);
    layout_->Add(eisTable_.get(), 1, ZelLayoutManager::Expand | ZelLayoutManager::AllBorders, 2);

    LoadRows(documentId, pageIds, eiIds);
    setSize(550, 340);
}

// Without the explicit resets, members would be destroyed in reverse order of declaration, which
// puts the models before the tables that still point to them.
ZelChangeStageDialog::~ZelChangeStageDialog()
{
    // The tables hold the cell editors and refer to the models: they go first.
    pagesTable_.reset();
    eisTable_.reset();
}

// False when the document is not open, both id sets were empty, the server call failed, or no
// returned object passed the checks in LoadRows.
bool ZelChangeStageDialog::HasRows() const
{
    return !pageRows_.empty() || !eiRows_.empty();
}

namespace
{

// Compares the end state with the start, not the steps between: a row moved from 3 to 5 and back
// to 3 is not reported, one left at 5 is added as its id with stage 5.
void CollectChangedStages(const std::vector<ZelChangeStageDialog::DataInfo>& rows, std::map<int, int>& changes)
{
    for (const ZelChangeStageDialog::DataInfo& row : rows)
    {
        if (row.stage != row.startingStage)
            changes.emplace(row.id, row.stage);
    }
}

// Bounds check shared by the row getters. The pointer refers into the vector, so it must not be
// kept across a change of the rows.
const ZelChangeStageDialog::DataInfo* StageRowAt(const std::vector<ZelChangeStageDialog::DataInfo>& rows, int row)
{
    return row >= 0 && row < static_cast<int>(rows.size()) ? &rows[static_cast<std::size_t>(row)] : nullptr;
}

} // namespace

void ZelChangeStageDialog::CollectPageStageChanges(std::map<int, int>& changes) const
{
    CollectChangedStages(pageRows_, changes);
}

void ZelChangeStageDialog::CollectEiStageChanges(std::map<int, int>& changes) const
{
    CollectChangedStages(eiRows_, changes);
}

std::wstring ZelChangeStageDialog::GetPageText(int row) const
{
    const DataInfo* info = StageRowAt(pageRows_, row);
    return info != nullptr ? info->text : std::wstring();
}

int ZelChangeStageDialog::GetPageStage(int row) const
{
    const DataInfo* info = StageRowAt(pageRows_, row);
    return info != nullptr ? info->stage : 0;
}

int ZelChangeStageDialog::GetPageId(int row) const
{
    const DataInfo* info = StageRowAt(pageRows_, row);
    return info != nullptr ? info->id : 0;
}

std::wstring ZelChangeStageDialog::GetEiIdText(int row) const
{
    const DataInfo* info = StageRowAt(eiRows_, row);
    return info != nullptr ? std::to_wstring(info->id) : std::wstring();
}

std::wstring ZelChangeStageDialog::GetEiName(int row) const
{
    const DataInfo* info = StageRowAt(eiRows_, row);
    return info != nullptr ? info->text : std::wstring();
}

int ZelChangeStageDialog::GetEiStage(int row) const
{
    const DataInfo* info = StageRowAt(eiRows_, row);
    return info != nullptr ? info->stage : 0;
}

int ZelChangeStageDialog::GetEiId(int row) const
{
    const DataInfo* info = StageRowAt(eiRows_, row);
    return info != nullptr ? info->id : 0;
}

// Changes the chosen stage alone; startingStage stays as loaded so that the collect step can tell
// the difference. The move is not checked here: the combo box offers just the accepted stages.
void ZelChangeStageDialog::SetPageStage(int row, int stage)
{
    if (row >= 0 && row < static_cast<int>(pageRows_.size()))
        pageRows_[static_cast<std::size_t>(row)].stage = stage;
}

void ZelChangeStageDialog::SetEiStage(int row, int stage)
{
    if (row >= 0 && row < static_cast<int>(eiRows_.size()))
        eiRows_[static_cast<std::size_t>(row)].stage = stage;
}

juce::TableListBox& ZelChangeStageDialog::GetPagesTable()
{
    return *pagesTable_;
}

juce::TableListBox& ZelChangeStageDialog::GetEisTable()
{
    return *eisTable_;
}

void ZelChangeStageDialog::resized()
{
    // The tables above the button strip; the two buttons, each as wide as its text, right-aligned.
    const int strip = GetButtonHeight() + 2 * GetMargin();
    // The tables end exactly where the buttons begin. With a button height of 20, a margin of 5
    // and a dialog height of 340, strip is 30, the layout gets 315 and top is 315 too. The lower
    // bound of 0 covers a dialog smaller than the strip.
    if (layout_ != nullptr)
        layout_->SetDimension(0, 0, getWidth(), std::max(getHeight() - strip + GetMargin(), 0));
    const int top = getHeight() - (GetButtonHeight() + GetMargin());
    int right = getWidth() - GetMargin();
    // Placed from the right, so Cancel is outermost. At width 550, margin 5 and a Cancel button
    // 200 wide, Cancel starts at 345 and the OK button ends at 340.
    for (juce::TextButton* button : {GetCancelButton(), GetOkButton()})
    {
        button->setTopLeftPosition(right - button->getWidth(), top);
        right -= button->getWidth() + GetMargin();
    }
}

// Fetches pages and EIs in one server call. Each early return leaves both lists empty, which
// HasRows then reports.
void ZelChangeStageDialog::LoadRows(int documentId, const std::set<int>& pageIds, const std::set<int>& eiIds)
{
    const KelDocument document = KelDocument::FindOpenDocument(documentId, kPageDocumentType);
    if (!document.IsValid() || (pageIds.empty() && eiIds.empty()))
        return;
    const int ceId = document.GetCeId();
    const int scopeId = document.GetPrivilegeScopeId();

    SCGetObjectStageInfo command;
    // Adds one record for each id, with the id in field 0 and the kind in field 1; the result rows
    // are read by the same two fields.
    const auto addRecords = [&command](const std::set<int>& ids, int kind) {
        for (int id : ids)
        {
            SDObjectStageInfo record;
            record.SetIntField0(id);
            record.SetIntField1(kind);
            command.AddRecordParam0(record);
        }
    };
    addRecords(pageIds, kStagePageKind);
    addRecords(eiIds, kStageEiKind);
    ZelServerCall call;
    if (!call.Execute(command))
        return;

    ZelCEManager& manager = ZelCEManager::GetInstance();
    // The stage lists are set before the tables are refreshed below, because that refresh can
    // already create and fill combo boxes.
    pagesModel_->SetPageStages(&manager.GetPageStages(ceId), &manager.GetValidNextPageStages(ceId));
    eisModel_->SetEiStages(&manager.GetEiStages(ceId), &manager.GetValidNextEIStages(ceId));
    const ZelPrivileges& privileges = ZelPrivileges::GetInstance();
    for (int i = 0; i < command.GetResultCount0(); ++i)
    {
        SDObjectStageInfo row;
        if (!command.GetStageInfo(i, row))
            continue;
        // Field 0 is the id and field 2 the current stage; for EIs, field 5 supplies the name.
        const int id = row.GetIntField0();
        const int stage = row.GetIntField2();
        if (row.GetIntField1() == kStagePageKind)
        {
            KelPage page;
            KelDocument pageDocument;
            KelDocument::FindOpenPageById(page, id, kPageDocumentType, pageDocument);
            // The privilege is tested for the stage the page is in now, within the document's unit
            // and scope. A page that is not open gives an invalid KelPage and gets no row.
            if (page.IsValid() && privileges.HasStagePrivilege(kPageStagePrivilege, stage, ceId, scopeId))
                pageRows_.push_back({id, stage, std::to_wstring(page.GetPageNumber()), stage});
        }
        else if (row.GetIntField1() == kStageEiKind)
        {
            // The stage goes in twice, as the chosen and as the starting stage, so a fresh row
            // counts as unchanged.
            if (privileges.HasStagePrivilege(kEiStagePrivilege, stage, ceId, scopeId))
                eiRows_.push_back({id, stage, row.GetStringField5(), stage});
        }
    }
    // The tables do not watch the vectors; this makes them ask for the row count again and build
    // the visible cells.
    pagesTable_->updateContent();
    eisTable_->updateContent();
}
