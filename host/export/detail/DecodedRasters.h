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
// file's pixels are reused only when its bytes are equal to those decoded. The rows deflated for
// a PDF are kept with them, so the PDFs of a page compress the picture once. Thread-safe.
class DecodedRasters {
public:
  struct Pixels {
    int32 width = 0;
    int32 height = 0;
    std::vector<uchar> rgb;
    // The rows deflated (see Deflated), made on first use; set under the store's lock.
    mutable std::shared_ptr<const std::vector<uchar>> deflated;
  };

  // What the store may hold: the files' bytes, their pixels and deflated rows together.
  static constexpr std::size_t kStoreBytes = std::size_t{32} << 20;

  static DecodedRasters& Shared();

  // The file's pixels; null with error when it cannot be decoded.
  std::shared_ptr<const Pixels> Decode(links::ContentKind kind, const std::vector<uchar>& bytes, std::string& error);
  // The pixels' rows as one zlib stream at the PDF writer's level (StreamDeflater::kLevel), the
  // bytes a PDF's FlateDecode image without predictor holds: made once, then kept with the pixels.
  // Null when zlib failed.
  std::shared_ptr<const std::vector<uchar>> Deflated(const std::shared_ptr<const Pixels>& pixels);
  // Empties the store (a measurement that has to start without decoded pictures).
  void Clear();

private:
  struct Entry {
    std::size_t hash = 0;
    std::vector<uchar> bytes;
    std::shared_ptr<const Pixels> pixels;
  };

  // What an entry takes of the store: the file's bytes, its pixels and their deflated rows.
  static std::size_t EntryBytes(const Entry& entry);
  // Drops the oldest entries until the store is within kStoreBytes; under the lock.
  void Trim();

  std::mutex mutex_;
  std::list<Entry> store_;
  std::size_t storeBytes_ = 0;
};

}  // namespace hs::exporting
