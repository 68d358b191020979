/*
 * Builds the tree of menus from the host's fixed entries, the palettes, the open documents and the
 * loaded plug-ins' actions, works out the entries' states and runs the one chosen. Build, Refresh,
 * Choose is the order to keep: Refresh fills in the states of one menu, and Choose by indexes
 * relies on them to refuse a hidden or disabled entry. Lookups by path or shortcut go through all
 * three themselves. Run handles plug-in actions and some host commands here and hands the rest to
 * handler_. A rebuild discards every entry, so earlier indexes and references no longer hold.
 */
#include "host/app/MenuModel.h"

#include "host/app/InterfaceBrightness.h"

#include "host/actions/ActionIDs.h"
#include "host/actions/Actions.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/CommandProcessor.h"
#include "host/commands/ICommand.h"
#include "host/documents/IPageStructure.h"
#include "host/layout/LayoutIDs.h"
#include "host/documents/DocumentManager.h"
#include "host/journal/Journal.h"
#include "host/objects/InterfacePtr.h"
#include "host/panels/PaletteManager.h"
#include "host/plugins/PlugInManager.h"
#include "host/plugins/PlugInResources.h"
#include "host/views/HostUI.h"
#include "host/views/ILayoutControlData.h"
#include "host/views/LayoutEdit.h"
#include "host/views/LayoutViewWindow.h"
#include "host/views/LayoutViews.h"

#include <algorithm>

