#pragma once
// The named standard locale for the number helpers, failing the way they fail.

#include <locale>

namespace vy_detail
{

/** std::locale(name) with all categories; a name the platform does not know throws std::bad_cast
    (instead of the library's std::runtime_error). */
std::locale MakeNamedLocale(const char* name);

} // namespace vy_detail
