#pragma once
// Compresses the streams of a PDF the host is about to save (host-internal).

#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct fz_context;
struct pdf_document;

namespace hs::exporting {

// Deflates every stream of a new PDF document that has no filter yet (page contents, pictures,
// embedded fonts, their maps), at a level chosen by measuring the host's page PDFs, and marks it
// FlateDecode, so that saving writes the bytes as they are. The compressed bytes of a stream are
// kept for the next PDFs (a bounded, shared store; the oldest go first): the same font file in
// every page PDF, and the same picture and page contents in the PDFs of one page made with
// different presets, are compressed once. A stream is reused only when its bytes are equal.
// Thread-safe.
class StreamDeflater {
public:
  // zlib's level 3, measured on the streams of the host's page PDFs: on pictures about 15 % faster
  // than the default level (6) at a size within 0.3 %; font files hardly compress at any level;
  // page contents and character maps, a few kilobytes, grow by some hundred bytes.
  static constexpr int kLevel = 3;
  // What the store may hold, uncompressed and compressed bytes together.
  static constexpr std::size_t kStoreBytes = std::size_t{32} << 20;

  static StreamDeflater& Shared();

  // The bytes as one zlib stream at kLevel, as DeflateStreams would store them; false when zlib
  // failed. May throw std::bad_alloc.
  static bool DeflateBytes(const unsigned char* data, std::size_t size, std::vector<unsigned char>& deflated);

  // False with the error text when MuPDF failed; the document may then hold some streams
  // compressed, all of them marked correctly.
  bool DeflateStreams(fz_context* ctx, pdf_document* document, std::string& error);
  // Empties the store (a measurement that has to start without compressed streams).
  void Clear();

private:
  struct Packed {
    std::vector<unsigned char> raw;
    std::vector<unsigned char> deflated;
    std::size_t hash = 0;
  };

  // The deflated form of the bytes, from the store or made now (and stored); null when zlib
  // failed.
  std::shared_ptr<const Packed> Deflate(const unsigned char* data, std::size_t size);

  std::mutex mutex_;
  std::list<std::shared_ptr<const Packed>> store_;
  std::size_t storeBytes_ = 0;
};

}  // namespace hs::exporting
