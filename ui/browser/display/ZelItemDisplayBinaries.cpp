/*
 * Presents binaries in six columns, finds their picture files on disk and runs their popup menu.
 * File type and stage are stored as ids and turned into names through ZelGlobalData, for display
 * as well as for sorting. Thumbnail and preview share one look-up that differs only in the data
 * field it reads. The menu first reduces the selection to a few yes-or-no facts, enables its
 * entries from them, and then passes the choice to ZelBinaryActions, which may be absent.
 */
#include "ui/browser/display/ZelItemDisplayBinaries.h"

#include <array>
#include <exception>
#include <string>

#include "common/VyFileUtils.h"
#include "common/VyUserRepository.h"
#include "session/ZelGlobalData.h"
#include "session/ZelLoginData.h"
#include "ui/browser/JuceIcons.h"
#include "ui/browser/ZelBinaryActions.h"
#include "ui/browser/ZelItemBinary.h"
#include "ui/browser/ZelItemBusyClaim.h"
#include "ui/browser/display/ItemDisplayCompare.h"
#include "ui/browser/display/ItemDisplayText.h"
#include "ui/toolkit/VyModalService.h"

namespace {

juce::String BinaryFileTypeName(const ZelItemBinary& binary)
{
    // Uses find, so a file type id that is not in the map gives an empty name and leaves the map
    // unchanged.
    const auto& types = ZelGlobalData::GetInstance().GetBinaryFileTypes();
    const auto type = types.find(binary.GetData().fileTypeId);
    return type != types.end() ? ItemDisplayText(type->second.GetName()) : juce::String();
}

juce::String BinaryStageName(const ZelItemBinary& binary)
{
    return ItemDisplayText(
        ZelGlobalData::GetInstance().GetBinaryStageName(binary.GetData().fileTypeId, binary.GetData().stageId));
}

// The file named by the server in the thumbnails folder; empty unless the name is one plain
// component and a file is there.
std::wstring BinaryRepositoryFile(ZelItem* item, std::wstring ZelItemBinary::Data::*fileName)
{
    auto* binary = dynamic_cast<ZelItemBinary*>(item);
    if (binary == nullptr)
        return {};
    // The claim is held until the function returns, so it covers reading the name through the
    // reference below. When it can't be had, the item counts as having no picture for this call.
    const ZelItemBusyClaim claim(*binary);
    if (!claim.IsHeld())
        return {};
    const std::wstring& name = binary->GetData().*fileName;
    // getChildFile follows separators, parent steps and absolute paths, so any of these in the
    // name would lead out of the binaries folder.
    if (!IsPlainFileName(name))
        return {};
    std::wstring folder;
    // A folder that can't be determined is treated like a missing picture: the exception ends here
    // and the caller gets an empty path.
    try {
        folder = UserRepository().GetBinariesPath(true);
    } catch (const std::exception&) {
        return {};
    }
    const juce::File file = juce::File(juce::String(folder.c_str())).getChildFile(juce::String(name.c_str()));
    // existsAsFile is false for a directory too, so a folder of that name gives an empty answer.
    if (!file.existsAsFile())
        return {};
    // The wide pointer belongs to a temporary string, which lives just long enough for the
    // returned std::wstring to copy it.
    return file.getFullPathName().toWideCharPointer();
}

} // namespace

int ZelItemDisplayBinaries::GetColumnCount(int) const
{
    return 6;
}

juce::String ZelItemDisplayBinaries::GetColumnTitle(int column, int) const
{
    static const std::array<juce::String, 6> titles{ItemDisplayWord(L"Name"),           ItemDisplayWord(L"ID"),
                                                    ItemDisplayWord(L"Checked out by"), ItemDisplayWord(L"File name"),
                                                    ItemDisplayWord(L"File type"),      ItemDisplayWord(L"Stage")};
    return ItemDisplayColumnTitle(titles, column);
}

juce::String ZelItemDisplayBinaries::GetCellText(ZelItem* item, int column) const
{
    const auto* binary = dynamic_cast<const ZelItemBinary*>(item);
    if (binary == nullptr)
        return {};
    switch (column)
    {
    case 0: return ItemDisplayText(binary->GetName());
    case 1: return juce::String(binary->GetId());
    case 2: return ItemDisplayText(binary->GetCheckedOutBy());
    case 3: return ItemDisplayText(binary->GetFileName());
    case 4: return BinaryFileTypeName(*binary);
    case 5: return BinaryStageName(*binary);
    default: return {};
    }
}

int ZelItemDisplayBinaries::Compare(ZelItem* a, ZelItem* b, int column) const
{
    const auto* first = dynamic_cast<const ZelItemBinary*>(a);
    const auto* second = dynamic_cast<const ZelItemBinary*>(b);
    if (first == nullptr || second == nullptr)
        return 0;
    switch (column)
    {
    case 0: return CompareItemTexts(first->GetName(), second->GetName());
    case 1: return CompareItemNumbers(first->GetId(), second->GetId());
    case 2: return CompareItemTexts(first->GetCheckedOutBy(), second->GetCheckedOutBy());
    case 3: return CompareItemTexts(first->GetFileName(), second->GetFileName());
    // These two columns compare the names shown in the cells, not the ids behind them, so the
    // order matches what the user reads. A type without a known name compares as empty text.
    case 4:
    case 5: return CompareItemTexts(GetCellText(a, column), GetCellText(b, column));
    default: return 0;
    }
}

const std::wstring* ZelItemDisplayBinaries::GetSortText(ZelItem* item, int column) const
{
    // Only column 0 gives its text to the sorter; the other columns get null and are ordered
    // through Compare.
    return NameSortText<ZelItemBinary>(item, column);
}

