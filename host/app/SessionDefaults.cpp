/*
 * Carries plug-in preferences between runs by copying byte chunks between the session workspace
 * object and one small binary file. Remember captures the workspace's chunks, filters them and
 * replaces the file; Restore parses the file through Read, applies the same filter and hands each
 * chunk back to the database. Both need a running session and the plug-ins already loaded, since
 * the filter asks the implementation table and the plug-in manager. No state is kept here between
 * calls.
 */
#include "host/app/SessionDefaults.h"

#include "host/base/FileUtils.h"
#include "host/database/DataBase.h"
#include "host/journal/Journal.h"
#include "host/objects/ImplementationTable.h"
#include "host/plugins/PlugInManager.h"
#include "host/session/SessionObjects.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace hs {

namespace {

constexpr char kMagic[4] = {'H', 'S', 'S', 'D'};
constexpr uint32 kVersion = 1;
// Preferences are a few hundred bytes; anything larger is no file of ours.
constexpr std::size_t kMaxDefaultsFileBytes = 64 * 1024;

void PutUInt32(std::string& out, uint32 value) {
  // Low byte first whatever the machine's byte order: 0x0102 is appended as 02 01 00 00.
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

bool GetUInt32(const std::string& in, std::size_t& at, uint32& value) {
  // Needs at <= in.size(); otherwise the unsigned subtraction wraps and the read runs past the
  // end.
  if (in.size() - at < 4) return false;
  value = 0;
  for (int i = 0; i < 4; ++i) value |= static_cast<uint32>(static_cast<unsigned char>(in[at + i])) << (8 * i);
  at += 4;
  return true;
}

// The session database and its workspace's UID; null without a running session.
DataBase* SessionDataBase(UID& workspace) {
  SessionObjects* session = SessionObjects::Running();
  const UIDRef ref = session ? session->GetWorkspaceRef() : UIDRef();
  workspace = ref.GetUID();
  return dynamic_cast<DataBase*>(ref.GetDataBase());
}

// A persistent implementation of a loaded plug-in (not the host's own).
bool IsPlugInsPersistentData(ImplementationID impl) {
  const ImplementationTable* table = ImplementationTable::Running();
  const PlugInManager* plugins = PlugInManager::Running();
  const ImplementationEntry* entry = table ? table->Find(impl) : nullptr;
  return entry && entry->IsPersistent() && plugins && plugins->IsLoaded(entry->owner);
}

}  // namespace

std::filesystem::path SessionDefaults::File() {
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : ".") / ".zelhost" / "defaults";
}

SessionDefaults::Chunks SessionDefaults::Read(const std::filesystem::path& file) {
  std::string bytes, error;
  if (!FileUtils::ReadSmallFile(file, kMaxDefaultsFileBytes, bytes, error)) {
    std::error_code missing;
    // symlink_status does not follow links, so a dangling link is journaled while a plainly absent
    // file, as on a first run, stays silent.
    if (std::filesystem::exists(std::filesystem::symlink_status(file, missing)))
      Journal::Write("defaults", "not read from \"" + file.string() + "\": it " + error);
    return {};
  }
  Chunks chunks;
  std::size_t at = sizeof(kMagic);
  uint32 version = 0, count = 0;
  // The order of the tests matters: the size check must pass before memcmp reads four bytes and
  // before GetUInt32 starts at offset 4.
  bool whole = bytes.size() >= sizeof(kMagic) && std::memcmp(bytes.data(), kMagic, sizeof(kMagic)) == 0 &&
               GetUInt32(bytes, at, version) && version == kVersion && GetUInt32(bytes, at, count);
  for (uint32 i = 0; whole && i < count; ++i) {
    uint32 impl = 0, length = 0;
    // The length is checked against the bytes left before copying, so a huge count or length ends
    // the loop instead of reading beyond the buffer.
    whole = GetUInt32(bytes, at, impl) && GetUInt32(bytes, at, length) && bytes.size() - at >= length;
    if (!whole) break;
    chunks[ImplementationID(impl)].assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                          bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
    at += length;
  }
  // Bytes after the last entry count as damage too: with a count of 0 the file is exactly 12
  // bytes, and a 13th rejects it. Chunks already parsed are dropped.
  if (!whole || at != bytes.size()) {
    Journal::Write("defaults", "not read from \"" + file.string() + "\": it is damaged");
    return {};
  }
  return chunks;
}

bool SessionDefaults::Remember(const std::filesystem::path& file) {
  UID workspace = kInvalidUID;
  DataBase* db = SessionDataBase(workspace);
  if (!db) return false;
  std::string out(kMagic, sizeof(kMagic));
  PutUInt32(out, kVersion);
  // Entries are gathered apart because the count stands before them and is known only after
  // filtering.
  std::string body;
  uint32 count = 0;
  for (const auto& [impl, bytes] : db->CaptureObject(workspace).chunks) {
    if (!IsPlugInsPersistentData(impl)) continue;
    PutUInt32(body, impl.Get());
    PutUInt32(body, static_cast<uint32>(bytes.size()));
    body.append(bytes.begin(), bytes.end());
    ++count;
  }
  PutUInt32(out, count);
  out += body;
  // A failure here is not tested: the write below then fails and reports it.
  std::error_code created;
  std::filesystem::create_directories(file.parent_path(), created);
  std::string error;
  if (!FileUtils::WriteFileReplacing(file, out.data(), out.size(), ".new", error)) {
    Journal::Write("defaults", "cannot write \"" + file.string() + "\": " + error);
    return false;
  }
  Journal::Write("defaults", "remembered " + std::to_string(count));
  return true;
}

void SessionDefaults::Restore(const std::filesystem::path& file) {
  UID workspace = kInvalidUID;
  DataBase* db = SessionDataBase(workspace);
  if (!db) return;
  int restored = 0;
  for (const auto& [impl, bytes] : Read(file)) {
    // A plug-in that wrote its chunk in an earlier run may not be loaded in this one.
    if (!IsPlugInsPersistentData(impl)) continue;
    db->RestoreImplementation(workspace, impl, bytes, false);
    ++restored;
  }
  if (restored > 0) Journal::Write("defaults", "restored " + std::to_string(restored));
}

}  // namespace hs
