#pragma once
// One style that the document-styles check reports.

#include "host/base/HostTypes.h"

#include <string>

/** A style of the document under check: its UID in the document's database and its full name as
    the host gives it (the names of the enclosing style groups and the style's own name, joined
    with U+E00B). */
struct StyleEntry
{
    hs::UID uid = hs::kInvalidUID;
    std::wstring name;

    friend bool operator==(const StyleEntry&, const StyleEntry&) = default;
};
