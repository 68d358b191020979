#include "host/views/LayoutViewWindow.h"

#include "host/base/IDFile.h"
#include "host/base/PMString.h"
#include "host/base/UIDList.h"
#include "host/base/WideString.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/commands/ICommandHistory.h"
#include "host/database/IDataBase.h"
#include "host/documents/DocumentConstants.h"
#include "host/documents/DocumentManager.h"
#include "host/documents/IPageStructure.h"
#include "host/journal/Journal.h"
#include "host/layout/IGeometry.h"
#include "host/layout/IMargins.h"
#include "host/layout/LayoutIDs.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/layout/utils/ITransformUtils.h"
#include "host/links/detail/LinkModel.h"
#include "host/native/NativeCanvas.h"
#include "host/native/NativeWindows.h"
#include "host/objects/UtilsBoss.h"
#include "host/runtime/Host.h"
#include "host/selection/ActiveSelections.h"
#include "host/selection/ITextSelectionSuite.h"
#include "host/session/ISession.h"
#include "host/text/IFrameList.h"
#include "host/text/ITextFrameColumn.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextModelCmds.h"
#include "host/text/detail/Composer.h"
#include "host/layout/commands/IBoundsCmdData.h"
#include "host/views/HostUI.h"
#include "host/views/TextPlaces.h"
#include "host/views/ILayoutControlData.h"
#include "host/views/LayoutControlData.h"
#include "host/views/LayoutViewDrawing.h"
#include "host/views/LayoutViews.h"
#include "host/views/RectText.h"
#include "host/views/ViewIDs.h"
#include "host/swatches/IItemVisibility.h"
#include "host/export/detail/PageWalk.h"
#include "host/base/HostConstants.h"
#include "host/dragdrop/DropTargets.h"
#include "host/events/HostEvents.h"
#include "host/events/KeyEvent.h"
#include "host/tools/Gestures.h"
#include "host/tools/ITool.h"
#include "host/tools/IToolBoxUtils.h"
#include "host/tools/ToolState.h"
#include "host/tracking/FeedbackPicture.h"
#include "host/tracking/IWindowPort.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

