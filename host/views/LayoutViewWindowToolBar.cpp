// LayoutViewWindow's tool bar and its tools: the buttons, the active tool (the host's selection and
// text tools or a plug-in's) and the switch between them.

#include "host/views/LayoutViewWindow.h"

#include "host/app/PopupMenu.h"
#include "host/base/HostConstants.h"
#include "host/base/PMString.h"
#include "host/documents/IPageStructure.h"
#include "host/native/NativeWindows.h"
#include "host/journal/Journal.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/native/NativeCanvas.h"
#include "host/objects/UtilsBoss.h"
#include "host/selection/ActiveSelections.h"
#include "host/tools/Gestures.h"
#include "host/tools/ITool.h"
#include "host/tools/IToolBoxUtils.h"
#include "host/tools/ToolState.h"
#include "host/views/LayoutViewColours.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

namespace hs {

namespace {

// Builds the row of tool buttons, paints it, handles clicks on it and keeps the window's tool in
// step with the host's active one. The buttons are made once, when a canvas exists, and are then
// reused by drawing and clicking. A click ends in SetPlugInTool or SetTool, which clear the
// unfinished gesture state when they change tool, while drawing first runs SyncTool because the
// active tool can change elsewhere. Drawing also places the page button, whose rectangle later
// clicks depend on. Page numbers are positions in the list from DocumentPages.
InterfacePtr<IToolBoxUtils> ToolBox() { return InterfacePtr<IToolBoxUtils>(UtilsBoss::QueryUtils<IToolBoxUtils>()); }

constexpr uint32 kActiveButtonColour = 0x1E5AFF;

}  // namespace

// Changes the host's active tool alone and leaves tool_ to the caller; when the tool can't be
// found, nothing happens.
void LayoutViewWindow::ActivateHostTool(ClassID toolClass) {
  InterfacePtr<IToolBoxUtils> tools = ToolBox();
  InterfacePtr<ITool> tool(tools ? tools->QueryTool(toolClass) : nullptr);
  if (tool) tools->SetActiveTool(tool.get(), kDefaultToolType);
}

// The tool is looked up before any state is touched, so a false return leaves the current tool and
// gesture as they were.
bool LayoutViewWindow::SetPlugInTool(ClassID toolClass) {
  InterfacePtr<IToolBoxUtils> tools = ToolBox();
  InterfacePtr<ITool> tool(tools ? tools->QueryTool(toolClass) : nullptr);
  if (!tool) return false;
  // A tracked gesture is aborted before SetActiveTool, while the tool it began with is still the
  // active one.
  if (tracking_) Gestures::Abort();
  tracking_ = false;
  press_.reset();
  dragging_ = false;
  marqueeFrom_.reset();
  drawingFrame_ = false;
  resize_.reset();
  selectingText_ = false;
  tools->SetActiveTool(tool.get(), kDefaultToolType);
  tool_ = Tool::kPlugIn;
  plugInTool_ = toolClass;
  Journal::Write("view", "tool " + tool->GetName().GetUTF8String());
  Paint();
  return true;
}

const std::vector<LayoutViewWindow::ToolButton>& LayoutViewWindow::GetToolButtons() {
  BuildToolBar();
  return buttons_;
}

void LayoutViewWindow::BuildToolBar() {
  // Without a canvas the labels can't be measured, so the flag stays unset and a later call tries
  // again. Once set, the list is not rebuilt.
  if (buttonsBuilt_ || !canvas_) return;
  buttonsBuilt_ = true;
  buttons_.clear();
  buttons_.push_back({"Selection", Tool::kSelection, kInvalidClass, {}});
  buttons_.push_back({"Text", Tool::kText, kInvalidClass, {}});
  buttons_.push_back({"Frame", Tool::kFrame, kInvalidClass, {}});
  ToolState* toolState = ToolState::Running();
  InterfacePtr<IToolBoxUtils> tools = ToolBox();
  if (toolState && tools) {
    for (ClassID toolClass : toolState->GetToolClasses()) {
      // The default tool gets no button of its own, since the host's own tools run while it is
      // active.
      if (toolClass == kDefaultToolBoss) continue;
      InterfacePtr<ITool> tool(tools->QueryTool(toolClass));
      if (!tool) continue;
      std::string name = tool->GetName().GetDisplayString().GetUTF8String();
      // A name key without a translation: its words ("0x1234kSketchToolStringKey": "Sketch Tool").
      if (name.rfind("0x", 0) == 0 && name.find('k') != std::string::npos) {
        std::string key = name.substr(name.find('k') + 1);
        // The suffix goes only when something precedes it, so a key that is just "StringKey" keeps
        // its text.
        if (key.size() > 9 && key.compare(key.size() - 9, 9, "StringKey") == 0) key.resize(key.size() - 9);
        name.clear();
        for (char c : key) {
          // Each capital after the first character starts a new word, so "PDFTool" becomes "P D F
          // Tool".
          if (std::isupper(static_cast<unsigned char>(c)) && !name.empty()) name += ' ';
          name += c;
        }
      }
      // A tool without a name has no button (the host's own tools are the first two).
      if (name.empty()) continue;
      buttons_.push_back({name, Tool::kPlugIn, toolClass, {}});
    }
  }
  // Left to right, each as wide as its label with a little room.
  int32 x = 4;
  std::string listed;
  for (ToolButton& button : buttons_) {
    // The 16 leaves 8 on each side, matching the text inset in DrawToolBar. A label 40 wide gives
    // a button of 56 at x 4, and the next one starts at 64.
    const int32 width = canvas_->TextWidth(button.label) + 16;
    button.rect = PMRect{PMReal(x), 4, PMReal(x + width), PMReal(kToolBarHeight - 4)};
    listed += (listed.empty() ? "" : " | ") + button.label + " (" + std::to_string(x) + ", 4, " + std::to_string(width) + ", " +
              std::to_string(kToolBarHeight - 8) + ")";
    x += width + 4;
  }
  Journal::Write("view", "tool bar " + listed);
}

void LayoutViewWindow::SyncTool() {
  // The host's active tool may change elsewhere (a plug-in returns to the default tool).
  ToolState* toolState = ToolState::Running();
  const std::optional<ClassID> active = toolState ? toolState->GetActive(kDefaultToolType) : std::nullopt;
  if (!active) return;
  // Selection, text and frame all run with the default tool active in the host, so this case only
  // ends a plug-in tool and leaves a chosen text or frame tool alone.
  if (*active == kDefaultToolBoss) {
    if (tool_ == Tool::kPlugIn) {
      tool_ = Tool::kSelection;
      plugInTool_ = kInvalidClass;
    }
  } else if (tool_ != Tool::kPlugIn || plugInTool_ != *active) {
    tool_ = Tool::kPlugIn;
    plugInTool_ = *active;
  }
}

void LayoutViewWindow::DrawToolBar(NativeCanvas& canvas) {
  BuildToolBar();
  // Syncing comes before the buttons are painted so that the highlight shows the tool now active.
  SyncTool();
  const LayoutViewColours colours = LayoutViewColours::Current();
  canvas.Fill(0, 0, width_, kToolBarHeight, colours.toolBar);
  canvas.Line(0, kToolBarHeight - 1, width_, kToolBarHeight - 1, colours.toolBarEdge, 1);
  const int32 baseline = (kToolBarHeight + canvas.Ascent()) / 2 - 1;
  for (const ToolButton& button : buttons_) {
    // All plug-in buttons share Tool::kPlugIn, so the class must match too, or every one of them
    // would light up.
    const bool active = button.tool == tool_ && (tool_ != Tool::kPlugIn || button.toolClass == plugInTool_);
    const int32 x = int32(button.rect.left), y = int32(button.rect.top);
    const int32 w = int32(button.rect.Width()), h = int32(button.rect.Height());
    canvas.Fill(x, y, w, h, active ? kActiveButtonColour : colours.button);
    canvas.Frame(x, y, w, h, colours.toolBarEdge);
    canvas.Text(x + 8, baseline, button.label, active ? 0xFFFFFF : colours.buttonText);
  }
  // The page shown and the document's count, at the right; a click lists the pages.
  pageButton_ = PMRect{};
  const int32 number = GetPageNumber();
  if (number == 0) return;
  const std::string label = "Page " + std::to_string(number) + " of " + std::to_string(GetPageCount());
  const int32 width = canvas.TextWidth(label) + 16;
  const PMRect button{PMReal(width_ - kScrollBarSize - width - 4), 4, PMReal(width_ - kScrollBarSize - 4), PMReal(kToolBarHeight - 4)};
  // In a narrow window the page button is left out rather than drawn over the tools or within 8 of
  // the last one.
  if (!buttons_.empty() && button.left < buttons_.back().rect.right + 8) return;
  pageButton_ = button;
  const int32 x = int32(button.left), y = int32(button.top), w = int32(button.Width()), h = int32(button.Height());
  canvas.Fill(x, y, w, h, colours.button);
  canvas.Frame(x, y, w, h, colours.toolBarEdge);
  canvas.Text(x + 8, baseline, label, colours.buttonText);
}

// Pages come in spread order, then in the order within each spread. The list is empty without a
// database or page structure.
std::vector<UID> LayoutViewWindow::DocumentPages() const {
  std::vector<UID> pages;
  IDataBase* db = document_.GetDataBase();
  if (!db) return pages;
  InterfacePtr<IPageStructure> structure(layout::DocumentOf(db), IID_IPAGESTRUCTURE);
  if (!structure) return pages;
  for (int32 i = 0; i < structure->GetSpreadCount(); ++i)
    for (UID page : layout::PagesOf(db, structure->GetSpreadUID(i))) pages.push_back(page);
  return pages;
}

// Counts from 1; 0 means there is no view or its page is not in the list, and DrawToolBar then
// shows no page button.
int32 LayoutViewWindow::GetPageNumber() const {
  if (!view_) return 0;
  const std::vector<UID> pages = DocumentPages();
  const auto at = std::find(pages.begin(), pages.end(), view_->GetPage());
  return at == pages.end() ? 0 : static_cast<int32>(at - pages.begin()) + 1;
}

bool LayoutViewWindow::GoToPageNumber(int32 number) {
  const std::vector<UID> pages = DocumentPages();
  // Accepts 1 up to the page count, so an empty document refuses every number and the index below
  // stays in range.
  if (number < 1 || number > static_cast<int32>(pages.size())) {
    Journal::Write("view", "no page " + std::to_string(number) + " of " + std::to_string(pages.size()));
    return false;
  }
  Journal::Write("view", "go to page " + std::to_string(number) + " of " + std::to_string(pages.size()));
  return GoToPage(pages[static_cast<std::size_t>(number - 1)]);
}

void LayoutViewWindow::OpenPageList() {
  const std::vector<UID> pages = DocumentPages();
  if (pages.empty() || !natives_ || !view_) return;
  MenuModel::Menu menu;
  menu.title = "Pages";
  const UID current = view_->GetPage();
  for (std::size_t i = 0; i < pages.size(); ++i) {
    MenuModel::Item item;
    item.text = item.shownText = "Page " + std::to_string(i + 1);
    item.checked = pages[i] == current;
    menu.items.push_back(std::move(item));
  }
  int32 left = 0, top = 0;
  natives_->ScreenPosition(window_, left, top);
  Journal::Write("view", "page list of " + std::to_string(pages.size()) + " pages");
  // The window's screen position is added to the button's left and bottom edges, so the menu opens
  // right beneath it. The menu is kept in a member past this call, hence the callback's own copy
  // of the pages. A zero-based choice of 2 goes to page 3, and closing without a choice does
  // nothing.
  pageList_ = std::make_unique<PopupMenu>(*natives_, menu, left + int32(pageButton_.left), top + int32(pageButton_.bottom), window_,
                                          [this, pages](std::optional<std::size_t> chosen) {
                                            if (chosen && *chosen < pages.size()) GoToPageNumber(static_cast<int32>(*chosen) + 1);
                                          });
}

void LayoutViewWindow::OnToolBarClick(const PMPoint& window) {
  BuildToolBar();
  if (pageButton_.Width() > 0 && layout::Contains(pageButton_, window)) return OpenPageList();
  for (const ToolButton& button : buttons_) {
    if (!layout::Contains(button.rect, window)) continue;
    if (button.tool == Tool::kPlugIn) {
      SetPlugInTool(button.toolClass);
    } else {
      SetTool(button.tool);
    }
    return;
  }
}

void LayoutViewWindow::SetTool(Tool tool) {
  // A plug-in tool needs its class as well, so it has to go through SetPlugInTool.
  if (tool == Tool::kPlugIn) return;
  if (tool_ == Tool::kPlugIn) {
    if (tracking_) Gestures::Abort();
    tracking_ = false;
    // The host must be returned to its default tool here; otherwise SyncTool would find the
    // plug-in tool still active at the next draw and switch tool_ back to it.
    ActivateHostTool(kDefaultToolBoss);
    plugInTool_ = kInvalidClass;
  }
  // Choosing the current tool again changes nothing, so press and drag state survive. Coming from
  // a plug-in tool never stops here, as tool_ is still kPlugIn.
  if (tool_ == tool) return;
  tool_ = tool;
  press_.reset();
  dragging_ = false;
  marqueeFrom_.reset();
  drawingFrame_ = false;
  resize_.reset();
  selectingText_ = false;
  Journal::Write("view", tool == Tool::kText ? "tool text" : tool == Tool::kFrame ? "tool frame" : "tool selection");
  if (tool != Tool::kText && document_.GetDataBase()) {
    const SelectionState state = selection::GetState(document_.GetDataBase());
    // A text selection is dropped on a switch to the selection or frame tool; selections of other
    // kinds stay.
    if (state.kind == SelectionState::Kind::kText) selection::SetState(document_.GetDataBase(), SelectionState());
  }
  Paint();
}

}  // namespace hs
