/*
 * Finds an attribute class in a constant table and, through the value interface its entry names,
 * creates, describes or compares attributes without a case per class. The calls that take an
 * attribute class look up the entry first; VisitValueInterface then turns the runtime interface
 * number into a compile-time type, and a template for that type does the work. IID_ITEXTATTRINT is
 * handled through IIntData, which is not in the type list, so it is branched off before each
 * visit. No mutable state is shared, so the calls need no set order. A new value type must fit the
 * interface list, the implementation list, DefaultValue and AppendText.
 */
#include "host/textattrs/AttrCatalogue.h"

#include "host/commands/data/IIntData.h"
#include "host/fonts/IFontFamily.h"
#include "host/objects/ObjectModel.h"
#include "host/styles/StyleIDs.h"
#include "host/swatches/INamedObject.h"
#include "host/swatches/SwatchIDs.h"
#include "host/text/ILanguage.h"
#include "host/text/TextIDs.h"
#include "host/textattrs/ITextAttrValue.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace hs {

namespace {

// Static and constant, so the span and the entry pointers handed out below stay valid for the
// whole run and callers have nothing to free.
constexpr AttrCatalogueEntry kCatalogue[] = {
#include "host/textattrs/attr-catalogue.inc"
};

// Every generic value interface with its implementation.
using ValueInterfaces =
    std::tuple<ITextAttrUID, ITextAttrBoolean, ITextAttrClassID, ITextAttrTabs, ITextAttrRealNumber, ITextAttrInt16,
               ITextAttrString, ITextAttrAlignment, ITextAttrHyphenMode, ITextAttrCapitalMode, ITextAttrFontStyle,
               ITextAttrKeepMode, ITextAttrPositionMode, ITextAttrUnderlineMode, ITextAttrRuleWidth,
               ITextAttrGridAlignment, ITextAttrInt64, ITextAttrBool, ITextAttrOTFeatureList, ITextAttrClassIDRef,
               ITextAttrListType, ITextAttrBulletChar, ITableAttrRealNumber, ITableAttrEnum, ITableAttrInt32,
               ITableAttrBoolean, ITableAttrIntPair, ITableAttrUID, ITableAttrGradient>;
// Runs parallel to ValueInterfaces: the place a visit reports is the index here, so ITextAttrTabs
// at place 3 gives kTextAttrTabsImpl. Add, remove or move an entry in both lists together.
constexpr ImplementationID kValueImpls[] = {
    kTextAttrUIDImpl,          kTextAttrBooleanImpl,     kTextAttrClassIDImpl,       kTextAttrTabsImpl,
    kTextAttrRealNumberImpl,   kTextAttrInt16Impl,       kTextAttrStringImpl,        kTextAttrAlignmentImpl,
    kTextAttrHyphenModeImpl,   kTextAttrCapitalModeImpl, kTextAttrFontStyleImpl,     kTextAttrKeepModeImpl,
    kTextAttrPositionModeImpl, kTextAttrUnderlineModeImpl, kTextAttrRuleWidthImpl,   kTextAttrGridAlignmentImpl,
    kTextAttrInt64Impl,        kTextAttrBoolImpl,        kTextAttrOTFeatureListImpl, kTextAttrClassIDRefImpl,
    kTextAttrListTypeImpl,     kTextAttrBulletCharImpl,  kTableAttrRealNumberImpl,   kTableAttrEnumImpl,
    kTableAttrInt32Impl,       kTableAttrBooleanImpl,    kTableAttrIntPairImpl,      kTableAttrUIDImpl,
    kTableAttrGradientImpl};
// Catches a difference in length but not in order: two entries swapped in one list still compile
// and pair interfaces with the wrong implementations.
static_assert(std::size(kValueImpls) == std::tuple_size_v<ValueInterfaces>);

// Calls visit.template operator()<I>(n) for the generic value interface I with the number iid,
// n its place in ValueInterfaces; false when no generic interface has it.
template <class Visit, std::size_t... N>
bool VisitValueInterface(PMIID iid, Visit&& visit, std::index_sequence<N...>) {
  // The fold over || stops at the first match, so visit runs at most once. The comma with true
  // makes a match count whatever visit returns. Without a match visit is not called, and the
  // result the caller preset stands.
  return ((std::tuple_element_t<N, ValueInterfaces>::kDefaultIID == iid
               ? (visit.template operator()<std::tuple_element_t<N, ValueInterfaces>>(N), true)
               : false) ||
          ...);
}
template <class Visit>
bool VisitValueInterface(PMIID iid, Visit&& visit) {
  return VisitValueInterface(iid, visit, std::make_index_sequence<std::tuple_size_v<ValueInterfaces>>());
}

template <class T>
T DefaultValue(const AttrCatalogueEntry& entry) {
  if constexpr (std::is_arithmetic_v<T>) {
    // Integer types drop a fraction, and a bool becomes true for any number but zero.
    return static_cast<T>(entry.number);
  } else if constexpr (std::is_same_v<T, ClassID>) {
    // A double holds every 32-bit number exactly, so the id survives the trip through the table.
    // The number must lie in the uint32 range, as converting a double outside it is undefined.
    return ClassID(static_cast<uint32>(entry.number));
  } else if constexpr (std::is_same_v<T, PMString>) {
    return PMString(entry.text);
  } else if constexpr (std::is_same_v<T, BulletChar>) {
    // The entry's number becomes the code and the kind is 0, so 8226 gives BulletChar{0, 8226}.
    return BulletChar{0, static_cast<int32>(entry.number)};
  } else {
    return T{};
  }
}

// The order of the arguments matters for UIDs: only the second one is looked up in referenceDb, so
// the second attribute must be the one whose UIDs belong to that database.
template <class I>
bool ValuesMatch(const IPMUnknown* first, const IPMUnknown* second, IDataBase* referenceDb) {
  InterfacePtr<I> a(first, I::kDefaultIID);
  InterfacePtr<I> b(second, I::kDefaultIID);
  if (!a || !b) return false;
  using T = typename I::ValueType;
  if constexpr (std::is_same_v<T, PMReal>) {
    // The tolerance is absolute, not relative: 12 and 12.000000001 match, 12 and 12.0001 do not.
    return std::fabs(a->Get() - b->Get()) < 1e-8;
  } else if constexpr (std::is_same_v<I, ITextAttrUID> || std::is_same_v<I, ITableAttrUID>) {
    // Two unset references match without a database, so this test must come before the one that
    // rejects a null referenceDb.
    if (a->Get() == kInvalidUID && b->Get() == kInvalidUID) return true;
    if (!referenceDb || b->Get() == kInvalidUID) return false;
    InterfacePtr<IPMUnknown> named(UIDRef(referenceDb, b->Get()), IID_INAMEDOBJECT);
    return named != nullptr;
  } else {
    return a->Get() == b->Get();
  }
}

// The name of the object the UID names in the database: a named object (swatch, style, ...), a
// language or a font family; empty for no such object.
PMString ReferentName(IDataBase* db, UID uid) {
  if (!db || uid == kInvalidUID) return PMString();
  const UIDRef ref(db, uid);
  // The first interface the object answers decides, even when the name it gives is empty.
  if (InterfacePtr<INamedObject> named(ref, IID_INAMEDOBJECT); named) return named->GetName();
  if (InterfacePtr<ILanguage> language(ref, IID_ILANGUAGE); language) return language->GetName();
  if (InterfacePtr<IFontFamily> family(ref, IID_IFONTFAMILY); family) return family->GetFamilyName();
  return PMString();
}

// For example 12.3456789 is scaled to 12345678.9, rounded to 12345679 and shown as 12.345679.
void AppendText(PMString& out, double number) {
  // As shown: to a millionth, so that values equal as shown give equal texts.
  out.AppendNumber(std::round(number * 1e6) / 1e6, -1, kFalse, kFalse);
}
// An exact match for every integer type, which keeps integers from converting to double and taking
// the overload above.
template <class Integer>
  requires std::is_integral_v<Integer>
void AppendText(PMString& out, Integer number) {
  out.Append(std::to_string(number));
}
// The quotes keep an empty text apart from the empty result that stands for no value. Quotes
// inside the text are not escaped.
void AppendText(PMString& out, const PMString& text) {
  out.Append(std::string_view("\""));
  out.Append(text);
  out.Append(std::string_view("\""));
}
void AppendText(PMString& out, ClassID id) { out.Append(ToHex(id)); }
void AppendText(PMString& out, const Int64Halves& v) {
  AppendText(out, v.high);
  out.Append(std::string_view(":"));
  AppendText(out, v.low);
}
void AppendText(PMString& out, const OneOTFeature& v) {
  out.Append(std::string_view(v.tag.data(), v.tag.size()));
  out.Append(std::string_view("="));
  AppendText(out, v.value);
}
void AppendText(PMString& out, const BulletChar& v) {
  AppendText(out, v.kind);
  out.Append(std::string_view(":"));
  AppendText(out, v.code);
}
void AppendText(PMString& out, const IntPair& v) {
  AppendText(out, v.first);
  out.Append(std::string_view(" "));
  AppendText(out, v.second);
}
void AppendText(PMString& out, const GradientGeometry& v) {
  AppendText(out, v.x);
  for (PMReal value : {v.y, v.values[0], v.values[1], v.values[2], v.values[3]}) {
    out.Append(std::string_view(" "));
    AppendText(out, value);
  }
}
void AppendText(PMString& out, const TabStop& v) {
  AppendText(out, v.GetPosition());
  out.Append(std::string_view(" "));
  AppendText(out, v.GetAlignment());
  out.Append(std::string_view(" "));
  AppendText(out, PMString::FromUTF16(v.GetLeader()));
  out.Append(std::string_view(" "));
  // Shown as the character's code number, unlike the leader, which is shown as quoted text.
  AppendText(out, static_cast<uint32>(v.GetAlignToChar()));
  out.Append(std::string_view(" "));
  AppendText(out, v.GetExtra());
}
// The AppendText overload for Entry must be declared above this template: argument-dependent
// lookup does not reach into the unnamed namespace, so a later one would not be found. Two entries
// a and b give [a; b], an empty list gives [].
template <class Entry>
void AppendEntries(PMString& out, int32 count, const auto& at) {
  out.Append(std::string_view("["));
  for (int32 i = 0; i < count; ++i) {
    if (i > 0) out.Append(std::string_view("; "));
    AppendText(out, static_cast<const Entry&>(at(i)));
  }
  out.Append(std::string_view("]"));
}
void AppendText(PMString& out, const TabStopTable& v) {
  AppendEntries<TabStop>(out, v.size(), [&v](int32 i) -> const TabStop& { return v[i]; });
}
void AppendText(PMString& out, const std::vector<OneOTFeature>& v) {
  AppendEntries<OneOTFeature>(out, static_cast<int32>(v.size()),
                              [&v](int32 i) -> const OneOTFeature& { return v[static_cast<std::size_t>(i)]; });
}

// Needs an AppendText overload above it for each non-UID value type, for the same lookup reason as
// AppendEntries. UIDs go to ReferentName instead, so their names come out without quotes.
template <class I>
PMString DescribeValue(const IPMUnknown* attribute, IDataBase* db) {
  InterfacePtr<I> value(attribute, I::kDefaultIID);
  if (!value) return PMString();
  if constexpr (std::is_same_v<I, ITextAttrUID> || std::is_same_v<I, ITableAttrUID>) {
    return ReferentName(db, value->Get());
  } else {
    PMString text;
    AppendText(text, value->Get());
    return text;
  }
}

}  // namespace

