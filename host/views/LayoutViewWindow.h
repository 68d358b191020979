#pragma once
// A document's layout view on the screen: its current spread drawn into a native window, with
// navigation, the selection tool and the text tool.

#include "host/base/HostIDs.h"
#include "host/base/PMRect.h"
#include "host/base/UIDRef.h"
#include "host/geometry/PMMatrix.h"
#include "host/native/NativeEvent.h"
#include "host/views/ItemOutline.h"
#include "host/views/LayoutEdit.h"
#include "host/views/LayoutViewDrawing.h"
#include "host/objects/InterfacePtr.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hs {

class IDataBase;
class ILayoutControlData;
class NativeCanvas;
class NativeWindows;
class PopupMenu;

// The window shows the view's current spread on the pasteboard: pages in white with their margins,
// and what the document holds drawn as PDF export draws it (the same walk, the same draw events
// with the plug-ins' handlers and the text adornments, drawn by MuPDF into pixels at the view's
// zoom and scroll). Zoom and scroll are the document's layout view's (ILayoutControlData). The
// window's top row is its tool bar (GetToolBarHeight() pixels): the host's selection and text
// tools, then each tool the plug-ins registered, by its name; the view lies below it (the view's
// window origin is (0, GetToolBarHeight())), with a scroll bar along its right and its bottom edge
// (kScrollBarSize pixels). A bar's track spans the pasteboard around the current spread's pages
// (and what is shown, when more); its thumb is the part shown, following zoom and scroll. Dragging
// the thumb scrolls by the same share of the track; a press on the track beside the thumb scrolls
// by nine tenths of the shown width or height toward the press.
//
// A plug-in's tool, while it is the active one, gets the presses, drags and releases on the view
// as the host's gestures (its tracker registered for the layout widget, pasteboard points) and the
// keys first (the key handlers the tool added); the window repaints after each release.
//
// Keys (when no application menu takes them first): Ctrl+= / Ctrl++ zoom in, Ctrl+- zoom out (by
// kZoomStep), Ctrl+0 fits the current page; PageUp/PageDown the previous/next page (across
// spreads); the wheel scrolls (Shift: sideways); Ctrl+Z undo, Ctrl+Shift+Z redo. Selection tool: a
// click selects the top-most frame under the pointer, inside its outline along its own axes (Shift
// adds or removes it, a click on nothing deselects); a selected frame shows its outline along its
// axes with eight handles; dragging a handle resizes the frame (Shift keeps its proportion), the new
// outline drawn as the pointer moves, in one command at the release; a drag elsewhere on a selected
// frame moves the selection by the dragged distance in one translate command, a drag from a place
// without a frame draws a marquee (dashed) and selects the frames it touches (Shift: adds them),
// the arrow keys move the selection by one point (Shift: ten); T (or a double click on a text
// frame) takes the text tool. Text tool: a click into a text frame, or into a table's cell, places
// the caret where composition placed the glyphs (a text selection), a drag from there selects the
// text from the press to the pointer (shown highlighted), typing replaces the selection or
// inserts, BackSpace and Delete delete, through the story's text commands; Left/Right move by a
// character (Ctrl: by a word), Up/Down by a line, Home/End to the line's (or the cell's) start and
// end, Shift with any of them extends the selection; Escape returns to the selection tool. A
// plug-in's tool keeps the keys its handlers leave (they are not the host tools'). What the
// window changes itself (the selection, the caret, a marquee, an outline) repaints at once; what
// changes the document is repainted as every change of the document is (ViewDamage), at the next
// dispatch.
//
// The window is a drop site of the host's drags (DropTargets): a drag from a palette passing over
// it outlines the page item that would take it (green), and its release drops it at the
// pasteboard point under the pointer on the view's current spread; the window repaints.
// Main thread only; needs the host's native windows (no window is made without a display).
// The member functions are spread by concern over LayoutViewWindow.cpp and
// LayoutViewWindow{Painting,ScrollBars,ToolBar,Tools,Keys}.cpp; LayoutViewHitTester answers what
// lies under a point.
class LayoutViewWindow final : public NativeEventSink {
public:
  enum class Tool { kSelection, kText, kFrame, kPlugIn };
  static constexpr int32 kToolBarHeight = 30;
  static constexpr int32 kScrollBarSize = 14;
  // The factor of one zoom step, in and out (the keys' and View ▸ Zoom In/Out's).
  static constexpr double kZoomStep = 2;

