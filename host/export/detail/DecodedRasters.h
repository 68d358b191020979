#pragma once
// The pixels of placed raster files the page walk has decoded (host-internal).

#include "host/base/HostTypes.h"
#include "host/links/detail/ContentFiles.h"

#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace hs::exporting {

// Decodes a placed raster file into 8-bit RGB rows, keeping the pixels of the files decoded last
// (a bounded, shared store; the oldest go first), so that drawing the same picture again (the
// PDFs of one page made with different presets, a view repainted) does not decode it again. A
// file's pixels are reused only when its bytes are equal to those decoded. Thread-safe.
class DecodedRasters {
public:
  struct Pixels {
    int32 width = 0;
    int32 height = 0;
    std::vector<uchar> rgb;
  };

  // What the store may hold: the files' bytes and their pixels together.
  static constexpr std::size_t kStoreBytes = std::size_t{32} << 20;

  static DecodedRasters& Shared();

  // The file's pixels; null with error when it cannot be decoded.
  std::shared_ptr<const Pixels> Decode(links::ContentKind kind, const std::vector<uchar>& bytes, std::string& error);
  // Empties the store (a measurement that has to start without decoded pictures).
  void Clear();

private:
  struct Entry {
    std::size_t hash = 0;
    std::vector<uchar> bytes;
    std::shared_ptr<const Pixels> pixels;
  };

  std::mutex mutex_;
  std::list<Entry> store_;
  std::size_t storeBytes_ = 0;
};

}  // namespace hs::exporting
