#pragma once
// The stand-in's document file: one binary container per document or library.

#include "host/base/HostTypes.h"
#include "host/database/ObjectState.h"

#include <map>
#include <string>
#include <vector>

namespace hs {

class DataBase;
class IDFile;

// The file layout, little-endian throughout:
//   header   "HSDB"; format major, minor; kind (1 document, 2 library); next UID; root UID;
//            object count (all uint32);
//   objects  in ascending UID order, each: UID, class; the host-state chunk (uint32 length and
//            the bytes its class's host-state ReadWrite wrote); the black-box blocks (uint32
//            count, then per block uint32 key, uint32 length, bytes); the persistent chunks
//            (uint32 count, then per chunk uint32 implementation ID, uint32 length, bytes);
//   trailer  the CRC-32 (zlib) of everything before it.
// Chunks of implementations nobody registered are kept and written back unchanged. Reading checks
// the whole file before anything is built: the CRC, the header, and every length and count
// against the bytes that remain (before anything is allocated), UIDs ascending and below the
// next UID, the root present, no bytes left over.
//
// In memory an object is an ObjectState: its host state is the chunk of its class's host-state
// implementation (kUnboundHostStateImpl when the class binds none), its black-box blocks the chunk
// of kBlackBoxDataImpl in their stored form; an empty host state or a block count of 0 gives no
// chunk.
class DocumentFile {
public:
  struct Version {
    uint32 major = 0;
    uint32 minor = 0;
    friend bool operator==(const Version&, const Version&) = default;
  };
  static constexpr Version kCurrentVersion{6, 0};

  enum class Kind : uint32 { kDocument = 1, kLibrary = 2 };

  struct Contents {
    Version version = kCurrentVersion;
    Kind kind = Kind::kDocument;
    UID nextUID = 1;
    UID root = kInvalidUID;
    std::map<UID, ObjectState> objects;
  };

  // Every object of the database as it would be saved now (the one serialisation path).
  static Contents Capture(DataBase& db, Kind kind);
  static std::vector<uchar> Write(const Contents& contents);
  // False, with error saying where and what ("chunk length 500 of object 3 runs past the end of
  // the file (at byte 120)"), when the bytes are not a sound document file; contents is then
  // unspecified.
  static bool Read(const std::vector<uchar>& bytes, Contents& contents, std::string& error);

  // The whole file; false with error saying why it cannot be read (not a file, larger than 2 GiB).
  static bool ReadFromFile(const IDFile& file, std::vector<uchar>& bytes, std::string& error);
  // Writes the bytes to a temporary file beside the target and renames it over the target, so that
  // a failed write leaves the old file as it was. The file is readable by its owner only: a
  // document may carry passwords (the local-login users some plug-ins keep in its black-box data).
  static bool WriteToFile(const IDFile& file, const std::vector<uchar>& bytes, std::string& error);
  // A version older than the current one: such a file opens converted.
  static bool IsOlder(Version version);
  static uint32 Checksum(const uchar* bytes, std::size_t size);
};

}  // namespace hs
