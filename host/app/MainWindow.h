#pragma once
// The interactive host's main window: the menu bar, the document area and the status line.

#include "host/app/MenuModel.h"
#include "host/base/PMRect.h"
#include "host/native/NativeEvent.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace hs {

class IDataBase;
class LayoutViewWindow;
class UIDRef;

class CommandProcessor;
class DocumentManager;
class EventLoop;
class HostStatus;
class HostUI;
class MenuBar;
class NativeCanvas;
class NativeWindows;
class PathDialog;
class StatusLine;

class MainWindow;

// The open main window of the running host, or null (headless, no display, or not yet open).
MainWindow* GetMainWindow();

// The host's name, as its main window's title shows it.
inline constexpr const char* kHostApplicationName = "Zel Host";

// One top-level window titled "Zel Host — <front document>" ("Zel Host" without one), with the
// menu bar at the top, the content area (an empty child window for the document views, showing
// "No document open") in the middle and the status line at the bottom; it follows the interface
// colours. The content area shows the front document's layout view; closing it brings the next
// document's view, and Window lists the open documents to switch between. File ▸ Open… of a file
// that is open already brings its document to the front; a file that cannot be opened is told in
// an alert with the reason.
//
// Before a changed document closes (File ▸ Close, File ▸ Quit, the close button, which quits), a
// modal alert asks "Save changes to "<name>" before closing?" with Save, Don't Save and Cancel, one
// document after the other (its view brought to the front): Save saves it (a document without a
// file asks for one first), Don't Save lets it go (the status line's notice says it closed without
// saving), Cancel (also Escape, the alert's close box, or a save that failed) keeps every document
// open and the host running. Quitting then stops the main loop with exit code 0; a stop signal
// (SIGTERM) asks nothing.
//
// Keys typed in the main window or a window inside it (the menu bar, the views, the status line)
// run the menu entries whose shortcuts they are before the window sees them; F10 opens the first
// menu and Alt with a menu's mnemonic letter opens that menu. Open palettes and their bounds are
// remembered in the profile (PaletteMemory) when one opens or closes from the menu or its close
// button and when the window closes; Open restores them. For tests, the environment may name a file
// (ZELHOST_MENU_DUMP) that receives the menu tree at start, after a menu opens and after an entry
// runs (see WriteMenuDump). Main thread only.
class MainWindow : public NativeEventSink {
public:
  MainWindow(HostUI& ui, DocumentManager& documents, CommandProcessor& commands, EventLoop& loop);
  ~MainWindow() override;
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Creates and maps the window and restores the remembered palettes; false without a display.
  bool Open();
  // Remembers the palettes and destroys the window (before the host shuts down).
  void Close();
  bool IsOpen() const { return window_ != 0; }

  uint64 GetWindow() const { return window_; }
  // The child window between the menu bar and the status line, where document views go; 0 before
  // Open.
  uint64 GetContentWindow() const { return content_; }
  // Sets the title from the front document (call after the front document changed).
  void RefreshTitle();
  const std::string& GetTitle() const { return title_; }
  // Repaints the window (after the interface colours changed).
  void Repaint();

  // Opens the document in the file with a view (File > Open..., --open); a file that cannot be
  // opened is named in an alert with the reason, and on the status line. False when it did not open.
  bool OpenFile(const std::string& path);

  // Closes the front document, asking first when it changed; false when it stays open.
  bool CloseFront();
  // Asks for each changed document, then stops the main loop; false when the user cancelled.
  bool Quit();

  // Test API: the menu tree after a state refresh, and an entry run as a click would run it.
  std::vector<MenuEntryInfo> DescribeMenus();
  bool ChooseMenuEntry(const std::string& path);
  // Writes the menu dump: "bar\tTITLE\tX\tY\tW\tH" per menu title, "entry\tPATH\tTEXT\tENABLED\tCHECKED\tSHORTCUT"
  // per entry, "row\tPATH\tX\tY\tW\tH" per entry of the open menu (screen pixels), then "end".
  void WriteMenuDump(const std::filesystem::path& file);

  void OnNativeEvent(const NativeEvent& event) override;

private:
  void Layout(int32 width, int32 height);
  void PaintContent();
  void OnKey(const NativeEvent& event);
  // The host's key filter: a menu shortcut, F10 or Alt+mnemonic typed in a window of the main
  // window's tree runs or opens the menu; true when it took the key.
  bool OnShortcutKey(const NativeEvent& event);
  bool IsInside(uint64 window) const;
  // Asks whether to save the changed document before it closes and saves it when told; false
  // when it must stay open (Cancel, or the save failed). `discarded`: Don't Save was the answer.
  bool ConfirmClose(const UIDRef& document, bool& discarded);
  bool SaveBeforeClosing(const UIDRef& document);
  // A path asked in a modal loop; nullopt when cancelled.
  std::optional<std::string> AskPathNow(const std::string& title, const std::string& prompt, const std::string& initial);
  // Layout > Go to Page...: asks for a page number, its field holding the current one selected;
  // the front view goes there (a number the document lacks says so on the status line).
  void AskPageNumber();
  // Names in an alert the fonts the document uses that this machine lacks (opening: only when
  // there are any), or every font it uses with the missing ones marked (File > Document Fonts...).
  void ShowDocumentFonts(const UIDRef& document, bool opening);
  void Zoom(HostCommand command);
  LayoutViewWindow* FrontView() const;
  HostStatus& StatusBoard();
  void RunCommand(HostCommand command, const std::string& palette = {});
  void PlacePalette(const std::string& name);
  // The top left corner of a palette of the size: the first place, in columns from the screen's
  // right edge, each from below the menu bar down, that covers neither the menu bar nor another
  // open palette; without one, beside the main window's right edge after the others open, cascading.
  // Nothing without the main window's place or the screen's size.
  std::optional<std::pair<int32, int32>> PaletteOrigin(int32 width, int32 height, std::size_t othersOpen);
  void AskPath(const std::string& title, const std::string& prompt, bool saveAs);
  void MenusChanged();
  // Gives every open document with a view its layout view in the content area, drops the views of
  // documents that went (forgetting: the one about to be destroyed) and shows the front one.
  void SyncDocumentViews(const IDataBase* forgetting = nullptr);
  // The content area's rectangle in its own pixels.
  PMRect ContentBounds() const;

  HostUI& ui_;
  DocumentManager& documents_;
  CommandProcessor& commands_;
  EventLoop& loop_;
  NativeWindows& windows_;
  MenuModel model_;
  uint64 window_ = 0;
  uint64 content_ = 0;
  std::unique_ptr<MenuBar> bar_;
  std::unique_ptr<StatusLine> status_;
  std::unique_ptr<NativeCanvas> contentCanvas_;
  std::unique_ptr<PathDialog> dialog_;
  std::unique_ptr<PathDialog> retiredDialog_;
  // The palette window PlacePalette is placing (not counted as taken); 0 otherwise.
  uint64 placing_ = 0;
  std::vector<std::unique_ptr<LayoutViewWindow>> views_;
  std::string title_;
  std::optional<std::filesystem::path> dumpFile_;
  int statusObserver_ = 0;
  int32 width_ = 0;
  int32 height_ = 0;
};

}  // namespace hs
