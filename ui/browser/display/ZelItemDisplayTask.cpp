/*
 * Presents tasks in a list and reassigns them when they are dragged from one user's list to
 * another's. Display and sorting share the column numbers, with some sort keys beyond the visible
 * columns. The drag description carries the source list's instance number, which lets a drop tell
 * its own list from others. While the drag hovers, the current selection decides on acceptance;
 * the drop then checks again, sends one command per task and runs the queries of the lists again
 * if something changed.
 */
#include "ui/browser/display/ZelItemDisplayTask.h"

#include <array>
#include <cstdint>

#include "common/VyDateUtils.h"
#include "session/ZelPrivileges.h"
#include "session/ZelServerCall.h"
#include "soap/Commands/SCAssignTask.h"
#include "ui/browser/ZelCurrentSelection.h"
#include "ui/browser/display/ItemDragAndDrop.h"
#include "ui/browser/list/VyItemsList.h"
#include "ui/toolkit/VyMessageBoxes.h"
#include "ui/browser/JuceIcons.h"
#include "ui/browser/ZelItemTask.h"
#include "ui/browser/display/ItemDisplayCompare.h"
#include "ui/browser/display/ItemDisplayText.h"
#include "ui/browser/menu/ZelMenuActionTask.h"

namespace {

// Day first and with the time: 5 March 2024, half past two in the afternoon, reads 05/03/2024
// 14:30.
juce::String TaskDateTime(const std::string& dateTime)
{
    return ItemDisplayText(FormatServerDateTime(dateTime, L"%d/%m/%Y %H:%M"));
}

// A value outside -1 to 1 gives an empty cell. Compare uses the raw number, so pending, rejected
// and accepted follow each other in that order.
juce::String TaskAcceptance(int acceptance)
{
    switch (acceptance)
    {
    case -1: return ItemDisplayWord(L"Pending");
    case 0: return ItemDisplayWord(L"Rejected");
    case 1: return ItemDisplayWord(L"Accepted");
    default: return {};
    }
}

// The order value as the task list sorts it: values below 1 as they are, others counting down.
std::int64_t TaskOrderKey(int value)
{
    // Reverses the positive values: 1 becomes 2147483646 and 2 becomes 2147483645, so 2 has the
    // smaller key. 0 and -5 stay as they are, below both. The 64-bit constant makes the whole
    // expression 64 bits wide.
    return value < 1 ? value : std::int64_t{2147483647} - value;
}

} // namespace

int ZelItemDisplayTask::GetColumnCount(int) const
{
    // Counts only the visible columns; the keys 11 to 13 in Compare have no title and no cell
    // text.
    return 10;
}

juce::String ZelItemDisplayTask::GetColumnTitle(int column, int) const
{
    static const std::array<juce::String, 10> titles{
        ItemDisplayWord(L"Name"),
        ItemDisplayWord(L"Identity code"),
        ItemDisplayWord(L"Realization (%)"),
        ItemDisplayWord(L"Accepted"),
        ItemDisplayWord(L"Assigner"),
        ItemDisplayWord(L"Receptor"),
        ItemDisplayWord(L"Wanted initial date/time"),
        ItemDisplayWord(L"End date/time"),
        ItemDisplayWord(L"Is obsolete"),
        ItemDisplayWord(L"ID"),
    };
    return ItemDisplayColumnTitle(titles, column);
}

juce::String ZelItemDisplayTask::GetCellText(ZelItem* item, int column) const
{
    const auto* task = dynamic_cast<const ZelItemTask*>(item);
    if (task == nullptr)
        return {};
    const ZelItemTask::Data& data = task->GetData();
    switch (column)
    {
    case 0: return ItemDisplayText(task->GetName());
    case 1: return ItemDisplayText(data.identityCode);
    case 2: return juce::String(data.realizationPercent);
    case 3: return TaskAcceptance(data.acceptance);
    case 4: return ItemDisplayText(task->GetAssignerName());
    case 5: return ItemDisplayText(task->GetReceptorName());
    case 6: return TaskDateTime(data.wantedInitialDate);
    // The column titled "End date/time" shows the wanted final date.
    case 7: return TaskDateTime(data.wantedFinalDate);
    case 8: return ItemDisplayWord(data.obsolete != 0 ? L"True" : L"False");
    case 9: return juce::String(task->GetId());
    default: return {};
    }
}

