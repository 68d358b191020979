/*
 * Converts between host table attributes and colon-separated text, driven by a layout that lists
 * attribute classes and their kinds. Writing asks a query for each attribute and joins the
 * results, either giving up at the first gap or keeping its place. Reading turns fields into plain
 * values and then into host attributes, by fixed position or by consuming them from the front. The
 * Take functions offer the second way one attribute at a time. A new kind must be handled in
 * Width, ValueInterface, FieldText, ReadField and AddField alike, or text and attributes fall out
 * of step.
 */
#include "commonZi/TextAttributes/VyTableFields.h"

#include "commonZi/TextAttributes/VyAttrFields.h"
#include "commonZi/TextAttributes/VyAttributes.h"
#include "commonZi/ZiSwatchUtils.h"
#include "host/documents/IDocument.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/text/AttributeBossList.h"
#include "host/textattrs/ITextAttrValue.h"

#include <algorithm>
#include <numeric>
#include <typeinfo>

using namespace hs;

namespace {

// Gives the number of text fields of a kind, which writing and reading must agree on. The stroke
// layout gives 1+2+2+1+1+2+1+1 = 11.
std::size_t Width(VyTableFieldKind kind)
{
    switch (kind) {
    case VyTableFieldKind::Pair:
    case VyTableFieldKind::Colour:
        return 2;
    case VyTableFieldKind::Gradient:
        return 6;
    default:
        return 1;
    }
}

// Names the interface that holds the value of a kind. FieldText casts the query's result by the
// same pairing, so the two must change together.
PMIID ValueInterface(VyTableFieldKind kind)
{
    switch (kind) {
    case VyTableFieldKind::Real:
        return IID_ITABLEATTRREALNUMBER;
    case VyTableFieldKind::Integer:
        return IID_ITABLEATTRENUM;
    case VyTableFieldKind::Number:
        return IID_ITABLEATTRINT32;
    case VyTableFieldKind::Flag:
        return IID_ITABLEATTRBOOLEAN;
    case VyTableFieldKind::Pair:
        return IID_ITABLEATTRINTPAIR;
    case VyTableFieldKind::Colour:
    case VyTableFieldKind::Object:
        return IID_ITABLEATTRUID;
    case VyTableFieldKind::Gradient:
        return IID_ITABLEATTRGRADIENT;
    }
    // Reached only by a kind that is none of those listed.
    return IID_ITABLEATTRREALNUMBER;
}

template <class I>
typename I::ValueType Read(IPMUnknown* attribute)
{
    return static_cast<I*>(attribute)->Get();
}

std::wstring UIDText(UID uid)
{
    return VyAttrFields::IntText(static_cast<int32>(uid));
}

// The fields of one attribute; nothing when the host does not report it.
std::optional<std::wstring> FieldText(const VyTableFields::AttributeQuery& query, const VyTableField& field,
                                      IDocument* colourDocument)
{
    const InterfacePtr<IPMUnknown> attribute(query(field.attributeClass, ValueInterface(field.kind)));
    // The caller decides what a gap means: WriteAll gives up, WriteEach holds the place.
    if (!attribute)
        return std::nullopt;
    switch (field.kind) {
    case VyTableFieldKind::Real:
        return VyAttrFields::RealText(Read<ITableAttrRealNumber>(attribute.get()));
    case VyTableFieldKind::Integer:
        return VyAttrFields::IntText(Read<ITableAttrEnum>(attribute.get()));
    case VyTableFieldKind::Number:
        return VyAttrFields::IntText(Read<ITableAttrInt32>(attribute.get()));
    case VyTableFieldKind::Flag:
        return std::wstring(Read<ITableAttrBoolean>(attribute.get()) ? L"1" : L"0");
    case VyTableFieldKind::Pair: {
        const IntPair pair = Read<ITableAttrIntPair>(attribute.get());
        return VyAttrFields::IntText(pair.first) + L":" + VyAttrFields::IntText(pair.second);
    }
    case VyTableFieldKind::Colour: {
        const UID swatch = Read<ITableAttrUID>(attribute.get());
        // Without a document the swatch cannot be looked up; black fills the second field, so the
        // colour still takes two.
        const std::wstring colour = colourDocument ? SwatchToHexColor(swatch, GetUIDRef(colourDocument)) : L"#000000";
        return UIDText(swatch) + L":" + colour;
    }
    case VyTableFieldKind::Object:
        return UIDText(Read<ITableAttrUID>(attribute.get()));
    case VyTableFieldKind::Gradient: {
        const auto* gradient = static_cast<ITableAttrGradient*>(attribute.get());
        // The point and four values make the six fields that Width promises for a gradient.
        std::wstring text = VyAttrFields::RealText(gradient->GetX()) + L":" + VyAttrFields::RealText(gradient->GetY());
        for (int32 i = 0; i < 4; ++i)
            text += L":" + VyAttrFields::RealText(gradient->GetValue(i));
        return text;
    }
    }
    return std::nullopt;
}

// One attribute's value read from its fields, ready to be made.
struct FieldValue {
    // Set stores the value read, HostDefault makes the attribute without setting a value, and
    // LeftOut adds no attribute at all.
    enum class Use { Set, HostDefault, LeftOut };
    double real = 0.0;
    int32 number = 0;
    IntPair pair;
    GradientGeometry gradient;
    Use use = Use::Set;
};

FieldValue ReadColour(const std::wstring& uidText, const std::wstring& colour, const VyAttributes& resolver)
{
    FieldValue value;
    value.number = VyAttrFields::ReadInt(uidText);
    // The UID text selects one of three ways. With -1 the attribute keeps the value the host
    // creates it with, and 0 is stored as it is. Another number, such as 57 in "57:#FF0000", is
    // resolved together with its colour, and is left out when that gives 0. In the first two cases
    // the colour text is ignored.
    if (value.number == -1) {
        value.use = FieldValue::Use::HostDefault;
    } else if (value.number != 0) {
        value.number = static_cast<int32>(resolver.ResolveSwatch(uidText, colour));
        if (value.number == 0)
            value.use = FieldValue::Use::LeftOut;
    }
    return value;
}

// The fields are those of the kind, all there; the resolver is needed for colours only.
FieldValue ReadField(VyTableFieldKind kind, std::span<const std::wstring> texts, VyReadRule rule, const VyAttributes* resolver)
{
    FieldValue value;
    switch (kind) {
    case VyTableFieldKind::Real:
        value.real = VyAttrFields::ReadReal(texts[0]);
        break;
    case VyTableFieldKind::Integer:
    case VyTableFieldKind::Number:
    case VyTableFieldKind::Object:
        value.number = VyAttrFields::ReadInt(texts[0]);
        break;
    case VyTableFieldKind::Flag:
        // The rules differ for numbers other than 0 and 1: "2" is off by position but on in turn.
        if (rule == VyReadRule::ByPosition)
            value.number = texts[0] == L"1" ? 1 : 0;
        else
            value.number = VyAttrFields::ReadInt(texts[0]) != 0 ? 1 : 0;
        break;
    case VyTableFieldKind::Pair:
        value.pair = {VyAttrFields::ReadInt(texts[0]), VyAttrFields::ReadInt(texts[1])};
        break;
    case VyTableFieldKind::Colour:
        // The pointer is dereferenced here, so a caller that reads a colour must pass a resolver;
        // the other Take functions pass null.
        return ReadColour(texts[0], texts[1], *resolver);
    case VyTableFieldKind::Gradient:
        value.gradient.x = VyAttrFields::ReadReal(texts[0]);
        value.gradient.y = VyAttrFields::ReadReal(texts[1]);
        // The first two texts are the point, so values 0 to 3 come from texts 2 to 5.
        for (std::size_t i = 0; i < 4; ++i)
            value.gradient.values[i] = VyAttrFields::ReadReal(texts[i + 2]);
        break;
    }
    return value;
}

bool AddGradient(AttributeBossList& list, ClassID attributeClass, const GradientGeometry& gradient)
{
    const InterfacePtr<ITableAttrGradient> attribute(
        static_cast<ITableAttrGradient*>(CreateObject(attributeClass, IID_ITABLEATTRGRADIENT)));
    if (!attribute)
        return false;
    // The point is fields one and two of the text, and the setters take fields three to six in the
    // same order.
    attribute->SetPoint(gradient.x, gradient.y);
    attribute->SetThird(gradient.values[0]);
    attribute->SetFourth(gradient.values[1]);
    attribute->SetFifthAndSixth(gradient.values[2], gradient.values[3]);
    list.ApplyAttribute(attribute.get(), 0);
    return true;
}

// Makes the attribute and adds it; false when it cannot be made. A colour left out adds nothing.
bool AddField(AttributeBossList& list, const VyTableField& field, const FieldValue& value)
{
    // Counts as success, so that reading by position goes on to the next attribute.
    if (value.use == FieldValue::Use::LeftOut)
        return true;
    if (value.use == FieldValue::Use::HostDefault) {
        const InterfacePtr<IPMUnknown> attribute(CreateObject(field.attributeClass, ValueInterface(field.kind)));
        // No setter is called, which is what leaves the host's initial value in place.
        if (attribute)
            list.ApplyAttribute(attribute.get(), 0);
        return attribute != nullptr;
    }
    const ClassID cls = field.attributeClass;
    switch (field.kind) {
    case VyTableFieldKind::Real:
        return VyAttrFields::Add<ITableAttrRealNumber>(list, cls, value.real);
    case VyTableFieldKind::Integer:
        return VyAttrFields::Add<ITableAttrEnum>(list, cls, value.number);
    case VyTableFieldKind::Number:
        return VyAttrFields::Add<ITableAttrInt32>(list, cls, value.number);
    case VyTableFieldKind::Flag:
        return VyAttrFields::Add<ITableAttrBoolean>(list, cls, value.number != 0 ? kTrue : kFalse);
    case VyTableFieldKind::Pair:
        return VyAttrFields::Add<ITableAttrIntPair>(list, cls, value.pair);
    case VyTableFieldKind::Colour:
    case VyTableFieldKind::Object:
        return VyAttrFields::Add<ITableAttrUID>(list, cls, static_cast<UID>(value.number));
    case VyTableFieldKind::Gradient:
        return AddGradient(list, cls, value.gradient);
    }
    return false;
}

bool ReadByPosition(const VyAttributes& resolver, const std::vector<std::wstring>& fields, VyTableLayout layout,
                    AttributeBossList& list, std::span<const std::size_t> order)
{
    // Works in two passes: the whole value is read before the first attribute is made, so a bad
    // field late in the text raises its exception with nothing created.
    std::vector<FieldValue> values;
    std::size_t at = 0;
    for (const VyTableField& field : layout) {
        const std::size_t width = Width(field.kind);
        // Too few fields raise an exception, while fields beyond the layout are ignored.
        if (at + width > fields.size())
            throw std::bad_cast();
        const std::span<const std::wstring> texts(fields.data() + at, width);
        // By position no field may be empty, not even the colour text beside a UID: "1::3" is
        // refused.
        if (std::any_of(texts.begin(), texts.end(), [](const std::wstring& text) { return text.empty(); }))
            throw std::bad_cast();
        values.push_back(ReadField(field.kind, texts, VyReadRule::ByPosition, &resolver));
        at += width;
    }
    // The order changes only when attributes are made, not which text belongs to them: {2, 0, 1}
    // makes the third entry first, still from its own value. Each index must be below the layout's
    // size, and an entry that a given order does not name is not made.
    std::vector<std::size_t> inLayoutOrder(layout.size());
    std::iota(inLayoutOrder.begin(), inLayoutOrder.end(), std::size_t{0});
    for (const std::size_t row : order.empty() ? std::span<const std::size_t>(inLayoutOrder) : order)
        if (!AddField(list, layout[row], values[row]))
            return false;
    return true;
}

// Takes the fields of one attribute read in turn from the front: none when the list is used up or
// the attribute's fields are empty (for a colour, its UID field).
std::optional<FieldValue> TakeField(std::vector<std::wstring>& fields, VyTableFieldKind kind, const VyAttributes* resolver)
{
    if (fields.empty())
        return std::nullopt;
    const std::size_t width = Width(kind);
    // A used-up list is a normal end, but a part of an attribute is not: one field left for a pair
    // raises std::bad_cast.
    if (fields.size() < width)
        throw std::bad_cast();
    const std::vector<std::wstring> texts(fields.begin(), fields.begin() + static_cast<std::ptrdiff_t>(width));
    // The fields are removed before they are checked for emptiness, so a skipped attribute still
    // gives up its full width and the next one starts at the right field.
    fields.erase(fields.begin(), fields.begin() + static_cast<std::ptrdiff_t>(width));
    // For a colour the UID alone decides, so ":#FF0000" is skipped.
    const std::size_t valueFields = kind == VyTableFieldKind::Colour ? 1 : width;
    const auto isEmpty = [](const std::wstring& text) { return text.empty(); };
    const auto empty =
        static_cast<std::size_t>(std::count_if(texts.begin(), texts.begin() + static_cast<std::ptrdiff_t>(valueFields), isEmpty));
    // For a pair, two empty fields mean that the attribute is absent, while "3:" has one of two
    // empty and raises std::bad_cast.
    if (empty == valueFields)
        return std::nullopt;
    if (empty != 0)
        throw std::bad_cast();
    return ReadField(kind, texts, VyReadRule::InTurn, resolver);
}

void TakeInTurn(AttributeBossList& list, std::vector<std::wstring>& fields, const VyTableField& field, const VyAttributes* resolver)
{
    // The result of AddField is dropped, so an attribute the host cannot make is passed over here,
    // whereas by position it fails the whole value.
    if (const std::optional<FieldValue> value = TakeField(fields, field.kind, resolver))
        AddField(list, field, *value);
}

}  // namespace

