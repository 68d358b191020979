/*
 * Builds the preset list from the server's answer and the host's own list, and turns the table's
 * row numbers into sorting, button states, edits and uploads. All of this works on the one vector
 * rows_, which LoadRows rebuilds and Sort reorders in place, so a row number holds only until the
 * next of either. EditRow and AddRow act first and then reload, which drops an earlier sort order.
 */
#include "ui/shell/VyPresetsDialogModel.h"

#include "common/VyTranslations.h"
#include "commonclient/Presets/VyPresetSync.h"
#include "session/ZelServerCall.h"
#include "soap/Commands/SCGetPresets.h"
#include "soap/Commands/SDPresetInfo.h"
#include "ui/shell/VyPresetEditor.h"
#include "ui/toolkit/VyMessageBoxes.h"

#include <algorithm>
#include <set>

namespace {

constexpr int kEditWarningIcon = 2;

juce::String PresetText(const std::wstring& text)
{
    return juce::String(text.c_str());
}

} // namespace

void VyPresetsDialogModel::LoadRows()
{
    rows_.clear();
    // Only names of server presets that were really listed go in here. After a failed request the
    // set is empty, so every collected host name becomes a row.
    std::set<std::wstring> serverNames;
    {
        ZelServerCall call;
        SCGetPresets command;
        command.SetIntParam0(0);     // every preset
        command.SetBoolParam1(true); // names and versions, no preset files
        if (call.Execute(command, nullptr, true) && !command.HasError()) {
            for (int index = 0; index < command.GetResultCount0(); ++index) {
                SDPresetInfo info;
                if (!command.GetPreset(index, info))
                    continue;
                Row row;
                row.id = info.GetIntField0();
                row.wideName = info.GetStringField1();
                row.name = PresetText(row.wideName);
                row.version = info.GetIntField2();
                row.hostIndex = -1;
                serverNames.insert(row.wideName);
                rows_.push_back(std::move(row));
            }
        }
    }
    const std::vector<std::wstring> hostNames = VyPresetSync::CollectPresetNames(false);
    for (std::size_t index = 0; index < hostNames.size(); ++index) {
        if (serverNames.count(hostNames[index]) != 0)
            continue;
        Row row;
        row.wideName = hostNames[index];
        row.name = PresetText(row.wideName);
        // The index counts skipped names too: with host names Web, Print and Proof, and Print on
        // the server, Proof gets 2, not 1. The version stays 0, which enables Add.
        row.hostIndex = static_cast<int>(index);
        rows_.push_back(std::move(row));
    }
}

int VyPresetsDialogModel::GetNumRows() const
{
    return static_cast<int>(rows_.size());
}

const VyPresetsDialogModel::Row* VyPresetsDialogModel::GetRow(int row) const
{
    if (row < 0 || row >= GetNumRows())
        return nullptr;
    return &rows_[static_cast<std::size_t>(row)];
}

VyPresetsDialogModel::ButtonStates VyPresetsDialogModel::GetButtonStates(int lastSelectedRow,
                                                                          int firstSelectedRow) const
{
    // The version is read from the first selected row; the last one only has to exist. Version 3
    // gives Edit, version 0 gives Add.
    ButtonStates states;
    if (GetRow(lastSelectedRow) == nullptr)
        return states;
    if (const Row* selected = GetRow(firstSelectedRow)) {
        states.add = selected->version == 0;
        states.edit = selected->version > 0;
    }
    return states;
}

void VyPresetsDialogModel::Sort(int columnId, bool forwards)
{
    if (columnId == kNameColumnId) {
        // Both directions compare strictly, because std::sort needs false for equal names;
        // negating one comparison to get the other would break that.
        std::sort(rows_.begin(), rows_.end(), [forwards](const Row& a, const Row& b) {
            const int order = a.name.compareNatural(b.name, false);
            return forwards ? order > 0 : order < 0;
        });
    } else if (columnId == kVersionColumnId) {
        std::sort(rows_.begin(), rows_.end(), [forwards](const Row& a, const Row& b) {
            return forwards ? a.version > b.version : a.version < b.version;
        });
    }
}

void VyPresetsDialogModel::EditRow(int row)
{
    if (const Row* selected = GetRow(row)) {
        VyPresetEditor editor;
        if (editor.EditPreset(selected->id) == -1)
            ShowMessageBox(kEditWarningIcon, PresetText(Translate(L"Error editing preset: ") + editor.GetErrorText()),
                           {});
    }
    LoadRows();
}

void VyPresetsDialogModel::AddRow(int row)
{
    // The pointer leads into rows_, so the upload must be done with it before LoadRows clears the
    // vector.
    const Row* selected = GetRow(row);
    if (selected != nullptr && selected->hostIndex >= 0) {
        // The preset is found by its name in the host's whole list: the row's position counts only
        // the flagged presets.
        VyPresetSync(selected->wideName).UploadCurrentPreset();
    }
    LoadRows();
}
