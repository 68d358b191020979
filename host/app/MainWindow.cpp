/*
 * Runs the host's main window: menu bar, document views, status line, and the commands behind the
 * menus. Menu choices, shortcuts and palette closings meet in RunCommand, which hands on to the
 * document, zoom, palette and dialog methods. Changes to the open documents come back through the
 * view observer to SyncDocumentViews, which keeps the views in step and shows the front
 * document's. Open hooks the window into the services it follows, and Close takes those hooks out
 * before the parts they use are destroyed. Questions asked before closing run the event loop
 * nested, so document state must be looked up again after them.
 */
#include "host/app/MainWindow.h"

#include "host/views/LayoutViewWindow.h"

#include "host/app/InterfaceTheme.h"
#include "host/app/MenuBar.h"
#include "host/app/InterfaceBrightness.h"
#include "host/app/PaletteMemory.h"
#include "host/app/SessionDefaults.h"
#include "host/app/PathDialog.h"
#include "host/app/PopupMenu.h"
#include "host/app/StatusLine.h"
#include "host/alerts/CAlert.h"
#include "host/base/IDFile.h"
#include "host/commands/CommandProcessor.h"
#include "host/database/DataBase.h"
#include "host/views/ILayoutControlData.h"
#include "host/documents/DocumentManager.h"
#include "host/documents/IUsedFontList.h"
#include "host/objects/InterfacePtr.h"
#include "host/events/EventLoop.h"
#include "host/journal/Journal.h"
#include "host/native/NativeCanvas.h"
#include "host/native/NativeWindows.h"
#include "host/panels/PaletteManager.h"
#include "host/views/HostStatus.h"
#include "host/views/HostUI.h"
#include "host/views/LayoutViewWindow.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace hs {

namespace {

// Set by Open once the window is mapped and cleared by Close, so it is null while no main window
// is open. It does not own the window.
MainWindow* gOpenMainWindow = nullptr;

constexpr int32 kInitialWidth = 1000;
constexpr int32 kInitialHeight = 700;
// Between palettes and around the menu bar, and the step by which free places are looked for.
constexpr int32 kPaletteGap = 6;
constexpr int32 kPaletteStep = 12;
constexpr uint32 kShiftedLetterBase = 'A';
constexpr uint32 kKeyF10 = 0xffc7;

// "Ctrl+Shift+S" for the key, or empty when it is no shortcut (without Ctrl).
std::string ShortcutOfKey(const NativeEvent& event) {
  if (!(event.modifiers & kNativeControl)) return {};
  uint32 sym = event.keySym;
  std::string key;
  // Letters are raised to upper case so that the text is the same whether or not Shift or Caps
  // Lock changed the key; Shift counts only through the modifier. Ctrl with 's' gives "Ctrl+S",
  // and with Shift held "Ctrl+Shift+S".
  if (sym >= 'a' && sym <= 'z') sym = sym - 'a' + kShiftedLetterBase;
  if ((sym >= 'A' && sym <= 'Z') || (sym >= '0' && sym <= '9') || sym == '=' || sym == '-') {
    key = std::string(1, static_cast<char>(sym));
  } else if (sym == '+') {
    // Plus is folded into the equals key, and Shift is left out for that key below, so Ctrl with
    // '+' and Ctrl with '=' both give "Ctrl+=".
    key = "=";
  } else {
    return {};
  }
  return std::string("Ctrl+") + ((event.modifiers & kNativeShift) && key != "=" ? "Shift+" : "") + key;
}

// One tab-separated line: kind, name, left, top, width, height. Coordinates lose their fractions.
void WriteDumpRect(std::ostream& out, const char* kind, const std::string& name, const PMRect& rect) {
  out << kind << '\t' << name << '\t' << static_cast<int32>(rect.left) << '\t' << static_cast<int32>(rect.top) << '\t'
      << static_cast<int32>(rect.Width()) << '\t' << static_cast<int32>(rect.Height()) << '\n';
}

}  // namespace

MainWindow* GetMainWindow() { return gOpenMainWindow; }

HostStatus& MainWindow::StatusBoard() { return ui_.GetStatus(); }

// No native window is made yet; that is left to Open. The objects passed in are kept by reference
// and must outlive this one, because the destructor still calls Close, which uses them.
MainWindow::MainWindow(HostUI& ui, DocumentManager& documents, CommandProcessor& commands, EventLoop& loop)
    : ui_(ui),
      documents_(documents),
      commands_(commands),
      loop_(loop),
      windows_(ui.GetNativeWindows()),
      model_([this](HostCommand command, const std::string& palette) { RunCommand(command, palette); }) {
  // When the variable is set, WriteMenuDump rewrites the named file at the end of Open and after
  // each MenusChanged.
  if (const char* dump = std::getenv("ZELHOST_MENU_DUMP"); dump && *dump) dumpFile_ = std::filesystem::path(dump);
}

MainWindow::~MainWindow() { Close(); }

