/*
 * Turns a database into the bytes of a document file and back. For saving, Capture collects the
 * objects into a Contents, Write lays them out and appends the checksum, and WriteToFile stores
 * the result. For opening, ReadFromFile loads the bytes and Read verifies size, magic and checksum
 * before a Reader steps through the rest. Write and Read must agree on field order and on which
 * chunk counts as host state, so a change to one needs the same change in the other.
 */
#include "host/documents/file/DocumentFile.h"

#include "host/base/FileUtils.h"
#include "host/base/HostConstants.h"
#include "host/base/IDFile.h"
#include "host/database/DataBase.h"
#include "host/objects/ClassTable.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <system_error>

namespace hs {

namespace {

constexpr char kMagic[4] = {'H', 'S', 'D', 'B'};
// The magic and the header's six numbers, and the trailer.
constexpr std::size_t kHeaderSize = 4 + 6 * 4;
constexpr std::size_t kTrailerSize = 4;
// The least an object takes: UID, class, state length, block count, chunk count.
constexpr std::size_t kSmallestObject = 5 * 4;
// Larger files are refused before they are read.
constexpr std::uintmax_t kLargestDocumentFile = std::uintmax_t{1} << 31;
// The least a block or chunk takes: its ID and length.
constexpr std::size_t kSmallestEntry = 2 * 4;

// Puts the lowest byte first whatever the machine's own byte order: 500 (0x1F4) becomes F4 01 00
// 00.
void PutFileUInt32(std::vector<uchar>& out, uint32 value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uchar>(value >> shift));
}

void PutBytes(std::vector<uchar>& out, const std::vector<uchar>& bytes) {
  PutFileUInt32(out, static_cast<uint32>(bytes.size()));
  out.insert(out.end(), bytes.begin(), bytes.end());
}

// The implementation whose chunk is the object's host state.
ImplementationID HostStateImplOf(ClassID boss) {
  // Used by both Write and ReadObject, so host state goes back under the ID it was taken from as
  // long as the class binding is the same.
  const ClassTable* classes = ClassTable::Running();
  ImplementationID impl = classes ? classes->GetHostStateImpl(boss) : kInvalidImpl;
  return impl.IsValid() ? impl : kUnboundHostStateImpl;
}

// Removes the chunk as well as returning it, so that what remains in the map after Write's two
// calls is the list of persistent chunks. A missing chunk gives an empty vector.
std::vector<uchar> Take(std::map<ImplementationID, std::vector<uchar>>& chunks, ImplementationID impl) {
  auto it = chunks.find(impl);
  if (it == chunks.end()) return {};
  std::vector<uchar> bytes = std::move(it->second);
  chunks.erase(it);
  return bytes;
}

// Reads the file's numbers and byte runs, checking each length against what is left before the
// trailer. The first failure is kept with the byte position where it happened.
class Reader {
public:
  // Keeps a reference to the bytes, which must outlive the reader; end is the offset of the
  // trailer, not the size of the file.
  Reader(const std::vector<uchar>& bytes, std::size_t end) : bytes_(bytes), end_(end) {}

  std::size_t Position() const { return position_; }
  // Relies on position_ never passing end_; the subtraction is unsigned and would wrap to a huge
  // number.
  std::size_t Left() const { return end_ - position_; }
  bool Failed() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }

  // Returns false so that a caller can report and leave in one statement. Later failures do not
  // replace the first message.
  bool Fail(const std::string& what) {
    if (error_.empty()) error_ = "at byte " + std::to_string(position_) + ": " + what;
    return false;
  }

  bool UInt32(uint32& value, const char* what) {
    if (Left() < 4) return Fail(std::string(what) + " is cut off by the end of the file");
    value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<uint32>(bytes_[position_ + i]) << (8 * i);
    position_ += 4;
    return true;
  }

  // A count of entries of at least entrySize bytes each, checked against the bytes left.
  bool Count(uint32& count, std::size_t entrySize, const std::string& what) {
    if (!UInt32(count, what.c_str())) return false;
    // Dividing the bytes left avoids the overflow that multiplying the count could cause. With 50
    // bytes left and entries of 20, a count of 2 passes and 3 fails.
    if (count > Left() / entrySize)
      return Fail(what + " " + std::to_string(count) + " is larger than the " + std::to_string(Left()) +
                  " bytes left can hold");
    return true;
  }