namespace VyTableFields {

// Fixes the text order of a stroke by member name, whatever the order of the members. The array is
// returned by value, so a caller that keeps a view of it must keep the array too.
std::array<VyTableField, 8> StrokeLayout(const VyStrokeClasses& c)
{
    return {{{c.weight, VyTableFieldKind::Real},
             {c.type, VyTableFieldKind::Pair},
             {c.colour, VyTableFieldKind::Colour},
             {c.tint, VyTableFieldKind::Real},
             {c.overprint, VyTableFieldKind::Flag},
             {c.gapColour, VyTableFieldKind::Colour},
             {c.gapTint, VyTableFieldKind::Real},
             {c.gapOverprint, VyTableFieldKind::Flag}}};
}

std::optional<std::wstring> WriteAll(const AttributeQuery& query, VyTableLayout layout, IDocument* colourDocument)
{
    std::wstring text;
    for (const VyTableField& field : layout) {
        const std::optional<std::wstring> fieldText = FieldText(query, field, colourDocument);
        // One missing attribute discards the text collected so far, so a partial value never
        // leaves this function.
        if (!fieldText)
            return std::nullopt;
        if (!text.empty())
            text += L':';
        text += *fieldText;
    }
    return text;
}

std::wstring WriteEach(const AttributeQuery& query, VyTableLayout layout, IDocument* colourDocument)
{
    std::wstring text;
    bool anyReported = false;
    for (std::size_t i = 0; i < layout.size(); ++i) {
        // The separator depends on the index and not on the text, because a missing first
        // attribute of width one leaves the text empty and its place would be lost.
        if (i > 0)
            text += L':';
        const std::optional<std::wstring> fieldText = FieldText(query, layout[i], colourDocument);
        anyReported = anyReported || fieldText.has_value();
        // A gap gets the colons inside its width: a missing colour before the integer 5 gives
        // "::5", which splits into two empty fields and "5".
        text += fieldText ? *fieldText : std::wstring(Width(layout[i].kind) - 1, L':');
    }
    // Without this a table that reports none of the attributes would yield a string of bare
    // colons.
    return anyReported ? text : std::wstring();
}

std::vector<std::wstring> SplitFields(const std::wstring& value)
{
    return VyAttrFields::Split(value);
}

bool ReadValue(const VyAttributes& resolver, const std::vector<std::wstring>& fields, VyTableLayout layout, VyReadRule rule,
               AttributeBossList& list, std::span<const std::size_t> order)
{
    // Attributes gather in a local list first, so a false return or an exception leaves the
    // caller's list as it was.
    AttributeBossList read;
    if (rule == VyReadRule::ByPosition) {
        if (!ReadByPosition(resolver, fields, layout, read, order))
            return false;
    } else {
        // Reading in turn erases from the front, so it needs its own copy. What remains after the
        // last entry is ignored, and the order argument has no effect on this path.
        std::vector<std::wstring> rest = fields;
        for (const VyTableField& field : layout)
            TakeInTurn(read, rest, field, &resolver);
    }
    list.ApplyAttributes(&read);
    return true;
}

// Like its siblings below, removes the attribute's fields from the caller's vector and adds
// straight to the caller's list. Calls must therefore follow the order of the text, and an
// exception leaves earlier additions in the list.
void TakeFlagField(AttributeBossList& list, std::vector<std::wstring>& fields, ClassID attributeClass)
{
    TakeInTurn(list, fields, {attributeClass, VyTableFieldKind::Flag}, nullptr);
}

void TakeNumberField(AttributeBossList& list, std::vector<std::wstring>& fields, ClassID attributeClass)
{
    TakeInTurn(list, fields, {attributeClass, VyTableFieldKind::Number}, nullptr);
}

// Reads an integer just as TakeNumberField does, but stores it through the enum interface; the
// attribute class decides which of the two fits.
void TakeEnumField(AttributeBossList& list, std::vector<std::wstring>& fields, ClassID attributeClass)
{
    TakeInTurn(list, fields, {attributeClass, VyTableFieldKind::Integer}, nullptr);
}

void TakeRealField(AttributeBossList& list, std::vector<std::wstring>& fields, ClassID attributeClass)
{
    TakeInTurn(list, fields, {attributeClass, VyTableFieldKind::Real}, nullptr);
}

// Stores the UID as read, without the swatch lookup that a colour gets.
void TakeObjectField(AttributeBossList& list, std::vector<std::wstring>& fields, ClassID attributeClass)
{
    TakeInTurn(list, fields, {attributeClass, VyTableFieldKind::Object}, nullptr);
}

void TakePairField(AttributeBossList& list, std::vector<std::wstring>& fields, ClassID attributeClass)
{
    TakeInTurn(list, fields, {attributeClass, VyTableFieldKind::Pair}, nullptr);
}

// Takes two fields, and is the one function of this group that needs a resolver, to turn the UID
// and colour into a swatch.
void TakeColourField(AttributeBossList& list, std::vector<std::wstring>& fields, ClassID attributeClass, const VyAttributes& resolver)
{
    TakeInTurn(list, fields, {attributeClass, VyTableFieldKind::Colour}, &resolver);
}

// Takes six fields at once; six empty ones skip the gradient, and a mix of empty and filled raises
// std::bad_cast.
void TakeGradientField(AttributeBossList& list, std::vector<std::wstring>& fields, ClassID attributeClass)
{
    TakeInTurn(list, fields, {attributeClass, VyTableFieldKind::Gradient}, nullptr);
}

}  // namespace VyTableFields
