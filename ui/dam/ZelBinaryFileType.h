#pragma once
// One binary file type of the asset store, as every asset form offers it.

#include <string>

/** A binary file type: the server's id and its name. */
struct ZelBinaryFileType
{
    int id = 0;
    std::wstring name;
};