const juce::Path& ZelItemDisplayBinaries::GetIcon(ZelItem*) const
{
    return JuceIcons::GetInstance().GetIcon(16);
}

std::wstring ZelItemDisplayBinaries::GetThumbnailFile(ZelItem* item) const
{
    return BinaryRepositoryFile(item, &ZelItemBinary::Data::thumbnailFileName);
}

std::wstring ZelItemDisplayBinaries::GetPreviewFile(ZelItem* item) const
{
    return BinaryRepositoryFile(item, &ZelItemBinary::Data::previewFileName);
}

namespace {

// The entries start at 1 because 0 is what a JUCE menu returns when nothing is chosen.
enum BinaryMenuEntry
{
    kBinaryEdit = 1,
    kBinaryEditWith = 2,
    kBinaryCheckIn = 3,
    kBinaryUndoCheckOut = 4,
    kBinaryAssignFile = 5,
    kBinaryDelete = 6,
};

// What the selection allows, from who has each binary checked out and their files.
struct BinaryMenuState
{
    bool allCheckedOut = false;
    bool allMine = false;
    bool allHaveFile = false;
};

// Each flag starts true for a non-empty selection, and the loop can only clear it, so a flag that
// is still true holds for every item. With user 7 and holders 7 and 4, allCheckedOut stays true
// and allMine becomes false; with holders 7 and 0, both become false. An empty selection starts
// with all three false.
BinaryMenuState ReadBinaryMenuState(ZelBinaryActions* actions, const std::vector<ZelItem*>& items)
{
    const bool any = !items.empty();
    BinaryMenuState state{any, any, any};
    const int me = ZelLoginData::GetInstance().GetUserId();
    for (ZelItem* item : items) {
        const auto* binary = dynamic_cast<const ZelItemBinary*>(item);
        if (binary == nullptr || actions == nullptr) {
            // One item of another class, or no actions object, clears all the flags. Later items
            // can't set them again.
            state = BinaryMenuState{};
            continue;
        }
        const int holder = actions->GetBinaryCheckedOutBy(item);
        // A holder id below 1 counts as not checked out.
        if (holder < 1)
            state.allCheckedOut = false;
        if (holder != me)
            state.allMine = false;
        if (binary->GetFileName().empty())
            state.allHaveFile = false;
    }
    return state;
}

void RunBinaryMenuEntry(ZelBinaryActions& actions, int entry, const std::vector<ZelItem*>& items, ZelItem* single)
{
    switch (entry)
    {
    case kBinaryEdit:
    case kBinaryEditWith: {
        // The string is declared outside the loop, so all the EditBinary calls get the same one
        // and a value left by one call is there for the next.
        std::wstring program;
        // Items of other classes are skipped, while the first binary for which EditBinary returns
        // false ends the run, leaving the rest untouched.
        for (ZelItem* item : items)
            if (dynamic_cast<ZelItemBinary*>(item) != nullptr && !actions.EditBinary(item, entry == kBinaryEditWith, program))
                return;
        return;
    }
    case kBinaryCheckIn: actions.CheckInBinary(single); return;
    case kBinaryUndoCheckOut: actions.UndoCheckOutBinary(single); return;
    case kBinaryAssignFile: actions.AssignEditableFile(single); return;
    case kBinaryDelete: actions.DeleteBinaries(items); return;
    // Takes the 0 of a menu closed without a choice, so nothing is run.
    default: return;
    }
}

} // namespace

void ZelItemDisplayBinaries::ShowPopupMenu(const std::vector<ZelItem*>& items)
{
    ZelBinaryActions* actions = ZelBinaryActions::Get();
    // Stays null unless the selection is exactly one item of kind 16. The entries that work on one
    // binary receive this pointer instead of the list.
    ZelItem* single = items.size() == 1 && items.front() != nullptr && items.front()->GetKind() == 16 ? items.front()
                                                                                                      : nullptr;
    const BinaryMenuState state = ReadBinaryMenuState(actions, items);
    const bool one = items.size() == 1;
    const bool registered = actions != nullptr;
    // Editing needs a file on every item and is refused when all are checked out but not all by
    // this user. One binary held by user 4 can't be edited by user 7; one held by nobody can.
    const bool canEdit = state.allHaveFile && !(state.allCheckedOut && !state.allMine);

    int chosen = 0;
    {
        // The lock covers building and showing the menu. The block ends before the command runs,
        // so the command is not run under this lock.
        const juce::MessageManagerLock lock;
        juce::PopupMenu menu;
        // Without an actions object the menu still appears, but with its entries disabled.
        menu.addItem(kBinaryEdit, ItemDisplayWord(L"Check out and edit"), registered && canEdit);
        menu.addItem(kBinaryEditWith, ItemDisplayWord(L"Check out and edit with..."), registered && canEdit);
        menu.addSeparator();
        menu.addItem(kBinaryCheckIn, ItemDisplayWord(L"Check in"),
                     registered && state.allMine && ZelBinaryActions::CanCheckInBinaries() && one);
        menu.addItem(kBinaryUndoCheckOut, ItemDisplayWord(L"Undo check out"),
                     registered && one && (state.allMine || ZelBinaryActions::CanUndoOthersCheckOut()));
        // This entry is for one binary that nobody has checked out and that has no file name yet.
        menu.addItem(kBinaryAssignFile, ItemDisplayWord(L"Assign editable file"),
                     registered && single != nullptr && !state.allCheckedOut && !state.allHaveFile);
        menu.addSeparator();
        menu.addItem(kBinaryDelete, ItemDisplayWord(L"Delete"),
                     registered && !state.allCheckedOut && ZelBinaryActions::CanDeleteBinaries());
        chosen = GetModalService().ShowMenu(menu);
    }
    if (actions != nullptr)
        RunBinaryMenuEntry(*actions, chosen, items, single);
}
