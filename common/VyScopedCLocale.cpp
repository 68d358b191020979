/*
 * Installs a "C" locale object for the thread; destruction reinstates the previous one before
 * freeing the object still in use.
 */
#include "common/VyScopedCLocale.h"

VyScopedCLocale::VyScopedCLocale() noexcept
    : cLocale_(newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0)))
{
    if (cLocale_ != static_cast<locale_t>(0))
        previous_ = uselocale(cLocale_);
}

VyScopedCLocale::~VyScopedCLocale()
{
    if (cLocale_ == static_cast<locale_t>(0))
        return;
    uselocale(previous_);
    freelocale(cLocale_);
}