bool MainWindow::Open() {
  // A second call on an open window changes nothing and reports success.
  if (window_) return true;
  if (!windows_.Available()) return false;
  // The brightness the user chose in an earlier run, before anything is drawn.
  if (const auto brightness = InterfaceBrightnessSetting::Read(InterfaceBrightnessSetting::File()))
    InterfaceBrightnessSetting::Apply(ui_, *brightness);
  int32 screenWidth = kInitialWidth, screenHeight = kInitialHeight;
  windows_.ScreenSize(screenWidth, screenHeight);
  // The window is never made larger than the screen: on 800 by 600 it opens at 800 by 600 instead
  // of 1000 by 700.
  const int32 width = std::min(kInitialWidth, screenWidth), height = std::min(kInitialHeight, screenHeight);
  window_ = windows_.CreateTopLevel(NativeWindowRole::kMain, 0, 0, width, height, kHostApplicationName);
  if (!window_) return false;
  windows_.Listen(window_, this);
  // OnShortcutKey answers true for a key it has used up, and such a key is not typed into the
  // document view.
  windows_.SetKeyFilter([this](const NativeEvent& event) { return OnShortcutKey(event); });
  bar_ = std::make_unique<MenuBar>(windows_, window_, model_, [this](const NativeEvent& e) { OnKey(e); },
                                   [this] { MenusChanged(); });
  // Created 1 by 1 because its real size depends on the status line's height; Layout sets it
  // below.
  content_ = windows_.CreateChild(window_, 0, bar_->GetHeight(), 1, 1);
  windows_.Listen(content_, this);
  contentCanvas_ = std::make_unique<NativeCanvas>(windows_, content_);
  status_ = std::make_unique<StatusLine>(windows_, window_, ui_.GetStatus(), [this](const NativeEvent& e) { OnKey(e); });
  statusObserver_ = ui_.GetStatus().AddObserver([this] { RefreshTitle(); });
  ui_.SetInterfaceObserver([this] { Repaint(); });
  // Must come after the bar, the content canvas and the status line exist: Layout uses the bar and
  // the status line without checking them.
  Layout(width, height);
  RefreshTitle();
  windows_.Map(window_);
  windows_.Sync();
  windows_.Focus(window_);
  gOpenMainWindow = this;
  documents_.SetViewObserver([this](const IDataBase* forgetting) { SyncDocumentViews(forgetting); });
  // Gives views to the documents that were opened before there was a window to show them in.
  SyncDocumentViews();
  // The host's alerts and progress windows belong to the main window from now on.
  ui_.SetOwnerWindow(window_);
  Journal::Write("app", "main window mapped");
  // A palette closed by the window manager's close button is closed as Window > palette closes it.
  ui_.GetPalettes().SetCloseObserver([this](const std::string& name) {
    RunCommand(HostCommand::kPalette, name);
    MenusChanged();
  });
  // The plug-ins' preferences first: the palettes restored next show them.
  SessionDefaults::Restore(SessionDefaults::File());
  PaletteMemory::Restore(ui_.GetPalettes(), windows_);
  // A palette opened from now on is mapped where it goes, not at the screen's corner (over the menu
  // bar) while its panel is built.
  ui_.GetPalettes().SetPlacement([this](const std::string&, int32 width, int32 height) {
    return PaletteOrigin(width, height, ui_.GetPalettes().GetOpenPanels().size());
  });
  bar_->Update();
  windows_.Raise(window_);
  // Palettes float over the main window (without a window manager nobody else would raise them).
  PaletteManager& palettes = ui_.GetPalettes();
  for (const PaletteManager::PanelId panel : palettes.GetOpenPanels()) windows_.Raise(palettes.GetNativeWindow(panel));
  if (dumpFile_) WriteMenuDump(*dumpFile_);
  return true;
}

void MainWindow::Close() {
  // Makes a repeated call harmless, such as the destructor's after an explicit Close.
  if (!window_) return;
  // Palettes and preferences are remembered first, while the palettes and the main window still
  // exist to be asked.
  PaletteMemory::Remember(ui_.GetPalettes(), windows_);
  SessionDefaults::Remember(SessionDefaults::File());
  // From here on the callbacks that capture this object are withdrawn before the members they
  // reach are reset. The views go while content_, the parent of their windows, is still there.
  ui_.GetPalettes().SetCloseObserver({});
  ui_.GetPalettes().SetPlacement({});
  documents_.SetViewObserver({});
  windows_.SetKeyFilter({});
  views_.clear();
  ui_.SetInterfaceObserver(nullptr);
  // Only this window's own claim is withdrawn; another window that has become the owner since
  // keeps its place.
  if (ui_.GetOwnerWindow() == window_) ui_.SetOwnerWindow(0);
  if (statusObserver_) ui_.GetStatus().RemoveObserver(statusObserver_);
  statusObserver_ = 0;
  dialog_.reset();
  retiredDialog_.reset();
  bar_.reset();
  status_.reset();
  contentCanvas_.reset();
  windows_.Unlisten(content_);
  windows_.Unlisten(window_);
  windows_.Destroy(window_);
  window_ = content_ = 0;
  if (gOpenMainWindow == this) gOpenMainWindow = nullptr;
  Journal::Write("app", "main window closed");
}