namespace hs {

namespace {

constexpr uint32 kKeyLeft = 0xff51, kKeyUp = 0xff52, kKeyRight = 0xff53, kKeyDown = 0xff54;
constexpr uint32 kKeyPageUp = 0xff55, kKeyPageDown = 0xff56, kKeyEscape = 0xff1b;
constexpr uint32 kKeyHome = 0xff50, kKeyEnd = 0xff57;
constexpr uint32 kKeyBackSpace = 0xff08, kKeyDelete = 0xffff, kKeyReturn = 0xff0d, kKeyKpEnter = 0xff8d;
constexpr uint32 kKeyKpAdd = 0xffab, kKeyKpSubtract = 0xffad;
constexpr PMReal kMinZoom = 0.05, kMaxZoom = 40;
constexpr uint32 kMarginColour = 0xC040C0;
constexpr uint32 kSelectionColour = 0x1E5AFF;
constexpr uint32 kMissingLinkColour = 0xD02020;
constexpr uint32 kDropTargetColour = 0x20A040;
constexpr uint32 kTextHighlightColour = 0x8CB4FF;
constexpr uint32 kFrameEdgeColour = 0x6F9AE0;
constexpr uint32 kScrollTrackColour = 0xE6E6E6;
constexpr uint32 kScrollThumbColour = 0xA8A8A8;
constexpr uint32 kScrollThumbActiveColour = 0x7C7C7C;
// Pixels the pointer moves before a press becomes a drag.
constexpr int32 kDragSlop = 3;
// How far from a selection handle's centre (pixels) a press takes the handle.
constexpr PMReal kHandleReach = 4;
constexpr int32 kHandleCount = 8;
constexpr uint64 kDoubleClickMs = 400;
constexpr uint32 kToolBarColour = 0xECECEC;
constexpr uint32 kToolBarEdge = 0xA0A0A0;
constexpr uint32 kButtonColour = 0xFAFAFA;
constexpr uint32 kActiveButtonColour = 0x1E5AFF;

// The host's tool modifiers of a pointer event.
uint32 TrackerModifiers(uint32 native) {
  uint32 modifiers = 0;
  if (native & kNativeShift) modifiers |= kShiftModifier;
  if (native & kNativeAlt) modifiers |= kOptionModifier;
  return modifiers;
}

InterfacePtr<IToolBoxUtils> ToolBox() { return InterfacePtr<IToolBoxUtils>(UtilsBoss::QueryUtils<IToolBoxUtils>()); }

// The text frame (multi-column item) an item shows, at any depth; kInvalidUID for none.
UID TextFrameIn(IDataBase* db, UID item) {
  if (InterfacePtr<ITextFrameColumn>(UIDRef(db, item), IID_ITEXTFRAMECOLUMN)) return item;
  for (UID child : layout::ChildrenOf(db, item)) {
    const UID found = TextFrameIn(db, child);
    if (found != kInvalidUID) return found;
  }
  return kInvalidUID;
}

// The frames whose edges the view shows (they draw no outline of their own): each visible page
// item with geometry and no stroke, a group's members in its stead.
void FramesWithoutStroke(IDataBase* db, UID item, std::vector<UID>& frames) {
  if (!db->IsValidUID(item)) return;
  const ClassID boss = db->GetClass(item);
  if (boss == kPageBoss || boss == kGuideItemBoss) return;
  InterfacePtr<IItemVisibility> visibility(UIDRef(db, item), IID_IITEMVISIBILITY);
  if (visibility && visibility->IsHidden()) return;
  if (boss == kGroupItemBoss) {
    for (UID member : layout::ChildrenOf(db, item)) FramesWithoutStroke(db, member, frames);
    return;
  }
  InterfacePtr<IGeometry> geometry(UIDRef(db, item), IID_IGEOMETRY);
  if (geometry && geometry->GetStrokeWeight() <= 0) frames.push_back(item);
}

const text::Composition* CompositionOf(IDataBase* db, UID story) {
  InterfacePtr<IFrameList> frames(UIDRef(db, story), IID_IFRAMELIST);
  return frames ? &frames->GetComposition() : nullptr;
}

// The document's file name, for titles and the journal.
std::string NameOf(IDataBase* db) {
  const IDFile* file = db ? db->GetSysFile() : nullptr;
  return file && !file->IsEmpty() ? file->GetFileName().GetUTF8String() : std::string("Untitled");
}

InterfacePtr<ICommandHistory> History() {
  ISession* session = GetExecutionContextSession();
  if (!session) return InterfacePtr<ICommandHistory>();
  InterfacePtr<IPMUnknown> processor(session->QueryCommandProcessor());
  return InterfacePtr<ICommandHistory>(processor, IID_ICOMMANDHISTORY);
}

}  // namespace

LayoutViewWindow::LayoutViewWindow(const UIDRef& document, uint64 parent, const PMRect& bounds) : document_(document) {
  Host* host = Host::Get();
  if (!host || document.IsNull()) return;
  view_.reset(host->GetUI().GetViews().QueryView(document, 0));
  if (!view_) return;
  natives_ = &host->GetUI().GetNativeWindows();
  if (!natives_->Available()) return;
  width_ = std::max<int32>(1, int32(bounds.Width()));
  height_ = std::max<int32>(1, int32(bounds.Height()));
  if (parent != 0) {
    window_ = natives_->CreateChild(parent, int32(bounds.left), int32(bounds.top), width_, height_);
  } else {
    window_ = natives_->CreateTopLevel(NativeWindowRole::kMain, int32(bounds.left), int32(bounds.top), width_, height_,
                                       NameOf(document.GetDataBase()));
    ownWindow_ = true;
  }
  if (window_ == 0) return;
  natives_->Listen(window_, this);
  if (ownWindow_) natives_->Map(window_);
  canvas_ = std::make_unique<NativeCanvas>(*natives_, window_);
  view_->SetWindowOrigin(PMPoint{0, PMReal(kToolBarHeight)});
  UpdatePortBounds();
  // An invalidation of the view (a plug-in's, after a change) comes back as an exposure of the
  // window, drawn at the next dispatch of the window's events.
  static_cast<LayoutControlData*>(view_.get())->SetInvalidateHandler([this](const PMRect& rect) {
    const PMPoint a = view_->ViewToWindow(PMPoint{rect.left, rect.top});
    const PMPoint b = view_->ViewToWindow(PMPoint{rect.right, rect.bottom});
    const int32 x0 = std::max<int32>(0, int32(std::floor(std::min(a.x, b.x))) - 1);
    const int32 y0 = std::max<int32>(0, int32(std::floor(std::min(a.y, b.y))) - 1);
    const int32 x1 = std::min<int32>(width_, int32(std::ceil(std::max(a.x, b.x))) + 1);
    const int32 y1 = std::min<int32>(height_, int32(std::ceil(std::max(a.y, b.y))) + 1);
    if (x1 > x0 && y1 > y0) natives_->Invalidate(window_, x0, y0, x1 - x0, y1 - y0);
  });
  // A tracker's feedback (a plug-in tool's sprite) shows as it is drawn.
  if (InterfacePtr<IWindowPort> port{view_, IID_IWINDOWPORT}) {
    port->SetFeedbackObserver([this](const PMRect& area) {
      PaintRect(PixelBox{int32(std::floor(area.left)), int32(std::floor(area.top)), int32(std::ceil(area.Width())) + 2,
                         int32(std::ceil(area.Height())) + 2});
    });
  }
  DropTargets::Site site;
  site.drop = [this](const PMPoint& point) { return OnDrop(point); };
  site.hover = [this](const std::optional<PMPoint>& point) { OnDragOver(point); };
  host->GetUI().GetDropTargets().AddSite(window_, std::move(site));
  FitPage();
  Journal::Write("view", "window " + std::to_string(window_) + " for document " + NameOf(document.GetDataBase()));
}

LayoutViewWindow::~LayoutViewWindow() {
  if (view_ && window_ != 0) {
    static_cast<LayoutControlData*>(view_.get())->SetInvalidateHandler({});
    if (InterfacePtr<IWindowPort> port{view_, IID_IWINDOWPORT}) port->SetFeedbackObserver({});
  }
  canvas_.reset();
  if (natives_ && window_ != 0) {
    if (Host* host = Host::Get()) host->GetUI().GetDropTargets().RemoveSite(window_);
    natives_->Unlisten(window_);
    natives_->Destroy(window_);
  }
}

std::unique_ptr<LayoutViewWindow> LayoutViewWindow::Open(const UIDRef& document, uint64 parent, const PMRect& bounds) {
  auto window = std::make_unique<LayoutViewWindow>(document, parent, bounds);
  if (window->GetWindow() == 0) return nullptr;
  return window;
}

void LayoutViewWindow::UpdatePortBounds() {
  // The view's area in the window, below the tool bar: where a tracker's drag stops auto-scrolling.
  InterfacePtr<IWindowPort> port(view_, IID_IWINDOWPORT);
  if (port) port->SetBounds(PMRect{0, PMReal(kToolBarHeight), PMReal(ViewWidth()), PMReal(kToolBarHeight + ViewHeight())});
}

void LayoutViewWindow::OnDragOver(const std::optional<PMPoint>& window) {
  UID target = kInvalidUID;
  if (window && window->y >= kToolBarHeight && view_ && !view_->GetDocument().IsNull()) {
    target = Host::Get()->GetUI().GetDropTargets().TargetAt(view_.get(), WindowToPasteboard(*window));
  }
  if (target == dropTarget_) return;
  Journal::Write("view", target == kInvalidUID ? std::string("drop target: none") : "drop target: " + std::to_string(target));
  const PixelBox before = FeedbackBox();
  dropTarget_ = target;
  PaintRect(before.Union(FeedbackBox()));
}

bool LayoutViewWindow::OnDrop(const PMPoint& window) {
  dropTarget_ = kInvalidUID;
  if (window.y < kToolBarHeight || !view_ || view_->GetDocument().IsNull()) {
    Journal::Write("view", "drop on the tool bar: nothing dropped");
    Paint();
    return false;
  }
  const PMPoint pasteboard = WindowToPasteboard(window);
  Journal::Write("view", "drop at (" + NumberText(pasteboard.x) + ", " + NumberText(pasteboard.y) + ")");
  const bool dropped = Host::Get()->GetUI().GetDropTargets().DropInView(view_.get(), pasteboard);
  if (natives_) natives_->Focus(window_);
  Paint();
  return dropped;
}

void LayoutViewWindow::ActivateHostTool(ClassID toolClass) {
  InterfacePtr<IToolBoxUtils> tools = ToolBox();
  InterfacePtr<ITool> tool(tools ? tools->QueryTool(toolClass) : nullptr);
  if (tool) tools->SetActiveTool(tool.get(), kDefaultToolType);
}

bool LayoutViewWindow::SetPlugInTool(ClassID toolClass) {
  InterfacePtr<IToolBoxUtils> tools = ToolBox();
  InterfacePtr<ITool> tool(tools ? tools->QueryTool(toolClass) : nullptr);
  if (!tool) return false;
  if (tracking_) Gestures::Abort();
  tracking_ = false;
  press_.reset();
  dragging_ = false;
  marqueeFrom_.reset();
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
  if (buttonsBuilt_ || !canvas_) return;
  buttonsBuilt_ = true;
  buttons_.clear();
  buttons_.push_back({"Selection", Tool::kSelection, kInvalidClass, {}});
  buttons_.push_back({"Text", Tool::kText, kInvalidClass, {}});
  Host* host = Host::Get();
  InterfacePtr<IToolBoxUtils> tools = ToolBox();
  if (host && tools) {
    for (ClassID toolClass : host->GetTools().GetToolClasses()) {
      if (toolClass == kDefaultToolBoss) continue;
      InterfacePtr<ITool> tool(tools->QueryTool(toolClass));
      if (!tool) continue;
      std::string name = tool->GetName().GetDisplayString().GetUTF8String();
      // A name key without a translation: its words ("0x1234kSketchToolStringKey": "Sketch Tool").
      if (name.rfind("0x", 0) == 0 && name.find('k') != std::string::npos) {
        std::string key = name.substr(name.find('k') + 1);
        if (key.size() > 9 && key.compare(key.size() - 9, 9, "StringKey") == 0) key.resize(key.size() - 9);
        name.clear();
        for (char c : key) {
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
  Host* host = Host::Get();
  const std::optional<ClassID> active = host ? host->GetTools().GetActive(kDefaultToolType) : std::nullopt;
  if (!active) return;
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
  SyncTool();
  canvas.Fill(0, 0, width_, kToolBarHeight, kToolBarColour);
  canvas.Line(0, kToolBarHeight - 1, width_, kToolBarHeight - 1, kToolBarEdge, 1);
  const int32 baseline = (kToolBarHeight + canvas.Ascent()) / 2 - 1;
  for (const ToolButton& button : buttons_) {
    const bool active = button.tool == tool_ && (tool_ != Tool::kPlugIn || button.toolClass == plugInTool_);
    const int32 x = int32(button.rect.left), y = int32(button.rect.top);
    const int32 w = int32(button.rect.Width()), h = int32(button.rect.Height());
    canvas.Fill(x, y, w, h, active ? kActiveButtonColour : kButtonColour);
    canvas.Frame(x, y, w, h, kToolBarEdge);
    canvas.Text(x + 8, baseline, button.label, active ? 0xFFFFFF : 0x000000);
  }
}

void LayoutViewWindow::OnToolBarClick(const PMPoint& window) {
  BuildToolBar();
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
  if (tool == Tool::kPlugIn) return;
  if (tool_ == Tool::kPlugIn) {
    if (tracking_) Gestures::Abort();
    tracking_ = false;
    ActivateHostTool(kDefaultToolBoss);
    plugInTool_ = kInvalidClass;
  }
  if (tool_ == tool) return;
  tool_ = tool;
  press_.reset();
  dragging_ = false;
  marqueeFrom_.reset();
  resize_.reset();
  selectingText_ = false;
  Journal::Write("view", tool == Tool::kText ? "tool text" : "tool selection");
  if (tool == Tool::kSelection && document_.GetDataBase()) {
    const SelectionState state = selection::GetState(document_.GetDataBase());
    if (state.kind == SelectionState::Kind::kText) selection::SetState(document_.GetDataBase(), SelectionState());
  }
  Paint();
}

void LayoutViewWindow::SetBounds(const PMRect& bounds) {
  if (!natives_ || window_ == 0) return;
  width_ = std::max<int32>(1, int32(bounds.Width()));
  height_ = std::max<int32>(1, int32(bounds.Height()));
  natives_->MoveResize(window_, int32(bounds.left), int32(bounds.top), width_, height_);
  UpdatePortBounds();
  buttonsBuilt_ = false;
  Paint();
}

PMMatrix LayoutViewWindow::SpreadToPasteboardMatrix() const {
  if (!view_ || view_->GetDocument().IsNull()) return PMMatrix();
  return layout::SpreadToPasteboard(document_.GetDataBase(), view_->GetSpread());
}

PMPoint LayoutViewWindow::WindowToPasteboard(const PMPoint& window) const {
  return view_ ? view_->ViewToPasteboard(view_->WindowToView(window)) : window;
}

PMPoint LayoutViewWindow::PasteboardToWindow(const PMPoint& pasteboard) const {
  return view_ ? view_->ViewToWindow(view_->PasteboardToView(pasteboard)) : pasteboard;
}

PMPoint LayoutViewWindow::WindowToSpread(const PMPoint& window) const {
  return SpreadToPasteboardMatrix().Inverse().Transform(WindowToPasteboard(window));
}

PMPoint LayoutViewWindow::SpreadToWindow(const PMPoint& spread) const {
  return PasteboardToWindow(SpreadToPasteboardMatrix().Transform(spread));
}

void LayoutViewWindow::SetZoom(PMReal zoom) {
  if (!view_) return;
  zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
  // The point at the window's centre stays where it is.
  const PMPoint centre{ViewWidth() / 2.0, ViewHeight() / 2.0};
  const PMPoint fixed = view_->ViewToPasteboard(centre);
  view_->SetZoom(zoom);
  view_->SetScrollOffset(PMPoint{fixed.x - centre.x / zoom, fixed.y - centre.y / zoom});
  Journal::Write("view", "zoom " + std::to_string(int32(std::lround(double(zoom) * 100))) + "%");
}

void LayoutViewWindow::FitPage(UID page) {
  if (!view_ || view_->GetDocument().IsNull()) return;
  IDataBase* db = document_.GetDataBase();
  if (page == kInvalidUID) page = view_->GetPage();
  if (page == kInvalidUID || !db->IsValidUID(page)) return;
  const PMRect bounds = SpreadToPasteboardMatrix().Transform(layout::BoundsInSpread(db, page));
  if (bounds.Width() <= 0 || bounds.Height() <= 0) return;
  // A little pasteboard around the page.
  const PMReal zoom = std::clamp(std::min((ViewWidth() - 24) / bounds.Width(), (ViewHeight() - 24) / bounds.Height()), kMinZoom, kMaxZoom);
  view_->SetZoom(zoom);
  const PMPoint centre = bounds.GetCenter();
  view_->SetScrollOffset(PMPoint{centre.x - ViewWidth() / 2.0 / zoom, centre.y - ViewHeight() / 2.0 / zoom});
  // Where the page lands on the screen, for people and programs that point at it.
  std::string where;
  int32 left = 0, top = 0;
  if (natives_ && natives_->ScreenPosition(window_, left, top)) {
    const PMPoint corner = PasteboardToWindow(PMPoint{bounds.left, bounds.top});
    where = " (page origin at screen " + NumberText(left + corner.x) + ", " + NumberText(top + corner.y) + "; " +
            std::to_string(double(zoom)) + " pixels per point)";
  }
  Journal::Write("view", "fit page " + std::to_string(page) + " zoom " + std::to_string(int32(std::lround(double(zoom) * 100))) + "%" + where);
}

bool LayoutViewWindow::GoToPage(UID page) {
  if (!view_ || view_->GetDocument().IsNull()) return false;
  IDataBase* db = document_.GetDataBase();
  if (!db->IsValidUID(page) || db->GetClass(page) != kPageBoss) return false;
  const UID spread = layout::SpreadOf(db, page);
  if (spread != view_->GetSpread()) {
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetCurrentSpreadCmdBoss));
    if (!command) return false;
    UIDList items(db);
    items.Append(spread);
    command->SetItemList(items);
    if (CmdUtils::ProcessCommand(command) != kSuccess || view_->GetSpread() != spread) return false;
  }
  FitPage(page);
  return true;
}

void LayoutViewWindow::ScrollBy(PMReal dx, PMReal dy) {
  if (!view_) return;
  const PMPoint scroll = view_->GetScrollOffset();
  view_->SetScrollOffset(PMPoint{scroll.x + dx, scroll.y + dy});
}

UID LayoutViewWindow::HitTest(const PMPoint& window) const {
  if (!view_ || view_->GetDocument().IsNull()) return kInvalidUID;
  IDataBase* db = document_.GetDataBase();
  const PMPoint point = WindowToSpread(window);
  // A few pixels of slack around thin frames.
  const PMReal slack = 2 / view_->GetZoom();
  std::vector<UID> items = layout::TopLevelItems(db, view_->GetSpread());
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    const ClassID boss = db->GetClass(*it);
    if (boss == kPageBoss || boss == kGuideItemBoss) continue;
    // Along the item's own axes: a rotated frame is hit inside its outline, not its bounding box.
    if (const std::optional<ItemOutline> outline = ItemOutline::Of(db, *it)) {
      if (outline->Contains(point, slack)) return *it;
      continue;
    }
    PMRect bounds = layout::BoundsInSpread(db, *it);
    bounds = PMRect{bounds.left - slack, bounds.top - slack, bounds.right + slack, bounds.bottom + slack};
    if (layout::Contains(bounds, point)) return *it;
  }
  return kInvalidUID;
}

PixelBox LayoutViewWindow::OutlineBox(const ItemOutline& outline, const PMPoint& shift) const {
  PixelBox box;
  for (const PMPoint& corner : outline.Corners()) {
    const PMPoint at = SpreadToWindow(corner);
    const int32 x = int32(std::floor(at.x + shift.x)), y = int32(std::floor(at.y + shift.y));
    // The handles reach 3 pixels beyond the corner, and a pixel more for rounding.
    box = box.Union(PixelBox{x - 5, y - 5, 11, 11});
  }
  return box.Intersect(PixelBox{0, 0, width_, height_});
}

void LayoutViewWindow::DrawOutline(NativeCanvas& canvas, const ItemOutline& outline, const PMPoint& shift) {
  const auto toWindow = [&](const PMPoint& spread) {
    const PMPoint at = SpreadToWindow(spread);
    return std::pair<int32, int32>{int32(std::floor(at.x + shift.x)), int32(std::floor(at.y + shift.y))};
  };
  const std::array<PMPoint, 4> corners = outline.Corners();
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const auto [x0, y0] = toWindow(corners[i]);
    const auto [x1, y1] = toWindow(corners[(i + 1) % corners.size()]);
    canvas.Line(x0, y0, x1, y1, kSelectionColour, 1);
  }
  for (int32 h = 0; h < kHandleCount; ++h) {
    const auto [x, y] = toWindow(outline.HandleAt(static_cast<Handle>(h)));
    canvas.Fill(x - 3, y - 3, 7, 7, kSelectionColour);
  }
}

bool LayoutViewWindow::HandleAt(const PMPoint& window, UID& item, Handle& handle) const {
  if (!view_ || view_->GetDocument().IsNull()) return false;
  IDataBase* db = document_.GetDataBase();
  const SelectionState state = selection::GetState(db);
  if (state.kind != SelectionState::Kind::kLayout) return false;
  for (auto it = state.items.rbegin(); it != state.items.rend(); ++it) {
    if (!db->IsValidUID(*it) || layout::SpreadOf(db, *it) != view_->GetSpread()) continue;
    const std::optional<ItemOutline> outline = ItemOutline::Of(db, *it);
    if (!outline) continue;
    for (int32 h = 0; h < kHandleCount; ++h) {
      const PMPoint at = SpreadToWindow(outline->HandleAt(static_cast<Handle>(h)));
      if (std::abs(at.x - window.x) <= kHandleReach && std::abs(at.y - window.y) <= kHandleReach) {
        item = *it;
        handle = static_cast<Handle>(h);
        return true;
      }
    }
  }
  return false;
}

void LayoutViewWindow::ResizeTo(const PMPoint& window, bool keepProportion) {
  if (!resize_) return;
  const PixelBox before = FeedbackBox();
  const PMPoint from = WindowToSpread(resize_->press), to = WindowToSpread(window);
  resize_->moved = resize_->moved || std::abs(window.x - resize_->press.x) >= kDragSlop ||
                   std::abs(window.y - resize_->press.y) >= kDragSlop;
  if (!resize_->moved) return;
  resize_->bounds = resize_->outline.Resized(resize_->handle, PMPoint{to.x - from.x, to.y - from.y}, keepProportion);
  PaintRect(before.Union(FeedbackBox()));
}

void LayoutViewWindow::FinishResize(const PMPoint& window, bool keepProportion) {
  ResizeTo(window, keepProportion);
  const Resize resize = *resize_;
  // The outline's feedback goes with the next drawing, which the change itself asks for.
  const PixelBox feedback = FeedbackBox();
  resize_.reset();
  Invalidate(feedback);
  if (!resize.moved || resize.bounds == resize.outline.inner) return;
  IDataBase* db = document_.GetDataBase();
  ErrorCode code = kFailure;
  if (db->GetClass(resize.item) == kGroupItemBoss) {
    // A group scales its members: the old bounds onto the new, along the group's axes.
    const PMRect& a = resize.outline.inner;
    const PMRect& b = resize.bounds;
    PMMatrix matrix = resize.outline.toSpread.Inverse();
    matrix.PostConcat(PMMatrix::Translation(-a.left, -a.top));
    matrix.PostConcat(PMMatrix::Scaling(b.Width() / a.Width(), b.Height() / a.Height()));
    matrix.PostConcat(PMMatrix::Translation(b.left, b.top));
    matrix.PostConcat(resize.outline.toSpread);
    InterfacePtr<ITransformUtils> utils(UtilsBoss::QueryUtils<ITransformUtils>());
    if (utils) code = utils->TransformItems(UIDList(UIDRef(db, resize.item)), 3, 2, matrix, 2);
  } else {
    // A frame gets the new bounds in its own axes: a rotated one keeps its angle.
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetBoundsCmdBoss));
    InterfacePtr<IBoundsCmdData> data(command, IID_IBOUNDSCMDDATA);
    if (command && data) {
      command->SetItemList(UIDList(UIDRef(db, resize.item)));
      data->SetBounds(resize.bounds);
      data->SetInner(kTrue);
      code = CmdUtils::ProcessCommand(command);
    }
  }
  Journal::Write("view", "resize " + std::to_string(resize.item) + " by handle " + std::to_string(int32(resize.handle)) + " to " +
                             RectText(resize.bounds) + (code == kSuccess ? "" : " failed"));
}

