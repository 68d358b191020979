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
// PDFs of one page made with different presets, a view repainted) does not decode it again. For
// PDFs it keeps, in a second store, a file's rows deflated: far smaller than the pixels, they
// stay for many more pictures (every page of a document checked in again), which a PDF then
// takes without decoding or compressing anything. A file's pixels or rows are reused only when
// its bytes are equal to those decoded. Thread-safe.
class DecodedRasters {
public:
  struct Pixels {
    int32 width = 0;
    int32 height = 0;
    std::vector<uchar> rgb;
  };

  // The pixels' rows (width * 3 bytes each, no padding) as one zlib stream at the PDF writer's
  // level (StreamDeflater::kLevel): the bytes of a PDF's FlateDecode image without predictor.
  struct DeflatedRows {
    int32 width = 0;
    int32 height = 0;
    std::vector<uchar> deflated;
  };

  // What each store may hold: the files' bytes and their pixels, or their deflated rows.
  static constexpr std::size_t kStoreBytes = std::size_t{32} << 20;

  static DecodedRasters& Shared();

  // The file's pixels; null with error when it cannot be decoded.
  std::shared_ptr<const Pixels> Decode(links::ContentKind kind, const std::vector<uchar>& bytes, std::string& error);
  // The file's rows deflated, from the store or decoded and deflated now; null with error when it
  // cannot be decoded, null without one when zlib failed.
  std::shared_ptr<const DeflatedRows> Deflate(links::ContentKind kind, const std::vector<uchar>& bytes,
                                              std::string& error);
  // Empties the stores (a measurement that has to start without decoded pictures).
  void Clear();

private:
  // A file's bytes (and their hash) with what was made of them.
  template <typename Made>
  struct Entry {
    std::size_t hash = 0;
    std::vector<uchar> bytes;
    std::shared_ptr<const Made> made;
  };
  template <typename Made>
  struct Store {
    std::list<Entry<Made>> entries;
    std::size_t bytes = 0;
  };

  static std::size_t HashOf(const std::vector<uchar>& bytes);
  static std::size_t SizeOf(const Pixels& pixels) { return pixels.rgb.size(); }
  static std::size_t SizeOf(const DeflatedRows& rows) { return rows.deflated.size(); }
  // What the store made of those bytes, moved to the front; null when it has nothing. Under the lock.
  template <typename Made>
  static std::shared_ptr<const Made> Find(Store<Made>& store, std::size_t hash, const std::vector<uchar>& bytes);
  // Keeps what was made of the bytes, dropping the oldest entries beyond kStoreBytes (nothing is
  // kept that would take more than a quarter of it). Under the lock.
  template <typename Made>
  static void Keep(Store<Made>& store, std::size_t hash, const std::vector<uchar>& bytes,
                   const std::shared_ptr<const Made>& made);

  std::mutex mutex_;
  Store<Pixels> pixels_;
  Store<DeflatedRows> deflated_;
};

}  // namespace hs::exporting
