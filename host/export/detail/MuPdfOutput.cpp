// The MuPDF side of the page walk: a painter that records into a display list, and the outputs
// that replay it (pixels, PNG, PDF pages). No C++ object with a destructor lives inside an fz_try
// block and no C++ exception crosses one; every MuPDF error becomes the output's error text.

#include "host/database/DataBase.h"
#include "host/drawing/ChangedItems.h"
#include "host/export/PDFPageRecordings.h"
#include "host/export/detail/FontSubsets.h"
#include "host/base/detail/MuPdfHelpers.h"
#include "host/export/detail/MuPdfPort.h"
#include "host/export/detail/PageWalk.h"
#include "host/export/detail/PngSamples.h"
#include "host/export/detail/RenderOutput.h"
#include "host/export/detail/StreamDeflater.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/links/ILink.h"
#include "host/links/detail/LinkModel.h"
#include "host/objects/InterfacePtr.h"
#include "host/session/SessionObjects.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <deque>
#include <memory>
#include <set>
#include <system_error>
#include <unordered_map>

#include <unistd.h>

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

namespace hs::exporting {

namespace {

constexpr int32 kMaxSide = 65535;
constexpr int64 kMaxPixels = int64{1} << 28;

// The pictures of a view's page items (each a display list of what the walk drew of the item, at
// its matrix), kept from drawing to drawing while nothing they show changes: before each drawing
// they catch up with the document's changes (ItemsShowingChanges), and every picture goes when the
// document is another, a change may show anywhere, or the session's data (the view's preferences)
// changed.
class ItemPictures {
public:
  explicit ItemPictures(fz_context* ctx) : ctx_(ctx) {}
  ~ItemPictures() { Clear(); }
  ItemPictures(const ItemPictures&) = delete;
  ItemPictures& operator=(const ItemPictures&) = delete;

  void CatchUp(IDataBase* db) {
    auto* database = static_cast<DataBase*>(db);
    SessionObjects* sessionObjects = SessionObjects::Running();
    auto* session = sessionObjects ? static_cast<DataBase*>(sessionObjects->GetSessionDataBase()) : nullptr;
    const uint64 sessionCount = session ? session->GetChangeCount() : 0;
    if (!database || db != db_ || database->GetSerial() != serial_ || sessionCount != sessionCount_) {
      Clear();
      db_ = db;
      serial_ = database ? database->GetSerial() : 0;
      count_ = database ? database->GetChangeCount() : 0;
      sessionCount_ = sessionCount;
      return;
    }
    if (database->GetChangeCount() == count_) return;
    std::vector<UID> changed;
    std::set<UID> items;
    if (!database->ChangesSince(count_, changed) || !ItemsShowingChanges(db, changed, items)) {
      Clear();
    } else {
      for (auto picture = pictures_.begin(); picture != pictures_.end();) {
        if (!items.count(picture->second.top)) {
          ++picture;
          continue;
        }
        fz_drop_display_list(ctx_, picture->second.list);
        picture = pictures_.erase(picture);
      }
    }
    count_ = database->GetChangeCount();
  }

  // The item's picture at the matrix, or null (the database is the one caught up with). A picture
  // whose placed files changed on disk since it was kept (a link's status differs) is not found:
  // the document's change log does not see a file replaced beneath it.
  fz_display_list* Find(IDataBase* db, UID item, const PMMatrix& toSpread) const {
    if (db != db_) return nullptr;
    const auto found = pictures_.find(item);
    if (found == pictures_.end() || !(found->second.toSpread == toSpread)) return nullptr;
    for (const auto& [link, status] : found->second.links) {
      if (LinkStatus(db, link) != status) return nullptr;
    }
    return found->second.list;
  }

  // Keeps a reference to the list as the item's picture at the matrix.
  void Keep(IDataBase* db, UID item, const PMMatrix& toSpread, fz_display_list* list) {
    if (db != db_) return;
    const UID top = ItemOnSpreadLayer(db, item);
    if (top == kInvalidUID) return;
    // Bounded: a session going over many spreads starts again now and then.
    constexpr std::size_t kMaxPictures = 20000;
    if (pictures_.size() >= kMaxPictures) Clear();
    Picture& picture = pictures_[item];
    if (picture.list) fz_drop_display_list(ctx_, picture.list);
    picture = Picture{fz_keep_display_list(ctx_, list), toSpread, top, {}};
    LinksShownBy(db, item, picture.links, 0);
  }

private:
  struct Picture {
    fz_display_list* list = nullptr;
    PMMatrix toSpread;
    UID top = kInvalidUID;  // the item on the spread layer that holds it
    // The links of the placed content it shows, each with its status when it was kept.
    std::vector<std::pair<UID, int32>> links;
  };

  static int32 LinkStatus(IDataBase* db, UID link) {
    InterfacePtr<ILink> state(UIDRef(db, link), IID_ILINK);
    return state ? state->GetStatus() : -1;
  }
  // The links of the placed content in the item and beneath it.
  static void LinksShownBy(IDataBase* db, UID item, std::vector<std::pair<UID, int32>>& links, int depth) {
    if (depth > 64 || !db->IsValidUID(item)) return;
    if (const UID link = links::LinkOf(db, item); link != kInvalidUID) links.emplace_back(link, LinkStatus(db, link));
    for (UID child : layout::ChildrenOf(db, item)) LinksShownBy(db, child, links, depth + 1);
  }

  void Clear() {
    for (auto& [item, picture] : pictures_) fz_drop_display_list(ctx_, picture.list);
    pictures_.clear();
  }