void LayoutViewWindow::Invalidate(const PixelBox& box) {
  const PixelBox shown = box.Intersect(PixelBox{0, 0, width_, height_});
  if (natives_ && window_ != 0 && !shown.IsEmpty()) natives_->Invalidate(window_, shown.x, shown.y, shown.width, shown.height);
}

bool LayoutViewWindow::Paint() { return PaintBox(PixelBox{0, 0, width_, height_}, true); }

bool LayoutViewWindow::PaintRect(const PixelBox& window) { return PaintBox(window, false); }

bool LayoutViewWindow::PaintBox(const PixelBox& requested, bool whole) {
  error_.clear();
  if (!canvas_ || !view_) {
    error_ = "no window";
    return false;
  }
  const PixelBox window{0, 0, width_, height_};
  const PixelBox viewArea{0, kToolBarHeight, ViewWidth(), ViewHeight()};
  const std::size_t viewPixels = std::size_t(ViewWidth()) * ViewHeight();
  // A view of another size than the last drawing's is drawn whole.
  if (drawn_.size() != viewPixels || pixels_.size() != viewPixels) whole = true;
  // The feedback as last drawn and as it is now goes with every drawing: whatever changed the
  // document (a menu's undo, a plug-in) may have moved the selection's handles or the caret.
  const PixelBox feedback = FeedbackBox();
  const PixelBox box = whole ? window : requested.Union(pending_).Union(shownFeedback_).Union(feedback).Intersect(window);
  pending_ = PixelBox{};
  shownFeedback_ = feedback;
  if (box.IsEmpty()) return true;
  if (!canvas_->Begin(width_, height_, kPasteboardColour)) {
    error_ = "no window";
    return false;
  }
  // The part of the view in the box (view pixels), drawn anew; the rest of the view keeps its
  // pixels from the drawings before.
  PixelBox part = box.Intersect(viewArea);
  part.y -= kToolBarHeight;
  if (!part.IsEmpty()) {
    if (!DrawLayoutViewPart(*view_, ViewWidth(), ViewHeight(), part, drawn_, error_)) Journal::Write("view", "cannot draw: " + error_);
    if (pixels_.size() != viewPixels) pixels_ = drawn_;
    for (int32 y = part.y; y < part.y + part.height; ++y) {
      const std::size_t at = std::size_t(y) * ViewWidth() + part.x;
      std::copy_n(drawn_.begin() + std::ptrdiff_t(at), part.width, pixels_.begin() + std::ptrdiff_t(at));
    }
    HighlightTextSelection(part);
    canvas_->Pixels(part.x, kToolBarHeight + part.y, part.width, part.height,
                    pixels_.data() + std::size_t(part.y) * ViewWidth() + part.x, ViewWidth());
    canvas_->SetClip(part.x, kToolBarHeight + part.y, part.width, part.height);
    DrawOverlay(*canvas_);
    canvas_->ClearClip();
  }
  DrawScrollBars(*canvas_);
  DrawToolBar(*canvas_);
  // Only the box reaches the window.
  canvas_->End(box.x, box.y, box.width, box.height);
  lastPaint_ = box;
  if (!whole) Journal::Write("view", "repaint " + BoxText(box));
  return error_.empty();
}