// Stacks bar, content and status line in the new client size, which is kept for ContentBounds,
// PaintContent and PaletteOrigin. With a bar of 24 and a status line of 20, a height of 700 puts
// the status line at 680 and leaves 656 for the content. At a height of 30 the status line starts
// at 24, right below the bar, and the content keeps 1.
void MainWindow::Layout(int32 width, int32 height) {
  width_ = width;
  height_ = height;
  bar_->SetWidth(width);
  const int32 contentTop = bar_->GetHeight();
  const int32 statusTop = std::max(contentTop, height - status_->GetHeight());
  windows_.MoveResize(content_, 0, contentTop, width, std::max(statusTop - contentTop, 1));
  status_->Place(statusTop, width);
  for (const auto& view : views_) view->SetBounds(ContentBounds());
  PaintContent();
}

// In content_'s own coordinates, hence the origin 0, 0 and not the bar's height. At least 1 by 1,
// so that a very small window still gives the views a rectangle that is not empty.
PMRect MainWindow::ContentBounds() const {
  const int32 height = std::max(height_ - bar_->GetHeight() - status_->GetHeight(), 1);
  return PMRect{0, 0, static_cast<PMReal>(std::max(width_, 1)), static_cast<PMReal>(height)};
}

// Brings views_ in line with the open documents in three steps: drop, add, then map the front one.
// The database given as forgetting is treated as closed even if the manager still lists it, so its
// view is dropped and not made again in the same pass.
void MainWindow::SyncDocumentViews(const IDataBase* forgetting) {
  if (!window_) return;
  DocumentManager& documents = documents_;
  // Views of documents that are going or gone go first, while their databases still exist.
  std::erase_if(views_, [&](const std::unique_ptr<LayoutViewWindow>& view) {
    const IDataBase* db = view->GetDocument().GetDataBase();
    return db == forgetting || !documents.IsOpen(db);
  });
  for (int32 i = 0; i < documents.GetCount(); ++i) {
    const UIDRef document = documents.GetNth(i);
    const DocumentManager::OpenDocument* open = documents.Find(document.GetDataBase());
    // Documents opened without a view, with a count of 0, stay invisible here.
    if (!open || open->views == 0 || document.GetDataBase() == forgetting) continue;
    // Views are matched by database, so running this again for the same documents adds no second
    // view.
    const bool shown = std::any_of(views_.begin(), views_.end(), [&](const auto& view) {
      return view->GetDocument().GetDataBase() == document.GetDataBase();
    });
    if (shown) continue;
    if (auto view = LayoutViewWindow::Open(document, content_, ContentBounds())) {
      views_.push_back(std::move(view));
      // A notice tells what was just done; a document opened since makes it old news.
      StatusBoard().Set(StatusField::kNotice, {});
    }
  }
  // The front document's view is the one on show; the others wait unmapped.
  const IDataBase* front = documents.GetFront().GetDataBase();
  for (const auto& view : views_) {
    // While the front document is the one being forgotten, no view is mapped in this pass and the
    // content area shows through.
    if (view->GetDocument().GetDataBase() == front && front != forgetting) {
      windows_.Map(view->GetWindow());
    } else {
      windows_.Unmap(view->GetWindow());
    }
  }
  RefreshTitle();
  PaintContent();
}

// Fills the area behind the views and, with no document in front, writes the hint in its middle.
// It returns early without a canvas because MenusChanged can come here while the window is not
// open, when there is no bar or status line to measure either.
void MainWindow::PaintContent() {
  if (!contentCanvas_) return;
  const InterfaceTheme theme = InterfaceTheme::Current();
  const int32 width = width_, height = std::max(height_ - bar_->GetHeight() - status_->GetHeight(), 1);
  if (!contentCanvas_->Begin(width, height, theme.content)) return;
  if (!documents_.GetFront().GetDataBase()) {
    const std::string hint = "No document open";
    // Centred across: in a width of 1000, a hint 100 wide starts at 450.
    contentCanvas_->Text((width - contentCanvas_->TextWidth(hint)) / 2, height / 2, hint, theme.disabledText);
  }
  contentCanvas_->End();
}

// Runs when the interface changes. Each part is painted anew here, and PaintContent fetches the
// theme afresh, so no colours need to be handed over.
void MainWindow::Repaint() {
  if (!window_) return;
  bar_->Paint();
  status_->Paint();
  PaintContent();
}

void MainWindow::RefreshTitle() {
  if (!window_) return;
  std::string title = kHostApplicationName;
  const UIDRef front = documents_.GetFront();
  if (front.GetDataBase()) title += " \xE2\x80\x94 " + documents_.GetName(front.GetDataBase()).GetUTF8String();
  // The status observer calls this on status changes that often leave the title alone; the
  // comparison keeps those from setting the title and filling the journal with the same line.
  if (title == title_) return;
  title_ = title;
  windows_.SetTitle(window_, title_);
  Journal::Write("app", "title \"" + title_ + "\"");
}

std::vector<MenuEntryInfo> MainWindow::DescribeMenus() { return model_.Describe(); }

// Chooses an entry by its path, without the menu bar. The refresh follows whether or not the entry
// ran, so the dump file is rewritten after a refused choice too.
bool MainWindow::ChooseMenuEntry(const std::string& path) {
  const bool ran = model_.Choose(path);
  MenusChanged();
  return ran;
}