  fz_context* ctx_;
  IDataBase* db_ = nullptr;
  uint64 serial_ = 0;
  uint64 count_ = 0;
  uint64 sessionCount_ = 0;
  std::unordered_map<UID, Picture> pictures_;
};

// Records what the walk draws into a display list. Placed PDFs stay open as long as the painter,
// so the list can be replayed. A view's painter records into a row of lists instead, the kept
// pictures of items between them.
class ListPainter final : public Painter {
public:
  // keepDeflated: PNG samples are recorded compressed, to be written into a PDF as they are.
  ListPainter(fz_context* ctx, fz_device* device, bool keepDeflated)
      : ctx_(ctx), dev_(device), keepDeflated_(keepDeflated) {}
  // A view's painter: the drawing recorded into lists of the area, with the pictures of items.
  ListPainter(fz_context* ctx, const fz_rect& area, ItemPictures& pictures)
      : ctx_(ctx), dev_(nullptr), keepDeflated_(false), pictures_(&pictures), area_(area) {
    OpenList();
  }
  ~ListPainter() override {
    if (dev_ && open_) fz_drop_device(ctx_, dev_);
    fz_drop_display_list(ctx_, open_);
    for (fz_display_list* list : lists_) fz_drop_display_list(ctx_, list);
    for (fz_document* document : documents_) fz_drop_document(ctx_, document);
  }
  ListPainter(const ListPainter&) = delete;
  ListPainter& operator=(const ListPainter&) = delete;

  const std::string& Error() const { return error_.empty() && port_ ? port_->Error() : error_; }

  RenderPort* Port() override {
    if (!port_) port_ = std::make_unique<MuPdfPort>(ctx_, dev_, keepDeflated_ ? &uses_ : nullptr);
    return port_.get();
  }

  bool DrawItemPicture(IDataBase* db, UID item, const PMMatrix& toSpread) override {
    if (!pictures_ || picturing_ || !open_) return false;
    // Nothing recorded into the open list yet: what follows goes there all the same.
    const bool empty = Used() == openMark_;
    if (fz_display_list* kept = pictures_->Find(db, item, toSpread)) {
      fz_display_list* held = fz_keep_display_list(ctx_, kept);
      if (empty) {
        lists_.push_back(held);
        return true;
      }
      if (!OpenList()) {
        fz_drop_display_list(ctx_, held);
        return false;
      }
      // The kept picture goes between the list just closed and the one just opened.
      lists_.push_back(held);
      return true;
    }
    // The item's own list, kept at its end when it drew without fault.
    if (!empty && !OpenList()) return false;
    picturing_ = true;
    pictureItem_ = item;
    pictureMatrix_ = toSpread;
    pictureClean_ = Error().empty();
    pictureClips_ = clips_.size();
    placedPdf_ = false;
    return false;
  }

  void EndItemPicture(IDataBase* db) override {
    if (!picturing_) return;
    picturing_ = false;
    fz_display_list* picture = open_;
    const bool keep = pictureClean_ && Error().empty() && !placedPdf_ && clips_.size() == pictureClips_;
    if (!OpenList()) return;
    if (keep) pictures_->Keep(db, pictureItem_, pictureMatrix_, picture);
  }

  // A view's painter: the open list closed; the lists to replay in turn (the painter's).
  const std::vector<fz_display_list*>& Lists() {
    CloseList();
    return lists_;
  }

  void Shape(const PMMatrix& toSpread, const PMRect& bounds, const PMReal* fillRgb, PMReal strokeWeight) override {
    float fill[3] = {0, 0, 0};
    if (fillRgb) {
      for (int i = 0; i < 3; ++i) fill[i] = float(fillRgb[i]);
    }
    DrawRect(toSpread, bounds, fillRgb ? fill : nullptr, float(strokeWeight), false);
  }

  void Placeholder(const PMMatrix& toSpread, const PMRect& bounds) override {
    const float grey[3] = {0.8f, 0.8f, 0.8f};
    DrawRect(toSpread, bounds, grey, 1, true);
  }

  void PushClip(const PMMatrix& toSpread, const PMRect& bounds) override {
    fz_context* ctx = ctx_;
    ++drawn_;
    const fz_rect r = ToFz(bounds);
    const fz_matrix ctm = ToFz(toSpread);
    fz_path* path = nullptr;
    bool pushed = false;
    fz_var(path);
    fz_var(pushed);
    fz_try(ctx) {
      path = fz_new_path(ctx);
      fz_rectto(ctx, path, r.x0, r.y0, r.x1, r.y1);
      fz_clip_path(ctx, dev_, path, 0, ctm, fz_infinite_rect);
      pushed = true;
    }
    fz_always(ctx) { fz_drop_path(ctx, path); }
    fz_catch(ctx) { Fail(); }
    clips_.push_back(pushed);
  }

  void PopClip() override {
    if (clips_.empty()) return;
    const bool pushed = clips_.back();
    clips_.pop_back();
    if (!pushed) return;
    ++drawn_;
    fz_context* ctx = ctx_;
    fz_try(ctx) { fz_pop_clip(ctx, dev_); }
    fz_catch(ctx) { Fail(); }
  }

  void Image(const PMMatrix& toSpread, const PMRect& bounds, int32 width, int32 height,
             const std::vector<uchar>& rgb) override {
    if (width <= 0 || height <= 0 || rgb.size() < std::size_t(width) * std::size_t(height) * 3) return;
    fz_context* ctx = ctx_;
    ++drawn_;
    const fz_rect r = ToFz(bounds);
    const fz_matrix ctm = fz_concat(fz_make_matrix(r.x1 - r.x0, 0, 0, r.y1 - r.y0, r.x0, r.y0), ToFz(toSpread));
    const uchar* source = rgb.data();
    fz_pixmap* pixmap = nullptr;
    fz_image* image = nullptr;
    fz_var(pixmap);
    fz_var(image);
    fz_try(ctx) {
      pixmap = fz_new_pixmap(ctx, fz_device_rgb(ctx), width, height, nullptr, 0);
      unsigned char* samples = fz_pixmap_samples(ctx, pixmap);
      const std::ptrdiff_t stride = fz_pixmap_stride(ctx, pixmap);
      for (int32 y = 0; y < height; ++y) std::memcpy(samples + y * stride, source + std::size_t(y) * width * 3, std::size_t(width) * 3);
      image = fz_new_image_from_pixmap(ctx, pixmap, nullptr);
      fz_fill_image(ctx, dev_, image, ctm, 1, fz_default_color_params);
    }
    fz_always(ctx) {
      fz_drop_image(ctx, image);
      fz_drop_pixmap(ctx, pixmap);
    }
    fz_catch(ctx) { Fail(); }
  }

