/*
 * Decodes raster files to RGB and deflates the rows, with one most-recently-used list for each
 * result. Decode and Deflate hash the file's bytes, search under the lock, do the slow work
 * without it, then lock again to keep the result. Results are shared const objects, so a caller's
 * pointer outlives the entry's removal from the list.
 */
#include "host/export/detail/DecodedRasters.h"

#include "host/export/detail/StreamDeflater.h"

#include <cstring>
#include <functional>
#include <new>
#include <string_view>

namespace hs::exporting {

DecodedRasters& DecodedRasters::Shared() {
  static DecodedRasters rasters;
  return rasters;
}

std::size_t DecodedRasters::HashOf(const std::vector<uchar>& bytes) {
  return std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

template <typename Made>
std::shared_ptr<const Made> DecodedRasters::Find(Store<Made>& store, std::size_t hash, const std::vector<uchar>& bytes) {
  for (auto it = store.entries.begin(); it != store.entries.end(); ++it) {
    // Hash and length are compared first, so the full comparison runs only for a likely match.
    // Empty input skips memcmp, since its data pointer may be null.
    if (it->hash == hash && it->bytes.size() == bytes.size() &&
        (bytes.empty() || std::memcmp(it->bytes.data(), bytes.data(), bytes.size()) == 0)) {
      store.entries.splice(store.entries.begin(), store.entries, it);
      return store.entries.front().made;
    }
  }
  return nullptr;
}

template <typename Made>
void DecodedRasters::Keep(Store<Made>& store, std::size_t hash, const std::vector<uchar>& bytes,
                          const std::shared_ptr<const Made>& made) {
  const std::size_t size = bytes.size() + SizeOf(*made);
  // A quarter of 32 MiB is 8388608 bytes: a 2000 by 1500 picture has 9000000 bytes of pixels and
  // is not kept.
  if (size > kStoreBytes / 4) return;
  store.entries.push_front(Entry<Made>{hash, bytes, made});
  store.bytes += size;
  // Each entry is subtracted by the same sum that added it. The new entry takes at most a quarter,
  // so this loop drops older ones and stops before it.
  while (store.bytes > kStoreBytes && !store.entries.empty()) {
    store.bytes -= store.entries.back().bytes.size() + SizeOf(*store.entries.back().made);
    store.entries.pop_back();
  }
}

std::shared_ptr<const DecodedRasters::Pixels> DecodedRasters::Decode(links::ContentKind kind,
                                                                     const std::vector<uchar>& bytes,
                                                                     std::string& error) {
  const std::size_t hash = HashOf(bytes);
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (auto found = Find(pixels_, hash, bytes)) return found;
  }
  // Other threads can use the stores during decoding. Two that miss on the same file both decode
  // it and both keep an entry.
  auto pixels = std::make_shared<Pixels>();
  if (!links::DecodeRaster(kind, bytes, false, pixels->width, pixels->height, pixels->rgb, error)) return nullptr;
  const std::lock_guard<std::mutex> lock(mutex_);
  Keep<Pixels>(pixels_, hash, bytes, pixels);
  return pixels;
}

std::shared_ptr<const DecodedRasters::DeflatedRows> DecodedRasters::Deflate(links::ContentKind kind,
                                                                            const std::vector<uchar>& bytes,
                                                                            std::string& error) {
  const std::size_t hash = HashOf(bytes);
  std::shared_ptr<const Pixels> pixels;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (auto found = Find(deflated_, hash, bytes)) return found;
    pixels = Find(pixels_, hash, bytes);
  }
  // Pixels decoded only to be deflated are not kept: the rows stand for them.
  if (!pixels) {
    auto decoded = std::make_shared<Pixels>();
    if (!links::DecodeRaster(kind, bytes, false, decoded->width, decoded->height, decoded->rgb, error)) return nullptr;
    pixels = std::move(decoded);
  }
  auto rows = std::make_shared<DeflatedRows>();
  rows->width = pixels->width;
  rows->height = pixels->height;
  try {
    // A failure here sets no error text, so callers must test the pointer.
    if (!StreamDeflater::DeflateBytes(pixels->rgb.data(), pixels->rgb.size(), rows->deflated)) return nullptr;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  const std::lock_guard<std::mutex> lock(mutex_);
  Keep<DeflatedRows>(deflated_, hash, bytes, rows);
  return rows;
}

void DecodedRasters::Clear() {
  const std::lock_guard<std::mutex> lock(mutex_);
  // Assigning a fresh store resets the byte count along with the entries.
  pixels_ = {};
  deflated_ = {};
}

}  // namespace hs::exporting
