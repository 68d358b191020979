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

std::shared_ptr<const DecodedRasters::Pixels> DecodedRasters::Decode(links::ContentKind kind,
                                                                     const std::vector<uchar>& bytes,
                                                                     std::string& error) {
  const std::size_t hash =
      std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = store_.begin(); it != store_.end(); ++it) {
      if (it->hash == hash && it->bytes.size() == bytes.size() &&
          (bytes.empty() || std::memcmp(it->bytes.data(), bytes.data(), bytes.size()) == 0)) {
        store_.splice(store_.begin(), store_, it);
        return store_.front().pixels;
      }
    }
  }
  auto pixels = std::make_shared<Pixels>();
  if (!links::DecodeRaster(kind, bytes, false, pixels->width, pixels->height, pixels->rgb, error)) return nullptr;
  const std::size_t size = bytes.size() + pixels->rgb.size();
  if (size > kStoreBytes / 4) return pixels;
  const std::lock_guard<std::mutex> lock(mutex_);
  store_.push_front(Entry{hash, bytes, pixels});
  storeBytes_ += EntryBytes(store_.front());
  Trim();
  return pixels;
}

std::shared_ptr<const std::vector<uchar>> DecodedRasters::Deflated(const std::shared_ptr<const Pixels>& pixels) {
  if (!pixels) return nullptr;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (pixels->deflated) return pixels->deflated;
  }
  auto deflated = std::make_shared<std::vector<uchar>>();
  try {
    if (!StreamDeflater::DeflateBytes(pixels->rgb.data(), pixels->rgb.size(), *deflated)) return nullptr;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  const std::lock_guard<std::mutex> lock(mutex_);
  // Another thread may have made them meanwhile: the first kept wins.
  if (pixels->deflated) return pixels->deflated;
  pixels->deflated = deflated;
  for (const Entry& entry : store_) {
    if (entry.pixels == pixels) {
      storeBytes_ += deflated->size();
      Trim();
      break;
    }
  }
  return deflated;
}

std::size_t DecodedRasters::EntryBytes(const Entry& entry) {
  return entry.bytes.size() + entry.pixels->rgb.size() + (entry.pixels->deflated ? entry.pixels->deflated->size() : 0);
}

void DecodedRasters::Trim() {
  while (storeBytes_ > kStoreBytes && !store_.empty()) {
    storeBytes_ -= EntryBytes(store_.back());
    store_.pop_back();
  }
}

void DecodedRasters::Clear() {
  const std::lock_guard<std::mutex> lock(mutex_);
  store_.clear();
  storeBytes_ = 0;
}

}  // namespace hs::exporting
