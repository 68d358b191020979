#include "host/export/detail/DecodedRasters.h"

#include <cstring>
#include <functional>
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
  storeBytes_ += size;
  while (storeBytes_ > kStoreBytes && !store_.empty()) {
    storeBytes_ -= store_.back().bytes.size() + store_.back().pixels->rgb.size();
    store_.pop_back();
  }
  return pixels;
}

void DecodedRasters::Clear() {
  const std::lock_guard<std::mutex> lock(mutex_);
  store_.clear();
  storeBytes_ = 0;
}

}  // namespace hs::exporting