std::span<const AttrCatalogueEntry> GetAttrCatalogue() { return kCatalogue; }

const AttrCatalogueEntry* FindAttrCatalogueEntry(ClassID attributeClass) {
  for (const AttrCatalogueEntry& entry : kCatalogue)
    if (entry.attributeClass == attributeClass.Get()) return &entry;
  return nullptr;
}

ImplementationID GetAttrValueImpl(PMIID valueIID) {
  if (valueIID == IID_ITEXTATTRINT) return kTextAttrIntImpl;
  ImplementationID found = kInvalidImpl;
  VisitValueInterface(valueIID, [&]<class I>(std::size_t n) { found = kValueImpls[n]; });
  return found;
}

// Asks for the object by its value interface, then sets the default through that same interface.
// If the entry's interface is neither the integer one nor in ValueInterfaces, the attribute is
// returned as created, with no value set.
InterfacePtr<IPMUnknown> NewDefaultAttribute(ClassID attributeClass) {
  const AttrCatalogueEntry* entry = FindAttrCatalogueEntry(attributeClass);
  if (!entry) return {};
  const PMIID iid(entry->valueIID);
  InterfacePtr<IPMUnknown> attribute(CreateObject(attributeClass, iid));
  if (!attribute) return {};
  if (iid == IID_ITEXTATTRINT) {
    InterfacePtr<IIntData> value(attribute, IID_ITEXTATTRINT);
    if (value) value->Set(static_cast<int32>(entry->number));
    return attribute;
  }
  VisitValueInterface(iid, [&]<class I>(std::size_t) {
    InterfacePtr<I> value(attribute, I::kDefaultIID);
    if (value) value->Set(DefaultValue<typename I::ValueType>(*entry));
  });
  return attribute;
}

