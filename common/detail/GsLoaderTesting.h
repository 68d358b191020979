#pragma once
// Test seams of the in-process Ghostscript delegate.

#include <string>

namespace gsloader_detail
{

/** Names the library that the next load tries instead of "libgs.so.10"; unloads the current one. */
void SetLibraryName(const std::string& name);

/** True while the Ghostscript library is loaded with its five entry points bound. */
bool IsLibraryLoaded();

/** How many command lines the in-process interpreter has run in this process. */
int GetRunCount();

} // namespace gsloader_detail