  // The view of the open document, as a child window of the parent at the bounds (window
  // pixels), or, without a parent (0), in a top-level main window of the bounds' size.
  LayoutViewWindow(const UIDRef& document, uint64 parent, const PMRect& bounds);
  ~LayoutViewWindow() override;
  LayoutViewWindow(const LayoutViewWindow&) = delete;
  LayoutViewWindow& operator=(const LayoutViewWindow&) = delete;

  // A view window for the document (null when the host has no display, the document is not open
  // with a view, or no window can be made).
  static std::unique_ptr<LayoutViewWindow> Open(const UIDRef& document, uint64 parent = 0,
                                                const PMRect& bounds = PMRect{0, 0, 900, 700});

  uint64 GetWindow() const { return window_; }
  const UIDRef& GetDocument() const { return document_; }
  ILayoutControlData* GetView() const { return view_.get(); }
  Tool GetTool() const { return tool_; }
  void SetTool(Tool tool);
  // Makes the registered tool the active one (the host's active tool of the default tool type);
  // false when no such tool is registered.
  bool SetPlugInTool(ClassID toolClass);
  ClassID GetPlugInTool() const { return plugInTool_; }
  static int32 GetToolBarHeight() { return kToolBarHeight; }
  // The tool bar's buttons: their labels and window rectangles, left to right.
  struct ToolButton {
    std::string label;
    Tool tool = Tool::kSelection;
    ClassID toolClass;
    PMRect rect;
  };
  const std::vector<ToolButton>& GetToolButtons();

  // Places the parent's child window (the parent's content area changed).
  void SetBounds(const PMRect& bounds);

  // Navigation.
  void SetZoom(PMReal zoom);
  // The current page (kInvalidUID: the view's) fills the window, centred.
  void FitPage(UID page = kInvalidUID);
  // Shows the page (a page of any spread of the document) fitted in the window.
  bool GoToPage(UID page);
  // The same by the page's number in the document (1 the first); false for a number it lacks.
  bool GoToPageNumber(int32 number);
  // The number of the page the view shows (0 without one) and the document's count of pages.
  int32 GetPageNumber() const;
  int32 GetPageCount() const { return static_cast<int32>(DocumentPages().size()); }
  // The tool bar's page button, "Page 3 of 12" (window pixels; empty while it is not shown), and
  // the page list it opens: a menu of the pages, the current one checked, choosing one goes there.
  const PMRect& GetPageButton() const { return pageButton_; }
  void OpenPageList();
  void ScrollBy(PMReal dx, PMReal dy);

  // Draws the window now (the whole of it); false without a window or when the drawing failed
  // (the reason in GetLastError()).
  bool Paint();
  // Draws only the rectangle of the window (window pixels) now: the view's part in it is drawn
  // anew, clipped to it, with only the pages and items that reach it (the draw events go to those
  // only); the rest of the window keeps what it shows. Journaled ("view": "repaint (x, y, w x h)").
  // Exposures of the window (the view's invalidations among them) are drawn so, and so is what
  // the window's own changes touch: a selection's handles before and after, a marquee, a drag's
  // outline, the frames a move leaves and enters, the frames of a story typed into.
  bool PaintRect(const PixelBox& window);
  // The rectangle the last drawing put on the window.
  const PixelBox& GetLastPaintBox() const { return lastPaint_; }
  const std::string& GetLastError() const { return error_; }
  // The last drawing's pixels of the view (0x00RRGGBB rows, GetViewWidth() × GetViewHeight()),
  // the text selection's highlight included.
  const std::vector<uint32>& GetPixels() const { return pixels_; }