  bool KeepsDeflatedImages() const override { return keepDeflated_; }
  bool KeepsText() const override { return keepDeflated_; }

  bool DeflatedImage(const PMMatrix& toSpread, const PMRect& bounds, const PngSamples& samples) override {
    return keepDeflated_ && Flate(toSpread, bounds, samples.deflated, samples.width, samples.height, samples.colours, true,
                                  samples.bitsPerSample, &samples.palette);
  }

  bool DeflatedRows(const PMMatrix& toSpread, const PMRect& bounds, int32 width, int32 height,
                    const std::vector<uchar>& deflated) override {
    return keepDeflated_ && Flate(toSpread, bounds, deflated, width, height, 3, false);
  }

  bool JpegImage(const PMMatrix& toSpread, const PMRect& bounds, int32 width, int32 height, int32 colours,
                 const std::vector<uchar>& jpeg) override {
    if (!keepDeflated_ || width <= 0 || height <= 0 || (colours != 1 && colours != 3) || jpeg.empty()) return false;
    fz_context* ctx = ctx_;
    ++drawn_;
    const fz_rect r = ToFz(bounds);
    const fz_matrix ctm = fz_concat(fz_make_matrix(r.x1 - r.x0, 0, 0, r.y1 - r.y0, r.x0, r.y0), ToFz(toSpread));
    const uchar* data = jpeg.data();
    const std::size_t size = jpeg.size();
    fz_colorspace* space = colours == 1 ? fz_device_gray(ctx) : fz_device_rgb(ctx);
    fz_compressed_buffer* compressed = nullptr;
    fz_image* image = nullptr;
    bool drawn = false;
    fz_var(compressed);
    fz_var(image);
    fz_var(drawn);
    fz_try(ctx) {
      compressed = fz_malloc_struct(ctx, fz_compressed_buffer);
      compressed->buffer = fz_new_buffer_from_copied_data(ctx, data, size);
      compressed->params.type = FZ_IMAGE_JPEG;
      compressed->params.u.jpeg.color_transform = -1;  // as the file's markers say
      fz_compressed_buffer* owned = compressed;
      compressed = nullptr;
      image = fz_new_image_from_compressed_buffer(ctx, width, height, 8, space, 72, 72, 0, 0, nullptr, nullptr, owned,
                                                  nullptr);
      fz_fill_image(ctx, dev_, image, ctm, 1, fz_default_color_params);
      drawn = true;
    }
    fz_always(ctx) {
      fz_drop_image(ctx, image);
      fz_drop_compressed_buffer(ctx, compressed);
    }
    fz_catch(ctx) { Fail(); }
    return drawn;
  }

  bool PdfPage(const PMMatrix& toSpread, const PMRect& bounds, const std::vector<uchar>& pdf) override {
    fz_context* ctx = ctx_;
    ++drawn_;
    const fz_rect r = ToFz(bounds);
    const fz_matrix toItem = ToFz(toSpread);
    const uchar* bytes = pdf.data();
    const std::size_t size = pdf.size();
    fz_buffer* buffer = nullptr;
    fz_stream* stream = nullptr;
    fz_document* document = nullptr;
    fz_page* page = nullptr;
    bool drawn = false;
    fz_var(buffer);
    fz_var(stream);
    fz_var(document);
    fz_var(page);
    fz_var(drawn);
    fz_try(ctx) {
      fz_register_document_handlers(ctx);
      buffer = fz_new_buffer_from_copied_data(ctx, bytes, size);
      stream = fz_open_buffer(ctx, buffer);
      document = fz_open_document_with_stream(ctx, "application/pdf", stream);
      if (fz_count_pages(ctx, document) < 1) fz_throw(ctx, FZ_ERROR_GENERIC, "the PDF has no page");
      page = fz_load_page(ctx, document, 0);
      const fz_rect box = fz_bound_page(ctx, page);
      if (box.x1 <= box.x0 || box.y1 <= box.y0) fz_throw(ctx, FZ_ERROR_GENERIC, "the PDF's page has no size");
      fz_matrix m = fz_translate(-box.x0, -box.y0);
      m = fz_concat(m, fz_scale((r.x1 - r.x0) / (box.x1 - box.x0), (r.y1 - r.y0) / (box.y1 - box.y0)));
      m = fz_concat(m, fz_translate(r.x0, r.y0));
      m = fz_concat(m, toItem);
      fz_run_page(ctx, page, dev_, m, nullptr);
      drawn = true;
    }
    fz_always(ctx) {
      fz_drop_page(ctx, page);
      fz_drop_stream(ctx, stream);
      fz_drop_buffer(ctx, buffer);
    }
    fz_catch(ctx) { drawn = false; }
    if (document) documents_.push_back(document);
    // A picture drawing the page needs the document open: not kept.
    placedPdf_ = true;
    return drawn;
  }

  void Glyphs(const PMMatrix& toSpread, const TextGlyphs& glyphs, const PMReal rgb[3]) override {
    if (glyphs.glyphs.empty()) return;
    ++drawn_;
    if (keepDeflated_) uses_.Add(glyphs);
    const float colour[3] = {float(rgb[0]), float(rgb[1]), float(rgb[2])};
    const std::string failed = FillGlyphs(ctx_, dev_, toSpread, glyphs, colour, 1);
    if (!failed.empty() && error_.empty()) error_ = "drawing failed: " + failed;
  }