void MainWindow::MenusChanged() {
  RefreshTitle();
  PaintContent();
  if (dumpFile_) WriteMenuDump(*dumpFile_);
}

// Writes the menus as tab-separated lines: "bar" for the titles' rectangles, "entry" for the
// entries with their state, "row" for the rows of an open popup, and "end" last, by which a reader
// knows the text is complete.
void MainWindow::WriteMenuDump(const std::filesystem::path& file) {
  std::ostringstream out;
  if (bar_) {
    for (const auto& [title, rect] : bar_->GetTitleRects()) WriteDumpRect(out, "bar", title, rect);
  }
  for (const MenuEntryInfo& entry : model_.Describe()) {
    out << "entry\t" << entry.path << '\t' << entry.text << '\t' << entry.enabled << '\t' << entry.checked << '\t'
        << entry.shortcut << '\n';
  }
  if (bar_ && bar_->GetOpenPopup()) {
    const MenuModel::Menu& menu = model_.GetMenus()[bar_->GetOpenMenu()];
    for (const auto& [item, rect] : bar_->GetOpenPopup()->GetRowRects()) {
      WriteDumpRect(out, "row", menu.title + " > " + menu.items[item].text, rect);
    }
  }
  out << "end\n";
  // Written beside the target and then renamed over it, so that a reader of the file does not meet
  // a half-written dump.
  const std::filesystem::path temporary = file.string() + ".new";
  {
    // The block around the stream closes it, and so flushes it, before the rename.
    std::ofstream stream(temporary, std::ios::trunc);
    stream << out.str();
  }
  std::error_code error;
  std::filesystem::rename(temporary, file, error);
}

// Handles keys that come to the main window's listener or are passed on by the menu bar and the
// status line. Only Ctrl shortcuts count here; F10 and the Alt letters are dealt with in
// OnShortcutKey.
void MainWindow::OnKey(const NativeEvent& event) {
  const std::string shortcut = ShortcutOfKey(event);
  if (shortcut.empty()) return;
  if (model_.ChooseShortcut(shortcut)) MenusChanged();
}

// Tells whether a window is the main window or one of its parts. Palettes and dialogs are not
// among them, so OnShortcutKey leaves their keys alone. Zero is refused first because the members
// compared are zero while the window is closed.
bool MainWindow::IsInside(uint64 window) const {
  if (window == 0) return false;
  if (window == window_ || window == content_ || (bar_ && window == bar_->GetWindow()) || (status_ && window == status_->GetWindow()))
    return true;
  return std::any_of(views_.begin(), views_.end(), [&](const auto& view) { return view->GetWindow() == window; });
}

bool MainWindow::OnShortcutKey(const NativeEvent& event) {
  // A host modal loop (an alert, a path asked before closing) keeps its keys to itself.
  if (!window_ || event.kind != NativeEvent::Kind::kKeyDown || loop_.GetDispatchDepth() > 1) return false;
  if (!IsInside(event.window)) return false;
  const bool control = (event.modifiers & kNativeControl) != 0, alt = (event.modifiers & kNativeAlt) != 0;
  if (event.keySym == kKeyF10 && !control && !alt) {
    Journal::Write("menu", "keyboard F10");
    bar_->OpenMenu(0);
    return true;
  }
  // The range is checked before isalpha, which is defined only for unsigned char values and EOF,
  // while key symbols go far higher, as F10's 0xffc7 does.
  if (alt && !control && event.keySym < 0x80 && std::isalpha(static_cast<int>(event.keySym))) {
    // Built afresh so that the letter is looked up in the menus as they are now.
    model_.Build();
    const std::size_t menu = model_.MenuOfMnemonic(static_cast<char>(event.keySym));
    // SIZE_MAX means that no menu answers to the letter; the key is then left to the view.
    if (menu == SIZE_MAX) return false;
    Journal::Write("menu", std::string("keyboard Alt+") + static_cast<char>(std::toupper(static_cast<int>(event.keySym))));
    bar_->OpenMenu(menu);
    return true;
  }
  const std::string shortcut = ShortcutOfKey(event);
  if (shortcut.empty() || !model_.HasShortcut(shortcut)) return false;
  // A disabled entry's shortcut does nothing, but is not typed into the view either.
  if (model_.ChooseShortcut(shortcut)) MenusChanged();
  return true;
}

// Null when no document is in front or the front one has no view. The view belongs to views_ and
// is gone once SyncDocumentViews drops it, so callers whose work waits for a dialog ask again
// instead of keeping the pointer.
LayoutViewWindow* MainWindow::FrontView() const {
  const IDataBase* front = documents_.GetFront().GetDataBase();
  for (const auto& view : views_) {
    if (front && view->GetDocument().GetDataBase() == front) return view.get();
  }
  return nullptr;
}

// Steps multiply and divide by the same factor, so they feel alike at any zoom. RunCommand sends
// only the four zoom commands here, which leaves kFitPage for the default case.
void MainWindow::Zoom(HostCommand command) {
  LayoutViewWindow* view = FrontView();
  if (!view || !view->GetView()) return;
  switch (command) {
    case HostCommand::kZoomIn:
      view->SetZoom(view->GetView()->GetZoom() * LayoutViewWindow::kZoomStep);
      break;
    case HostCommand::kZoomOut:
      view->SetZoom(view->GetView()->GetZoom() / LayoutViewWindow::kZoomStep);
      break;
    case HostCommand::kActualSize:
      view->SetZoom(1);
      break;
    default:
      view->FitPage();
      break;
  }
}

