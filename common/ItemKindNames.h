#pragma once
// Names of the item kinds shared by the whole client.

#include <map>
#include <string>

// Item kind (0 "None" to 18 "Sketch") to its name. Look names up with at(): a kind outside the table
// raises std::out_of_range. Built during static initialisation and read-only afterwards; do not read
// it from another translation unit's static initialiser.
extern const std::map<int, std::string> ItemKindNames;
