#pragma once
// The symbols a shared object defines and exports, as readelf lists them.

#include "CommandOutput.h"

#include <filesystem>
#include <set>
#include <sstream>
#include <string>

/** The names of the functions and objects of the file's dynamic symbol table that the file defines
    (not the undefined ones it imports). */
inline std::set<std::string> ExportedSymbols(const std::filesystem::path& sharedObject)
{
    // Columns: Num: Value Size Type Bind Vis Ndx Name.
    std::istringstream table(CommandOutput("readelf --dyn-syms -W '" + sharedObject.string() + "'"));
    std::set<std::string> exported;
    std::string line;
    while (std::getline(table, line)) {
        std::istringstream columns(line);
        std::string number, value, size, type, bind, visibility, section, name;
        if (columns >> number >> value >> size >> type >> bind >> visibility >> section >> name &&
            (type == "FUNC" || type == "OBJECT") && section != "UND")
            exported.insert(name);
    }
    return exported;
}