// True means the document may be closed: it is unmodified, gone already, saved just now, or its
// changes were given up, which discarded reports. It closes nothing itself. IsOpen is asked before
// the database is touched, so a document closed in the meantime passes without its pointer being
// used.
bool MainWindow::ConfirmClose(const UIDRef& document, bool& discarded) {
  discarded = false;
  IDataBase* db = document.GetDataBase();
  DocumentManager& documents = documents_;
  if (!db || !documents.IsOpen(db) || !db->IsModified()) return true;
  // The question is asked over the document's own view.
  if (documents.GetFront().GetDataBase() != db) documents.MakeFront(document);
  const std::string name = documents.GetName(db).GetUTF8String();
  PMString message("Save changes to \"" + name + "\" before closing?\n\nIf you don't save, the changes made since it was last saved are lost.");
  message.SetTranslatable(kFalse);
  PMString save("Save"), dontSave("Don't Save"), cancel("Cancel");
  // Marked untranslatable so that the texts are shown and journaled as they stand.
  for (PMString* button : {&save, &dontSave, &cancel}) button->SetTranslatable(kFalse);
  // Save is the default button, which also answers when an alert cannot block, so changes are not
  // dropped unasked. Cancel comes last and is therefore what Escape and the close box choose.
  const int16 answer = CAlert::ModalAlert(message, save, dontSave, cancel, 1, CAlert::kWarningIcon);
  if (answer == 2) {
    discarded = true;
    Journal::Write("app", "don't save \"" + name + "\"");
    return true;
  }
  if (answer == 1) return SaveBeforeClosing(document);
  Journal::Write("app", "closing cancelled at \"" + name + "\"");
  return false;
}

// Returns true only when the document was saved and has no changes left. A refused path or a
// failed save gives false, and the caller then leaves the document open.
bool MainWindow::SaveBeforeClosing(const UIDRef& document) {
  DocumentManager& documents = documents_;
  IDataBase* db = document.GetDataBase();
  const std::string name = documents.GetName(db).GetUTF8String();
  ErrorCode code = kFailure;
  if (db->GetSysFile()) {
    code = documents.Save(document);
  } else {
    // A new document, or one converted from an older format, is saved where the user says.
    std::string initial;
    if (const IDFile* from = db->GetOpenedFromFile()) {
      initial = from->GetPath().string();
    } else if (const char* home = std::getenv("HOME"); home && *home) {
      initial = std::string(home) + "/" + name;
    }
    const std::optional<std::string> path = AskPathNow("Save As", "Save \"" + name + "\" as:", initial);
    if (!path || path->empty()) {
      Journal::Write("app", "closing cancelled at \"" + name + "\": no file given");
      return false;
    }
    code = documents.SaveAs(document, IDFile(std::filesystem::path(*path)));
  }
  // Success alone is not enough: a document still marked modified would lose those changes on
  // closing, so it takes the failure path as well.
  if (code == kSuccess && !db->IsModified()) return true;
  // The save left its reason pending ("cannot save "<name>": <why>"): the question says why, and the
  // error is not shown a second time.
  std::string reason = commands_.GetErrorMessage().GetUTF8String();
  commands_.SetError(kSuccess, nullptr);
  // The cast matters where char is signed: the first byte of a non-ASCII letter in UTF-8 would be
  // negative there, and toupper is not defined for that.
  if (!reason.empty()) reason[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(reason[0])));
  PMString message("Cannot save \"" + name + "\". It stays open with its changes." + (reason.empty() ? "" : "\n\n" + reason + "."));
  message.SetTranslatable(kFalse);
  CAlert::ModalAlert(message, PMString("OK"), PMString(), PMString(), 1, CAlert::kErrorIcon);
  return false;
}

// Asks for a path and waits for the answer, unlike AskPath, which returns at once. The waiting is
// done by nested loop iterations, so other windows go on being served. No value comes back when
// the dialog is cancelled, its window disappears or the loop stops.
std::optional<std::string> MainWindow::AskPathNow(const std::string& title, const std::string& prompt, const std::string& initial) {
  std::optional<std::string> result;
  bool answered = false;
  // The callback writes to result and answered by reference. That holds because the dialog is
  // declared after them and so is destroyed first.
  auto dialog = std::make_unique<PathDialog>(windows_, window_, title, prompt, initial, [&](std::optional<std::string> path) {
    result = std::move(path);
    answered = true;
  });
  windows_.Focus(dialog->GetWindow());
  // Besides an answer, a stopped loop and a vanished dialog window also end the waiting; without
  // these two tests the host could wait here for an answer that no longer comes.
  EventLoop& loop = loop_;
  while (!answered && loop.IsRunning() && dialog->GetWindow() != 0) loop.RunNestedIteration();
  return answered ? result : std::nullopt;
}