  // The glyphs drawn so far, by face, the port's included.
  const FontSubsets& Uses() const { return uses_; }

private:
  // An 8-bit grey (colours 1) or RGB (3) image whose samples are the zlib stream, its rows led by
  // their PNG filter byte (pngRows, read with predictor 15) or plain; written into a PDF as it is.
  // With a palette (RGB entries), the samples are its indices of `bits` bits each, in an indexed
  // colour space of the palette.
  bool Flate(const PMMatrix& toSpread, const PMRect& bounds, const std::vector<uchar>& deflated, int32 width,
             int32 height, int32 colours, bool pngRows, int32 bits = 8, const std::vector<uchar>* palette = nullptr) {
    const bool indexed = palette && !palette->empty();
    if (width <= 0 || height <= 0 || (colours != 1 && colours != 3) || deflated.empty()) return false;
    if (indexed && (colours != 1 || !pngRows || palette->size() % 3 != 0 || palette->size() > 3 * 256)) return false;
    if (!indexed && bits != 8) return false;
    fz_context* ctx = ctx_;
    ++drawn_;
    const fz_rect r = ToFz(bounds);
    const fz_matrix ctm = fz_concat(fz_make_matrix(r.x1 - r.x0, 0, 0, r.y1 - r.y0, r.x0, r.y0), ToFz(toSpread));
    const uchar* data = deflated.data();
    const std::size_t size = deflated.size();
    const uchar* entries = indexed ? palette->data() : nullptr;
    const int high = indexed ? int(palette->size() / 3) - 1 : 0;
    fz_compressed_buffer* compressed = nullptr;
    fz_colorspace* space = nullptr;
    unsigned char* lookup = nullptr;
    fz_image* image = nullptr;
    bool drawn = false;
    fz_var(compressed);
    fz_var(space);
    fz_var(lookup);
    fz_var(image);
    fz_var(drawn);
    fz_try(ctx) {
      if (indexed) {
        // The colour space owns its lookup table once made.
        lookup = static_cast<unsigned char*>(fz_malloc(ctx, std::size_t(high + 1) * 3));
        std::memcpy(lookup, entries, std::size_t(high + 1) * 3);
        space = fz_new_indexed_colorspace(ctx, fz_device_rgb(ctx), high, lookup);
        lookup = nullptr;
      } else {
        space = fz_keep_colorspace(ctx, colours == 1 ? fz_device_gray(ctx) : fz_device_rgb(ctx));
      }
      compressed = fz_malloc_struct(ctx, fz_compressed_buffer);
      compressed->buffer = fz_new_buffer_from_copied_data(ctx, data, size);
      compressed->params.type = FZ_IMAGE_FLATE;
      if (pngRows) {
        compressed->params.u.flate.columns = width;
        compressed->params.u.flate.colors = colours;
        compressed->params.u.flate.predictor = 15;
        compressed->params.u.flate.bpc = bits;
      }
      fz_compressed_buffer* owned = compressed;
      compressed = nullptr;
      image = fz_new_image_from_compressed_buffer(ctx, width, height, bits, space, 72, 72, 0, 0, nullptr, nullptr,
                                                  owned, nullptr);
      fz_fill_image(ctx, dev_, image, ctm, 1, fz_default_color_params);
      drawn = true;
    }
    fz_always(ctx) {
      fz_drop_image(ctx, image);
      fz_drop_compressed_buffer(ctx, compressed);
      fz_drop_colorspace(ctx, space);
      fz_free(ctx, lookup);
    }
    fz_catch(ctx) { Fail(); }
    return drawn;
  }

  void DrawRect(const PMMatrix& toSpread, const PMRect& bounds, const float* fill, float strokeWeight, bool cross) {
    fz_context* ctx = ctx_;
    ++drawn_;
    const fz_rect r = ToFz(bounds);
    const fz_matrix ctm = ToFz(toSpread);
    const float black[3] = {0, 0, 0};
    fz_path* path = nullptr;
    fz_stroke_state* stroke = nullptr;
    fz_var(path);
    fz_var(stroke);
    fz_try(ctx) {
      path = fz_new_path(ctx);
      fz_rectto(ctx, path, r.x0, r.y0, r.x1, r.y1);
      if (fill) fz_fill_path(ctx, dev_, path, 0, ctm, fz_device_rgb(ctx), fill, 1, fz_default_color_params);
      if (cross) {
        fz_moveto(ctx, path, r.x0, r.y0);
        fz_lineto(ctx, path, r.x1, r.y1);
        fz_moveto(ctx, path, r.x1, r.y0);
        fz_lineto(ctx, path, r.x0, r.y1);
      }
      if (strokeWeight > 0) {
        stroke = fz_new_stroke_state(ctx);
        stroke->linewidth = strokeWeight;
        fz_stroke_path(ctx, dev_, path, stroke, ctm, fz_device_rgb(ctx), black, 1, fz_default_color_params);
      }
    }
    fz_always(ctx) {
      fz_drop_stroke_state(ctx, stroke);
      fz_drop_path(ctx, path);
    }
    fz_catch(ctx) { Fail(); }
  }

  void Fail() {
    if (error_.empty()) error_ = std::string("drawing failed: ") + fz_caught_message(ctx_);
  }

  // A view's painter: a new list opened for what follows, the open one closed and added to the
  // lists; false (the open list kept open) when MuPDF cannot make one.
  bool OpenList() {
    fz_context* ctx = ctx_;
    const fz_rect area = area_;
    fz_display_list* list = nullptr;
    fz_device* device = nullptr;
    fz_var(list);
    fz_var(device);
    fz_try(ctx) {
      list = fz_new_display_list(ctx, area);
      device = fz_new_list_device(ctx, list);
    }
    fz_catch(ctx) {
      fz_drop_display_list(ctx, list);
      Fail();
      return false;
    }
    CloseList();
    open_ = list;
    dev_ = device;
    if (port_) port_->SetDevice(dev_);
    openMark_ = Used();
    return true;
  }

  // How many drawing calls went to the devices so far, the port's included.
  uint64 Used() const { return drawn_ + (port_ ? port_->PaintCount() : 0); }

  void CloseList() {
    if (!open_) return;
    fz_context* ctx = ctx_;
    fz_device* device = dev_;
    fz_try(ctx) { fz_close_device(ctx, device); }
    fz_always(ctx) { fz_drop_device(ctx, device); }
    fz_catch(ctx) { Fail(); }
    lists_.push_back(open_);
    open_ = nullptr;
    dev_ = nullptr;
  }

