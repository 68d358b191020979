/*
 * Supplies the neutral answers that a kind's display inherits until it overrides them, and the
 * menu steps the kinds share. A popup runs from ShowActionMenu, which fills and shows the menu,
 * through RunMenuCommand, which adds the modifier keys, to the virtual ExecuteMenuCommand. An
 * overriding ExecuteMenuCommand can then use ExecuteWithAction to pass the keys and the command to
 * a menu action. The displays hold no item state: the items and the list arrive with each call.
 */
#include "ui/browser/display/ZelItemDisplay.h"

#include "ui/browser/JuceIcons.h"
#include "ui/browser/display/ZelStageBar.h"
#include "ui/browser/menu/ZelMenuAction.h"
#include "ui/toolkit/VyModalService.h"
#include "ui/toolkit/ZelLookAndFeel.h"

ZelItemDisplay::~ZelItemDisplay()
{
    // JUCE's weak references need this in the destructor: it sets the outstanding ones to null, so
    // that their holders don't keep a dangling pointer.
    masterReference.clear();
}

int ZelItemDisplay::GetColumnCount(int) const
{
    return 0;
}

juce::Font ZelItemDisplay::GetCellFont(ZelItem*, int) const
{
    return juce::Font(14.0f);
}

juce::Colour ZelItemDisplay::GetCellMarkColour(ZelItem*, int) const
{
    return juce::Colours::transparentBlack;
}

juce::Colour ZelItemDisplay::GetCellTextColour(ZelItem*, int) const
{
    return juce::LookAndFeel::getDefaultLookAndFeel().findColour(ZelLookAndFeel::DefaultTextColourId);
}

juce::String ZelItemDisplay::GetCellText(ZelItem*, int) const
{
    return {};
}

int ZelItemDisplay::ColumnIdToIndex(int) const
{
    return 0;
}

const juce::Path& ZelItemDisplay::GetIcon(ZelItem*) const
{
    return JuceIcons::GetInstance().GetIcon(0);
}

juce::String ZelItemDisplay::GetColumnTitle(int, int) const
{
    return {};
}

int ZelItemDisplay::Compare(ZelItem*, ZelItem*, int) const
{
    // 0 for every pair means that the base puts no item before another.
    return 0;
}

const std::wstring* ZelItemDisplay::GetSortText(ZelItem*, int) const
{
    return nullptr;
}

int ZelItemDisplay::GetColumnWidth(int, int) const
{
    return 0;
}

std::wstring ZelItemDisplay::GetThumbnailFile(ZelItem*) const
{
    return {};
}

std::wstring ZelItemDisplay::GetPreviewFile(ZelItem*) const
{
    return {};
}

juce::String ZelItemDisplay::GetDragDescription(VyItemsList&) const
{
    return {};
}

bool ZelItemDisplay::IsInterestedInDrag(const juce::DragAndDropTarget::SourceDetails&, VyItemsList&) const
{
    return false;
}

void ZelItemDisplay::ItemsDropped(VyItemsList&, const juce::DragAndDropTarget::SourceDetails&,
                                  const std::vector<ZelItem*>&, ZelItem*, ZelItem*)
{
}

void ZelItemDisplay::PaintProgress(ZelItem*, juce::Graphics&, int, int, int, int) const
{
}

bool ZelItemDisplay::HasProgress() const
{
    return false;
}

bool ZelItemDisplay::HandleKeyPress(VyItemsList&, const juce::KeyPress&)
{
    return false;
}

void ZelItemDisplay::HandleKeyState(VyItemsList&, const juce::KeyPress&)
{
}

void ZelItemDisplay::ShowPopupMenu(const std::vector<ZelItem*>&)
{
}

std::unique_ptr<ZelMenuAction> ZelItemDisplay::CreateMenuAction() const
{
    return nullptr;
}

int ZelItemDisplay::GetPreferredColumn() const
{
    return 0;
}

bool ZelItemDisplay::GetPreferredColumnFlag() const
{
    return false;
}

bool ZelItemDisplay::CanReorder(int, const std::vector<ZelItem*>&) const
{
    return false;
}

void ZelItemDisplay::ExecuteMenuCommand(int, const std::vector<ZelItem*>&, juce::ModifierKeys)
{
}

void ZelItemDisplay::RunMenuCommand(int commandId, const std::vector<ZelItem*>& items)
{
    // JUCE menus use 0 for "closed without a choice", so 0 must never be the id of a real entry.
    if (commandId == 0)
        return;
    // The keys are read after the menu has closed, so they are those held when the choice is
    // carried out, not when the menu was opened.
    ExecuteMenuCommand(commandId, items, juce::ModifierKeys::currentModifiers);
}

void ZelItemDisplay::ShowActionMenu(ZelMenuAction& fillAction, const std::vector<ZelItem*>& items)
{
    juce::PopupMenu menu;
    fillAction.FillMenu(items, menu);
    if (menu.getNumItems() == 0)
        return;
    // The action that filled the menu does not run the choice. Only the id goes on, so an
    // ExecuteMenuCommand that needs state from filling has to work it out again from the items.
    RunMenuCommand(GetModalService().ShowMenu(menu), items);
}

void ZelItemDisplay::ExecuteWithAction(ZelMenuAction& action, int commandId, const std::vector<ZelItem*>& items,
                                       juce::ModifierKeys modifiers)
{
    // The flags go in before Execute because its arguments carry only the command and the items.
    action.SetShiftDown(modifiers.isShiftDown());
    action.SetAltDown(modifiers.isAltDown());
    // isCommandDown is the Ctrl key on Windows and the Command key on a Mac.
    action.SetCtrlDown(modifiers.isCommandDown());
    action.Execute(commandId, items);
}

void ZelItemDisplay::PaintStageBar(int ceId, const std::vector<ZelItem::PageStageInfo>& stages, juce::Graphics& g,
                                   int x, int y, int width, int height)
{
    ZelStageBar::Paint(g, {x, y, width, height}, stages, ZelStageBar::FromCEManager(ceId));
}