bool MainWindow::CloseFront() {
  DocumentManager& documents = documents_;
  const UIDRef front = documents.GetFront();
  if (!front.GetDataBase()) return false;
  bool discarded = false;
  if (!ConfirmClose(front, discarded)) return false;
  // The question ran a loop of its own: the document may be gone already.
  if (!documents.IsOpen(front.GetDataBase())) return true;
  // The name is fetched before Close, while the manager still has the document.
  const std::string name = documents.GetName(front.GetDataBase()).GetUTF8String();
  documents.Close(front);
  if (discarded) {
    // An error shown earlier is cleared so that the notice about the discarded changes stands
    // alone.
    StatusBoard().Set(StatusField::kLastError, {});
    // Short enough for the status line beside the server, the user and the connection.
    StatusBoard().Set(StatusField::kNotice, "Closed \"" + name + "\" without saving its changes.");
  }
  return true;
}

// Goes through the modified documents one by one and stops the loop only if none is refused. No
// document is closed here: after a cancelled quit all are still open, and those already saved on
// the way stay saved.
bool MainWindow::Quit() {
  DocumentManager& documents = documents_;
  // The front document first, then the others in the order they were opened.
  std::vector<UIDRef> order;
  if (documents.GetFront().GetDataBase()) order.push_back(documents.GetFront());
  for (int32 i = 0; i < documents.GetCount(); ++i) {
    const UIDRef document = documents.GetNth(i);
    if (document.GetDataBase() != documents.GetFront().GetDataBase()) order.push_back(document);
  }
  for (const UIDRef& document : order) {
    bool discarded = false;
    if (!ConfirmClose(document, discarded)) {
      Journal::Write("app", "quit cancelled");
      return false;
    }
  }
  Journal::Write("app", "quit");
  loop_.Stop(0);
  return true;
}

// Looks for a screen position for a palette of the given size and gives none when the main window
// or the screen cannot be measured. othersOpen matters only when no free place is found, where it
// sets how far the palette is shifted.
std::optional<std::pair<int32, int32>> MainWindow::PaletteOrigin(int32 width, int32 height, std::size_t othersOpen) {
  int32 x = 0, y = 0, screenWidth = 0, screenHeight = 0;
  if (!windows_.ScreenPosition(window_, x, y) || !windows_.ScreenSize(screenWidth, screenHeight)) return std::nullopt;
  // The places taken: the menu bar and the other open palettes (a new palette is not open yet, or
  // is the one placed: its own window does not count).
  struct Taken {
    int32 left, top, right, bottom;
  };
  const int32 top = y + bar_->GetHeight();
  // The first rectangle is the menu bar: the window's full width, from its top edge down to where
  // the content starts.
  std::vector<Taken> taken{{x, y, x + width_, top}};
  PaletteManager& palettes = ui_.GetPalettes();
  for (const PaletteManager::PanelId panel : palettes.GetOpenPanels()) {
    const uint64 other = palettes.GetNativeWindow(panel);
    int32 left = 0, upper = 0;
    PMRect size;
    // A palette whose position or size cannot be had is treated as taking no room.
    if (other == placing_ || !windows_.ScreenPosition(other, left, upper) || !windows_.ClientRect(other, size)) continue;
    taken.push_back({left, upper, left + static_cast<int32>(size.Width()), upper + static_cast<int32>(size.Height())});
  }
  const auto free = [&](int32 left, int32 upper) {
    // The candidate is widened by the gap on each side, and touching edges do not count as
    // overlap. A palette ending at 994 therefore leaves 1000 free as a left edge: 1000 - 6 is 994,
    // which is not less than 994.
    const Taken rect{left - kPaletteGap, upper - kPaletteGap, left + width + kPaletteGap, upper + height + kPaletteGap};
    return std::none_of(taken.begin(), taken.end(), [&](const Taken& other) {
      return rect.left < other.right && other.left < rect.right && rect.top < other.bottom && other.top < rect.bottom;
    });
  };
  // Columns from the screen's right edge leftwards, each filled from below the menu bar down: the
  // first place that covers neither the menu bar nor another palette.
  const int32 firstTop = top + kPaletteGap;
  // On a screen 1920 wide, a palette 200 wide is tried at 1714 first, then at 1702, and so on;
  // each column is searched to the bottom before the next one is begun.
  for (int32 left = screenWidth - width - kPaletteGap; left >= 0; left -= kPaletteStep) {
    for (int32 upper = firstTop; upper + height <= screenHeight; upper += kPaletteStep) {
      if (free(left, upper)) return std::make_pair(left, upper);
    }
  }
  // No free place: beside the main window's right edge, cascading, and never over the menu bar.
  const int32 cascade = 28 * static_cast<int32>(othersOpen);
  // A window at 0 with a width of 1000 puts the first palette, 200 wide, at 900, half over the
  // window's edge. It is held within the screen, and one wider than the screen starts at 0.
  const int32 left = std::max(0, std::min(x + width_ - width / 2 + cascade, screenWidth - width));
  // The lower bound is applied last and wins: a palette too tall for the screen runs past the
  // bottom instead of covering the menu bar.
  const int32 upper = std::max(firstTop, std::min(y + 40 + cascade, screenHeight - height));
  return std::make_pair(left, upper);
}