  fz_context* ctx_;
  fz_device* dev_;
  bool keepDeflated_;
  // A view's painter's: its pictures, the area of its lists, the open list (dev_ records into it)
  // and the closed ones, and the item whose picture is being recorded.
  ItemPictures* pictures_ = nullptr;
  fz_rect area_{};
  fz_display_list* open_ = nullptr;
  std::vector<fz_display_list*> lists_;
  bool picturing_ = false;
  UID pictureItem_ = kInvalidUID;
  PMMatrix pictureMatrix_;
  bool pictureClean_ = false;
  std::size_t pictureClips_ = 0;
  bool placedPdf_ = false;
  uint64 drawn_ = 0;
  uint64 openMark_ = 0;
  std::vector<bool> clips_;
  std::vector<fz_document*> documents_;
  std::string error_;
  FontSubsets uses_;
  std::unique_ptr<MuPdfPort> port_;
};

// The scene walked once into a display list.
class Recording {
public:
  // forPdf: the recording is written into a PDF (pictures may stay compressed).
  Recording(fz_context* ctx, const Scene& scene, bool forPdf = false) : ctx_(ctx) {
    const fz_rect area = ToFz(scene.area);
    fz_device* device = nullptr;
    fz_var(device);
    fz_try(ctx) {
      list_ = fz_new_display_list(ctx, area);
      device = fz_new_list_device(ctx, list_);
    }
    fz_catch(ctx) {
      if (device) fz_drop_device(ctx, device);
      error_ = std::string("cannot record the drawing: ") + fz_caught_message(ctx);
      return;
    }
    painter_ = std::make_unique<ListPainter>(ctx, device, forPdf);
    Walk(scene);
    fz_try(ctx) { fz_close_device(ctx, device); }
    fz_always(ctx) { fz_drop_device(ctx, device); }
    fz_catch(ctx) { error_ = std::string("cannot record the drawing: ") + fz_caught_message(ctx); }
    if (error_.empty()) error_ = painter_->Error();
    if (list_) lists_.push_back(list_);
  }
  // A view's recording: a row of lists, with the kept pictures of items between them.
  Recording(fz_context* ctx, const Scene& scene, ItemPictures& pictures) : ctx_(ctx) {
    painter_ = std::make_unique<ListPainter>(ctx, ToFz(scene.area), pictures);
    Walk(scene);
    lists_ = painter_->Lists();
    error_ = painter_->Error();
  }
  ~Recording() {
    fz_drop_display_list(ctx_, list_);
    painter_.reset();
  }
  Recording(const Recording&) = delete;
  Recording& operator=(const Recording&) = delete;

  bool Ok() const { return !lists_.empty() && error_.empty(); }
  const std::string& Error() const { return error_; }
  const FontSubsets& Uses() const { return painter_->Uses(); }
  // The one list of a recording made for a PDF or a snapshot.
  fz_display_list* List() const { return list_; }
  // The lists to replay in turn (the one list, or a view's row).
  const std::vector<fz_display_list*>& Lists() const { return lists_; }

private:
  void Walk(const Scene& scene) {
    if (scene.item != kInvalidUID) {
      WalkItem(scene.db, scene.item, *painter_);
    } else if (scene.drawEvents) {
      WalkSpreadWithEvents(scene.db, scene.spread, *scene.drawEvents, *painter_, scene.cullToArea ? &scene.area : nullptr);
    } else {
      WalkSpread(scene.db, scene.spread, *painter_, scene.cullToArea ? &scene.area : nullptr);
    }
  }