  // The view's area in the window: below the tool bar, left of and above the scroll bars.
  int32 GetViewWidth() const { return std::max<int32>(1, width_ - kScrollBarSize); }
  int32 GetViewHeight() const { return std::max<int32>(1, height_ - kToolBarHeight - kScrollBarSize); }
  // A scroll bar's track and thumb (window pixels).
  struct ScrollBar {
    PMRect track;
    PMRect thumb;
  };
  ScrollBar GetScrollBar(bool vertical) const;

  // Runs the Edit menu's action on the view's document (LayoutEdit): pasted frames go to the centre
  // of what the view shows. False when it did nothing.
  bool Edit(EditAction action);

  // Undoes (or redoes) the last step of the document's history, as Edit ▸ Undo does (a text
  // selection past the story's new end falls back to its end); false when there was none.
  static bool UndoIn(IDataBase* db, bool redo);

  // Pasteboard and window pixel coordinates.
  PMPoint WindowToPasteboard(const PMPoint& window) const;
  PMPoint PasteboardToWindow(const PMPoint& pasteboard) const;
  // Spread coordinates of the current spread.
  PMPoint WindowToSpread(const PMPoint& window) const;
  PMPoint SpreadToWindow(const PMPoint& spread) const;
  // The top-most top-level item of the current spread under the window point; kInvalidUID for none.
  UID HitTest(const PMPoint& window) const;

  void OnNativeEvent(const NativeEvent& event) override;

private:
  PMMatrix SpreadToPasteboardMatrix() const;
  void OnButtonDown(const NativeEvent& event);
  void OnButtonUp(const NativeEvent& event);
  void OnMotion(const NativeEvent& event);
  void OnKey(const NativeEvent& event);
  void SelectAt(const PMPoint& window, bool extend);
  // The window pixels an outline (moved by the shift, in pixels) covers with its handles, and its
  // drawing: its four sides along the item's axes and its eight handles.
  PixelBox OutlineBox(const ItemOutline& outline, const PMPoint& shift) const;
  // How far a drag under way moves the selected frames ({0, 0}: no drag).
  PMPoint DragShift() const;
  // The selected frames on the view's spread (a layout selection's items), each with its outline.
  std::vector<std::pair<UID, ItemOutline>> SelectedOutlines(IDataBase* db, const std::vector<UID>& items) const;
  void DrawOutline(NativeCanvas& canvas, const ItemOutline& outline, const PMPoint& shift);
  // A resize by a handle: the outline follows the pointer, the release resizes the item in one
  // undoable command (a frame by its bounds, a group by scaling its members).
  void ResizeTo(const PMPoint& window, bool keepProportion);
  void FinishResize(const PMPoint& window, bool keepProportion);
  // Asks for the window rectangle to be drawn at the next dispatch of the window's events.
  void Invalidate(const PixelBox& box);
  // The text tool's arrow, Home and End keys: the caret moves (Ctrl: by words), Shift extends the
  // selection from its anchor.
  void MoveCaret(uint32 key, bool control, bool extend);
  bool PlaceCaret(UID item, const PMPoint& window);
  void ExtendTextSelection(const PMPoint& window);
  void SelectInMarquee(const PMRect& window, bool extend);
  // The frame tool's release: a new empty frame over the rectangle (window pixels) on the spread's
  // first layer, selected, and the selection tool back.
  void DrawFrame(const PMRect& window);
  // A scroll bar's extent along its axis (pasteboard): where the track starts and its length,
  // and the shown part's start and length.
  struct ScrollAxis {
    PMReal start = 0, length = 1, shownStart = 0, shownLength = 1;
  };
  ScrollAxis AxisOf(bool vertical) const;
  ScrollBar BarOf(bool vertical, const ScrollAxis& axis) const;
  bool OnScrollBarPress(const PMPoint& window);
  void DrawScrollBars(NativeCanvas& canvas);
  // Highlights the text selection over the part of the view's pixels (view pixels).
  void HighlightTextSelection(const PixelBox& part);
  bool PaintBox(const PixelBox& window, bool whole);
  static std::string BoxText(const PixelBox& box);
  // The window pixels a spread rectangle covers, pad pixels around it, within the window.
  PixelBox WindowBoxOf(const PMRect& spread, int32 pad) const;
  // Where the items (of the current spread) are drawn in the window.
  PixelBox ItemsBox(const std::vector<UID>& items) const;
  // Where the window's feedback is drawn: the selection's outlines and handles (moved by a drag),
  // the caret or highlighted text (the story's frames), the marquee, the drop target's outline.
  PixelBox FeedbackBox() const;
  void MoveSelection(PMReal dx, PMReal dy);
  void TypeText(const std::string& utf8);
  void DeleteText(bool forward);
  void Undo(bool redo);
  void DrawOverlay(NativeCanvas& canvas);
  // A plug-in tool's feedback as its tracker drew it (the view's window port keeps it).
  void DrawFeedback(NativeCanvas& canvas);
  void DrawToolBar(NativeCanvas& canvas);
  // Every page of the document, spread by spread.
  std::vector<UID> DocumentPages() const;
  void BuildToolBar();
  void OnToolBarClick(const PMPoint& window);
  void ActivateHostTool(ClassID toolClass);
  void SyncTool();
  void UpdatePortBounds();
  void OnDragOver(const std::optional<PMPoint>& window);
  bool OnDrop(const PMPoint& window);
  int32 ViewHeight() const { return GetViewHeight(); }
  int32 ViewWidth() const { return GetViewWidth(); }

