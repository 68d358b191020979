#pragma once
// The host's draw events: the registered handlers and the drawing of a view's spread.

#include "host/base/UIDRef.h"
#include "host/drawing/DrawIDs.h"
#include "host/drawing/IDrawEventHandler.h"

#include <map>
#include <string>
#include <vector>

namespace hs {

enum class DrawMode { kScreen, kPrint, kPDF };

// Handlers are made once, from the providers of the draw-event-handler service, when the host
// first draws; each registers its messages. Every message goes to every handler registered for
// it, in registration order, whatever the earlier ones answered. Journaled ("draw"): each message
// with its object and each answer of true.
class DrawEvents final : public IDrawEventDispatcher {
public:
  DrawEvents() = default;
  ~DrawEvents() override;
  DrawEvents(const DrawEvents&) = delete;
  DrawEvents& operator=(const DrawEvents&) = delete;

  void RegisterHandler(DrawMessageID message, IDrawEventHandler* handler, int32 priority) override;
  void UnRegisterHandler(DrawMessageID message, IDrawEventHandler* handler) override;

  // Sends the spread's messages in the host's order (spread, its pages' master spread, pages,
  // layers with their items and groups). The mode sets the flags, the target and the PDF answer.
  // Returns the port's calls.
  std::vector<std::string> Draw(const UIDRef& spread, DrawMode mode);
  bool IsDrawingPDF() const { return drawingPDF_; }

  // Unregisters and releases the handlers (the session is closing).
  void Clear();

private:
  void MakeHandlers();
  // True when a handler drew the object.
  bool Send(DrawMessageID message, const UIDRef& object);
  void DrawItem(const UIDRef& item);

  bool made_ = false;
  bool drawingPDF_ = false;
  std::vector<IDrawEventHandler*> handlers_;
  std::map<DrawMessageID, std::vector<IDrawEventHandler*>> registered_;
  struct Run;
  Run* run_ = nullptr;
};

// Test API: draws the document's spread as its view would, in the mode; the port's calls.
std::vector<std::string> DrawView(const UIDRef& document, UID spread, DrawMode mode);

}  // namespace hs
