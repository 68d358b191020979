#include "host/textattrs/AttrCatalogue.h"

#include "host/commands/data/IIntData.h"
#include "host/objects/ObjectModel.h"
#include "host/styles/StyleIDs.h"
#include "host/swatches/SwatchIDs.h"
#include "host/text/TextIDs.h"
#include "host/textattrs/ITextAttrValue.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <type_traits>
#include <vector>

namespace hs {

namespace {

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
constexpr ImplementationID kValueImpls[] = {
    kTextAttrUIDImpl,          kTextAttrBooleanImpl,     kTextAttrClassIDImpl,       kTextAttrTabsImpl,
    kTextAttrRealNumberImpl,   kTextAttrInt16Impl,       kTextAttrStringImpl,        kTextAttrAlignmentImpl,
    kTextAttrHyphenModeImpl,   kTextAttrCapitalModeImpl, kTextAttrFontStyleImpl,     kTextAttrKeepModeImpl,
    kTextAttrPositionModeImpl, kTextAttrUnderlineModeImpl, kTextAttrRuleWidthImpl,   kTextAttrGridAlignmentImpl,
    kTextAttrInt64Impl,        kTextAttrBoolImpl,        kTextAttrOTFeatureListImpl, kTextAttrClassIDRefImpl,
    kTextAttrListTypeImpl,     kTextAttrBulletCharImpl,  kTableAttrRealNumberImpl,   kTableAttrEnumImpl,
    kTableAttrInt32Impl,       kTableAttrBooleanImpl,    kTableAttrIntPairImpl,      kTableAttrUIDImpl,
    kTableAttrGradientImpl};
static_assert(std::size(kValueImpls) == std::tuple_size_v<ValueInterfaces>);

// Calls visit.template operator()<I>(n) for the generic value interface I with the number iid,
// n its place in ValueInterfaces; false when no generic interface has it.
template <class Visit, std::size_t... N>
bool VisitValueInterface(PMIID iid, Visit&& visit, std::index_sequence<N...>) {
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
    return static_cast<T>(entry.number);
  } else if constexpr (std::is_same_v<T, ClassID>) {
    return ClassID(static_cast<uint32>(entry.number));
  } else if constexpr (std::is_same_v<T, PMString>) {
    return PMString(entry.text);
  } else if constexpr (std::is_same_v<T, BulletChar>) {
    return BulletChar{0, static_cast<int32>(entry.number)};
  } else {
    return T{};
  }
}

template <class I>
bool ValuesMatch(const IPMUnknown* first, const IPMUnknown* second, IDataBase* referenceDb) {
  InterfacePtr<I> a(first, I::kDefaultIID);
  InterfacePtr<I> b(second, I::kDefaultIID);
  if (!a || !b) return false;
  using T = typename I::ValueType;
  if constexpr (std::is_same_v<T, PMReal>) {
    return std::fabs(a->Get() - b->Get()) < 1e-8;
  } else if constexpr (std::is_same_v<I, ITextAttrUID> || std::is_same_v<I, ITableAttrUID>) {
    if (a->Get() == kInvalidUID && b->Get() == kInvalidUID) return true;
    if (!referenceDb || b->Get() == kInvalidUID) return false;
    InterfacePtr<IPMUnknown> named(UIDRef(referenceDb, b->Get()), IID_INAMEDOBJECT);
    return named != nullptr;
  } else {
    return a->Get() == b->Get();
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

bool16 AttributeValuesMatch(const IPMUnknown* first, const IPMUnknown* second, ClassID attributeClass,
                            IDataBase* referenceDb) {
  const AttrCatalogueEntry* entry = FindAttrCatalogueEntry(attributeClass);
  if (!entry || !first || !second) return kFalse;
  const PMIID iid(entry->valueIID);
  if (iid == IID_ITEXTATTRINT) {
    InterfacePtr<IIntData> a(first, IID_ITEXTATTRINT);
    InterfacePtr<IIntData> b(second, IID_ITEXTATTRINT);
    return a && b && a->Get() == b->Get() ? kTrue : kFalse;
  }
  bool match = false;
  VisitValueInterface(iid, [&]<class I>(std::size_t) { match = ValuesMatch<I>(first, second, referenceDb); });
  return match ? kTrue : kFalse;
}

}  // namespace hs
