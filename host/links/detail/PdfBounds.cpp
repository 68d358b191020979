// The size of a placed PDF's first page and its screen proxy, read with MuPDF from the bytes (no
// JavaScript runs: the host never enables it).

#include "host/links/detail/ContentFiles.h"

#include "host/base/detail/MuPdfHelpers.h"

#include <mupdf/fitz.h>

#include <algorithm>

namespace hs::links {

// Measures page one inside a MuPDF try block: a failure jumps to the catch, which turns it into
// error and false. The bytes are opened in place, so they must outlive the stream and the
// document.
bool ReadPdfPageBounds(const std::vector<uchar>& bytes, PMRect& bounds, std::string& error) {
  // MuPDF's own messages (it repairs damaged files) stay out of the host's output.
  const exporting::QuietContext context;
  fz_context* ctx = context.get();
  if (!ctx) {
    error = "cannot start the PDF reader";
    return false;
  }
  fz_stream* stream = nullptr;
  fz_document* document = nullptr;
  fz_page* page = nullptr;
  bool read = false;
  // fz_try rests on setjmp, so locals changed inside it need fz_var to keep their values after a
  // jump; without it the drops below could see stale pointers.
  fz_var(stream);
  fz_var(document);
  fz_var(page);
  fz_var(read);
  fz_try(ctx) {
    fz_register_document_handlers(ctx);
    stream = fz_open_memory(ctx, bytes.data(), bytes.size());
    document = fz_open_document_with_stream(ctx, "application/pdf", stream);
    if (fz_count_pages(ctx, document) < 1) fz_throw(ctx, FZ_ERROR_GENERIC, "the PDF has no page");
    page = fz_load_page(ctx, document, 0);
    const fz_rect box = fz_bound_page(ctx, page);
    // Moved to the origin: a box from x 10 to 605 gives a width of 595.
    bounds = PMRect{0, 0, box.x1 - box.x0, box.y1 - box.y0};
    // An empty page box throws nothing; read stays false and the message is filled in after the
    // catch.
    read = bounds.Width() > 0 && bounds.Height() > 0;
  }
  fz_always(ctx) {
    // Runs on success and failure alike; the drops accept null for whatever was not yet opened.
    // Leaving the try by return would skip this and unbalance MuPDF's exception stack.
    fz_drop_page(ctx, page);
    fz_drop_document(ctx, document);
    fz_drop_stream(ctx, stream);
  }
  fz_catch(ctx) {
    error = std::string("cannot read the PDF: ") + fz_caught_message(ctx);
    read = false;
  }
  if (!read && error.empty()) error = "the PDF's first page has no size";
  return read;
}

// Goes through the same open, load and drop steps as ReadPdfPageBounds, then renders the page and
// encodes it as PNG.
bool MakePdfProxy(const std::vector<uchar>& bytes, std::vector<uchar>& png, std::string& error) {
  const exporting::QuietContext context;
  fz_context* ctx = context.get();
  if (!ctx) {
    error = "cannot start the PDF reader";
    return false;
  }
  fz_stream* stream = nullptr;
  fz_document* document = nullptr;
  fz_page* page = nullptr;
  fz_pixmap* pixmap = nullptr;
  fz_buffer* buffer = nullptr;
  bool made = false;
  fz_var(stream);
  fz_var(document);
  fz_var(page);
  fz_var(pixmap);
  fz_var(buffer);
  fz_var(made);
  fz_try(ctx) {
    fz_register_document_handlers(ctx);
    stream = fz_open_memory(ctx, bytes.data(), bytes.size());
    document = fz_open_document_with_stream(ctx, "application/pdf", stream);
    if (fz_count_pages(ctx, document) < 1) fz_throw(ctx, FZ_ERROR_GENERIC, "the PDF has no page");
    page = fz_load_page(ctx, document, 0);
    const fz_rect box = fz_bound_page(ctx, page);
    const float side = std::max(box.x1 - box.x0, box.y1 - box.y0);
    // Written as a negation so that a NaN side is refused too, before it becomes the divisor
    // below.
    if (!(side > 0)) fz_throw(ctx, FZ_ERROR_GENERIC, "the PDF's first page has no size");
    // Twice the page's size in points (144 dpi), within kProxyMaxSide pixels on its longer side.
    const float zoom = std::min(2.0f, float(kProxyMaxSide) / side);
    // The last 0 asks for no alpha, so the page is drawn on opaque white.
    pixmap = fz_new_pixmap_from_page(ctx, page, fz_scale(zoom, zoom), fz_device_rgb(ctx), 0);
    buffer = fz_new_buffer_from_pixmap_as_png(ctx, pixmap, fz_default_color_params);
    unsigned char* data = nullptr;
    const std::size_t length = fz_buffer_storage(ctx, buffer, &data);
    if (length == 0 || length > kMaxProxyBytes) fz_throw(ctx, FZ_ERROR_GENERIC, "the proxy would be too large");
    // data points into buffer, which is dropped below, so the bytes are copied out here.
    png.assign(data, data + length);
    made = true;
  }
  fz_always(ctx) {
    fz_drop_buffer(ctx, buffer);
    fz_drop_pixmap(ctx, pixmap);
    fz_drop_page(ctx, page);
    fz_drop_document(ctx, document);
    fz_drop_stream(ctx, stream);
  }
  fz_catch(ctx) {
    error = std::string("cannot make the PDF's proxy: ") + fz_caught_message(ctx);
    png.clear();
    made = false;
  }
  return made;
}

}  // namespace hs::links
