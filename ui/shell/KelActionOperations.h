#pragma once
// The client operations that the menu actions hand their work to, replaceable in tests.

#include "ui/shell/ScopedReplacement.h"

#include <cstdint>
#include <functional>

class KelDocument;

/**
    Each member starts as the real operation (the client operations on the active document, and the
    merge of the server's version); a test swaps one for a recording fake through `Scoped` and gets
    the real one back when the scope ends. A member left empty does nothing (callers test it before
    calling). Main thread only.
*/
struct KelActionOperations
{
    std::function<void(bool revision, bool layout, bool content)> checkInActiveDocument;
    std::function<void()> undoCheckOutActiveDocument;
    std::function<void(KelDocument& document)> importDocumentStyles;
    std::function<void()> uploadDocumentImages;
    std::function<void(std::int32_t documentId)> mergeServerVersion;

    /** The operations the actions call now. */
    static KelActionOperations& Current();

    /** Replaces the current calls for its lifetime. */
    using Scoped = ScopedReplacement<KelActionOperations>;
};