std::string LayoutViewWindow::BoxText(const PixelBox& box) {
  return "(" + std::to_string(box.x) + ", " + std::to_string(box.y) + ", " + std::to_string(box.width) + " x " +
         std::to_string(box.height) + ")";
}

PixelBox LayoutViewWindow::WindowBoxOf(const PMRect& spread, int32 pad) const {
  const PMPoint a = SpreadToWindow(PMPoint{spread.left, spread.top});
  const PMPoint b = SpreadToWindow(PMPoint{spread.right, spread.bottom});
  const int32 left = int32(std::floor(std::min(a.x, b.x))) - pad, top = int32(std::floor(std::min(a.y, b.y))) - pad;
  const int32 right = int32(std::ceil(std::max(a.x, b.x))) + pad + 1, bottom = int32(std::ceil(std::max(a.y, b.y))) + pad + 1;
  return PixelBox{left, top, right - left, bottom - top}.Intersect(PixelBox{0, 0, width_, height_});
}

PixelBox LayoutViewWindow::ItemsBox(const std::vector<UID>& items) const {
  PixelBox box;
  if (!view_ || view_->GetDocument().IsNull()) return box;
  IDataBase* db = document_.GetDataBase();
  for (UID item : items) {
    if (!db->IsValidUID(item) || layout::SpreadOf(db, item) != view_->GetSpread()) continue;
    PMRect extent = exporting::DrawnExtent(db, item);
    if (extent.Width() <= 0 && extent.Height() <= 0) extent = layout::BoundsInSpread(db, item);
    box = box.Union(WindowBoxOf(extent, 2));
  }
  return box;
}

PixelBox LayoutViewWindow::FeedbackBox() const {
  PixelBox box;
  if (!view_ || view_->GetDocument().IsNull()) return box;
  IDataBase* db = document_.GetDataBase();
  const UID spread = view_->GetSpread();
  const SelectionState state = selection::GetState(db);
  if (state.kind == SelectionState::Kind::kLayout) {
    // The selected frames' outlines and handles (moved with a drag under way, or resized).
    PMPoint shift{0, 0};
    if (dragging_ && press_) shift = PMPoint{dragTo_.x - press_->x, dragTo_.y - press_->y};
    for (UID item : state.items) {
      if (!db->IsValidUID(item) || layout::SpreadOf(db, item) != spread) continue;
      std::optional<ItemOutline> outline = ItemOutline::Of(db, item);
      if (!outline) continue;
      box = box.Union(OutlineBox(*outline, PMPoint{0, 0}));
      if (shift.x != 0 || shift.y != 0) box = box.Union(OutlineBox(*outline, shift));
      if (resize_ && resize_->item == item) {
        outline->inner = resize_->bounds;
        box = box.Union(OutlineBox(*outline, PMPoint{0, 0}));
      }
    }
  } else if (state.kind == SelectionState::Kind::kText && db->IsValidUID(state.story)) {
    // The caret or the highlight: within the story's frames on this spread (a table's cells stand
    // in them).
    if (const text::Composition* composition = CompositionOf(db, state.story)) {
      for (const auto& frame : composition->frames) {
        if (!db->IsValidUID(frame.frame)) continue;
        InterfacePtr<IGeometry> geometry(UIDRef(db, frame.frame), IID_IGEOMETRY);
        const UID holder = geometry ? frame.frame : layout::ParentOf(db, frame.frame);
        if (layout::SpreadOf(db, holder) == spread) box = box.Union(WindowBoxOf(layout::BoundsInSpread(db, holder), 3));
      }
    }
  }
  if (marqueeFrom_) {
    const int32 l = int32(std::min(marqueeFrom_->x, marqueeTo_.x)), r = int32(std::max(marqueeFrom_->x, marqueeTo_.x));
    const int32 t = int32(std::min(marqueeFrom_->y, marqueeTo_.y)), b = int32(std::max(marqueeFrom_->y, marqueeTo_.y));
    box = box.Union(PixelBox{l - 2, t - 2, r - l + 5, b - t + 5}.Intersect(PixelBox{0, 0, width_, height_}));
  }
  if (dropTarget_ != kInvalidUID && db->IsValidUID(dropTarget_) && layout::SpreadOf(db, dropTarget_) == spread) {
    box = box.Union(WindowBoxOf(layout::BoundsInSpread(db, dropTarget_), 5));
  }
  // A tracker's feedback.
  if (InterfacePtr<IWindowPort> port{view_, IID_IWINDOWPORT}) {
    const PMRect area = port->GetFeedback().Bounds();
    if (area.Width() > 0 || area.Height() > 0) {
      box = box.Union(PixelBox{int32(std::floor(area.left)), int32(std::floor(area.top)), int32(std::ceil(area.Width())) + 2,
                               int32(std::ceil(area.Height())) + 2}
                          .Intersect(PixelBox{0, 0, width_, height_}));
    }
  }
  return box;
}

void LayoutViewWindow::DrawFeedback(NativeCanvas& canvas) {
  InterfacePtr<IWindowPort> port(view_, IID_IWINDOWPORT);
  if (!port) return;
  const FeedbackPicture& picture = port->GetFeedback();
  const auto pixel = [](PMReal v) { return int32(std::lround(double(v))); };
  for (const FeedbackPicture::Shape& shape : picture.shapes) {
    const std::vector<PMPoint>& p = shape.points;
    // An axis-aligned filled rectangle is filled; any other path shows its outline.
    if (shape.filled && p.size() == 4 && p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x) {
      const int32 l = pixel(std::min(p[0].x, p[2].x)), t = pixel(std::min(p[0].y, p[2].y));
      canvas.Fill(l, t, pixel(std::max(p[0].x, p[2].x)) - l, pixel(std::max(p[0].y, p[2].y)) - t, shape.rgb);
      continue;
    }
    const int32 width = std::max<int32>(1, pixel(shape.lineWidth));
    for (std::size_t i = 1; i < p.size(); ++i) canvas.Line(pixel(p[i - 1].x), pixel(p[i - 1].y), pixel(p[i].x), pixel(p[i].y), shape.rgb, width);
    if ((shape.closed || shape.filled) && p.size() > 2)
      canvas.Line(pixel(p.back().x), pixel(p.back().y), pixel(p.front().x), pixel(p.front().y), shape.rgb, width);
  }
  for (const FeedbackPicture::Text& text : picture.texts) canvas.Text(pixel(text.baseline.x), pixel(text.baseline.y), text.utf8, text.rgb);
}

