#pragma once
// The canonical text form of a database, for golden tests and diffs.

#include <string>

namespace hs {

class IDataBase;

// One line for the database (kind, root, modified), then per object in UID order a line
// "uid <n> class <hex>" and per persistent chunk in implementation order a line
// "  <impl hex> <length>:" followed by the bytes in hex, 32 to a line. Instantiated persistent
// implementations are dumped from their current state.
std::string Dump(IDataBase& db);

}  // namespace hs