PMString DescribeAttributeValue(const IPMUnknown* attribute, ClassID attributeClass, IDataBase* db) {
  const AttrCatalogueEntry* entry = FindAttrCatalogueEntry(attributeClass);
  if (!entry || !attribute) return PMString();
  const PMIID iid(entry->valueIID);
  if (iid == IID_ITEXTATTRINT) {
    InterfacePtr<IIntData> value(attribute, IID_ITEXTATTRINT);
    PMString text;
    if (value) AppendText(text, value->Get());
    return text;
  }
  PMString text;
  // An interface the visit does not know leaves the text empty, the same answer as for a missing
  // value.
  VisitValueInterface(iid, [&]<class I>(std::size_t) { text = DescribeValue<I>(attribute, db); });
  return text;
}

bool16 AttributeValuesMatch(const IPMUnknown* first, const IPMUnknown* second, ClassID attributeClass,
                            IDataBase* referenceDb) {
  const AttrCatalogueEntry* entry = FindAttrCatalogueEntry(attributeClass);
  if (!entry || !first || !second) return kFalse;
  const PMIID iid(entry->valueIID);
  if (iid == IID_ITEXTATTRINT) {
    InterfacePtr<IIntData> a(first, IID_ITEXTATTRINT);
    InterfacePtr<IIntData> b(second, IID_ITEXTATTRINT);
    // Both pointers are tested before either is read, so an attribute without the interface gives
    // kFalse.
    return a && b && a->Get() == b->Get() ? kTrue : kFalse;
  }
  bool match = false;
  VisitValueInterface(iid, [&]<class I>(std::size_t) { match = ValuesMatch<I>(first, second, referenceDb); });
  return match ? kTrue : kFalse;
}

}  // namespace hs
