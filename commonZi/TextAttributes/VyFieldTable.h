#pragma once
// Applies a multi-field value one host attribute per field, in the order of a table.

#include "host/base/HostIDs.h"
#include "host/text/AttributeBossList.h"

#include <span>
#include <string>
#include <vector>

/** How a field is read and handed over. */
enum class VyFieldKind {
    Int32,        // 32-bit integer (0x1B0B)
    Int16,        // 32-bit integer, its low 16 bits (0x1B07)
    Switch,       // 32-bit integer, its low 16 bits as a switch (0x1B02)
    Real,         // real (0x1B06)
    Percent,      // real divided by 100 (0x1B06)
    Enumeration,  // 32-bit integer (0x1B09)
    KeepMode,     // 32-bit integer (0x1B0E)
    Inverted,     // 32-bit integer as a switch (0x1B02): 0 sets it, any other number clears it
};

struct VyFieldRow {
    hs::ClassID attributeClass;
    VyFieldKind kind;
};

/** Reads the fields in order and adds one attribute per table row. When the fields run out, the
    remaining rows take the number of the last field read; with no field at all nothing is added.
    Fields beyond the table are ignored. A field that does not read raises std::bad_cast; an
    attribute that cannot be made ends the apply. What was added stays in the list. */
void VyApplyFieldTable(hs::AttributeBossList& list, const std::vector<std::wstring>& fields,
                       std::span<const VyFieldRow> table);
