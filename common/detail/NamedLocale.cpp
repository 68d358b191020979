/*
 * Translates only std::runtime_error from the locale constructor; other exceptions, such as
 * std::bad_alloc, pass through.
 */
#include "common/detail/NamedLocale.h"

#include <stdexcept>
#include <typeinfo>

namespace vy_detail
{

std::locale MakeNamedLocale(const char* name)
{
    try {
        return std::locale(name);
    } catch (const std::runtime_error&) {
        throw std::bad_cast();
    }
}

} // namespace vy_detail
