#pragma once
// The entries of the host's menu bar: the host's own menus and the plug-ins' menu actions.

#include "host/base/HostIDs.h"
#include "host/base/HostTypes.h"

#include <functional>
#include <string>
#include <vector>

namespace hs {

class IDataBase;

// One entry as a menu shows it after the states were refreshed. The path is the menu's title and
// the entry's text joined with " > ", e.g. "File > Quit" (the default text: it stays the same when
// a component changes the text shown).
struct MenuEntryInfo {
  std::string path;
  std::string text;
  bool enabled = true;
  bool checked = false;
  std::string shortcut;
  // A separator line stands above the entry.
  bool separatorBefore = false;
  bool operator==(const MenuEntryInfo&) const = default;
};

// The host's commands behind its own menu entries.
enum class HostCommand {
  kNone, kOpen, kClose, kSave, kSaveAs, kQuit, kUndo, kRedo, kCut, kCopy, kPaste, kClear, kSelectAll, kZoomIn, kZoomOut,
  kActualSize, kFitPage, kPalette, kDocument, kBrightness, kGoToPage, kDeletePage, kDocumentFonts
};

enum class EditAction;
// The Edit menu's action of a host command (kCut to kSelectAll).
EditAction EditActionOf(HostCommand command);

// The menus of the menu bar: File, Edit (Undo and Redo, then Cut, Copy, Paste, Clear and Select All
// of the front view's text or frames, LayoutEdit), View, Window and Layout of the host (Layout's Delete Page
// deletes the front view's current page, undoably, while the document has another), then one menu per menu path
// the loaded plug-ins' action tables name (entries without a path in a menu named after their
// module), in load order; plug-in entries whose path is a host menu join it after the host's
// entries. Layout's Go to Page... asks for the number of the page the front view is to show. Window lists every palette of the panel list, then every document open with a view (the
// front one checked; choosing one brings it to the front). Each menu has a mnemonic letter: the
// one an "&" marks in a plug-in's menu path, else the title's first letter. Refresh asks the
// owning action components for the states of the plug-ins' entries (suppressed entries are hidden)
// and the host for its own. Main thread only.
class MenuModel {
public:
  struct Item {
    std::string text;
    std::string shortcut;
    int32 group = 0;
    HostCommand command = HostCommand::kNone;
    ActionID action{};
    bool isAction = false;
    std::string palette;
    // kBrightness: the brightness the entry chooses (an InterfaceBrightness).
    int32 brightness = 0;
    // The document a Window entry brings to the front.
    IDataBase* document = nullptr;
    // After a refresh.
    std::string shownText;
    bool enabled = true;
    bool checked = false;
    bool hidden = false;
    bool separatorBefore = false;
  };
  struct Menu {
    std::string title;
    std::vector<Item> items;
    // Upper case; 0 for none.
    char mnemonic = 0;
  };

  // Runs the host commands that need the main window (Open…, Close, Save As…, Quit, the zooms),
  // and hears of a palette opened or closed from the Window menu (with its name).
  using CommandHandler = std::function<void(HostCommand, const std::string& palette)>;
  explicit MenuModel(CommandHandler handler) : handler_(std::move(handler)) {}

  // Collects the menus anew (plug-ins and palettes may have changed) without refreshing states.
  void Build();
  const std::vector<Menu>& GetMenus() const { return menus_; }
  // Refreshes the states of one menu (the update-action-states step before it opens), or all.
  void Refresh(std::size_t menu);
  void RefreshAll();
  // Every entry, after a refresh of all menus.
  std::vector<MenuEntryInfo> Describe();
  // Runs the entry as a click would (journaled "menu": "chose File > Quit"); false when there is
  // no such entry or it is disabled or hidden.
  bool Choose(const std::string& path);
  bool Choose(std::size_t menu, std::size_t item);
  // The entry whose shortcut this is ("Ctrl+Q"), refreshed and run; false when none runs.
  bool ChooseShortcut(const std::string& shortcut);
  // Whether an entry has the shortcut (enabled or not).
  bool HasShortcut(const std::string& shortcut);
  // The index of the menu whose mnemonic is the letter (either case); SIZE_MAX for none.
  std::size_t MenuOfMnemonic(char letter) const;

  // A menu path's title as the menu bar shows it ("Main:Zel &Document" -> "Zel Document").
  static std::string TitleOfPath(const std::string& menuPath);
  // The letter an "&" marks in the path's title ("Main:Zel &Document" -> 'D'); 0 for none.
  static char MnemonicOfPath(const std::string& menuPath);

private:
  Menu& MenuNamed(const std::string& title, char mnemonic = 0);
  void RefreshHostItem(Item& item);
  void Run(const Item& item);

  CommandHandler handler_;
  std::vector<Menu> menus_;
};

}  // namespace hs
