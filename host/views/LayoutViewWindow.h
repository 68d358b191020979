#pragma once
// A document's layout view on the screen: its current spread drawn into a native window, with
// navigation, the selection tool and the text tool.

#include "host/base/HostIDs.h"
#include "host/base/PMRect.h"
#include "host/base/UIDRef.h"
#include "host/geometry/PMMatrix.h"
#include "host/native/NativeEvent.h"
#include "host/objects/InterfacePtr.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hs {

class ILayoutControlData;
class NativeCanvas;
class NativeWindows;

// The window shows the view's current spread on the pasteboard: pages in white with their margins,
// and what the document holds drawn as PDF export draws it (the same walk, the same draw events
// with the plug-ins' handlers and the text adornments, drawn by MuPDF into pixels at the view's
// zoom and scroll). Zoom and scroll are the document's layout view's (ILayoutControlData). The
// window's top row is its tool bar (GetToolBarHeight() pixels): the host's selection and text
// tools, then each tool the plug-ins registered, by its name; the view lies below it (the view's
// window origin is (0, GetToolBarHeight())).
//
// A plug-in's tool, while it is the active one, gets the presses, drags and releases on the view
// as the host's gestures (its tracker registered for the layout widget, pasteboard points) and the
// keys first (the key handlers the tool added); the window repaints after each release.
//
// Keys: Ctrl+= / Ctrl++ zoom in, Ctrl+- zoom out, Ctrl+0 fits the current page; PageUp/PageDown
// the previous/next page (across spreads); the wheel scrolls (Shift: sideways); Ctrl+Z undo,
// Ctrl+Shift+Z redo. Selection tool: a click selects the top-most frame under the pointer
// (Shift adds or removes it, a click on nothing deselects), a drag moves the selection by the
// dragged distance in one translate command, the arrow keys move it by one point (Shift: ten);
// T (or a double click on a text frame) takes the text tool. Text tool: a click into a text frame
// places the caret (a text selection), typing inserts, BackSpace and Delete delete, through the
// story's text commands; Escape returns to the selection tool. Every change repaints the window.
//
// The window is a drop site of the host's drags (DropTargets): a drag from a palette passing over
// it outlines the page item that would take it (green), and its release drops it at the
// pasteboard point under the pointer on the view's current spread; the window repaints.
// Main thread only; needs the host's native windows (no window is made without a display).
class LayoutViewWindow final : public NativeEventSink {
public:
  enum class Tool { kSelection, kText, kPlugIn };
  static constexpr int32 kToolBarHeight = 30;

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
  void ScrollBy(PMReal dx, PMReal dy);

  // Draws the window now (the whole of it); false without a window or when the drawing failed
  // (the reason in GetLastError()).
  bool Paint();
  const std::string& GetLastError() const { return error_; }
  // The last drawing's pixels of the view (0x00RRGGBB rows, window width × the height below the
  // tool bar).
  const std::vector<uint32>& GetPixels() const { return pixels_; }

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
  bool PlaceCaret(UID item, const PMPoint& window);
  void MoveSelection(PMReal dx, PMReal dy);
  void TypeText(const std::string& utf8);
  void DeleteText(bool forward);
  void Undo(bool redo);
  void DrawOverlay(NativeCanvas& canvas);
  void DrawToolBar(NativeCanvas& canvas);
  void BuildToolBar();
  void OnToolBarClick(const PMPoint& window);
  void ActivateHostTool(ClassID toolClass);
  void SyncTool();
  void UpdatePortBounds();
  void OnDragOver(const std::optional<PMPoint>& window);
  bool OnDrop(const PMPoint& window);
  int32 ViewHeight() const { return std::max<int32>(1, height_ - kToolBarHeight); }

  NativeWindows* natives_ = nullptr;
  UIDRef document_;
  InterfacePtr<ILayoutControlData> view_;
  uint64 window_ = 0;
  bool ownWindow_ = false;
  int32 width_ = 0;
  int32 height_ = 0;
  std::unique_ptr<NativeCanvas> canvas_;
  std::vector<uint32> pixels_;
  std::string error_;
  Tool tool_ = Tool::kSelection;
  ClassID plugInTool_;
  std::vector<ToolButton> buttons_;
  bool buttonsBuilt_ = false;
  // A press that a plug-in tool's tracker took: its moves and release go to the tracker.
  bool tracking_ = false;
  // A press of the selection tool: where it went down (window pixels) and whether it moved.
  std::optional<PMPoint> press_;
  PMPoint dragTo_;
  bool dragging_ = false;
  // The page item that would take the drag passing over the window.
  UID dropTarget_ = kInvalidUID;
  uint64 lastClickTime_ = 0;
  PMPoint lastClickAt_;
};

}  // namespace hs
