#include "ui/browser/display/ZelItemDisplayPage.h"

#include "session/ZelPrivileges.h"
#include "ui/browser/ZelItemPage.h"
#include "ui/browser/display/ItemDragAndDrop.h"
#include "ui/browser/menu/ZelMenuActionPage.h"

void ZelItemDisplayPage::ShowPopupMenu(const std::vector<ZelItem*>& items)
{
    ShowMenuOf<ZelMenuActionPage>(items);
}

std::unique_ptr<ZelMenuAction> ZelItemDisplayPage::CreateMenuAction() const
{
    return std::make_unique<ZelMenuActionPage>();
}

void ZelItemDisplayPage::ExecuteMenuCommand(int commandId, const std::vector<ZelItem*>& items,
                                          juce::ModifierKeys modifiers)
{
    ExecuteWith<ZelMenuActionPage>(commandId, items, modifiers);
}

// Dragging and reordering

namespace {

constexpr int kPageDragKind = 5;
constexpr int kPageDragSortColumn = 0;
constexpr int kPageDragPrivilege = 35;
const char* const kPageDragDescription = "page_VyItemsList";

} // namespace

juce::String ZelItemDisplayPage::GetDragDescription(VyItemsList& list) const
{
    return ItemDragDescription(list, kPageDragDescription, kPageDragKind);
}

bool ZelItemDisplayPage::IsInterestedInDrag(const juce::DragAndDropTarget::SourceDetails& details,
                                            VyItemsList& target) const
{
    return AcceptReorderDrag(details, target, kPageDragKind, kPageDragDescription);
}

bool ZelItemDisplayPage::CanReorder(int sortColumn, const std::vector<ZelItem*>& selected) const
{
    if (sortColumn != kPageDragSortColumn || selected.empty())
        return false;
    const auto* page = dynamic_cast<const ZelItemPage*>(selected.front());
    return page != nullptr
           && ZelPrivileges::GetInstance().HasPrivilege(kPageDragPrivilege, page->GetCEId(),
                                                        page->GetData().listPrivilegeGroupId);
}
