#pragma once
// The canonical text form of a database, for golden tests and diffs.

#include <string>

namespace hs {

class IDataBase;

// One line for the database (kind, root, modified), then per object in UID order a line
// "uid <n> class <hex>" followed by its data, each as "  <label> <length>:" and the bytes in hex,
// 32 to a line:
//  - "state": the host state, for a class that binds one (empty when never written);
//  - "blackbox <key hex>": one per black-box block, in key order (none when the object has none);
//  - "<impl hex>": one per other persistent chunk, in implementation order.
// Instantiated persistent implementations are dumped from their current state. The form is the
// same before a save and after the document is reopened.
std::string Dump(IDataBase& db);

}  // namespace hs