// Moves a palette that is already open to a free place, keeping its size. Nothing happens when it
// is not open or cannot be measured.
void MainWindow::PlacePalette(const std::string& name) {
  PaletteManager& palettes = ui_.GetPalettes();
  const uint64 palette = palettes.GetNativeWindow(palettes.FindOpen(name));
  PMRect rect;
  if (!palette || !windows_.ClientRect(palette, rect)) return;
  const int32 width = static_cast<int32>(rect.Width()), height = static_cast<int32>(rect.Height());
  // Takes the palette out of the occupied places for this one search; otherwise the spot it stands
  // on would count against it. It is reset at once because the placement callback for new palettes
  // uses the same search.
  placing_ = palette;
  const auto origin = PaletteOrigin(width, height, palettes.GetOpenPanels().size() - 1);
  placing_ = 0;
  if (!origin) return;
  windows_.MoveResize(palette, origin->first, origin->second, width, height);
  windows_.Raise(palette);
  Journal::Write("palettes", "placed " + name + " at " + std::to_string(origin->first) + ", " + std::to_string(origin->second));
}

// Commands from the menu model, the window's close request and the palettes' close observer come
// together here. The palette name has a meaning for kPalette alone.
void MainWindow::RunCommand(HostCommand command, const std::string& palette) {
  switch (command) {
    case HostCommand::kQuit:
      Quit();
      break;
    case HostCommand::kClose:
      CloseFront();
      break;
    case HostCommand::kZoomIn:
    case HostCommand::kZoomOut:
    case HostCommand::kActualSize:
    case HostCommand::kFitPage:
      Zoom(command);
      break;
    case HostCommand::kOpen:
      AskPath("Open", "The document to open:", false);
      break;
    case HostCommand::kCut:
    case HostCommand::kCopy:
    case HostCommand::kPaste:
    case HostCommand::kClear:
    case HostCommand::kSelectAll:
      if (LayoutViewWindow* view = FrontView()) view->Edit(EditActionOf(command));
      break;
    case HostCommand::kSaveAs:
      AskPath("Save As", "Save the front document as:", true);
      break;
    case HostCommand::kGoToPage:
      AskPageNumber();
      break;
    case HostCommand::kDocumentFonts:
      if (const UIDRef front = documents_.GetFront(); front.GetDataBase()) ShowDocumentFonts(front, false);
      break;
    case HostCommand::kPalette:
      // The palette has been opened or closed by now. One found open is given a place; in both
      // cases the palettes are remembered at once, after any move, so that the new position is
      // what gets stored.
      if (!palette.empty() && ui_.GetPalettes().FindOpen(palette)) PlacePalette(palette);
      PaletteMemory::Remember(ui_.GetPalettes(), windows_);
      break;
    default:
      break;
  }
}

// Opens the dialog and returns; the opening or saving happens in the callback once the user
// answers. An empty path is treated like a cancelled one.
void MainWindow::AskPath(const std::string& title, const std::string& prompt, bool saveAs) {
  // The previous dialog is set aside instead of being destroyed, so it survives if this call came
  // from its own callback. The next dialog to be opened frees it.
  retiredDialog_ = std::move(dialog_);
  std::string initial;
  if (const char* home = std::getenv("HOME"); home && *home) initial = std::string(home) + "/";
  dialog_ = std::make_unique<PathDialog>(windows_, window_, title, prompt, initial, [this, saveAs](std::optional<std::string> path) {
    if (path && !path->empty()) {
      DocumentManager& documents = documents_;
      ErrorCode code = kSuccess;
      if (saveAs) {
        // Looked up when the answer arrives, since the front document may have changed while the
        // dialog was open. With none left, nothing is saved and no error is shown.
        const UIDRef front = documents.GetFront();
        if (front.GetDataBase()) code = documents.SaveAs(front, IDFile(std::filesystem::path(*path)));
        if (code != kSuccess) ui_.GetStatus().Set(StatusField::kLastError, "Cannot save as \"" + *path + "\".");
      } else {
        OpenFile(*path);
      }
    }
    MenusChanged();
  });
  windows_.Focus(dialog_->GetWindow());
}

void MainWindow::AskPageNumber() {
  LayoutViewWindow* view = FrontView();
  if (!view) return;
  const int32 count = view->GetPageCount();
  const int32 current = view->GetPageNumber();
  retiredDialog_ = std::move(dialog_);
  // Kept only to recognise the document later. The callback compares the pointer without following
  // it and drops the answer if another document is in front by then.
  const IDataBase* db = view->GetDocument().GetDataBase();
  dialog_ = std::make_unique<PathDialog>(
      windows_, window_, "Go to Page", "Page number (1 to " + std::to_string(count) + "):",
      current > 0 ? std::to_string(current) : std::string(), [this, db](std::optional<std::string> answer) {
        LayoutViewWindow* front = FrontView();
        if (!answer || !front || front->GetDocument().GetDataBase() != db) return;
        const std::string& text = *answer;
        int32 number = 0;
        // At most eight digits, so the largest number is 99999999 and stoi cannot overflow. Other
        // input, such as "2a" or an empty text, leaves 0, which lies below the first page.
        const bool digits = !text.empty() && text.size() < 9 &&
                            std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (digits) number = std::stoi(text);
        if (!front->GoToPageNumber(number))
          ui_.GetStatus().Set(StatusField::kLastError,
                              "There is no page \"" + text + "\" in this document (it has " + std::to_string(front->GetPageCount()) + ").");
        MenusChanged();
      });
  windows_.Focus(dialog_->GetWindow());
}

