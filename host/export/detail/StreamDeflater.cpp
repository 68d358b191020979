// The stream compression of the host's PDF writer. No C++ object with a destructor lives inside an
// fz_try block and no C++ exception crosses one.

#include "host/export/detail/StreamDeflater.h"

#include <cstring>
#include <memory>
#include <string_view>

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
#include <zlib.h>

namespace hs::exporting {

namespace {

// The unfiltered bytes of stream object num, or null when it is no stream or already has a filter.
// Raises MuPDF errors.
fz_buffer* UnfilteredStream(fz_context* ctx, pdf_document* document, int num) {
  if (!pdf_obj_num_is_stream(ctx, document, num)) return nullptr;
  pdf_obj* object = pdf_load_object(ctx, document, num);
  fz_buffer* raw = nullptr;
  fz_try(ctx) {
    if (pdf_is_dict(ctx, object) && !pdf_dict_get(ctx, object, PDF_NAME(Filter)))
      raw = pdf_load_raw_stream_number(ctx, document, num);
  }
  fz_always(ctx) { pdf_drop_obj(ctx, object); }
  fz_catch(ctx) { fz_rethrow(ctx); }
  return raw;
}

// Replaces stream object num's bytes with the deflated ones. Raises MuPDF errors.
void StoreDeflated(fz_context* ctx, pdf_document* document, int num, const unsigned char* data, std::size_t size) {
  fz_buffer* buffer = nullptr;
  pdf_obj* reference = nullptr;
  fz_var(buffer);
  fz_var(reference);
  fz_try(ctx) {
    buffer = fz_new_buffer_from_copied_data(ctx, data, size);
    reference = pdf_new_indirect(ctx, document, num, 0);
    pdf_dict_put(ctx, reference, PDF_NAME(Filter), PDF_NAME(FlateDecode));
    pdf_update_stream(ctx, document, reference, buffer, 1);
  }
  fz_always(ctx) {
    pdf_drop_obj(ctx, reference);
    fz_drop_buffer(ctx, buffer);
  }
  fz_catch(ctx) { fz_rethrow(ctx); }
}

// The fz_try blocks stand in functions of their own, so that no local of the caller is live across
// them. A MuPDF error leaves its message in failure.
int XrefLength(fz_context* ctx, pdf_document* document, const char** failure) {
  int count = 0;
  fz_var(count);
  fz_try(ctx) { count = pdf_xref_len(ctx, document); }
  fz_catch(ctx) { *failure = fz_caught_message(ctx); }
  return count;
}

fz_buffer* TryUnfilteredStream(fz_context* ctx, pdf_document* document, int num, const char** failure) {
  fz_buffer* raw = nullptr;
  fz_var(raw);
  fz_try(ctx) { raw = UnfilteredStream(ctx, document, num); }
  fz_catch(ctx) { *failure = fz_caught_message(ctx); }
  return raw;
}

void TryStoreDeflated(fz_context* ctx, pdf_document* document, int num, const unsigned char* data, std::size_t size,
                      const char** failure) {
  fz_try(ctx) { StoreDeflated(ctx, document, num, data, size); }
  fz_catch(ctx) { *failure = fz_caught_message(ctx); }
}

}  // namespace

StreamDeflater& StreamDeflater::Shared() {
  static StreamDeflater deflater;
  return deflater;
}

std::shared_ptr<const StreamDeflater::Packed> StreamDeflater::Deflate(const unsigned char* data, std::size_t size) {
  const std::size_t hash = std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(data), size));
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = store_.begin(); it != store_.end(); ++it) {
      const Packed& packed = **it;
      if (packed.hash == hash && packed.raw.size() == size && (size == 0 || std::memcmp(packed.raw.data(), data, size) == 0)) {
        std::shared_ptr<const Packed> found = *it;
        store_.splice(store_.begin(), store_, it);
        return found;
      }
    }
  }
  auto packed = std::make_shared<Packed>();
  packed->hash = hash;
  packed->raw.assign(data, data + size);
  if (!DeflateBytes(data, size, packed->deflated)) return nullptr;
  const std::size_t bytes = packed->raw.size() + packed->deflated.size();
  if (bytes > kStoreBytes / 4) return packed;
  const std::lock_guard<std::mutex> lock(mutex_);
  store_.push_front(packed);
  storeBytes_ += bytes;
  while (storeBytes_ > kStoreBytes && !store_.empty()) {
    storeBytes_ -= store_.back()->raw.size() + store_.back()->deflated.size();
    store_.pop_back();
  }
  return packed;
}

bool StreamDeflater::DeflateBytes(const unsigned char* data, std::size_t size, std::vector<unsigned char>& deflated) {
  uLongf length = compressBound(uLong(size));
  // Not cleared first: of a picture's worst-case room, zlib writes (and the system maps) only what
  // the compressed bytes take.
  const std::unique_ptr<unsigned char[]> room(new unsigned char[length]);
  if (compress2(room.get(), &length, data, uLong(size), kLevel) != Z_OK) {
    deflated.clear();
    return false;
  }
  deflated.assign(room.get(), room.get() + length);
  return true;
}

void StreamDeflater::Clear() {
  const std::lock_guard<std::mutex> lock(mutex_);
  store_.clear();
  storeBytes_ = 0;
}

bool StreamDeflater::DeflateStreams(fz_context* ctx, pdf_document* document, std::string& error) {
  const char* failure = nullptr;
  const int count = XrefLength(ctx, document, &failure);
  for (int num = 1; !failure && num < count; ++num) {
    fz_buffer* raw = TryUnfilteredStream(ctx, document, num, &failure);
    if (!raw) continue;
    unsigned char* data = nullptr;
    const std::size_t size = fz_buffer_storage(ctx, raw, &data);
    std::shared_ptr<const Packed> packed;
    try {
      packed = Deflate(data, size);
    } catch (const std::bad_alloc&) {
      packed = nullptr;
    }
    fz_drop_buffer(ctx, raw);
    // Left as it is, the stream is compressed by the save.
    if (packed) TryStoreDeflated(ctx, document, num, packed->deflated.data(), packed->deflated.size(), &failure);
  }
  if (failure) error = failure;
  return !failure;
}

}  // namespace hs::exporting