  fz_context* ctx_;
  fz_display_list* list_ = nullptr;
  std::vector<fz_display_list*> lists_;
  std::unique_ptr<ListPainter> painter_;
  std::string error_;
};

// White, or the view's pasteboard with its paper; may throw (MuPDF).
void ClearBackground(fz_context* ctx, fz_pixmap* pixmap, const fz_matrix& ctm, const ViewBackground* background) {
  if (!background) return fz_clear_pixmap_with_value(ctx, pixmap, 255);
  fz_clear_pixmap_with_value(ctx, pixmap, background->pasteboardGrey);
  for (const PMRect& sheet : background->paper) {
    fz_clear_pixmap_rect_with_value(ctx, pixmap, 255, fz_round_rect(fz_transform_rect(ToFz(sheet), ctm)));
  }
}

// The view's background as ClearBackground draws it, each byte written once: row by row, the
// pasteboard's grey between the sheets' white (a pixmap at the origin: RGB without alpha, or BGR
// with alpha, opaque).
void ClearView(fz_context* ctx, fz_pixmap* pixmap, const fz_matrix& ctm, const ViewBackground& background) {
  const int32 width = fz_pixmap_width(ctx, pixmap), height = fz_pixmap_height(ctx, pixmap);
  const std::ptrdiff_t stride = fz_pixmap_stride(ctx, pixmap);
  unsigned char* samples = fz_pixmap_samples(ctx, pixmap);
  const bool words = fz_pixmap_components(ctx, pixmap) == 4;
  std::vector<fz_irect> sheets;
  for (const PMRect& sheet : background.paper) {
    const fz_irect at = fz_intersect_irect(fz_round_rect(fz_transform_rect(ToFz(sheet), ctm)), fz_make_irect(0, 0, width, height));
    if (!fz_is_empty_irect(at)) sheets.push_back(at);
  }
  std::sort(sheets.begin(), sheets.end(), [](const fz_irect& a, const fz_irect& b) { return a.x0 < b.x0; });
  const uchar grey = background.pasteboardGrey;
  const uint32 greyWord = 0xFF000000u | (uint32(grey) << 16) | (uint32(grey) << 8) | grey;
  // Pixels from..to of the row in the value (255: white).
  const auto fill = [&](unsigned char* row, int32 from, int32 to, uchar value) {
    if (!words) return (void)std::memset(row + std::ptrdiff_t(from) * 3, value, std::size_t(to - from) * 3);
    uint32* pixels = reinterpret_cast<uint32*>(row);
    std::fill(pixels + from, pixels + to, value == 255 ? 0xFFFFFFFFu : greyWord);
  };
  for (int32 y = 0; y < height; ++y) {
    unsigned char* row = samples + std::ptrdiff_t(y) * stride;
    int32 done = 0;
    for (const fz_irect& sheet : sheets) {
      if (y < sheet.y0 || y >= sheet.y1 || sheet.x1 <= done) continue;
      const int32 from = std::max(done, sheet.x0);
      fill(row, done, from, grey);
      fill(row, from, sheet.x1, 255);
      done = sheet.x1;
    }
    fill(row, done, width, grey);
  }
}

void RemoveQuietly(const std::filesystem::path& file) {
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
}

}  // namespace

int32 PixelLength(PMReal points, PMReal scale, PMReal resolution) {
  const double length = double(points) * double(scale) * double(resolution) / 72.0;
  if (!(length > 0)) return 0;
  if (length > double(kMaxSide) + 1) return kMaxSide + 1;
  return int32(std::ceil(length - 1e-9));
}

namespace {

// Whether a drawing of that many pixels stays within the renderer's limits; otherwise the error
// names what is drawn ("snapshot", "view") and its size.
bool WithinPixelLimits(int32 width, int32 height, const char* what, std::string& error) {
  if (width <= kMaxSide && height <= kMaxSide && int64(width) * height <= kMaxPixels) return true;
  error = std::string("the ") + what + " is too large (" + std::to_string(width) + " x " + std::to_string(height) +
          " pixels)";
  return false;
}

}  // namespace

bool RenderPixels(const Scene& scene, PMReal xScale, PMReal yScale, PMReal resolution, RgbPixels& pixels,
                  std::string& error, const ViewBackground* background) {
  const int32 width = PixelLength(scene.area.Width(), xScale, resolution);
  const int32 height = PixelLength(scene.area.Height(), yScale, resolution);
  if (width <= 0 || height <= 0) {
    error = "the snapshot has no size";
    return false;
  }
  if (!WithinPixelLimits(width, height, "snapshot", error)) return false;
  QuietContext context;
  fz_context* ctx = context.get();
  if (!ctx) {
    error = "cannot start the renderer";
    return false;
  }
  Recording recording(ctx, scene);
  if (!recording.Ok()) {
    error = recording.Error();
    return false;
  }
  fz_matrix ctm = fz_translate(-float(scene.area.left), -float(scene.area.top));
  ctm = fz_concat(ctm, fz_scale(float(xScale * resolution / 72.0), float(yScale * resolution / 72.0)));
  fz_display_list* list = recording.List();
  fz_pixmap* pixmap = nullptr;
  fz_device* device = nullptr;
  bool drawn = false;
  fz_var(pixmap);
  fz_var(device);
  fz_var(drawn);
  fz_try(ctx) {
    pixmap = fz_new_pixmap(ctx, fz_device_rgb(ctx), width, height, nullptr, 0);
    ClearBackground(ctx, pixmap, ctm, background);
    device = fz_new_draw_device(ctx, fz_identity, pixmap);
    fz_run_display_list(ctx, list, device, ctm, fz_infinite_rect, nullptr);
    fz_close_device(ctx, device);
    drawn = true;
  }
  fz_always(ctx) { fz_drop_device(ctx, device); }
  fz_catch(ctx) { error = std::string("cannot draw the snapshot: ") + fz_caught_message(ctx); }
  if (drawn) {
    pixels.width = width;
    pixels.height = height;
    pixels.rowBytes = (width * 3 + 3) & ~3;
    pixels.bytes.assign(std::size_t(pixels.rowBytes) * height, 0);
    const unsigned char* samples = fz_pixmap_samples(ctx, pixmap);
    const std::ptrdiff_t stride = fz_pixmap_stride(ctx, pixmap);
    for (int32 y = 0; y < height; ++y) {
      std::memcpy(pixels.bytes.data() + std::size_t(y) * pixels.rowBytes, samples + y * stride, std::size_t(width) * 3);
    }
  }
  fz_drop_pixmap(ctx, pixmap);
  return drawn;
}

namespace {

// The renderer of a thread's view drawings: its context (with MuPDF's font and glyph caches), the
// RGB buffer it draws into and the pictures of the items it drew, all kept from drawing to drawing.
class ViewRenderer {
public:
  fz_context* Context() const { return context_.get(); }
  unsigned char* Buffer(std::size_t size) {
    if (buffer_.size() < size) buffer_.resize(size);
    return buffer_.data();
  }
  ItemPictures& Pictures() { return pictures_; }

private:
  QuietContext context_;
  std::vector<unsigned char> buffer_;
  ItemPictures pictures_{context_.get()};
};

// RGB rows (packed) to 0x00RRGGBB rows stride pixels apart (where a word's bytes are not BGRA).
void ToXrgb(const unsigned char* samples, int32 width, int32 height, uint32* out, int32 stride) {
  for (int32 y = 0; y < height; ++y) {
    const unsigned char* in = samples + std::ptrdiff_t(y) * width * 3;
    uint32* row = out + std::ptrdiff_t(y) * stride;
    for (int32 x = 0; x < width; ++x, in += 3) row[x] = (uint32(in[0]) << 16) | (uint32(in[1]) << 8) | in[2];
  }
}

// The alpha bytes of opaque BGRA rows cleared: 0xFFRRGGBB words become 0x00RRGGBB.
void ClearAlpha(uint32* out, int32 width, int32 height, int32 stride) {
  for (int32 y = 0; y < height; ++y) {
    uint32* row = out + std::ptrdiff_t(y) * stride;
    for (int32 x = 0; x < width; ++x) row[x] &= 0x00FFFFFFu;
  }
}

ViewRenderer& ThreadRenderer() {
  thread_local ViewRenderer renderer;
  return renderer;
}

}  // namespace

bool RenderViewPixels(const Scene& scene, PMReal scale, const ViewBackground& background, int32 width, int32 height,
                      uint32* out, int32 stride, std::string& error) {
  if (width <= 0 || height <= 0 || stride < width || !out) {
    error = "the view has no size";
    return false;
  }
  if (!WithinPixelLimits(width, height, "view", error)) return false;
  ViewRenderer& renderer = ThreadRenderer();
  fz_context* ctx = renderer.Context();
  if (!ctx) {
    error = "cannot start the renderer";
    return false;
  }
  renderer.Pictures().CatchUp(scene.db);
  Recording recording(ctx, scene, renderer.Pictures());
  if (!recording.Ok()) {
    error = recording.Error();
    return false;
  }
  fz_matrix ctm = fz_translate(-float(scene.area.left), -float(scene.area.top));
  ctm = fz_concat(ctm, fz_scale(float(scale), float(scale)));
  const std::vector<fz_display_list*>& lists = recording.Lists();
  // Where a word's bytes are B, G, R, A, MuPDF draws BGR with alpha straight into the pixels (the
  // view is opaque: alpha ends 255 everywhere and is cleared after); elsewhere it draws RGB into
  // the renderer's buffer, converted after.
  constexpr bool kDirect = std::endian::native == std::endian::little;
  const std::ptrdiff_t rowBytes = kDirect ? std::ptrdiff_t(stride) * 4 : std::ptrdiff_t(width) * 3;
  unsigned char* const samples =
      kDirect ? reinterpret_cast<unsigned char*>(out) : renderer.Buffer(std::size_t(rowBytes) * std::size_t(height));
  fz_pixmap* pixmap = nullptr;
  fz_device* device = nullptr;
  bool drawn = false;
  fz_var(pixmap);
  fz_var(device);
  fz_var(drawn);
  fz_try(ctx) {
    pixmap = kDirect ? fz_new_pixmap_with_data(ctx, fz_device_bgr(ctx), width, height, nullptr, 1, int(rowBytes), samples)
                     : fz_new_pixmap_with_data(ctx, fz_device_rgb(ctx), width, height, nullptr, 0, int(rowBytes), samples);
    ClearView(ctx, pixmap, ctm, background);
    device = fz_new_draw_device(ctx, fz_identity, pixmap);
    // Only what falls on the pixels is replayed.
    for (fz_display_list* list : lists) fz_run_display_list(ctx, list, device, ctm, fz_make_rect(0, 0, float(width), float(height)), nullptr);
    fz_close_device(ctx, device);
    drawn = true;
  }
  fz_always(ctx) {
    fz_drop_device(ctx, device);
    fz_drop_pixmap(ctx, pixmap);
  }
  fz_catch(ctx) { error = std::string("cannot draw the view: ") + fz_caught_message(ctx); }
  if (!drawn) return false;
  if (kDirect) {
    ClearAlpha(out, width, height, stride);
  } else {
    ToXrgb(samples, width, height, out, stride);
  }
  return true;
}

bool EncodePng(const RgbPixels& pixels, std::vector<uchar>& png, std::string& error) {
  if (pixels.width <= 0 || pixels.height <= 0 ||
      pixels.bytes.size() < std::size_t(pixels.rowBytes) * pixels.height || pixels.rowBytes < pixels.width * 3) {
    error = "no pixels to write";
    return false;
  }
  QuietContext context;
  fz_context* ctx = context.get();
  if (!ctx) {
    error = "cannot start the PNG writer";
    return false;
  }
  unsigned char* samples = const_cast<unsigned char*>(pixels.bytes.data());
  const int32 width = pixels.width, height = pixels.height, rowBytes = pixels.rowBytes;
  fz_pixmap* pixmap = nullptr;
  fz_buffer* buffer = nullptr;
  fz_var(pixmap);
  fz_var(buffer);
  fz_try(ctx) {
    pixmap = fz_new_pixmap_with_data(ctx, fz_device_rgb(ctx), width, height, nullptr, 0, rowBytes, samples);
    buffer = fz_new_buffer_from_pixmap_as_png(ctx, pixmap, fz_default_color_params);
  }
  fz_always(ctx) { fz_drop_pixmap(ctx, pixmap); }
  fz_catch(ctx) { error = std::string("cannot encode the PNG: ") + fz_caught_message(ctx); }
  if (!buffer) return false;
  unsigned char* data = nullptr;
  const std::size_t size = fz_buffer_storage(ctx, buffer, &data);
  png.assign(data, data + size);
  fz_drop_buffer(ctx, buffer);
  return true;
}

namespace {

// The context of a thread's PDF writing, kept from PDF to PDF with the fonts it loaded: a font is
// read, its glyphs measured and its digest taken once, not for every PDF (the PDFs of a
// page check-in, one per preset). What else its store holds is let go after each PDF.
QuietContext& ThreadPdfContext() {
  thread_local QuietContext context;
  return context;
}

// Empties the context's store when the PDF is done, however WritePdf returns.
class StoreEmptier {
public:
  explicit StoreEmptier(fz_context* ctx) : ctx_(ctx) {}
  ~StoreEmptier() {
    if (ctx_) fz_empty_store(ctx_);
  }
  StoreEmptier(const StoreEmptier&) = delete;
  StoreEmptier& operator=(const StoreEmptier&) = delete;

private:
  fz_context* ctx_;
};

// The recordings of this thread's PDFs kept while a PDFPageRecordings lives on it, each with what
// it was recorded from.
class KeptRecordings {
public:
  void Open() { ++depth_; }
  void Close() {
    if (--depth_ == 0) kept_.clear();
  }