  // A uint32 length and that many bytes.
  bool Run(std::vector<uchar>& out, const std::string& what) {
    uint32 length = 0;
    if (!UInt32(length, what.c_str())) return false;
    // Tested before Copy allocates, so a false length cannot ask for more memory than the file has
    // bytes.
    if (length > Left())
      return Fail(what + " length " + std::to_string(length) + " runs past the end of the file (" +
                  std::to_string(Left()) + " bytes left)");
    Copy(out, length);
    return true;
  }

  // Does no check of its own: the caller must know that length bytes are left, as Run does by its
  // test and Read by the minimum file size.
  void Copy(std::vector<uchar>& out, std::size_t length) {
    out.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(position_),
               bytes_.begin() + static_cast<std::ptrdiff_t>(position_ + length));
    position_ += length;
  }

  // The bytes from an earlier position to here.
  std::vector<uchar> Since(std::size_t start) const {
    return std::vector<uchar>(bytes_.begin() + static_cast<std::ptrdiff_t>(start),
                              bytes_.begin() + static_cast<std::ptrdiff_t>(position_));
  }

private:
  const std::vector<uchar>& bytes_;
  std::size_t end_;
  std::size_t position_ = 0;
  std::string error_;
};

// Checks the blocks one by one but returns them as one run of bytes, count included, which is the
// form Write copies back unaltered.
bool ReadBlackBox(Reader& reader, UID uid, std::vector<uchar>& section) {
  const std::string where = "of object " + std::to_string(uid);
  const std::size_t start = reader.Position();
  uint32 count = 0;
  if (!reader.Count(count, kSmallestEntry, "black-box block count " + where)) return false;
  std::set<uint32> keys;
  for (uint32 i = 0; i < count; ++i) {
    uint32 key = 0;
    std::vector<uchar> bytes;
    if (!reader.UInt32(key, "black-box key") || !reader.Run(bytes, "black-box block " + ToHex(key) + " " + where))
      return false;
    if (!keys.insert(key).second) return reader.Fail("black-box key " + ToHex(key) + " appears twice " + where);
  }
  // One block of 3 bytes gives a section of 15: 4 for the count, 4 for the key, 4 for the length
  // and 3 of data. A count of 0 leaves the section empty.
  if (count > 0) section = reader.Since(start);
  return true;
}

bool ReadObject(Reader& reader, UID previous, UID next, UID& uid, ObjectState& state) {
  uint32 boss = 0;
  if (!reader.UInt32(uid, "object UID") || !reader.UInt32(boss, "object class")) return false;
  // Strict ascent also rules out duplicate UIDs, since an equal UID counts as out of order.
  if (uid == kInvalidUID || uid <= previous || uid >= next)
    return reader.Fail("object UID " + std::to_string(uid) + " is out of order or not below the next UID " +
                       std::to_string(next));
  const std::string where = "of object " + std::to_string(uid);
  state.boss = ClassID(boss);
  // Needs the class just read, because the host-state bytes in the file carry no implementation ID
  // of their own.
  const ImplementationID stateImpl = HostStateImplOf(state.boss);
  std::vector<uchar> hostState;
  if (!reader.Run(hostState, "host state " + where)) return false;
  if (!hostState.empty()) state.chunks[stateImpl] = std::move(hostState);
  std::vector<uchar> blackBox;
  if (!ReadBlackBox(reader, uid, blackBox)) return false;
  if (!blackBox.empty()) state.chunks[kBlackBoxDataImpl] = std::move(blackBox);
  uint32 count = 0;
  if (!reader.Count(count, kSmallestEntry, "chunk count " + where)) return false;
  for (uint32 i = 0; i < count; ++i) {
    uint32 impl = 0;
    std::vector<uchar> bytes;
    if (!reader.UInt32(impl, "chunk implementation") || !reader.Run(bytes, "chunk " + ToHex(impl) + " " + where))
      return false;
    const ImplementationID id(impl);
    // The two reserved IDs are tested by name because an empty host state or black box leaves no
    // entry in the map for count to find.
    if (id == stateImpl || id == kBlackBoxDataImpl || state.chunks.count(id))
      return reader.Fail("chunk " + ToHex(impl) + " appears twice " + where);
    state.chunks[id] = std::move(bytes);
  }
  return true;
}

}  // namespace

