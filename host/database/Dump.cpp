/*
 * Renders a database as text by walking its UIDs and capturing each object's state. Each captured
 * object is consumed in steps: its state chunk and its black-box chunk are printed and erased,
 * then whatever remains is printed by implementation ID. AppendBytes formats the data in each
 * step.
 */
#include "host/database/Dump.h"

#include "host/base/HostConstants.h"
#include "host/database/DataBase.h"
#include "host/objects/ClassTable.h"

#include <cstdio>

namespace hs {

namespace {

// An empty chunk gives just the label line, such as "  state 0:"; otherwise the bytes start on a
// line of their own.
void AppendBytes(std::string& out, const std::string& label, const uchar* bytes, std::size_t size) {
  out += "  " + label + " " + std::to_string(size) + ":";
  for (std::size_t i = 0; i < size; ++i) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
    out += (i % 32 == 0) ? "\n    " : " ";
    out += hex;
  }
  out += "\n";
}

// Little-endian: bytes 01 02 00 00 give 513. The caller must ensure that four bytes exist from the
// offset on.
uint32 GetUInt32(const std::vector<uchar>& bytes, std::size_t at) {
  uint32 value = 0;
  for (int i = 0; i < 4; ++i) value |= static_cast<uint32>(bytes[at + i]) << (8 * i);
  return value;
}

// One line per block of the black-box data's stored form (count, then key, length and bytes per
// block); bytes that do not parse are shown as they are.
void AppendBlackBox(std::string& out, const std::vector<uchar>& bytes) {
  std::size_t at = 4;
  const uint32 count = bytes.size() >= 4 ? GetUInt32(bytes, 0) : 0;
  for (uint32 i = 0; i < count; ++i) {
    if (bytes.size() - at < 8) break;
    const uint32 key = GetUInt32(bytes, at);
    const uint32 length = GetUInt32(bytes, at + 4);
    // Compared by subtraction, so a huge stored length cannot overflow the sum; the offset never
    // passes the end here.
    if (bytes.size() - at - 8 < length) break;
    AppendBytes(out, "blackbox " + ToHex(key), bytes.data() + at + 8, length);
    at += 8 + length;
  }
  // A single 3-byte block fills 15 bytes (4 + 8 + 3) and leaves nothing over. Otherwise the whole
  // chunk follows the blocks already printed. The size test catches chunks too short for a count,
  // where the offset already lies past the end.
  if (at < bytes.size() || (!bytes.empty() && bytes.size() < 4))
    AppendBytes(out, "blackbox unparsed", bytes.data(), bytes.size());
}

}  // namespace

std::string Dump(IDataBase& db) {
  // Only a DataBase may be passed: GetUIDs and CaptureObject are not part of IDataBase.
  auto& database = static_cast<DataBase&>(db);
  const ClassTable* classes = ClassTable::Running();
  std::string out = std::string("database ") + IDataBase::KindName(db.GetKind()) + " root " + std::to_string(db.GetRootUID()) +
                    (db.IsModified() ? " modified" : "") + "\n";
  for (UID uid : database.GetUIDs()) {
    ObjectState state = database.CaptureObject(uid);
    out += "uid " + std::to_string(uid) + " class " + ToHex(state.boss) + "\n";
    ImplementationID stateImpl = classes ? classes->GetHostStateImpl(state.boss) : kInvalidImpl;
    // Covers a missing class table as well as a class without a bound host state.
    if (!stateImpl.IsValid() && state.chunks.count(kUnboundHostStateImpl)) stateImpl = kUnboundHostStateImpl;
    if (stateImpl.IsValid()) {
      auto it = state.chunks.find(stateImpl);
      const std::vector<uchar> bytes = it == state.chunks.end() ? std::vector<uchar>() : it->second;
      AppendBytes(out, "state", bytes.data(), bytes.size());
      if (it != state.chunks.end()) state.chunks.erase(it);
    }
    if (auto it = state.chunks.find(kBlackBoxDataImpl); it != state.chunks.end()) {
      AppendBlackBox(out, it->second);
      state.chunks.erase(it);
    }
    for (const auto& [impl, bytes] : state.chunks) AppendBytes(out, ToHex(impl), bytes.data(), bytes.size());
  }
  return out;
}

}  // namespace hs