  // The scene's recording: a kept one of the same scene while its database has not changed, else
  // a new one (kept when it is whole and a scope is open).
  std::shared_ptr<const Recording> Record(fz_context* ctx, const Scene& scene) {
    if (depth_ == 0 || !scene.db) return std::make_shared<Recording>(ctx, scene, true);
    const auto* db = static_cast<const DataBase*>(scene.db);
    for (const Kept& kept : kept_) {
      if (kept.serial == db->GetSerial() && kept.changes == db->GetChangeCount() && kept.context == ctx &&
          Same(kept.scene, scene))
        return kept.recording;
    }
    auto recording = std::make_shared<Recording>(ctx, scene, true);
    if (!recording->Ok()) return recording;
    // Taken after the walk, which may compose text and so count changes.
    kept_.push_front(Kept{db->GetSerial(), db->GetChangeCount(), ctx, scene, recording});
    if (kept_.size() > kKept) kept_.pop_back();
    return recording;
  }

private:
  struct Kept {
    uint64 serial;
    uint64 changes;
    fz_context* context;
    Scene scene;
    std::shared_ptr<const Recording> recording;
  };
  static bool Same(const Scene& a, const Scene& b) {
    return a.spread == b.spread && a.item == b.item && a.area == b.area && a.drawEvents == b.drawEvents &&
           a.cullToArea == b.cullToArea;
  }
  // A page check-in's PDFs of one page follow each other; a few pages more cost little.
  static constexpr std::size_t kKept = 4;
  int depth_ = 0;
  std::deque<Kept> kept_;
};

KeptRecordings& ThreadRecordings() {
  thread_local KeptRecordings recordings;
  return recordings;
}

}  // namespace

bool WritePdf(const std::filesystem::path& file, const std::vector<Scene>& pages, const PdfInfo& info, std::string& error) {
  if (pages.empty()) {
    error = "no page to export";
    return false;
  }
  fz_context* ctx = ThreadPdfContext().get();
  if (!ctx) {
    error = "cannot start the PDF writer";
    return false;
  }
  // Declared before the recordings, so that it runs after they are dropped.
  const StoreEmptier emptier(ctx);
  std::vector<std::shared_ptr<const Recording>> recordings;
  std::vector<fz_display_list*> lists;
  std::vector<fz_rect> areas;
  FontSubsets uses;
  for (const Scene& scene : pages) {
    recordings.push_back(ThreadRecordings().Record(ctx, scene));
    if (!recordings.back()->Ok()) {
      error = recordings.back()->Error();
      return false;
    }
    lists.push_back(recordings.back()->List());
    areas.push_back(ToFz(scene.area));
    uses.Merge(recordings.back()->Uses());
  }
  const std::filesystem::path partFile = file.parent_path() / ("." + file.filename().string() + "." +
                                                                std::to_string(::getpid()) + ".part");
  const std::string partPath = partFile.string();
  const char* subject = info.subject.c_str();
  const char* title = info.title.c_str();
  const int32 optionA = info.optionA, optionB = info.optionB;
  pdf_write_options options = pdf_default_write_options;
  options.do_compress = 1;
  const std::size_t count = lists.size();
  fz_display_list* const* list = lists.data();
  const fz_rect* area = areas.data();
  pdf_document* document = nullptr;
  pdf_obj* resources = nullptr;
  fz_buffer* contents = nullptr;
  fz_device* device = nullptr;
  pdf_obj* page = nullptr;
  pdf_obj* infoDict = nullptr;
  bool built = false;
  bool written = false;
  fz_var(document);
  fz_var(resources);
  fz_var(contents);
  fz_var(device);
  fz_var(page);
  fz_var(infoDict);
  fz_var(built);
  fz_var(written);
  fz_try(ctx) {
    document = pdf_create_document(ctx);
    for (std::size_t i = 0; i < count; ++i) {
      const fz_rect box = fz_make_rect(0, 0, area[i].x1 - area[i].x0, area[i].y1 - area[i].y0);
      device = pdf_page_write(ctx, document, box, &resources, &contents);
      fz_run_display_list(ctx, list[i], device, fz_translate(-area[i].x0, -area[i].y0), fz_infinite_rect, nullptr);
      fz_close_device(ctx, device);
      fz_drop_device(ctx, device);
      device = nullptr;
      page = pdf_add_page(ctx, document, box, 0, resources, contents);
      pdf_insert_page(ctx, document, -1, page);
      pdf_drop_obj(ctx, page);
      page = nullptr;
      pdf_drop_obj(ctx, resources);
      resources = nullptr;
      fz_drop_buffer(ctx, contents);
      contents = nullptr;
    }
    infoDict = pdf_add_new_dict(ctx, document, 4);
    pdf_dict_put_text_string(ctx, infoDict, PDF_NAME(Subject), subject);
    pdf_dict_put_text_string(ctx, infoDict, PDF_NAME(Title), title);
    pdf_dict_puts_drop(ctx, infoDict, "HsOptA", pdf_new_int(ctx, optionA));
    pdf_dict_puts_drop(ctx, infoDict, "HsOptB", pdf_new_int(ctx, optionB));
    pdf_dict_put(ctx, pdf_trailer(ctx, document), PDF_NAME(Info), infoDict);
    built = true;
  }
  fz_always(ctx) {
    fz_drop_device(ctx, device);
    pdf_drop_obj(ctx, page);
    pdf_drop_obj(ctx, resources);
    fz_drop_buffer(ctx, contents);
    pdf_drop_obj(ctx, infoDict);
  }
  fz_catch(ctx) { error = std::string("cannot write the PDF: ") + fz_caught_message(ctx); }
  // Each font embeds only the glyphs the pages draw.
  if (built && !uses.Apply(ctx, document, error)) built = false;
  // The streams are compressed here, not by the save: fonts, pictures and contents met in an
  // earlier PDF are not compressed again.
  std::string deflateError;
  if (built && !StreamDeflater::Shared().DeflateStreams(ctx, document, deflateError)) {
    error = "cannot write the PDF: " + deflateError;
    built = false;
  }
  if (built) {
    fz_try(ctx) {
      pdf_save_document(ctx, document, partPath.c_str(), &options);
      written = true;
    }
    fz_catch(ctx) { error = std::string("cannot write the PDF: ") + fz_caught_message(ctx); }
  }
  pdf_drop_document(ctx, document);
  if (written) {
    std::error_code ec;
    std::filesystem::rename(partFile, file, ec);
    if (ec) {
      error = "cannot write the PDF " + file.string() + ": " + ec.message();
      written = false;
    }
  }
  if (!written) RemoveQuietly(partFile);
  return written;
}

}  // namespace hs::exporting

namespace hs {

PDFPageRecordings::PDFPageRecordings() { exporting::ThreadRecordings().Open(); }

PDFPageRecordings::~PDFPageRecordings() { exporting::ThreadRecordings().Close(); }

}  // namespace hs
