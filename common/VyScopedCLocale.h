#pragma once
// Switches the calling thread to the "C" locale for the lifetime of a scope.

#include <locale.h>

// Puts the calling thread on the "C" locale and gives it back its previous locale on destruction.
// Only the calling thread is affected: the global locale and every other thread's locale stay as
// they are (uselocale, never setlocale). When the "C" locale object cannot be created the thread's
// locale is left alone. Not copyable; destroy it on the thread that created it.
class VyScopedCLocale {
public:
    VyScopedCLocale() noexcept;
    ~VyScopedCLocale();

    VyScopedCLocale(const VyScopedCLocale&) = delete;
    VyScopedCLocale& operator=(const VyScopedCLocale&) = delete;

private:
    locale_t cLocale_ = static_cast<locale_t>(0);
    locale_t previous_ = static_cast<locale_t>(0);
};