// Opens a file for the user and returns whether its document is now open in front or newly opened.
// A file that is open only without views does not count as open already and goes through the
// ordinary open.
bool MainWindow::OpenFile(const std::string& path) {
  DocumentManager& documents = documents_;
  const IDFile file{std::filesystem::path(path)};
  // A file open already: its document comes to the front, no second copy.
  if (const DocumentManager::OpenDocument* open = documents.FindByFile(file); open && open->views > 0) {
    Journal::Write("app", "\"" + path + "\" is open already: brought to the front");
    documents.MakeFront(UIDRef(open->db.get(), open->db->GetRootUID()));
    return true;
  }
  UIDRef opened;
  if (documents.Open(file, true, &opened) == kSuccess) {
    ShowDocumentFonts(opened, true);
    return true;
  }
  const std::string name = file.GetFileName().GetUTF8String();
  std::string reason = documents.GetLastOpenFailure();
  // The short form stays in the status line after the alert with the full reason has been
  // dismissed.
  ui_.GetStatus().Set(StatusField::kLastError, "Cannot open \"" + name + "\".");
  // The error the open left pending would show a second alert.
  commands_.SetError(kSuccess, nullptr);
  if (!reason.empty()) reason[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(reason[0])));
  PMString message("Cannot open \"" + name + "\".\n\n" + reason + ".\n\n" + path);
  message.SetTranslatable(kFalse);
  CAlert::ModalAlert(message, PMString("OK"), PMString(), PMString(), 1, CAlert::kErrorIcon);
  return false;
}

// Serves two occasions: on opening it speaks up only when fonts are missing, and on request it
// lists all fonts and marks the missing ones. A document that offers no font list is passed over
// without a message.
void MainWindow::ShowDocumentFonts(const UIDRef& document, bool opening) {
  InterfacePtr<IUsedFontList> fonts(document, IID_IUSEDFONTLIST);
  if (!fonts) return;
  const std::string name = documents_.GetName(document.GetDataBase()).GetUTF8String();
  std::string missing, listed;
  const int32 missingCount = fonts->GetFontCount(IUsedFontList::kMissingFonts);
  for (int32 i = 0; i < missingCount; ++i) {
    missing += (i ? ", " : "") + fonts->GetFontName(IUsedFontList::kMissingFonts, i).GetUTF8String();
  }
  // Leaves before the journal line too, so opening a document with all its fonts writes nothing;
  // on request the journal says "none".
  if (opening && missingCount == 0) return;
  Journal::Write("app", "missing fonts in \"" + name + "\": " + (missing.empty() ? "none" : missing));
  std::string text;
  if (opening) {
    text = "The document \"" + name + "\" uses fonts this machine does not have:\n\n";
    for (int32 i = 0; i < missingCount; ++i) text += fonts->GetFontName(IUsedFontList::kMissingFonts, i).GetUTF8String() + "\n";
    text += "\nText in them is shown and printed in a substitute font.";
  } else {
    text = "Fonts in \"" + name + "\":\n\n";
    const int32 count = fonts->GetFontCount(IUsedFontList::kAllFonts);
    for (int32 i = 0; i < count; ++i) {
      const PMString font = fonts->GetFontName(IUsedFontList::kAllFonts, i);
      text += font.GetUTF8String() + (fonts->IsFontMissing(font) ? " (missing)" : "") + "\n";
    }
    if (count == 0) text += "(none)\n";
  }
  PMString message(text);
  message.SetTranslatable(kFalse);
  CAlert::ModalAlert(message, PMString("OK"), PMString(), PMString(), 1,
                     opening ? CAlert::kWarningIcon : CAlert::kMessageIcon);
}

// Receives the events of both window_ and content_, which is why some cases look at the window
// first.
void MainWindow::OnNativeEvent(const NativeEvent& event) {
  switch (event.kind) {
    case NativeEvent::Kind::kExpose:
      if (event.window == content_) PaintContent();
      break;
    case NativeEvent::Kind::kResize:
      // Layout resizes content_, and that window's own resize must not be taken for the main
      // window's size. An event that repeats the known size is passed over, which saves a new
      // layout.
      if (event.window == window_ && (event.width != width_ || event.height != height_)) Layout(event.width, event.height);
      break;
    case NativeEvent::Kind::kClose:
      Journal::Write("app", "main window close requested");
      // Goes through Quit like the menu entry, so unsaved documents are asked about and the window
      // stays if the user cancels.
      RunCommand(HostCommand::kQuit);
      break;
    case NativeEvent::Kind::kButtonDown:
      windows_.Focus(window_);
      break;
    case NativeEvent::Kind::kKeyDown:
      OnKey(event);
      break;
    default:
      break;
  }
}

}  // namespace hs
