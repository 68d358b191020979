#pragma once
// Names of local files made for server objects.

#include <cstdint>
#include <string>

/**
    The file of an imported page document: the repository's "Temp" folder joined with
    "p<id>(00000).<extension>".
*/
std::wstring MakeLocalPageFileName(int32_t id, const std::wstring& extension);
