#include "host/database/Dump.h"

#include "host/database/DataBase.h"

#include <cstdio>

namespace hs {

std::string Dump(IDataBase& db) {
  auto& database = static_cast<DataBase&>(db);
  std::string out = std::string("database ") + IDataBase::KindName(db.GetKind()) + " root " + std::to_string(db.GetRootUID()) +
                    (db.IsModified() ? " modified" : "") + "\n";
  for (UID uid : database.GetUIDs()) {
    ObjectState state = database.CaptureObject(uid);
    out += "uid " + std::to_string(uid) + " class " + ToHex(state.boss) + "\n";
    for (const auto& [impl, bytes] : state.chunks) {
      out += "  " + ToHex(impl) + " " + std::to_string(bytes.size()) + ":";
      for (std::size_t i = 0; i < bytes.size(); ++i) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
        out += (i % 32 == 0) ? "\n    " : " ";
        out += hex;
      }
      out += "\n";
    }
  }
  return out;
}

}  // namespace hs
