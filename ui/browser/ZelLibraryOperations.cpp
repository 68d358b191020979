#include "ui/browser/ZelLibraryOperations.h"

void CheckoutLibraries(const std::set<int32_t>&, bool, bool, bool)
{
}

void GetAutoloadLibraryIds(std::set<int32_t>&)
{
}

void GetOpenLibraryIds(std::set<int32_t>&)
{
}
