#pragma once
// The rows and rules of the PDF presets dialog, without a window.

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

/**
    The presets dialog's list: the server's PDF export presets in server order, then the host's
    flagged presets that the server does not know (a host preset of the same name, compared exactly,
    is listed once, as the server's). A row with version 0 is host-only (Add serves it), a row with a
    version above 0 is the server's (Edit serves it).

    Loading, Add and Edit talk to the server and the host's preset list synchronously; Edit shows a
    warning through the modal service when it fails. The dialog component draws the rows and passes
    the user's clicks on; everything it decides is decided here. Host main thread only; not copyable.
*/
class VyPresetsDialogModel
{
public:
    /** One listed preset. */
    struct Row
    {
        int id = 0;             // the server's preset id; 0 for a host-only preset
        juce::String name;      // shown
        std::wstring wideName;  // passed to the synchroniser
        int version = 0;        // the server's version; 0 for a host-only preset
        int hostIndex = -1;     // -1 for a server preset; else the position among the flagged host presets
    };

    /** Which of the dialog's two action buttons are enabled. */
    struct ButtonStates
    {
        bool add = false;
        bool edit = false;
    };

    /** The dialog's table columns. */
    static constexpr int kNameColumnId = 1;
    static constexpr int kVersionColumnId = 2;

    VyPresetsDialogModel() = default;
    VyPresetsDialogModel(const VyPresetsDialogModel&) = delete;
    VyPresetsDialogModel& operator=(const VyPresetsDialogModel&) = delete;

    /** Reads the rows again: the server's list (a failed request is reported by the server call and
        lists no server preset), then the host-only presets. */
    void LoadRows();

    int GetNumRows() const;
    /** The row at the index; null outside the rows. */
    const Row* GetRow(int row) const;
    const std::vector<Row>& GetRows() const { return rows_; }

    /** The buttons for the selection: both disabled when the last selected row is outside the rows
        or nothing is selected (first selected row negative); else by the first selected row's
        version. */
    ButtonStates GetButtonStates(int lastSelectedRow, int firstSelectedRow) const;

    /** Sorts the rows by column 1 (name, natural order, case ignored) or column 2 (version); forwards
        puts greater values first. Other columns leave the order alone. */
    void Sort(int columnId, bool forwards);

    /** Edits the row's server preset in the host's editor and sends it back; on failure a warning
        titled "Error editing preset: " and the error text. Then reloads, whatever happened (also
        without such a row). */
    void EditRow(int row);
    /** Sends the row's host preset to the server as a new preset, found in the host's list by its
        name; the result is not reported. Then reloads, whatever happened. */
    void AddRow(int row);

private:
    std::vector<Row> rows_;
};
