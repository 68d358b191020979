#pragma once
// Bringing the host's object libraries in step with the server.

#include <cstdint>
#include <set>

/**
    All three run on the host's main thread and keep no state between calls.

    CheckoutLibraries checks the libraries of the set out with one request (ids ascending, the
    read-only flag beside them), the download going to the repository's "Temp" folder, and opens
    each answered library in the host from its library folder: a name ending in "(<id>)." loses that
    part. A library of that id already open is closed with its file (replace) or kept (the download
    is then deleted). A read-only copy keeps the id in its "ReadOnly" metadata ("ID" 0), an editing
    copy in "ID" ("ReadOnly" 0). With `reportErrors` false every failure is silent.

    GetAutoloadLibraryIds adds the ids of the libraries the server loads for the user at start-up;
    GetOpenLibraryIds adds the server ids of the libraries open read-only in the host.
*/
void CheckoutLibraries(const std::set<int32_t>& ids, bool readOnly, bool replaceOpen, bool reportErrors);

void GetAutoloadLibraryIds(std::set<int32_t>& ids);

void GetOpenLibraryIds(std::set<int32_t>& ids);