void LayoutViewWindow::DrawOverlay(NativeCanvas& canvas) {
  if (view_->GetDocument().IsNull()) return;
  IDataBase* db = document_.GetDataBase();
  const UID spread = view_->GetSpread();
  const auto toWindow = [&](const PMRect& r) {
    const PMPoint a = SpreadToWindow(PMPoint{r.left, r.top});
    const PMPoint b = SpreadToWindow(PMPoint{r.right, r.bottom});
    return PMRect{std::floor(std::min(a.x, b.x)), std::floor(std::min(a.y, b.y)), std::floor(std::max(a.x, b.x)),
                  std::floor(std::max(a.y, b.y))};
  };
  // The pages' edges and margins.
  for (UID page : layout::PagesOf(db, spread)) {
    const PMRect bounds = layout::BoundsInSpread(db, page);
    const PMRect edge = toWindow(bounds);
    canvas.Frame(int32(edge.left), int32(edge.top), int32(edge.Width()) + 1, int32(edge.Height()) + 1, 0x202020);
    InterfacePtr<IMargins> margins(UIDRef(db, page), IID_IMARGINS);
    if (!margins) continue;
    PMReal left = 0, top = 0, right = 0, bottom = 0;
    margins->GetMargins(&left, &top, &right, &bottom);
    if (left <= 0 && top <= 0 && right <= 0 && bottom <= 0) continue;
    const PMRect inner = toWindow(PMRect{bounds.left + left, bounds.top + top, bounds.right - right, bounds.bottom - bottom});
    canvas.Frame(int32(inner.left), int32(inner.top), int32(inner.Width()) + 1, int32(inner.Height()) + 1, kMarginColour);
  }
  // The frame edges: a thin line around each frame without a stroke of its own, so that empty
  // frames (nothing assigned, no content) and unstroked text frames show where they are. On
  // screen only; the export draws none.
  std::vector<UID> unstroked;
  for (UID item : layout::TopLevelItems(db, spread)) FramesWithoutStroke(db, item, unstroked);
  for (UID frame : unstroked) {
    const PMRect edge = toWindow(layout::BoundsInSpread(db, frame));
    canvas.Frame(int32(edge.left), int32(edge.top), int32(edge.Width()) + 1, int32(edge.Height()) + 1, kFrameEdgeColour);
  }
  // The missing-link mark: a frame whose placed content's linked file is gone shows a red badge
  // with a question mark at its top-left corner (on screen only, as the export draws the content's
  // placeholder).
  for (UID item : layout::TopLevelItems(db, spread)) {
    const UID content = links::ContentOf(db, item);
    const UID link = content != kInvalidUID ? links::LinkOf(db, content) : kInvalidUID;
    if (link == kInvalidUID) continue;
    std::error_code ignored;
    const std::filesystem::path file = links::LinkPath(db, link);
    if (file.empty() || std::filesystem::exists(file, ignored)) continue;
    const PMRect box = toWindow(layout::BoundsInSpread(db, item));
    const int32 side = 16, x = int32(box.left) + 3, y = int32(box.top) + 3;
    canvas.Fill(x, y, side, side, kMissingLinkColour);
    canvas.Frame(x, y, side, side, 0xFFFFFF);
    canvas.Text(x + (side - canvas.TextWidth("?", NativeFont::kBold)) / 2, y + side - 4, "?", 0xFFFFFF, NativeFont::kBold);
  }
  // The page item that would take the drag passing over the view.
  if (dropTarget_ != kInvalidUID && db->IsValidUID(dropTarget_) && layout::SpreadOf(db, dropTarget_) == spread) {
    const PMRect box = toWindow(layout::BoundsInSpread(db, dropTarget_));
    for (int32 inset = 0; inset < 3; ++inset)
      canvas.Frame(int32(box.left) - inset, int32(box.top) - inset, int32(box.Width()) + 1 + 2 * inset,
                   int32(box.Height()) + 1 + 2 * inset, kDropTargetColour);
  }
  const SelectionState state = selection::GetState(db);
  if (state.kind == SelectionState::Kind::kLayout) {
    PMPoint shift{0, 0};
    if (dragging_ && press_) shift = PMPoint{dragTo_.x - press_->x, dragTo_.y - press_->y};
    for (UID item : state.items) {
      if (!db->IsValidUID(item) || layout::SpreadOf(db, item) != spread) continue;
      std::optional<ItemOutline> outline = ItemOutline::Of(db, item);
      if (!outline) continue;
      // A resize under way shows the bounds the release gives.
      if (resize_ && resize_->item == item) outline->inner = resize_->bounds;
      DrawOutline(canvas, *outline, shift);
    }
  } else if (state.kind == SelectionState::Kind::kText && db->IsValidUID(state.story) && state.start == state.end) {
    // The caret, where composition's advances put the text (a range shows as its highlight).
    const TextPlaces places(db, state.story);
    if (const std::optional<TextPlaces::Place> place = places.CaretAt(state.end);
        place && layout::SpreadOf(db, place->holder) == spread) {
      const PMMatrix toSpread = layout::InnerToSpread(db, place->holder);
      const PMPoint top = SpreadToWindow(toSpread.Transform(PMPoint{place->x, place->top}));
      const PMPoint bottom = SpreadToWindow(toSpread.Transform(PMPoint{place->x, place->bottom}));
      canvas.Line(int32(std::lround(double(top.x))), int32(top.y), int32(std::lround(double(bottom.x))), int32(bottom.y), 0x000000, 1);
    }
  }
  DrawFeedback(canvas);
  // The marquee: a dashed rectangle from the press to the pointer.
  if (marqueeFrom_) {
    const int32 l = int32(std::min(marqueeFrom_->x, marqueeTo_.x)), r = int32(std::max(marqueeFrom_->x, marqueeTo_.x));
    const int32 t = int32(std::min(marqueeFrom_->y, marqueeTo_.y)), b = int32(std::max(marqueeFrom_->y, marqueeTo_.y));
    constexpr int32 kDash = 4;
    for (int32 x = l; x < r; x += 2 * kDash) {
      canvas.Line(x, t, std::min(r, x + kDash), t, kSelectionColour, 1);
      canvas.Line(x, b, std::min(r, x + kDash), b, kSelectionColour, 1);
    }
    for (int32 y = t; y < b; y += 2 * kDash) {
      canvas.Line(l, y, l, std::min(b, y + kDash), kSelectionColour, 1);
      canvas.Line(r, y, r, std::min(b, y + kDash), kSelectionColour, 1);
    }
  }
}

void LayoutViewWindow::HighlightTextSelection(const PixelBox& part) {
  if (!view_ || view_->GetDocument().IsNull() || pixels_.empty()) return;
  IDataBase* db = document_.GetDataBase();
  const SelectionState state = selection::GetState(db);
  if (state.kind != SelectionState::Kind::kText || state.start == state.end || !db->IsValidUID(state.story)) return;
  const int32 from = std::min(state.start, state.end), to = std::max(state.start, state.end);
  const int32 width = ViewWidth(), height = ViewHeight();
  // Each line's (or cell's) piece of the range, from the caret place of its first character to
  // that of the character after its last, as composition's advances place them.
  for (const TextPlaces::Span& span : TextPlaces(db, state.story).SpansOf(from, to)) {
    if (layout::SpreadOf(db, span.holder) != view_->GetSpread()) continue;
    const PMMatrix toSpread = layout::InnerToSpread(db, span.holder);
    const PMPoint p = SpreadToWindow(toSpread.Transform(PMPoint{span.left, span.top}));
    const PMPoint q = SpreadToWindow(toSpread.Transform(PMPoint{span.right, span.bottom}));
    // Only over the part just drawn (the rest holds its highlight from before).
    const int32 x0 = std::max<int32>(part.x, int32(std::lround(double(std::min(p.x, q.x)))));
    const int32 x1 = std::min<int32>(std::min(width, part.x + part.width), int32(std::lround(double(std::max(p.x, q.x)))));
    const int32 y0 = std::max<int32>(part.y, int32(std::floor(std::min(p.y, q.y))) - kToolBarHeight);
    const int32 y1 = std::min<int32>(std::min(height, part.y + part.height), int32(std::ceil(std::max(p.y, q.y))) - kToolBarHeight);
    // Half the selection colour over what is drawn.
    for (int32 y = y0; y < y1; ++y) {
      for (int32 x = x0; x < x1; ++x) {
        uint32& pixel = pixels_[std::size_t(y) * width + x];
        uint32 mixed = 0;
        for (int shift : {16, 8, 0}) mixed |= ((((pixel >> shift) & 0xFF) + ((kTextHighlightColour >> shift) & 0xFF)) / 2) << shift;
        pixel = mixed;
      }
    }
  }
}