bool DocumentFile::ReadFromFile(const IDFile& file, std::vector<uchar>& bytes, std::string& error) {
  std::error_code code;
  const auto& path = file.GetPath();
  // Passing an error_code makes the filesystem calls report failure through their results instead
  // of throwing.
  if (path.empty() || !std::filesystem::exists(path, code)) {
    error = "does not exist";
    return false;
  }
  if (std::filesystem::is_directory(path, code)) {
    error = "is a folder, not a file";
    return false;
  }
  if (!std::filesystem::is_regular_file(path, code)) {
    error = "is not a file";
    return false;
  }
  const std::uintmax_t size = std::filesystem::file_size(path, code);
  if (code) {
    error = "cannot be read: " + code.message();
    return false;
  }
  // Must come before the resize below, which allocates the whole size at once.
  if (size > kLargestDocumentFile) {
    error = "is too large (" + std::to_string(size) + " bytes)";
    return false;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot be read: " + std::string(std::strerror(errno));
    return false;
  }
  bytes.resize(static_cast<std::size_t>(size));
  std::size_t done = 0;
  // A single read may deliver fewer bytes than asked for, so reading goes on from done until the
  // buffer is full.
  while (done < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    // A signal interrupted the call before it read anything; the same read is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  // Cuts off the zero-filled tail when the file turned out shorter than the size taken earlier.
  bytes.resize(done);
  return true;
}

bool DocumentFile::WriteToFile(const IDFile& file, const std::vector<uchar>& bytes, std::string& error) {
  return FileUtils::WriteFileReplacing(file.GetPath(), bytes.data(), bytes.size(), ".saving", error);
}

bool DocumentFile::IsOlder(Version version) {
  return version.major < kCurrentVersion.major ||
         (version.major == kCurrentVersion.major && version.minor < kCurrentVersion.minor);
}

// zlib's crc32 takes its length as a uInt, so larger input is fed in pieces of at most 1 GiB, each
// continuing from the previous value. The result equals that of a single pass; 2.5 GiB takes three
// pieces.
uint32 DocumentFile::Checksum(const uchar* bytes, std::size_t size) {
  uLong crc = crc32(0L, Z_NULL, 0);
  while (size > 0) {
    const uInt piece = size > (1u << 30) ? (1u << 30) : static_cast<uInt>(size);
    crc = crc32(crc, bytes, piece);
    bytes += piece;
    size -= piece;
  }
  return static_cast<uint32>(crc);
}

// Leaves version at its default, so captured contents carry the current format.
DocumentFile::Contents DocumentFile::Capture(DataBase& db, Kind kind) {
  Contents contents;
  contents.kind = kind;
  contents.root = db.GetRootUID();
  contents.nextUID = db.GetNextUID();
  for (UID uid : db.GetUIDs()) contents.objects[uid] = db.CaptureObject(uid);
  return contents;
}

std::vector<uchar> DocumentFile::Write(const Contents& contents) {
  std::vector<uchar> out(std::begin(kMagic), std::end(kMagic));
  PutFileUInt32(out, contents.version.major);
  PutFileUInt32(out, contents.version.minor);
  PutFileUInt32(out, static_cast<uint32>(contents.kind));
  PutFileUInt32(out, contents.nextUID);
  PutFileUInt32(out, contents.root);
  PutFileUInt32(out, static_cast<uint32>(contents.objects.size()));
  for (const auto& [uid, object] : contents.objects) {
    // Works on a copy because Take empties entries and the contents passed in must stay as they
    // are.
    std::map<ImplementationID, std::vector<uchar>> chunks = object.chunks;
    PutFileUInt32(out, uid);
    PutFileUInt32(out, object.boss.Get());
    PutBytes(out, Take(chunks, HostStateImplOf(object.boss)));
    std::vector<uchar> blackBox = Take(chunks, kBlackBoxDataImpl);
    // The stored section begins with its own block count, so no length goes before it; without a
    // section a count of 0 stands in.
    if (blackBox.empty()) {
      PutFileUInt32(out, 0);
    } else {
      out.insert(out.end(), blackBox.begin(), blackBox.end());
    }
    // Counted after both Take calls, so host state and black box are not included.
    PutFileUInt32(out, static_cast<uint32>(chunks.size()));
    for (const auto& [impl, bytes] : chunks) {
      PutFileUInt32(out, impl.Get());
      PutBytes(out, bytes);
    }
  }
  // The checksum is computed before its four bytes are appended, so it covers exactly what
  // precedes the trailer.
  PutFileUInt32(out, Checksum(out.data(), out.size()));
  return out;
}

bool DocumentFile::Read(const std::vector<uchar>& bytes, Contents& contents, std::string& error) {
  // The minimum is 28 header bytes plus 4 for the trailer, 32 in all. Passing it guarantees that
  // the header reads further down have enough bytes.
  if (bytes.size() < kHeaderSize + kTrailerSize) {
    error = "is not a document of this program: it is too short to be one (" + std::to_string(bytes.size()) + " bytes)";
    return false;
  }
  if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    error = "is not a document of this program (no HSDB header)";
    return false;
  }
  const std::size_t end = bytes.size() - kTrailerSize;
  uint32 stored = 0;
  for (int i = 0; i < 4; ++i) stored |= static_cast<uint32>(bytes[end + i]) << (8 * i);
  // Compared before any field is parsed, so accidental damage is reported as such and not as some
  // odd length or count.
  const uint32 computed = Checksum(bytes.data(), end);
  if (stored != computed) {
    error = "is damaged: its contents do not match their checksum (" + ToHex(stored) + " stored, " + ToHex(computed) +
            " computed)";
    return false;
  }
  Reader reader(bytes, end);
  std::vector<uchar> magic;
  // Moves the reader past the magic, which was already compared above.
  reader.Copy(magic, sizeof kMagic);
  uint32 kind = 0, count = 0;
  reader.UInt32(contents.version.major, "format major");
  reader.UInt32(contents.version.minor, "format minor");
  reader.UInt32(kind, "kind");
  reader.UInt32(contents.nextUID, "next UID");
  reader.UInt32(contents.root, "root UID");
  // Only the major number bars a file: 6.3 is accepted, 7.0 is not. Tested before the kind, so a
  // newer file gets this message even if its kind is unknown here.
  if (contents.version.major > kCurrentVersion.major) {
    error = "was made by a newer version of this program (file format " + std::to_string(contents.version.major) + "." +
            std::to_string(contents.version.minor) + "; this one reads format " + std::to_string(kCurrentVersion.major) +
            " and older)";
    return false;
  }
  if (kind != static_cast<uint32>(Kind::kDocument) && kind != static_cast<uint32>(Kind::kLibrary)) {
    error = "is not a document of this program (a file of unknown kind " + std::to_string(kind) + ")";
    return false;
  }
  contents.kind = static_cast<Kind>(kind);
  contents.objects.clear();
  if (reader.Count(count, kSmallestObject, "object count")) {
    // Starting from the invalid UID lets the first object pass through the same ordering test as
    // the rest.
    UID previous = kInvalidUID;
    for (uint32 i = 0; i < count; ++i) {
      UID uid = kInvalidUID;
      ObjectState state;
      if (!ReadObject(reader, previous, contents.nextUID, uid, state)) break;
      contents.objects[uid] = std::move(state);
      previous = uid;
    }
  }
  // This check and the next run only after clean parsing; after an early break the leftover bytes
  // merely follow from the first failure.
  if (!reader.Failed() && reader.Left() > 0)
    reader.Fail(std::to_string(reader.Left()) + " bytes are left over after the objects");
  if (!reader.Failed() && !contents.objects.count(contents.root))
    reader.Fail("the root UID " + std::to_string(contents.root) + " is not among the objects");
  if (reader.Failed()) {
    error = "is damaged " + reader.Error();
    return false;
  }
  return true;
}

}  // namespace hs
