#pragma once
// The dialog in which a check-in moves its pages and editorial items on to other workflow stages.

#include "ui/toolkit/VyJuceDialogComponent.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class ZelBoxLayoutManager;

/**
    Two tables, "Pages Table" and "EIs Table", under the labels "Pages" and "Information entities",
    and the buttons "btOk" ("Check In with These Stages": Return, the keyboard focus when shown) and
    "btCancel" ("Check In without Changing Stages": Escape); 550 x 340. Each row is a page or EI of
    the check-in whose stage the user may change, with a combo box offering the stages its
    configuration unit allows next (the current one included); Tab reaches the combo boxes and the
    arrow keys change their stage.

    The rows are read from the server when the dialog is built: only pages open in a page document
    and objects whose stage the user may change get a row. HasRows tells whether showing it is worth
    it. "btOk" ends the run with 1; "btCancel" or closing it any other way ends it with 0 (no stage
    changes: the check-in goes on all the same). The caller
    reads the chosen stages with the Collect functions before destroying the dialog. Message thread
    only; not copyable.
*/
class ZelChangeStageDialog : public VyJuceDialogComponent
{
public:
    /** One page or EI row. */
    struct DataInfo
    {
        int id = 0;
        /** The stage chosen in the dialog; starts as the current stage. */
        int stage = 0;
        /** The page's number, or the EI's name. */
        std::wstring text;
        int startingStage = 0;
    };

    class StageTableListBoxModel;
    class StageComboBox;

    /** Reads the rows of the pages and EIs of the open page document with the server id. */
    ZelChangeStageDialog(int documentId, const std::set<int>& pageIds, const std::set<int>& eiIds);
    ~ZelChangeStageDialog() override;

    bool HasRows() const;
    /** Adds id and stage of each page row whose stage was changed; an id already in the map keeps
        its stage. */
    void CollectPageStageChanges(std::map<int, int>& changes) const;
    /** The same for the EI rows. */
    void CollectEiStageChanges(std::map<int, int>& changes) const;

    // Row accessors; an index out of range gives an empty string or 0.
    std::wstring GetPageText(int row) const;
    int GetPageStage(int row) const;
    std::wstring GetEiIdText(int row) const;
    std::wstring GetEiName(int row) const;
    int GetEiStage(int row) const;
    int GetEiId(int row) const;
    int GetPageId(int row) const;
    void SetPageStage(int row, int stage);
    void SetEiStage(int row, int stage);

    const std::vector<DataInfo>& GetPageRows() const { return pageRows_; }
    const std::vector<DataInfo>& GetEiRows() const { return eiRows_; }
    juce::TableListBox& GetPagesTable();
    juce::TableListBox& GetEisTable();

    void resized() override;

private:
    void LoadRows(int documentId, const std::set<int>& pageIds, const std::set<int>& eiIds);

    std::unique_ptr<ZelBoxLayoutManager> layout_;
    std::unique_ptr<juce::Label> pagesLabel_;
    std::unique_ptr<juce::Label> eisLabel_;
    std::unique_ptr<juce::TableListBox> pagesTable_;
    std::unique_ptr<juce::TableListBox> eisTable_;
    std::unique_ptr<StageTableListBoxModel> pagesModel_;
    std::unique_ptr<StageTableListBoxModel> eisModel_;
    std::vector<DataInfo> pageRows_;
    std::vector<DataInfo> eiRows_;

    JUCE_DECLARE_NON_COPYABLE(ZelChangeStageDialog)
};