  NativeWindows* natives_ = nullptr;
  UIDRef document_;
  InterfacePtr<ILayoutControlData> view_;
  uint64 window_ = 0;
  bool ownWindow_ = false;
  int32 width_ = 0;
  int32 height_ = 0;
  std::unique_ptr<NativeCanvas> canvas_;
  std::vector<uint32> pixels_;
  // The view's pixels as drawn, without the text selection's highlight.
  std::vector<uint32> drawn_;
  PixelBox lastPaint_;
  // What the next drawing must cover as well (feedback a change left behind).
  PixelBox pending_;
  // Where the last drawing put the selection's feedback.
  PixelBox shownFeedback_;
  std::string error_;
  Tool tool_ = Tool::kSelection;
  ClassID plugInTool_;
  std::vector<ToolButton> buttons_;
  // The page button as last drawn, and the page list while it is open.
  PMRect pageButton_;
  std::unique_ptr<PopupMenu> pageList_;
  bool buttonsBuilt_ = false;
  // A press that a plug-in tool's tracker took: its moves and release go to the tracker.
  bool tracking_ = false;
  // A press of the selection tool: where it went down (window pixels) and whether it moved.
  std::optional<PMPoint> press_;
  PMPoint dragTo_;
  bool dragging_ = false;
  // A marquee of the selection tool: where it started (window pixels), where the pointer is, and
  // whether it adds to the selection.
  std::optional<PMPoint> marqueeFrom_;
  PMPoint marqueeTo_;
  bool marqueeExtend_ = false;
  // The marquee is the frame tool's: its release draws a new frame there.
  bool drawingFrame_ = false;
  // A text selection the text tool is dragging: its story and where it started.
  bool selectingText_ = false;
  UID textFrame_ = kInvalidUID;
  UID textStory_ = kInvalidUID;
  // The end of a text selection that stays and the end that moves (with the keys or a drag).
  int32 textAnchor_ = 0;
  int32 textActive_ = 0;
  // A selection handle being dragged: the item, the handle, its outline at the press, where the
  // press was (window pixels), the bounds the release gives and whether the pointer moved.
  struct Resize {
    UID item = kInvalidUID;
    Handle handle = Handle::kBottomRight;
    ItemOutline outline;
    PMPoint press;
    PMRect bounds;
    bool moved = false;
  };
  std::optional<Resize> resize_;
  // A scroll bar's thumb being dragged: which, where the press was, the scroll offset then and the
  // track's extent then.
  enum class ScrollDrag { kNone, kHorizontal, kVertical };
  ScrollDrag scrollDrag_ = ScrollDrag::kNone;
  PMPoint scrollPress_;
  PMPoint scrollAtPress_;
  ScrollAxis scrollAxis_;
  // The page item that would take the drag passing over the window.
  UID dropTarget_ = kInvalidUID;
  uint64 lastClickTime_ = 0;
  PMPoint lastClickAt_;
};

}  // namespace hs
