#pragma once
// The host's draw events: the registered handlers and the drawing of a view's spread.

#include "host/base/UIDRef.h"
#include "host/drawing/DrawIDs.h"
#include "host/drawing/IDrawEventHandler.h"
#include "host/drawing/SpreadItemIndex.h"
#include "host/geometry/PMMatrix.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace hs {

namespace exporting {
class Painter;
}

// Handlers are made once, from the providers of the draw-event-handler service, when the host
// first draws; each registers its messages. Every message goes to every handler registered for
// it, in registration order, whatever the earlier ones answered. Journaled ("draw"): each message
// with its object and each answer of true.
class DrawEvents final : public IDrawEventDispatcher {
public:
  // The running host's drawing of spreads (owned by its user interface), or null while no host runs; the host sets it for its lifetime.
  static DrawEvents* Running();
  static void SetRunning(DrawEvents* running);

  DrawEvents() = default;
  ~DrawEvents() override;
  DrawEvents(const DrawEvents&) = delete;
  DrawEvents& operator=(const DrawEvents&) = delete;

  void RegisterHandler(DrawMessageID message, IDrawEventHandler* handler, int32 priority) override;
  void UnRegisterHandler(DrawMessageID message, IDrawEventHandler* handler) override;

  // Sends the spread's messages in the host's order (spread, its pages' master spread, pages,
  // layers with their items and groups). The mode sets the flags, the target and the PDF answer.
  // Where the host draws an item itself (no handler answered true for it) it draws the text
  // adornments of the text frames the item shows. With a painter, the host's drawing of each page
  // and of each item of the spread's layers goes to the painter, and the port's calls are drawn
  // by the painter's port as well. With a cull area (spread coordinates: the part of the spread a
  // view draws), the spread's pages and page items whose drawing misses it get no messages and are
  // not drawn; the spread's, layers' and master spreads' messages (with their items') are sent all
  // the same. Returns the port's
  // calls.
  std::vector<std::string> Draw(const UIDRef& spread, DrawMode mode, exporting::Painter* painter = nullptr,
                                const PMRect* cull = nullptr);
  bool IsDrawingPDF() const { return drawingPDF_; }
  // A drawing is under way (Draw draws nothing then).
  bool IsDrawing() const { return run_ != nullptr; }

  // Unregisters and releases the handlers (the session is closing).
  void Clear();

private:
  void MakeHandlers();
  // True when a handler drew the object.
  bool Send(DrawMessageID message, const UIDRef& object);
  // Items of a master spread are not drawn into the painter. parentToSpread: the inner-to-spread
  // matrix of the item's parent.
  void DrawItem(const UIDRef& item, bool ofMaster, const PMMatrix& parentToSpread);

  // Where the items of a spread are, for a view's cull: one index per database and spread drawn.
  SpreadItemIndex& IndexOf(IDataBase* db, UID spread);

  bool made_ = false;
  bool drawingPDF_ = false;
  std::vector<IDrawEventHandler*> handlers_;
  std::map<DrawMessageID, std::vector<IDrawEventHandler*>> registered_;
  struct Run;
  Run* run_ = nullptr;
  std::map<std::pair<IDataBase*, UID>, std::unique_ptr<SpreadItemIndex>> indexes_;
};

// Test API: draws the document's spread as its view would, in the mode; the port's calls.
std::vector<std::string> DrawView(const UIDRef& document, UID spread, DrawMode mode);
// Test API: draws the document's spread as its view would on screen into a PNG file (1 pixel per
// point, the spread's bounds); false with the error when it cannot.
bool DrawViewToPng(const UIDRef& document, UID spread, const std::filesystem::path& file, std::string& error);

}  // namespace hs