juce::Font ZelItemDisplayTask::GetCellFont(ZelItem* item, int column) const
{
    const auto* task = dynamic_cast<const ZelItemTask*>(item);
    // An item that is not a task takes the base font too, because the null test comes before the
    // receptor is read.
    if (task == nullptr || task->GetData().receptorId != 0)
        return ZelItemDisplay::GetCellFont(item, column);
    return juce::Font(12.0f, juce::Font::italic);
}

int ZelItemDisplayTask::Compare(ZelItem* a, ZelItem* b, int column) const
{
    const auto* first = dynamic_cast<const ZelItemTask*>(a);
    const auto* second = dynamic_cast<const ZelItemTask*>(b);
    if (first == nullptr || second == nullptr)
        return 0;
    const ZelItemTask::Data& one = first->GetData();
    const ZelItemTask::Data& other = second->GetData();
    switch (column)
    {
    case 0: return CompareItemTexts(first->GetName(), second->GetName());
    case 1: return CompareItemTexts(one.identityCode, other.identityCode);
    case 2: return CompareItemNumbers(one.realizationPercent, other.realizationPercent);
    case 3: return CompareItemNumbers(one.acceptance, other.acceptance);
    case 4:
        return CompareItemTexts(first->GetAssignerName(), second->GetAssignerName());
    case 5:
        return CompareItemTexts(first->GetReceptorName(), second->GetReceptorName());
    case 6:
        // Parsed dates are compared, since the shown text begins with the day and would put 01/02
        // before 31/01.
        return CompareItemNumbers(ParseServerDateTime(one.wantedInitialDate), ParseServerDateTime(other.wantedInitialDate));
    case 7: return CompareItemNumbers(ParseServerDateTime(one.wantedFinalDate), ParseServerDateTime(other.wantedFinalDate));
    case 8: return CompareItemNumbers(one.obsolete != 0, other.obsolete != 0);
    case 9: return CompareItemNumbers(first->GetId(), second->GetId());
    // From here on the keys lie beyond the visible columns; 10 is not used and falls to the
    // default, where all items are equal.
    case 11: return CompareItemNumbers(TaskOrderKey(one.orderValue), TaskOrderKey(other.orderValue));
    case 12: return CompareItemNumbers(one.sortKey1, other.sortKey1);
    case 13: return CompareItemNumbers(one.sortKey2, other.sortKey2);
    default: return 0;
    }
}

const std::wstring* ZelItemDisplayTask::GetSortText(ZelItem* item, int column) const
{
    return NameSortText<ZelItemTask>(item, column);
}

const juce::Path& ZelItemDisplayTask::GetIcon(ZelItem*) const
{
    return JuceIcons::GetInstance().GetIcon(12);
}

// Reassignment by drag and drop

namespace {

constexpr int kTaskKind = 12;
constexpr int kTaskAssignPrivilege = 1009;
// The instance number follows, as in "task_VyItemsList_3". The prefix alone recognises a task drag
// from any list; the full text identifies one list.
const char* const kTaskDragPrefix = "task_VyItemsList_";

// Used both when a drag starts and when ItemsDropped works out the target's own description, so
// the two texts can be compared directly.
juce::String TaskDragDescriptionOf(const VyItemsList& list)
{
    return ItemDragDescription(list, kTaskDragPrefix + juce::String(list.GetInstanceNumber()), kTaskKind);
}

// The task list in table mode whose table the drag came from; null for any other source.
VyItemsList* TaskDragSourceList(const juce::DragAndDropTarget::SourceDetails& details)
{
    // The source component is held weakly and may be gone, in which case get() gives null and so
    // does the cast. The list is reached as the model of its table.
    auto* table = dynamic_cast<juce::TableListBox*>(details.sourceComponent.get());
    auto* list = table != nullptr ? dynamic_cast<VyItemsList*>(table->getModel()) : nullptr;
    if (list == nullptr || list->GetItemKind() != kTaskKind || list->GetDisplayMode() != 0)
        return nullptr;
    return list;
}

} // namespace

juce::String ZelItemDisplayTask::GetDragDescription(VyItemsList& list) const
{
    return TaskDragDescriptionOf(list);
}

