/*
 * Draws one spread by sending an ordered series of messages to plug-in handlers, with the host's
 * own drawing where no handler claims a page or item. Draw keeps its state in a Run on the stack
 * and points run_ at it; Send and DrawItem read flags, port, painter and adornments from there, so
 * they work only while Draw is under way. Handlers are made at the first drawing and held until
 * Clear. WalkSpreadWithEvents brings a painter into this sequence, or falls back to the plain
 * walk.
 */
#include "host/drawing/DrawEvents.h"

#include "host/database/IDataBase.h"
#include "host/documents/DocumentConstants.h"
#include "host/drawing/DrawEventData.h"
#include "host/drawing/IPDFDrawUtils.h"
#include "host/drawing/RecordingPort.h"
#include "host/drawing/SpreadItemIndex.h"
#include "host/drawing/TextAdornments.h"
#include "host/export/detail/PageWalk.h"
#include "host/export/detail/RenderOutput.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/journal/Journal.h"
#include "host/layout/IPageMaster.h"
#include "host/layout/ISpreadLayer.h"
#include "host/layout/LayoutIDs.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/objects/InterfacePtr.h"
#include "host/journal/PlugInCall.h"
#include "host/services/ServiceRegistry.h"

#include <algorithm>
#include <fstream>

namespace hs {

namespace {

class ModeTarget final : public IDrawTarget {
public:
  explicit ModeTarget(bool printing) : printing_(printing) {}
  bool16 IsPrinting() const override { return printing_ ? kTrue : kFalse; }

private:
  bool printing_;
};

class PDFDrawUtils final : public CPMUnknown<IPDFDrawUtils> {
public:
  explicit PDFDrawUtils(IPMUnknown* boss) : CPMUnknown(boss) {}
  bool16 IsDrawingPDF() const override {
    // The answer comes from the drawing under way, so it is false between drawings and while no
    // host runs.
    DrawEvents* drawing = DrawEvents::Running();
    return drawing && drawing->IsDrawingPDF() ? kTrue : kFalse;
  }
};

const char* ModeName(DrawMode mode) {
  switch (mode) {
    case DrawMode::kScreen: return "screen";
    case DrawMode::kPrint: return "print";
    case DrawMode::kPDF: return "PDF";
  }
  return "screen";
}

}  // namespace

HS_REGISTER_IMPLEMENTATION(PDFDrawUtils, kPDFDrawUtilsImpl);

// The state of one Draw call. The graphics member points at port and target inside the same
// object, so a copied Run would point into the old one. The adornments receive the addresses of
// graphics and port and therefore stand after them: members are built in declaration order and
// destroyed in reverse.
struct DrawEvents::Run {
  RecordingPort port;
  ModeTarget target;
  GraphicsData graphics;
  // Tells more than the target does: kPDF gives 0x200 here while IsPrinting answers false; kPrint
  // gives 0x200 and true; kScreen gives 0 and false.
  uint32 flags;
  exporting::Painter* painter;
  TextAdornments adornments;
  Run(DrawMode mode, exporting::Painter* painter)
      : target(mode == DrawMode::kPrint),
        graphics{&port, &target},
        flags(mode == DrawMode::kScreen ? 0 : kDrawPrintingFlag),
        painter(painter),
        adornments(&graphics, &port, mode) {
    if (painter) port.SetRenderer(painter->Port());
  }
};

DrawEvents::~DrawEvents() { Clear(); }

void DrawEvents::RegisterHandler(DrawMessageID message, IDrawEventHandler* handler, int32) {
  if (!handler) return;
  std::vector<IDrawEventHandler*>& list = registered_[message];
  // Registering again for the same message keeps the first place in the list, so one send calls
  // the handler once. The list takes no reference.
  if (std::find(list.begin(), list.end(), handler) == list.end()) list.push_back(handler);
}

void DrawEvents::UnRegisterHandler(DrawMessageID message, IDrawEventHandler* handler) {
  auto found = registered_.find(message);
  if (found != registered_.end()) std::erase(found->second, handler);
}

void DrawEvents::MakeHandlers() {
  if (made_) return;
  // Set before any plug-in code runs, so a call that comes back here doesn't make a second set of
  // handlers.
  made_ = true;
  for (IPMUnknown* provider : ServiceRegistry::Running()->FindProviders(kDrawEventHandlerService)) {
    InterfacePtr<IDrawEventHandler> handler(provider, IID_IDRAWEVENTHANDLER);
    if (!handler) continue;
    // The reference passes from the smart pointer to handlers_, and Clear gives it back with
    // Release.
    handlers_.push_back(handler.forget());
    IDrawEventHandler* made = handlers_.back();
    CallPlugIn("IDrawEventHandler::RegisterMessages", [&] { made->RegisterMessages(this); });
  }
}

bool DrawEvents::Send(DrawMessageID message, const UIDRef& object) {
  std::string line = std::to_string(message.Get());
  line += ' ';
  line += ToHex(object.GetUID());
  // Written before the handlers are looked up, so a message that nobody takes is journaled too.
  Journal::Write("draw", line);
  bool drawn = false;
  const auto found = registered_.find(message);
  if (found == registered_.end() || found->second.empty()) return false;
  // A handler may unregister while it runs: ask a copy.
  const std::vector<IDrawEventHandler*> handlers = found->second;
  for (IDrawEventHandler* handler : handlers) {
    // Built anew for each handler, so changes to its own fields don't reach the next one; the
    // graphics behind the pointer are shared by the whole run.
    DrawEventData data{object, run_->flags, &run_->graphics};
    bool answer = false;
    CallPlugIn("IDrawEventHandler::HandleDrawEvent", [&] { answer = handler->HandleDrawEvent(message, &data) != kFalse; });
    if (answer) {
      Journal::Write("draw", std::to_string(message.Get()) + " drawn by a handler");
      drawn = true;
    }
  }
  return drawn;
}

void DrawEvents::DrawItem(const UIDRef& item, bool ofMaster, const PMMatrix& parentToSpread) {
  IDataBase* db = item.GetDataBase();
  // Carries the item's inner coordinates through its parents to the spread. With plain offsets, a
  // member at (10, 5) in a group at (100, 50) has its inner origin at (110, 55).
  PMMatrix toSpread = layout::InnerToParent(db, item.GetUID());
  toSpread.PostConcat(parentToSpread);
  // The answers to the group messages aren't used: the members are visited in any case, each with
  // the group's matrix as its parent matrix.
  if (db->GetClass(item.GetUID()) == kGroupItemBoss) {
    Send(kDrawGroupMessage, item);
    Send(kBeginGroupMessage, item);
    for (UID member : layout::ChildrenOf(db, item.GetUID())) DrawItem(UIDRef(db, member), ofMaster, toSpread);
    Send(kEndGroupMessage, item);
    return;
  }
  // Both messages go out, in this order, whatever the first answers.
  const bool drawnOnDraw = Send(kDrawItemMessage, item);
  const bool drawnOnBegin = Send(kBeginItemMessage, item);
  const bool drawn = drawnOnDraw || drawnOnBegin;
  Journal::Write("draw", std::string(drawn ? "host drawing skipped for " : "host draws ") + ToHex(item.GetUID()));
  if (!drawn) {
    // A true answer from DrawItemPicture takes the place of the walk; after false the item is
    // walked and EndItemPicture follows. Items of a master are left out because Draw has them
    // painted page by page through WalkMasterItems.
    if (run_->painter && !ofMaster && !run_->painter->DrawItemPicture(db, item.GetUID(), toSpread)) {
      exporting::WalkItemAt(db, item.GetUID(), toSpread, *run_->painter);
      run_->painter->EndItemPicture(db);
    }
    // Comes after the item's own drawing, and runs for master items and without a painter too,
    // since the port records the calls either way.
    run_->adornments.DrawItem(db, item.GetUID());
  }
  Send(kEndItemMessage, item);
}

std::vector<std::string> DrawEvents::Draw(const UIDRef& spreadRef, DrawMode mode, exporting::Painter* painter,
                                          const PMRect* cull) {
  IDataBase* db = spreadRef.GetDataBase();
  const UID spread = spreadRef.GetUID();
  // The check of run_ turns away a nested call, such as one from a handler's HandleDrawEvent,
  // which would otherwise replace the state of the outer drawing.
  if (!db || !db->IsValidUID(spread) || !layout::IsSpread(db, spread) || run_) return {};
  MakeHandlers();
  Run run(mode, painter);
  // Points at a local, so it goes back to null before the function returns.
  run_ = &run;
  drawingPDF_ = mode == DrawMode::kPDF;
  Journal::Write("draw", std::string("view of spread ") + ToHex(spread) + " (" + ModeName(mode) + ")");

  const auto drawLayers = [&](UID owner, bool ofMaster) {
    for (UID layer : layout::ChildrenOf(db, owner)) {
      InterfacePtr<ISpreadLayer> spreadLayer(UIDRef(db, layer), IID_ISPREADLAYER);
      if (!spreadLayer || spreadLayer->IsGuideLayer()) continue;
      const UIDRef layerRef(db, layer);
      Send(kDrawLayerMessage, layerRef);
      Send(kBeginLayerMessage, layerRef);
      const PMMatrix layerToSpread = layout::InnerToSpread(db, layer);
      // A view drawing a part of its spread looks up the items that may reach it.
      const std::vector<UID> items =
          cull && !ofMaster ? IndexOf(db, spread).ItemsReaching(db, spread, layer, *cull) : layout::ChildrenOf(db, layer);
      for (UID item : items) {
        // Pages have their own messages and their own loop below.
        if (db->GetClass(item) == kPageBoss) continue;
        DrawItem(UIDRef(db, item), ofMaster, layerToSpread);
      }
      Send(kEndLayerMessage, layerRef);
    }
  };
  const std::vector<UID> pages = layout::PagesOf(db, spread);
  Send(kDrawSpreadMessage, spreadRef);
  Send(kBeginSpreadMessage, spreadRef);
  std::vector<UID> masters;
  for (UID page : pages) {
    InterfacePtr<IPageMaster> master(UIDRef(db, page), IID_IPAGEMASTER);
    const UID masterSpread = master ? master->GetMasterSpreadUID() : kInvalidUID;
    // Pages sharing a master spread have it sent once, in order of first use: pages with masters
    // A, A, B give A, B.
    if (masterSpread != kInvalidUID && db->IsValidUID(masterSpread) &&
        std::find(masters.begin(), masters.end(), masterSpread) == masters.end()) {
      masters.push_back(masterSpread);
    }
  }
  for (UID masterSpread : masters) {
    const UIDRef masterRef(db, masterSpread);
    Send(kDrawMasterMessage, masterRef);
    Send(kBeginMasterMessage, masterRef);
    drawLayers(masterSpread, true);
    Send(kEndMasterMessage, masterRef);
  }
  for (UID page : pages) {
    if (cull && exporting::MissesArea(db, page, *cull)) continue;
    const UIDRef pageRef(db, page);
    Send(kDrawSpreadPageMessage, pageRef);
    Send(kBeginSpreadPageMessage, pageRef);
    // Both page messages go out whatever the first answers: it has its own statement, and the
    // second stands left of the operator. A true answer suppresses only the page's own walk; its
    // master items are still painted.
    const bool pageDrawn = Send(kDrawPageMessage, pageRef);
    if (!(Send(kBeginPageMessage, pageRef) | pageDrawn) && painter) exporting::WalkItem(db, page, *painter);
    if (painter) exporting::WalkMasterItems(db, page, *painter);
    Send(kEndPageMessage, pageRef);
    Send(kEndSpreadPageMessage, pageRef);
  }
  // Comes after the pages, so that the spread's items are painted over the page and master
  // content.
  drawLayers(spread, false);
  Send(kEndSpreadMessage, spreadRef);
  drawingPDF_ = false;
  run_ = nullptr;
  return run.port.Calls();
}

SpreadItemIndex& DrawEvents::IndexOf(IDataBase* db, UID spread) {
  // Bounded: indexes of closed documents go with the rest now and then (each rebuilds itself when
  // its database is another).
  constexpr std::size_t kMaxIndexes = 64;
  std::unique_ptr<SpreadItemIndex>& index = indexes_[{db, spread}];
  if (!index) {
    // The empty entry just inserted counts: with 64 indexes kept, a new spread makes 65 and
    // everything is dropped. Clearing also destroys the entry that the local reference names,
    // hence the second call, which starts from an empty map. A returned reference holds only until
    // a later call clears the map.
    if (indexes_.size() > kMaxIndexes) {
      indexes_.clear();
      return IndexOf(db, spread);
    }
    index = std::make_unique<SpreadItemIndex>();
  }
  return *index;
}

void DrawEvents::Clear() {
  std::vector<IDrawEventHandler*> handlers;
  // Emptied before plug-in code runs, so a nested Clear finds no handler to release twice.
  handlers.swap(handlers_);
  for (IDrawEventHandler* handler : handlers) {
    CallPlugIn("IDrawEventHandler::UnRegisterMessages", [&] { handler->UnRegisterMessages(this); });
    handler->Release();
  }
  // Drops pointers that a handler left registered, since they may dangle after the release. With
  // made_ reset, the next Draw makes the handlers anew.
  registered_.clear();
  made_ = false;
}

std::vector<std::string> DrawView(const UIDRef& document, UID spread, DrawMode mode) {
  DrawEvents* drawing = DrawEvents::Running();
  return drawing ? drawing->Draw(UIDRef(document.GetDataBase(), spread), mode) : std::vector<std::string>();
}

bool DrawViewToPng(const UIDRef& document, UID spread, const std::filesystem::path& file, std::string& error) {
  IDataBase* db = document.GetDataBase();
  if (!db || !db->IsValidUID(spread) || !layout::IsSpread(db, spread)) {
    error = "no such spread";
    return false;
  }
  const exporting::Scene scene{db, spread, kInvalidUID, layout::SpreadBounds(db, spread), DrawMode::kScreen};
  exporting::RgbPixels pixels;
  std::vector<uchar> png;
  if (!exporting::RenderPixels(scene, 1, 1, 72, pixels, error) || !exporting::EncodePng(pixels, png, error)) return false;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // A failed open or write leaves the stream in a failed state, so this one check catches both.
  if (!out.flush()) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

namespace {
DrawEvents* gRunningDrawEvents = nullptr;
}  // namespace

DrawEvents* DrawEvents::Running() { return gRunningDrawEvents; }

void DrawEvents::SetRunning(DrawEvents* running) { gRunningDrawEvents = running; }

}  // namespace hs

namespace hs::exporting {

void WalkSpreadWithEvents(IDataBase* db, UID spread, DrawMode mode, Painter& painter, const PMRect* cull) {
  DrawEvents* drawing = DrawEvents::Running();
  // Draw returns at once while another drawing runs, which would leave the painter with nothing;
  // the plain walk draws without messages instead.
  if (!drawing || drawing->IsDrawing()) return WalkSpread(db, spread, painter, cull);
  painter.BeginSpread(spread);
  drawing->Draw(UIDRef(db, spread), mode, &painter, cull);
  painter.EndSpread(spread);
}

}  // namespace hs::exporting