namespace hs {

namespace {

constexpr const char* kMenuPathJoin = " > ";

MenuModel::Item HostMenuItem(const std::string& text, HostCommand command, int32 group, const std::string& shortcut = {}) {
  MenuModel::Item item;
  item.text = text;
  item.command = command;
  item.group = group;
  item.shortcut = shortcut;
  return item;
}

UIDRef MenuFrontDocument() { return DocumentManager::Running()->GetFront(); }

bool FrontHasView() {
  const DocumentManager::OpenDocument* open = DocumentManager::Running()->Find(MenuFrontDocument().GetDataBase());
  return open && open->views > 0;
}

// The front view's current page while its document has another page; kInvalidUID otherwise.
UID FrontPageToDelete() {
  LayoutViews* views = HostUI::Running() ? &HostUI::Running()->GetViews() : nullptr;
  InterfacePtr<ILayoutControlData> view(views ? views->QueryFrontView() : nullptr);
  if (!view || view->GetDocument().IsNull()) return kInvalidUID;
  InterfacePtr<IPageStructure> structure(view->GetDocument(), IID_IPAGESTRUCTURE);
  // With a single page the answer is kInvalidUID. RefreshHostItem uses it to disable Delete Page,
  // and Run asks again, so the last page is kept even if the count changed after the refresh.
  if (!structure || structure->GetPages().size() < 2) return kInvalidUID;
  return view->GetPage();
}

}  // namespace

// Callers must pass one of the five editing commands: kSelectAll has no case of its own, and any
// other command would also come back as select all.
EditAction EditActionOf(HostCommand command) {
  switch (command) {
    case HostCommand::kCut: return EditAction::kCut;
    case HostCommand::kCopy: return EditAction::kCopy;
    case HostCommand::kPaste: return EditAction::kPaste;
    case HostCommand::kClear: return EditAction::kClear;
    default: return EditAction::kSelectAll;
  }
}

namespace {

// The first name below the menu bar of a menu path, "&" marks kept; deeper names are not shown as
// submenus.
std::string FirstNameOfPath(const std::string& menuPath) {
  std::string path = menuPath;
  // "Main:&Tools:Sort" loses the five characters of "Main:" and then everything from the next
  // colon on, leaving "&Tools".
  if (path.rfind("Main:", 0) == 0) path.erase(0, 5);
  if (std::size_t colon = path.find(':'); colon != std::string::npos) path.erase(colon);
  return path;
}

char UpperLetter(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

}  // namespace

std::string MenuModel::TitleOfPath(const std::string& menuPath) {
  std::string path = FirstNameOfPath(menuPath);
  path.erase(std::remove(path.begin(), path.end(), '&'), path.end());
  return path;
}

char MenuModel::MnemonicOfPath(const std::string& menuPath) {
  const std::string path = FirstNameOfPath(menuPath);
  const std::size_t mark = path.find('&');
  // "&Tools" gives T and "Too&ls" gives L; a name without a mark, or with the mark as its last
  // character, gives 0.
  return mark == std::string::npos || mark + 1 >= path.size() ? 0 : UpperLetter(path[mark + 1]);
}

// Finds the menu by its exact title or appends it, so the order of first calls is the order on the
// bar. The first mnemonic given wins; a later one is taken only when the menu has none. The
// reference is good only until the next call that appends, since growing menus_ can move its
// elements.
MenuModel::Menu& MenuModel::MenuNamed(const std::string& title, char mnemonic) {
  auto found = std::find_if(menus_.begin(), menus_.end(), [&](const Menu& m) { return m.title == title; });
  if (found != menus_.end()) {
    if (!found->mnemonic) found->mnemonic = mnemonic;
    return *found;
  }
  menus_.push_back({title, {}, mnemonic});
  return menus_.back();
}

// When two menus share a letter, the earlier one on the bar wins; SIZE_MAX tells that no menu has
// it.
std::size_t MenuModel::MenuOfMnemonic(char letter) const {
  letter = UpperLetter(letter);
  for (std::size_t i = 0; i < menus_.size(); ++i) {
    if (menus_[i].mnemonic == letter) return i;
  }
  return SIZE_MAX;
}

// Starts from nothing so that palettes, documents and plug-ins that came or went are reflected.
// The host's menus are made first and so lead the bar. States are not worked out here; Refresh
// must follow before they are read.
void MenuModel::Build() {
  menus_.clear();
  MenuNamed("File", 'F').items = {HostMenuItem("Open...", HostCommand::kOpen, 0, "Ctrl+O"),
                             HostMenuItem("Close", HostCommand::kClose, 0, "Ctrl+W"),
                             HostMenuItem("Save", HostCommand::kSave, 1, "Ctrl+S"),
                             HostMenuItem("Save As...", HostCommand::kSaveAs, 1, "Ctrl+Shift+S"),
                             HostMenuItem("Document Fonts...", HostCommand::kDocumentFonts, 1),
                             HostMenuItem("Quit", HostCommand::kQuit, 2, "Ctrl+Q")};
  MenuNamed("Edit", 'E').items = {HostMenuItem("Undo", HostCommand::kUndo, 0, "Ctrl+Z"),
                                  HostMenuItem("Redo", HostCommand::kRedo, 0, "Ctrl+Shift+Z"),
                                  HostMenuItem("Cut", HostCommand::kCut, 1, "Ctrl+X"),
                                  HostMenuItem("Copy", HostCommand::kCopy, 1, "Ctrl+C"),
                                  HostMenuItem("Paste", HostCommand::kPaste, 1, "Ctrl+V"),
                                  HostMenuItem("Clear", HostCommand::kClear, 1),
                                  HostMenuItem("Select All", HostCommand::kSelectAll, 1, "Ctrl+A")};
  // This assignment replaces the menu's whole list, so it must come before the brightness entries
  // are appended below.
  MenuNamed("View", 'V').items = {HostMenuItem("Zoom In", HostCommand::kZoomIn, 0, "Ctrl+="),
                                  HostMenuItem("Zoom Out", HostCommand::kZoomOut, 0, "Ctrl+-"),
                                  HostMenuItem("Actual Size", HostCommand::kActualSize, 0, "Ctrl+1"),
                                  HostMenuItem("Fit Page", HostCommand::kFitPage, 0, "Ctrl+0")};
  // The interface's brightness, which the host's windows and the plug-ins' palettes follow.
  for (const InterfaceBrightness brightness : {InterfaceBrightness::kLight, InterfaceBrightness::kMediumLight,
                                               InterfaceBrightness::kMediumDark, InterfaceBrightness::kDark}) {
    Item item = HostMenuItem(InterfaceBrightnessSetting::MenuText(brightness), HostCommand::kBrightness, 1);
    item.brightness = static_cast<int32>(brightness);
    MenuNamed("View", 'V').items.push_back(std::move(item));
  }
  Menu& window = MenuNamed("Window", 'W');
  for (const std::string& name : HostUI::Running()->GetPalettes().GetPanelNames()) {
    Item item = HostMenuItem(name, HostCommand::kPalette, 0);
    item.palette = name;
    window.items.push_back(std::move(item));
  }
  // The open documents, below the palettes.
  DocumentManager& documents = *DocumentManager::Running();
  for (int32 i = 0; i < documents.GetCount(); ++i) {
    IDataBase* db = documents.GetNth(i).GetDataBase();
    const DocumentManager::OpenDocument* open = documents.Find(db);
    if (!open || open->views == 0) continue;
    Item item = HostMenuItem(documents.GetName(db).GetUTF8String(), HostCommand::kDocument, 1);
    item.document = db;
    window.items.push_back(std::move(item));
  }
  MenuNamed("Layout", 'L').items = {HostMenuItem("Go to Page...", HostCommand::kGoToPage, 0, "Ctrl+J"),
                                    HostMenuItem("Delete Page", HostCommand::kDeletePage, 0)};
  for (const PlugInManager::Module& module : PlugInManager::Running()->GetModules()) {
    if (module.state != PlugInManager::State::kLoaded || !module.resources) continue;
    const std::string moduleName = module.resources->name.empty() ? module.name : module.resources->name;
    std::vector<std::pair<Menu*, Item>> added;
    for (const ActionDefinition& definition : module.resources->actions) {
      // The host's own shared action: a plug-in declares it only to take part in its refresh.
      if (definition.id == kHostSharedActionID) continue;
      // An action without a menu path goes into a menu named after its module, with that name's
      // first letter as mnemonic; one with "Main:&Edit:Sort" joins the host's Edit menu.
      const std::string title = definition.menuPath.empty() ? moduleName : TitleOfPath(definition.menuPath);
      const char mnemonic = definition.menuPath.empty() ? UpperLetter(moduleName.empty() ? 0 : moduleName[0])
                                                        : MnemonicOfPath(definition.menuPath);
      Item item;
      item.text = definition.name;
      item.shortcut = definition.shortcut;
      // Behind the host's own entries of a host menu.
      item.group = definition.menuGroup + 1000;
      item.action = definition.id;
      item.isAction = true;
      MenuNamed(title, mnemonic).items.push_back(std::move(item));
    }
  }
  for (Menu& menu : menus_) {
    // The sort must be stable to keep the entries of one group in the order they were added. A
    // plug-in's group 5 has become 1005 and so lands after the host's groups 0 to 2, and entries
    // of several plug-ins with equal groups sit together.
    std::stable_sort(menu.items.begin(), menu.items.end(), [](const Item& a, const Item& b) { return a.group < b.group; });
  }
}

void MenuModel::RefreshHostItem(Item& item) {
  const UIDRef front = MenuFrontDocument();
  const bool hasFront = front.GetDataBase() != nullptr;
  item.checked = false;
  switch (item.command) {
    case HostCommand::kClose:
    case HostCommand::kSave:
    case HostCommand::kSaveAs:
    case HostCommand::kDocumentFonts:
    case HostCommand::kZoomIn:
    case HostCommand::kZoomOut:
    case HostCommand::kActualSize:
    case HostCommand::kFitPage:
      item.enabled = hasFront;
      break;
    case HostCommand::kDocument:
      item.enabled = true;
      item.checked = item.document == front.GetDataBase();
      break;
    case HostCommand::kDeletePage:
      item.enabled = hasFront && FrontPageToDelete() != kInvalidUID;
      break;
    case HostCommand::kGoToPage:
      item.enabled = hasFront && FrontHasView();
      break;
    case HostCommand::kUndo:
      item.enabled = hasFront && CommandProcessor::Running()->GetUndoStepCount(front.GetDataBase()) > 0;
      break;
    case HostCommand::kRedo:
      item.enabled = hasFront && CommandProcessor::Running()->GetRedoStepCount(front.GetDataBase()) > 0;
      break;
    case HostCommand::kCut:
    case HostCommand::kCopy:
    case HostCommand::kPaste:
    case HostCommand::kClear:
    case HostCommand::kSelectAll:
      item.enabled = hasFront && FrontHasView() && LayoutEdit::Can(front.GetDataBase(), EditActionOf(item.command));
      break;
    case HostCommand::kPalette:
      item.enabled = true;
      item.checked = HostUI::Running()->GetPalettes().FindOpen(item.palette) != 0;
      break;
    case HostCommand::kBrightness:
      item.enabled = true;
      item.checked = InterfaceBrightnessSetting::Current() == static_cast<InterfaceBrightness>(item.brightness);
      break;
    default:
      item.enabled = true;
      break;
  }
}

// Host entries are judged one at a time, while the actions are gathered and asked for in a single
// RefreshStates call. An index past the end does nothing.
void MenuModel::Refresh(std::size_t index) {
  if (index >= menus_.size()) return;
  Menu& menu = menus_[index];
  std::vector<ActionID> asked;
  for (Item& item : menu.items) {
    // Starts from the entry's own name each time, so a text that an action supplied at an earlier
    // refresh does not linger.
    item.shownText = item.text;
    item.hidden = false;
    if (item.isAction) {
      asked.push_back(item.action);
    } else {
      RefreshHostItem(item);
    }
  }
  if (!asked.empty()) {
    const std::vector<Actions::Result> results = HostUI::Running()->GetActions().RefreshStates(asked);
    std::size_t n = 0;
    for (Item& item : menu.items) {
      // Results are matched by position, so this loop must skip the same entries as the one above.
      // For the entries host, A, host, B, results[0] goes to A and results[1] to B. If fewer
      // results come back, the remaining actions keep the state they had.
      if (!item.isAction || n >= results.size()) continue;
      const Actions::Result& result = results[n++];
      item.hidden = result.suppressed;
      item.enabled = result.state != kActionDisabled && !result.suppressed;
      item.checked = result.state == kActionEnabledChecked;
      if (!result.text.empty()) item.shownText = result.text;
    }
  }
  // A separator between groups, among the entries shown.
  const Item* previous = nullptr;
  for (Item& item : menu.items) {
    if (item.hidden) continue;
    // Hidden entries do not move previous, so groups 0, 1 and 2 with group 1 hidden give a single
    // separator, before group 2. The first entry shown never gets one.
    item.separatorBefore = previous && previous->group != item.group;
    previous = &item;
  }
}

void MenuModel::RefreshAll() {
  for (std::size_t i = 0; i < menus_.size(); ++i) Refresh(i);
}

std::vector<MenuEntryInfo> MenuModel::Describe() {
  Build();
  RefreshAll();
  std::vector<MenuEntryInfo> entries;
  for (const Menu& menu : menus_) {
    for (const Item& item : menu.items) {
      if (item.hidden) continue;
      // The path uses the fixed name and not the shown text, so it stays the same when an action
      // changes its label, and Choose accepts it back.
      entries.push_back({menu.title + kMenuPathJoin + item.text, item.shownText, item.enabled, item.checked, item.shortcut,
                         item.separatorBefore});
    }
  }
  return entries;
}

// Takes a menu title and entry name such as "File > Save As...". Of entries with equal paths the
// first is chosen, and only its menu is refreshed.
bool MenuModel::Choose(const std::string& path) {
  Build();
  for (std::size_t m = 0; m < menus_.size(); ++m) {
    for (std::size_t i = 0; i < menus_[m].items.size(); ++i) {
      if (menus_[m].title + kMenuPathJoin + menus_[m].items[i].text == path) {
        Refresh(m);
        return Choose(m, i);
      }
    }
  }
  Journal::Write("menu", "no entry \"" + path + "\"");
  return false;
}

bool MenuModel::Choose(std::size_t menu, std::size_t index) {
  if (menu >= menus_.size() || index >= menus_[menu].items.size()) return false;
  // A copy, because running the entry may lead to a rebuild of the menus, which would destroy the
  // item while Run still reads it.
  const Item item = menus_[menu].items[index];
  const std::string path = menus_[menu].title + kMenuPathJoin + item.text;
  if (item.hidden || !item.enabled) {
    Journal::Write("menu", "disabled " + path);
    return false;
  }
  Journal::Write("menu", "chose " + path);
  Run(item);
  return true;
}

// Tells whether an entry has the shortcut at all, even a disabled or hidden one; a false from
// ChooseShortcut does not show that difference. The text must match exactly, as in "Ctrl+Shift+S",
// and must not be empty, because entries without a shortcut hold an empty string.
bool MenuModel::HasShortcut(const std::string& shortcut) {
  Build();
  for (const Menu& menu : menus_) {
    for (const Item& item : menu.items) {
      if (item.shortcut == shortcut) return true;
    }
  }
  return false;
}

bool MenuModel::ChooseShortcut(const std::string& shortcut) {
  Build();
  for (std::size_t m = 0; m < menus_.size(); ++m) {
    for (std::size_t i = 0; i < menus_[m].items.size(); ++i) {
      if (menus_[m].items[i].shortcut != shortcut) continue;
      Refresh(m);
      // The first match decides: if it is disabled the result is false, and a later entry with the
      // same shortcut is not tried.
      return Choose(m, i);
    }
  }
  return false;
}

void MenuModel::Run(const Item& item) {
  if (item.isAction) {
    HostUI::Running()->GetActions().PerformAction(item.action);
    return;
  }
  DocumentManager& documents = *DocumentManager::Running();
  const UIDRef front = MenuFrontDocument();
  switch (item.command) {
    case HostCommand::kSave:
      documents.Save(front);
      break;
    case HostCommand::kDeletePage:
      if (const UID page = FrontPageToDelete(); page != kInvalidUID) {
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kDeletePageCmdBoss));
        if (command) {
          command->SetItemList(UIDList(UIDRef(front.GetDataBase(), page)));
          CmdUtils::ProcessCommand(command);
        }
      }
      break;
    case HostCommand::kUndo:
    case HostCommand::kRedo:
      LayoutViewWindow::UndoIn(front.GetDataBase(), item.command == HostCommand::kRedo);
      break;
    case HostCommand::kDocument:
      // The entry may be older than the document's closing, so the pointer is looked up among the
      // open documents before it is dereferenced.
      if (documents.IsOpen(item.document)) documents.MakeFront(UIDRef(item.document, item.document->GetRootUID()));
      break;
    case HostCommand::kBrightness: {
      const auto brightness = static_cast<InterfaceBrightness>(item.brightness);
      // Applied before it is written, so after a failed write the new brightness still holds and
      // the journal names the file that was not written.
      InterfaceBrightnessSetting::Apply(*HostUI::Running(), brightness);
      if (!InterfaceBrightnessSetting::Write(InterfaceBrightnessSetting::File(), brightness))
        Journal::Write("app", "interface brightness not kept: " + InterfaceBrightnessSetting::File().string());
      break;
    }
    case HostCommand::kPalette: {
      PaletteManager& palettes = HostUI::Running()->GetPalettes();
      // Choosing the entry toggles the palette, and the handler is told after an opening and a
      // closing alike.
      if (PaletteManager::PanelId open = palettes.FindOpen(item.palette)) {
        palettes.Close(open);
      } else {
        palettes.Open(item.palette);
      }
      if (handler_) handler_(HostCommand::kPalette, item.palette);
      break;
    }
    default:
      if (handler_) handler_(item.command, {});
      break;
  }
}

}  // namespace hs