// Judges by the first item of the current selection, not by the drag details, so it relies on the
// selection still being the dragged tasks.
bool ZelItemDisplayTask::CanAcceptTaskDrop(const VyItemsList& source, const VyItemsList& target)
{
    const std::vector<ZelItem*>& selection = ZelCurrentSelection::GetInstance().GetSelection();
    const auto* task = selection.empty() ? nullptr : dynamic_cast<const ZelItemTask*>(selection.front());
    if (task == nullptr || &source == &target)
        return false;
    const int user = target.GetTaskUser();
    // User 0 means the target list belongs to no user, so there is nobody to assign to. A task
    // already held by that user is refused as well.
    return user != 0 && user != task->GetData().receptorId
           && ZelPrivileges::GetInstance().HasPrivilege(kTaskAssignPrivilege, 0, 0);
}

bool ZelItemDisplayTask::IsInterestedInDrag(const juce::DragAndDropTarget::SourceDetails& details,
                                            VyItemsList& target) const
{
    bool accept = false;
    if (target.GetDisplayMode() == 0 && target.GetItemKind() == kTaskKind
        && details.description.toString().startsWith(kTaskDragPrefix)) {
        const VyItemsList* source = TaskDragSourceList(details);
        accept = source != nullptr && CanAcceptTaskDrop(*source, target);
    }
    // Called for both answers, so that a refusal reaches the marker as well as an acceptance.
    target.SetDropMarker(accept, true);
    return accept;
}

void ZelItemDisplayTask::ItemsDropped(VyItemsList& target, const juce::DragAndDropTarget::SourceDetails& details,
                                      const std::vector<ZelItem*>& movedItems, ZelItem*, ZelItem*)
{
    const juce::String own = TaskDragDescriptionOf(target);
    const int user = target.GetTaskUser();
    // The target's own description means the drag began in this same list, where there is nothing
    // to reassign. User and privilege are tested again because the drop does not pass through
    // CanAcceptTaskDrop here.
    if (details.description.toString() == own || user == 0
        || !ZelPrivileges::GetInstance().HasPrivilege(kTaskAssignPrivilege, 0, 0))
        return;
    bool moved = false;
    for (ZelItem* item : movedItems) {
        const auto* task = dynamic_cast<const ZelItemTask*>(item);
        // Tasks the user already has are skipped one by one, since the acceptance test looked only
        // at the first.
        if (task == nullptr || task->GetData().receptorId == user)
            continue;
        ZelServerCall call;
        SCAssignTask command;
        command.SetIntParam0(task->GetId());
        command.SetIntParam1(user);
        // A failed call skips just this task; those assigned before it stay assigned and the loop
        // goes on.
        if (!call.Execute(command))
            continue;
        // True means the server refused the assignment, so the task is not counted as moved.
        if (command.GetResultBool0()) {
            // The name takes the place of "{}" as plain text: a translation's braces never reach a formatter.
            const juce::String text = ItemDisplayWord(
                L"One or more pages of tasks' elements: {} are checked out, so tasks can't be unassigned.");
            ShowMessageBox(3, ItemDisplayWord(L"Zel"),
                           text.replaceFirstOccurrenceOf("{}", ItemDisplayText(task->GetName())));
        } else {
            moved = true;
        }
    }
    // With every task skipped, failed or refused, the lists still show the right state and no
    // query is needed.
    if (!moved)
        return;
    target.RefreshQuery(nullptr);
    VyItemsList* source = TaskDragSourceList(details);
    // The source may be null if its table has gone or is no task list; the comparison keeps the
    // target from being queried twice.
    if (source != nullptr && source != &target)
        source->RefreshQuery(nullptr);
}

void ZelItemDisplayTask::ShowPopupMenu(const std::vector<ZelItem*>& items)
{
    ShowMenuOf<ZelMenuActionTask>(items);
}

std::unique_ptr<ZelMenuAction> ZelItemDisplayTask::CreateMenuAction() const
{
    return std::make_unique<ZelMenuActionTask>();
}

// Has to use the menu class that ShowPopupMenu shows, so that a command id is run by the menu it
// came from.
void ZelItemDisplayTask::ExecuteMenuCommand(int commandId, const std::vector<ZelItem*>& items,
                                          juce::ModifierKeys modifiers)
{
    ExecuteWith<ZelMenuActionTask>(commandId, items, modifiers);
}