LayoutViewWindow::ScrollAxis LayoutViewWindow::AxisOf(bool vertical) const {
  ScrollAxis axis;
  if (!view_ || view_->GetDocument().IsNull()) return axis;
  IDataBase* db = document_.GetDataBase();
  const PMPoint a = WindowToPasteboard(PMPoint{0, PMReal(kToolBarHeight)});
  const PMPoint b = WindowToPasteboard(PMPoint{PMReal(ViewWidth()), PMReal(kToolBarHeight + ViewHeight())});
  PMRect shown{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  // The pages of the current spread with the pasteboard around them, and what is shown.
  PMRect extent = shown;
  bool first = true;
  for (UID page : layout::PagesOf(db, view_->GetSpread())) {
    const PMRect bounds = SpreadToPasteboardMatrix().Transform(layout::BoundsInSpread(db, page));
    extent = first ? bounds : extent.Union(bounds);
    first = false;
  }
  if (!first) {
    const PMReal margin = std::max(extent.Width(), extent.Height()) / 4;
    extent = PMRect{extent.left - margin, extent.top - margin, extent.right + margin, extent.bottom + margin}.Union(shown);
  }
  axis.start = vertical ? extent.top : extent.left;
  axis.length = std::max<PMReal>(1, vertical ? extent.Height() : extent.Width());
  axis.shownStart = vertical ? shown.top : shown.left;
  axis.shownLength = std::max<PMReal>(1, vertical ? shown.Height() : shown.Width());
  return axis;
}

LayoutViewWindow::ScrollBar LayoutViewWindow::BarOf(bool vertical, const ScrollAxis& axis) const {
  ScrollBar bar;
  const PMReal top = kToolBarHeight;
  bar.track = vertical ? PMRect{PMReal(ViewWidth()), top, PMReal(ViewWidth() + kScrollBarSize), top + ViewHeight()}
                       : PMRect{0, top + ViewHeight(), PMReal(ViewWidth()), top + ViewHeight() + kScrollBarSize};
  const PMReal trackStart = vertical ? bar.track.top : bar.track.left;
  const PMReal trackLength = vertical ? bar.track.Height() : bar.track.Width();
  PMReal length = std::clamp<PMReal>(trackLength * axis.shownLength / axis.length, std::min<PMReal>(16, trackLength), trackLength);
  PMReal start = trackStart + (trackLength - length) * std::clamp<PMReal>((axis.shownStart - axis.start) / std::max<PMReal>(1, axis.length - axis.shownLength), 0, 1);
  if (axis.length <= axis.shownLength) start = trackStart;
  bar.thumb = vertical ? PMRect{bar.track.left + 2, start, bar.track.right - 2, start + length}
                       : PMRect{start, bar.track.top + 2, start + length, bar.track.bottom - 2};
  return bar;
}

LayoutViewWindow::ScrollBar LayoutViewWindow::GetScrollBar(bool vertical) const { return BarOf(vertical, AxisOf(vertical)); }

void LayoutViewWindow::DrawScrollBars(NativeCanvas& canvas) {
  for (bool vertical : {false, true}) {
    const ScrollBar bar = GetScrollBar(vertical);
    const PMRect& t = bar.track;
    canvas.Fill(int32(t.left), int32(t.top), int32(t.Width()), int32(t.Height()), kScrollTrackColour);
    if (vertical) {
      canvas.Line(int32(t.left), int32(t.top), int32(t.left), int32(t.bottom), kToolBarEdge, 1);
    } else {
      canvas.Line(int32(t.left), int32(t.top), int32(t.right), int32(t.top), kToolBarEdge, 1);
    }
    const bool active = scrollDrag_ == (vertical ? ScrollDrag::kVertical : ScrollDrag::kHorizontal);
    const PMRect& m = bar.thumb;
    canvas.Fill(int32(m.left), int32(m.top), int32(m.Width()), int32(m.Height()), active ? kScrollThumbActiveColour : kScrollThumbColour);
  }
  // The corner where the bars meet.
  canvas.Fill(ViewWidth(), kToolBarHeight + ViewHeight(), kScrollBarSize, kScrollBarSize, kToolBarColour);
}

bool LayoutViewWindow::OnScrollBarPress(const PMPoint& window) {
  for (bool vertical : {false, true}) {
    const ScrollAxis axis = AxisOf(vertical);
    const ScrollBar bar = BarOf(vertical, axis);
    if (!layout::Contains(bar.track, window)) continue;
    if (layout::Contains(bar.thumb, window)) {
      scrollDrag_ = vertical ? ScrollDrag::kVertical : ScrollDrag::kHorizontal;
      scrollPress_ = window;
      scrollAtPress_ = view_->GetScrollOffset();
      scrollAxis_ = axis;
      Paint();
      return true;
    }
    // Beside the thumb: a page toward the press.
    const bool before = vertical ? window.y < bar.thumb.top : window.x < bar.thumb.left;
    const PMReal step = axis.shownLength * 0.9 * (before ? -1 : 1);
    if (vertical) {
      ScrollBy(0, step);
    } else {
      ScrollBy(step, 0);
    }
    return true;
  }
  return false;
}

void LayoutViewWindow::SelectInMarquee(const PMRect& window, bool extend) {
  IDataBase* db = document_.GetDataBase();
  const PMPoint a = WindowToSpread(PMPoint{window.left, window.top});
  const PMPoint b = WindowToSpread(PMPoint{window.right, window.bottom});
  const PMRect area{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  const SelectionState state = selection::GetState(db);
  std::vector<UID> items = extend && state.kind == SelectionState::Kind::kLayout ? state.items : std::vector<UID>();
  // Every top-level frame the marquee touches, in stacking order.
  for (UID item : layout::TopLevelItems(db, view_->GetSpread())) {
    const ClassID boss = db->GetClass(item);
    if (boss == kPageBoss || boss == kGuideItemBoss) continue;
    const PMRect bounds = layout::BoundsInSpread(db, item);
    const bool touches = bounds.left <= area.right && bounds.right >= area.left && bounds.top <= area.bottom && bounds.bottom >= area.top;
    if (touches && std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
  }
  selection::SetState(db, SelectionState::Layout(items));
  Journal::Write("view", "marquee selects " + std::to_string(items.size()));
}

void LayoutViewWindow::OnNativeEvent(const NativeEvent& event) {
  switch (event.kind) {
    case NativeEvent::Kind::kExpose:
      // The exposed rectangle (the view's invalidations merged into it) only.
      PaintRect(PixelBox{event.x, event.y, event.width, event.height});
      break;
    case NativeEvent::Kind::kResize:
      width_ = std::max<int32>(1, event.width);
      height_ = std::max<int32>(1, event.height);
      UpdatePortBounds();
      buttonsBuilt_ = false;
      Paint();
      break;
    case NativeEvent::Kind::kButtonDown:
      OnButtonDown(event);
      break;
    case NativeEvent::Kind::kButtonUp:
      OnButtonUp(event);
      break;
    case NativeEvent::Kind::kMotion:
      OnMotion(event);
      break;
    case NativeEvent::Kind::kWheel: {
      if (!view_) break;
      const PMReal step = 48 / view_->GetZoom() * event.wheelSteps;
      if (event.modifiers & kNativeShift) {
        ScrollBy(step, 0);
      } else {
        ScrollBy(0, step);
      }
      break;
    }
    case NativeEvent::Kind::kKeyDown:
      OnKey(event);
      break;
    case NativeEvent::Kind::kClose:
      // The document stays open; the window only hides (its own top-level window).
      if (ownWindow_ && natives_) natives_->Unmap(window_);
      break;
    default:
      break;
  }
}

void LayoutViewWindow::OnButtonDown(const NativeEvent& event) {
  if (event.button != 1 || !view_ || view_->GetDocument().IsNull()) return;
  if (natives_) natives_->Focus(window_);
  const PMPoint at{PMReal(event.x), PMReal(event.y)};
  if (at.y < kToolBarHeight) return OnToolBarClick(at);
  if (at.x >= ViewWidth() || at.y >= kToolBarHeight + ViewHeight()) {
    OnScrollBarPress(at);
    return;
  }
  SyncTool();
  if (tool_ == Tool::kPlugIn) {
    tracking_ = Gestures::Press(at, TrackerModifiers(event.modifiers));
    return;
  }
  const bool doubleClick = lastClickTime_ != 0 && event.time - lastClickTime_ < kDoubleClickMs &&
                           std::abs(at.x - lastClickAt_.x) <= kDragSlop && std::abs(at.y - lastClickAt_.y) <= kDragSlop;
  lastClickTime_ = event.time;
  lastClickAt_ = at;
  const UID hit = HitTest(at);
  if (tool_ == Tool::kText) {
    if (hit != kInvalidUID && PlaceCaret(hit, at)) {
      const SelectionState caret = selection::GetState(document_.GetDataBase());
      selectingText_ = true;
      textFrame_ = hit;
      textStory_ = caret.story;
      textAnchor_ = caret.start;
      return;
    }
    // A click outside any text frame leaves the text tool's caret.
    const PixelBox before = FeedbackBox();
    selection::SetState(document_.GetDataBase(), SelectionState());
    PaintRect(before);
    return;
  }
  // A selected frame's handle: a resize.
  UID handleItem = kInvalidUID;
  Handle handle = Handle::kBottomRight;
  if (HandleAt(at, handleItem, handle)) {
    if (const std::optional<ItemOutline> outline = ItemOutline::Of(document_.GetDataBase(), handleItem)) {
      resize_ = Resize{handleItem, handle, *outline, at, outline->inner, false};
      Journal::Write("view", "handle " + std::to_string(int32(handle)) + " of " + std::to_string(handleItem));
      return;
    }
  }
  if (doubleClick && hit != kInvalidUID && TextFrameIn(document_.GetDataBase(), hit) != kInvalidUID) {
    tool_ = Tool::kText;
    Journal::Write("view", "tool text");
    PlaceCaret(hit, at);
    return;
  }
  SelectAt(at, (event.modifiers & kNativeShift) != 0);
  if (hit == kInvalidUID) {
    // On nothing: a marquee, if the pointer moves.
    marqueeFrom_ = at;
    marqueeTo_ = at;
    marqueeExtend_ = (event.modifiers & kNativeShift) != 0;
    return;
  }
  const SelectionState state = selection::GetState(document_.GetDataBase());
  if (hit != kInvalidUID && state.kind == SelectionState::Kind::kLayout &&
      std::find(state.items.begin(), state.items.end(), hit) != state.items.end()) {
    press_ = at;
    dragTo_ = at;
    dragging_ = false;
  }
}

void LayoutViewWindow::OnMotion(const NativeEvent& event) {
  if (tracking_) return Gestures::Move(PMPoint{PMReal(event.x), PMReal(event.y)}, TrackerModifiers(event.modifiers));
  const PMPoint at{PMReal(event.x), PMReal(event.y)};
  if (scrollDrag_ != ScrollDrag::kNone) {
    // The thumb follows the pointer: the same share of the track's extent.
    const bool vertical = scrollDrag_ == ScrollDrag::kVertical;
    const ScrollBar bar = BarOf(vertical, scrollAxis_);
    const PMReal track = vertical ? bar.track.Height() - bar.thumb.Height() : bar.track.Width() - bar.thumb.Width();
    const PMReal moved = vertical ? at.y - scrollPress_.y : at.x - scrollPress_.x;
    const PMReal delta = track > 0 ? moved * (scrollAxis_.length - scrollAxis_.shownLength) / track : 0;
    view_->SetScrollOffset(vertical ? PMPoint{scrollAtPress_.x, scrollAtPress_.y + delta} : PMPoint{scrollAtPress_.x + delta, scrollAtPress_.y});
    return;
  }
  if (resize_) return ResizeTo(at, (event.modifiers & kNativeShift) != 0);
  if (marqueeFrom_) {
    const PixelBox before = FeedbackBox();
    marqueeTo_ = at;
    PaintRect(before.Union(FeedbackBox()));
    return;
  }
  if (selectingText_) return ExtendTextSelection(at);
  if (!press_) return;
  const PixelBox before = FeedbackBox();
  dragTo_ = PMPoint{PMReal(event.x), PMReal(event.y)};
  if (!dragging_ && std::abs(dragTo_.x - press_->x) < kDragSlop && std::abs(dragTo_.y - press_->y) < kDragSlop) return;
  dragging_ = true;
  PaintRect(before.Union(FeedbackBox()));
}

void LayoutViewWindow::OnButtonUp(const NativeEvent& event) {
  if (event.button == 1 && tracking_) {
    tracking_ = false;
    Gestures::Release(PMPoint{PMReal(event.x), PMReal(event.y)});
    Paint();
    return;
  }
  if (event.button == 1 && scrollDrag_ != ScrollDrag::kNone) {
    scrollDrag_ = ScrollDrag::kNone;
    Journal::Write("view", "scrolled to (" + NumberText(view_->GetScrollOffset().x) + ", " + NumberText(view_->GetScrollOffset().y) + ")");
    Paint();
    return;
  }
  if (event.button == 1 && resize_) {
    FinishResize(PMPoint{PMReal(event.x), PMReal(event.y)}, (event.modifiers & kNativeShift) != 0);
    return;
  }
  if (event.button == 1 && marqueeFrom_) {
    const PixelBox before = FeedbackBox();
    const PMPoint from = *marqueeFrom_;
    const PMPoint to{PMReal(event.x), PMReal(event.y)};
    marqueeFrom_.reset();
    if (std::abs(to.x - from.x) >= kDragSlop || std::abs(to.y - from.y) >= kDragSlop) {
      SelectInMarquee(PMRect{std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x), std::max(from.y, to.y)},
                      marqueeExtend_);
    }
    PaintRect(before.Union(FeedbackBox()));
    return;
  }
  if (event.button == 1 && selectingText_) {
    ExtendTextSelection(PMPoint{PMReal(event.x), PMReal(event.y)});
    selectingText_ = false;
    const SelectionState state = selection::GetState(document_.GetDataBase());
    if (state.kind == SelectionState::Kind::kText && state.start != state.end) {
      Journal::Write("view", "text selection story " + std::to_string(state.story) + " " + std::to_string(state.start) + "-" +
                                 std::to_string(state.end));
    }
    return;
  }
  if (event.button != 1 || !press_) return;
  // The drag's outline goes with the next drawing.
  pending_ = pending_.Union(FeedbackBox());
  const PMPoint from = *press_;
  const PMPoint to{PMReal(event.x), PMReal(event.y)};
  const bool moved = dragging_ || std::abs(to.x - from.x) >= kDragSlop || std::abs(to.y - from.y) >= kDragSlop;
  press_.reset();
  dragging_ = false;
  if (!moved) return;
  const PMPoint a = WindowToSpread(from), b = WindowToSpread(to);
  MoveSelection(b.x - a.x, b.y - a.y);
}

void LayoutViewWindow::SelectAt(const PMPoint& window, bool extend) {
  IDataBase* db = document_.GetDataBase();
  const PixelBox before = FeedbackBox();
  const UID hit = HitTest(window);
  SelectionState state = selection::GetState(db);
  std::vector<UID> items = state.kind == SelectionState::Kind::kLayout ? state.items : std::vector<UID>();
  if (extend) {
    if (hit == kInvalidUID) return;
    const auto found = std::find(items.begin(), items.end(), hit);
    if (found != items.end()) {
      items.erase(found);
    } else {
      items.push_back(hit);
    }
  } else if (hit == kInvalidUID) {
    items.clear();
  } else if (std::find(items.begin(), items.end(), hit) == items.end()) {
    // A click on a selected item keeps the selection (it may be dragged).
    items = {hit};
  }
  selection::SetState(db, SelectionState::Layout(items));
  PaintRect(before.Union(FeedbackBox()));
}

bool LayoutViewWindow::TextIndexAt(UID item, const PMPoint& window, UID& story, int32& index) const {
  IDataBase* db = document_.GetDataBase();
  const UID textFrame = TextFrameIn(db, item);
  InterfacePtr<ITextFrameColumn> column(UIDRef(db, textFrame), IID_ITEXTFRAMECOLUMN);
  if (!column) return false;
  story = column->GetStoryUID();
  InterfacePtr<ITextModel> model(UIDRef(db, story), IID_ITEXTMODEL);
  if (!model) return false;
  InterfacePtr<IGeometry> geometry(UIDRef(db, textFrame), IID_IGEOMETRY);
  const UID holder = geometry ? textFrame : layout::ParentOf(db, textFrame);
  const PMPoint inner = layout::InnerToSpread(db, holder).Inverse().Transform(WindowToSpread(window));
  // The place whose caret stands nearest to the point, as composition placed the glyphs; a frame
  // that shows none of the story puts the caret at its end.
  const std::optional<int32> found = TextPlaces(db, story).IndexAt(textFrame, inner);
  index = std::clamp(found.value_or(model->TotalLength() - 1), 0, std::max(0, model->TotalLength() - 1));
  return true;
}

bool LayoutViewWindow::PlaceCaret(UID item, const PMPoint& window) {
  IDataBase* db = document_.GetDataBase();
  const PixelBox before = FeedbackBox();
  UID story = kInvalidUID;
  int32 index = 0;
  if (!TextIndexAt(item, window, story, index)) return false;
  InterfacePtr<ITextSelectionSuite> suite(selection::SelectionOf(db), IID_ITEXTSELECTIONSUITE);
  if (!suite || suite->SetTextSelection(UIDRef(db, story), index, index) != kSuccess) return false;
  textStory_ = story;
  textAnchor_ = textActive_ = index;
  Journal::Write("view", "caret story " + std::to_string(story) + " at " + std::to_string(index));
  PaintRect(before.Union(FeedbackBox()));
  return true;
}

void LayoutViewWindow::ExtendTextSelection(const PMPoint& window) {
  IDataBase* db = document_.GetDataBase();
  if (!db->IsValidUID(textStory_)) return;
  const PixelBox before = FeedbackBox();
  // The frame under the pointer when it shows the same story, else the one the drag began in.
  UID story = kInvalidUID;
  int32 index = 0;
  const UID hit = HitTest(window);
  if (hit == kInvalidUID || !TextIndexAt(hit, window, story, index) || story != textStory_) {
    if (!TextIndexAt(textFrame_, window, story, index) || story != textStory_) return;
  }
  // A range stays inside the text (the story's, or a cell's) where it began.
  index = TextPlaces(db, story).WithinThreadOf(textAnchor_, index);
  textActive_ = index;
  const SelectionState state = selection::GetState(db);
  const int32 start = std::min(textAnchor_, index), end = std::max(textAnchor_, index);
  if (state.kind == SelectionState::Kind::kText && state.story == story && state.start == start && state.end == end) return;
  InterfacePtr<ITextSelectionSuite> suite(selection::SelectionOf(db), IID_ITEXTSELECTIONSUITE);
  if (suite) suite->SetTextSelection(UIDRef(db, story), start, end);
  PaintRect(before.Union(FeedbackBox()));
}

void LayoutViewWindow::MoveSelection(PMReal dx, PMReal dy) {
  IDataBase* db = document_.GetDataBase();
  const SelectionState state = selection::GetState(db);
  if (state.kind != SelectionState::Kind::kLayout || (dx == 0 && dy == 0)) return;
  UIDList items(db);
  for (UID item : state.items)
    if (db->IsValidUID(item)) items.Append(item);
  InterfacePtr<ITransformUtils> utils(UtilsBoss::QueryUtils<ITransformUtils>());
  if (!utils) return;
  // Where the frames were and where they go is repainted as every change of the document is.
  const ErrorCode code = utils->MoveItems(items, PMPoint{dx, dy}, 0, 0);
  Journal::Write("view", "move " + std::to_string(items.Length()) + " by (" + std::to_string(double(dx)) + ", " +
                             std::to_string(double(dy)) + ")" + (code == kSuccess ? "" : " failed"));
}

void LayoutViewWindow::TypeText(const std::string& utf8) {
  IDataBase* db = document_.GetDataBase();
  const SelectionState state = selection::GetState(db);
  if (state.kind != SelectionState::Kind::kText || utf8.empty()) return;
  InterfacePtr<ITextModelCmds> commands(UIDRef(db, state.story), IID_ITEXTMODELCMDS);
  if (!commands) return;
  const std::wstring wide = PMString(utf8).GetWString();
  auto text = std::make_shared<WideString>(wide);
  const int32 start = std::min(state.start, state.end);
  const int32 length = std::abs(state.end - state.start);
  InterfacePtr<ICommand> command(length > 0 ? commands->ReplaceCmd(start, length, text) : commands->InsertCmd(start, text));
  if (!command || CmdUtils::ProcessCommand(command) != kSuccess) return;
  const int32 caret = start + text->CharCount();
  InterfacePtr<ITextSelectionSuite> suite(selection::SelectionOf(db), IID_ITEXTSELECTIONSUITE);
  if (suite) suite->SetTextSelection(UIDRef(db, state.story), caret, caret);
}

void LayoutViewWindow::DeleteText(bool forward) {
  IDataBase* db = document_.GetDataBase();
  const SelectionState state = selection::GetState(db);
  if (state.kind != SelectionState::Kind::kText) return;
  InterfacePtr<ITextModel> model(UIDRef(db, state.story), IID_ITEXTMODEL);
  InterfacePtr<ITextModelCmds> commands(UIDRef(db, state.story), IID_ITEXTMODELCMDS);
  if (!model || !commands) return;
  int32 start = std::min(state.start, state.end);
  int32 length = std::abs(state.end - state.start);
  if (length == 0) {
    // The character after (or before) the caret in its own text: a cell's first and last
    // characters stay in their cell, a pair of surrogates goes as one.
    const TextPlaces places(db, state.story);
    const int32 other = forward ? places.Next(start) : places.Previous(start);
    if (other == start) return;
    length = std::abs(other - start);
    start = std::min(start, other);
  }
  InterfacePtr<ICommand> command(commands->DeleteCmd(start, length));
  if (!command || CmdUtils::ProcessCommand(command) != kSuccess) return;
  InterfacePtr<ITextSelectionSuite> suite(selection::SelectionOf(db), IID_ITEXTSELECTIONSUITE);
  if (suite) suite->SetTextSelection(UIDRef(db, state.story), start, start);
}

void LayoutViewWindow::Undo(bool redo) { UndoIn(document_.GetDataBase(), redo); }

bool LayoutViewWindow::UndoIn(IDataBase* db, bool redo) {
  InterfacePtr<ICommandHistory> history = History();
  if (!history || !db) return false;
  const bool can = redo ? history->CanRedo(db) : history->CanUndo(db);
  if (can) {
    if (redo) {
      history->Redo(db);
    } else {
      history->Undo(db);
    }
  }
  // A text selection beyond the story's new end falls back to its end.
  const SelectionState state = selection::GetState(db);
  if (state.kind == SelectionState::Kind::kText) {
    InterfacePtr<ITextModel> model(UIDRef(db, state.story), IID_ITEXTMODEL);
    const int32 last = model ? std::max(0, model->TotalLength() - 1) : 0;
    if (state.start > last || state.end > last) {
      InterfacePtr<ITextSelectionSuite> suite(selection::SelectionOf(db), IID_ITEXTSELECTIONSUITE);
      if (suite) suite->SetTextSelection(UIDRef(db, state.story), std::min(state.start, last), std::min(state.end, last));
    }
  }
  return can;
}

void LayoutViewWindow::OnKey(const NativeEvent& event) {
  if (!view_ || view_->GetDocument().IsNull()) return;
  const bool control = (event.modifiers & kNativeControl) != 0;
  const bool shift = (event.modifiers & kNativeShift) != 0;
  const uint32 key = event.keySym;
  // A plug-in's tool: its key handlers see the key first.
  if (tool_ == Tool::kPlugIn && !control) {
    int32 hostKey = 0;
    if (key == kKeyBackSpace) hostKey = kBackspaceKey;
    else if (key == kKeyDelete) hostKey = kDeleteKey;
    else if (key == kKeyReturn || key == kKeyKpEnter) hostKey = kReturnKey;
    else if (key == kKeyEscape) hostKey = kEscapeKey;
    else if (event.text.size() == 1 && static_cast<unsigned char>(event.text[0]) >= 0x20) hostKey = static_cast<unsigned char>(event.text[0]);
    if (hostKey != 0 && HostEvents::InjectKey(KeyEventKind::kKeyDown, hostKey, shift ? kShiftModifier : 0)) {
      Paint();
      return;
    }
    if (key == kKeyEscape) return SetTool(Tool::kSelection);
  }
  if (tool_ == Tool::kText && (key == kKeyLeft || key == kKeyRight || key == kKeyUp || key == kKeyDown || key == kKeyHome ||
                               key == kKeyEnd)) {
    return MoveCaret(key, control, shift);
  }
  if (control) {
    if (key == '=' || key == '+' || key == kKeyKpAdd) return SetZoom(view_->GetZoom() * kZoomStep);
    if (key == '-' || key == kKeyKpSubtract) return SetZoom(view_->GetZoom() / kZoomStep);
    if (key == '0') return FitPage();
    if (key == 'z' || key == 'Z') return Undo(shift);
    if (key == 'y') return Undo(true);
    return;
  }
  IDataBase* db = document_.GetDataBase();
  if (key == kKeyPageUp || key == kKeyPageDown) {
    InterfacePtr<IPageStructure> structure(layout::DocumentOf(db), IID_IPAGESTRUCTURE);
    std::vector<UID> pages;
    if (structure) {
      for (int32 i = 0; i < structure->GetSpreadCount(); ++i)
        for (UID page : layout::PagesOf(db, structure->GetSpreadUID(i))) pages.push_back(page);
    }
    const auto at = std::find(pages.begin(), pages.end(), view_->GetPage());
    if (at == pages.end()) return;
    if (key == kKeyPageUp && at != pages.begin()) GoToPage(*(at - 1));
    if (key == kKeyPageDown && at + 1 != pages.end()) GoToPage(*(at + 1));
    return;
  }
  // A plug-in's tool keeps the keys its handlers did not take: they are not the host tools' keys
  // (a "t" typed for a plug-in's note does not switch tools).
  if (tool_ == Tool::kPlugIn) return;
  if (tool_ == Tool::kText) {
    if (key == kKeyEscape) return SetTool(Tool::kSelection);
    if (key == kKeyBackSpace) return DeleteText(false);
    if (key == kKeyDelete) return DeleteText(true);
    if (key == kKeyReturn || key == kKeyKpEnter) return TypeText("\r");
    if (!event.text.empty() && static_cast<unsigned char>(event.text[0]) >= 0x20 && event.text[0] != 0x7f) {
      return TypeText(event.text);
    }
    return;
  }
  const PMReal step = shift ? 10 : 1;
  switch (key) {
    case kKeyLeft: return MoveSelection(-step, 0);
    case kKeyRight: return MoveSelection(step, 0);
    case kKeyUp: return MoveSelection(0, -step);
    case kKeyDown: return MoveSelection(0, step);
    case kKeyEscape: {
      const PixelBox before = FeedbackBox();
      selection::SetState(db, SelectionState());
      PaintRect(before);
      return;
    }
    case 't':
    case 'T': return SetTool(Tool::kText);
    default: return;
  }
}

void LayoutViewWindow::MoveCaret(uint32 key, bool control, bool extend) {
  IDataBase* db = document_.GetDataBase();
  const SelectionState state = selection::GetState(db);
  if (state.kind != SelectionState::Kind::kText || !db->IsValidUID(state.story)) return;
  const PixelBox before = FeedbackBox();
  // The end that moves: the one the last move or drag left active, when the selection is still
  // the one those made.
  const int32 low = std::min(state.start, state.end), high = std::max(state.start, state.end);
  if (textStory_ != state.story || std::min(textAnchor_, textActive_) != low || std::max(textAnchor_, textActive_) != high) {
    textStory_ = state.story;
    textAnchor_ = state.start;
    textActive_ = state.end;
  }
  const TextPlaces places(db, state.story);
  int32 target = textActive_;
  if (!extend && low != high && (key == kKeyLeft || key == kKeyRight)) {
    // An arrow without Shift ends a range at its side.
    target = key == kKeyLeft ? low : high;
  } else if (key == kKeyLeft) {
    target = control ? places.WordBefore(textActive_) : places.Previous(textActive_);
  } else if (key == kKeyRight) {
    target = control ? places.WordAfter(textActive_) : places.Next(textActive_);
  } else if (key == kKeyUp) {
    target = places.LineAbove(textActive_);
  } else if (key == kKeyDown) {
    target = places.LineBelow(textActive_);
  } else if (key == kKeyHome) {
    target = places.LineStart(textActive_);
  } else if (key == kKeyEnd) {
    target = places.LineEnd(textActive_);
  }
  if (!extend) textAnchor_ = target;
  textActive_ = target;
  InterfacePtr<ITextSelectionSuite> suite(selection::SelectionOf(db), IID_ITEXTSELECTIONSUITE);
  if (!suite) return;
  suite->SetTextSelection(UIDRef(db, state.story), std::min(textAnchor_, target), std::max(textAnchor_, target));
  if (textAnchor_ == target) {
    Journal::Write("view", "caret story " + std::to_string(state.story) + " at " + std::to_string(target));
  } else {
    Journal::Write("view", "text selection story " + std::to_string(state.story) + " " +
                               std::to_string(std::min(textAnchor_, target)) + "-" + std::to_string(std::max(textAnchor_, target)));
  }
  PaintRect(before.Union(FeedbackBox()));
}

}  // namespace hs
