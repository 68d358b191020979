#pragma once
// The fields of the table and cell attributes: their kinds, the layouts of host attributes that one
// value carries, and writing and reading a value by its layout.

#include "host/base/HostIDs.h"
#include "host/base/HostTypes.h"

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace hs {
class AttributeBossList;
class IDocument;
class IPMUnknown;
}  // namespace hs

class VyAttributes;

/** How one host attribute is written and read. Pairs and colours take two fields (a colour: its
    swatch UID, then the swatch's colour text), gradients six, every other kind one. */
enum class VyTableFieldKind {
    Real,      // 0xB614
    Integer,   // 0xB602, an enumeration value
    Number,    // 0xB61D
    Flag,      // 0xB648, written "1" or "0"
    Pair,      // 0xB626
    Colour,    // 0xB61C, a swatch
    Object,    // 0xB61C, any object's UID
    Gradient,  // 0xB64A, against the unit rectangle
};

struct VyTableField {
    hs::ClassID attributeClass;
    VyTableFieldKind kind;
};

using VyTableLayout = std::span<const VyTableField>;

/** By position: every field of the layout must be there and read, flags are true only for "1",
    and the objects are made once all fields read. In turn: the fields are taken from the front,
    flags read as numbers, and an empty field (or none left) adds nothing for its attribute. */
enum class VyReadRule { ByPosition, InTurn };

/** The attribute classes of the eight settings of one stroke (edge, diagonal or border). */
struct VyStrokeClasses {
    hs::ClassID weight, type, colour, tint, overprint, gapColour, gapTint, gapOverprint;
};

namespace VyTableFields {

/** One attribute of a table, row, column or cell: the attribute of the class queried for the
    value interface, with a reference for the caller; null when the host does not report it. */
using AttributeQuery = std::function<hs::IPMUnknown*(hs::ClassID attributeClass, hs::PMIID valueInterface)>;

/** The stroke layout of eleven fields: weight, type, colour, tint, overprint, gap colour, gap
    tint, gap overprint. */
std::array<VyTableField, 8> StrokeLayout(const VyStrokeClasses& classes);

/** Every attribute of the layout written, fields joined by ":"; nothing when any one is missing.
    Colour texts are made in the document ("#000000" when it is null). */
std::optional<std::wstring> WriteAll(const AttributeQuery& query, VyTableLayout layout, hs::IDocument* colourDocument);
/** Like WriteAll, but an attribute the query does not answer holds its place with empty fields,
    so the value always has the layout's number of fields; empty when none is reported. */
std::wstring WriteEach(const AttributeQuery& query, VyTableLayout layout, hs::IDocument* colourDocument);

/** The value split at ":", empty fields kept; none for an empty value. */
std::vector<std::wstring> SplitFields(const std::wstring& value);

/** Reads the fields by the rule and adds one attribute per layout row to the list. Colour UIDs are
    resolved through the resolver's document: "0" is kept as it is, "-1" adds the attribute with
    the host's default value, a colour without a swatch is left out. A field that is not a number
    of its kind, a missing or empty field read by position, or an incomplete group read in turn
    raises std::bad_cast before anything is added. With `order`, the objects read by position are
    made in that order of layout rows. False when an object read by position cannot be made: the
    list is then emptied. */
bool ReadValue(const VyAttributes& resolver, const std::vector<std::wstring>& fields, VyTableLayout layout,
               VyReadRule rule, hs::AttributeBossList& list, std::span<const std::size_t> order = {});

// The readers of single attributes read in turn: each takes its fields from the front of the list
// of fields, and adds its attribute unless its fields are empty or used up or the object cannot be
// made. Flags are read as numbers (0 false, any other value true).
void TakeFlagField(hs::AttributeBossList& list, std::vector<std::wstring>& fields, hs::ClassID attributeClass);
void TakeNumberField(hs::AttributeBossList& list, std::vector<std::wstring>& fields, hs::ClassID attributeClass);
void TakeEnumField(hs::AttributeBossList& list, std::vector<std::wstring>& fields, hs::ClassID attributeClass);
void TakeRealField(hs::AttributeBossList& list, std::vector<std::wstring>& fields, hs::ClassID attributeClass);
void TakeObjectField(hs::AttributeBossList& list, std::vector<std::wstring>& fields, hs::ClassID attributeClass);
void TakePairField(hs::AttributeBossList& list, std::vector<std::wstring>& fields, hs::ClassID attributeClass);
void TakeColourField(hs::AttributeBossList& list, std::vector<std::wstring>& fields, hs::ClassID attributeClass,
                     const VyAttributes& resolver);
void TakeGradientField(hs::AttributeBossList& list, std::vector<std::wstring>& fields, hs::ClassID attributeClass);

}  // namespace VyTableFields
