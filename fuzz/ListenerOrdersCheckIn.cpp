// The check-in of a document for target listener_orders: the close-session order checks in the open
// documents that have checked-out items, and the fuzz host never opens one. The client operations
// that hold the real check-in bring the palettes and the item browser, which that target leaves out.

#include "ui/client/ZelDocumentOperations.h"

#include <cstdio>
#include <cstdlib>

void CheckIn(KelDocument&, bool, bool, bool)
{
    std::fprintf(stderr, "listener_orders: a document was checked in, but none is ever open\n");
    std::abort();
}
