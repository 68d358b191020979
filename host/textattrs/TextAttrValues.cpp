// The generic implementations of the attribute value interfaces: one persistent value each, so
// that attribute equality and the stored runs see it.
//
// Stored forms: the value's fields in order; a list as its uint32 count and then its entries.

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/streams/IPMStream.h"
#include "host/textattrs/ITextAttrValue.h"

#include <functional>

namespace hs {

namespace {

// A count read from a stream is believed only while the stream still gives bytes.
constexpr uint32 kMaxStoredAttrEntries = 100000;

// The overloads below serve both directions: the stream call writes the variable or overwrites it,
// depending on the stream's mode. Field order is therefore the stored format, and changing it
// makes existing data unreadable.
void XferAttrValue(IPMStream* s, UID& v) { s->XferUInt32(v); }
// Also the switches (bool16).
void XferAttrValue(IPMStream* s, int16& v) { s->XferInt16(v); }
void XferAttrValue(IPMStream* s, int32& v) { s->XferInt32(v); }
void XferAttrValue(IPMStream* s, PMReal& v) { s->XferReal(v); }
void XferAttrValue(IPMStream* s, PMString& v) { s->XferString(v); }
// The number goes through a local because the stream needs a plain uint32 to fill. When writing,
// the last assignment just puts the same ID back.
void XferAttrValue(IPMStream* s, ClassID& v) {
  uint32 raw = v.Get();
  s->XferUInt32(raw);
  v = ClassID(raw);
}
void XferAttrValue(IPMStream* s, Int64Halves& v) {
  s->XferUInt32(v.high);
  s->XferUInt32(v.low);
}
void XferAttrValue(IPMStream* s, BulletChar& v) {
  s->XferInt32(v.kind);
  s->XferInt32(v.code);
}
void XferAttrValue(IPMStream* s, IntPair& v) {
  s->XferInt32(v.first);
  s->XferInt32(v.second);
}
// Six reals in a row: x, y, then the four values in index order.
void XferAttrValue(IPMStream* s, GradientGeometry& v) {
  s->XferReal(v.x);
  s->XferReal(v.y);
  s->XferReal(v.values.data(), static_cast<int32>(v.values.size()));
}
// The tag travels as four single bytes, so its text order is kept.
void XferAttrValue(IPMStream* s, OneOTFeature& v) {
  s->XferByte(reinterpret_cast<uchar*>(v.tag.data()), 4);
  s->XferInt32(v.value);
}
// The fields are private, so they pass through locals. The leader is converted from UTF-16 to a
// PMString for the stream and back afterwards.
void XferAttrValue(IPMStream* s, TabStop& v) {
  PMReal position = v.GetPosition();
  int32 alignment = v.GetAlignment();
  PMString leader = PMString::FromUTF16(v.GetLeader());
  auto alignChar = static_cast<uint32>(v.GetAlignToChar());
  int16 extra = v.GetExtra();
  s->XferReal(position);
  s->XferInt32(alignment);
  s->XferString(leader);
  s->XferUInt32(alignChar);
  s->XferInt16(extra);
  // When writing, the stop is left untouched; only a read puts the locals back.
  if (!s->IsReading()) return;
  v.SetPosition(position);
  v.SetAlignment(alignment);
  // SetLeader applies its limit again, so a stored leader of 12 units comes back with at most 8.
  v.SetLeader(leader.GetUTF16());
  v.SetAlignToChar(static_cast<char32_t>(alignChar));
  v.SetExtra(extra);
}

// Moves the entries of a list whose count was already transferred. Writing takes each entry from
// at; reading builds a fresh one and hands it to add, so each caller decides how its container
// grows.
template <class Entry>
void XferAttrEntries(IPMStream* s, uint32 count, const std::function<Entry&(uint32)>& at, const std::function<void(const Entry&)>& add) {
  for (uint32 i = 0; i < count; ++i) {
    if (!s->IsReading()) {
      XferAttrValue(s, at(i));
      continue;
    }
    Entry entry;
    XferAttrValue(s, entry);
    // An entry is added only if the stream is still good after it. With a stored count of 5 and a
    // stream that fails in the third entry, the list ends with two, and a wrong count cannot keep
    // the loop running.
    if (s->GetStreamState() != kStreamStateGood) return;
    add(entry);
  }
}

// When reading, the old size in count is replaced by the stored one and the old entries are
// dropped first. A count above kMaxStoredAttrEntries leaves the list empty and its entries unread;
// exactly 100000 is still accepted.
void XferAttrValue(IPMStream* s, std::vector<OneOTFeature>& v) {
  uint32 count = static_cast<uint32>(v.size());
  s->XferUInt32(count);
  if (s->IsReading()) {
    v.clear();
    if (count > kMaxStoredAttrEntries) return;
  }
  XferAttrEntries<OneOTFeature>(
      s, count, [&v](uint32 i) -> OneOTFeature& { return v[i]; }, [&v](const OneOTFeature& f) { v.push_back(f); });
}

void XferAttrValue(IPMStream* s, TabStopTable& v) {
  uint32 count = static_cast<uint32>(v.size());
  s->XferUInt32(count);
  if (s->IsReading()) {
    v.Clear();
    if (count > kMaxStoredAttrEntries) return;
  }
  // The table gives only const access to its stops, but the transfer needs a non-const reference,
  // so writing works on copies. When reading, the table was just cleared and this stays empty.
  std::vector<TabStop> stops;
  for (int32 i = 0; i < v.size(); ++i) stops.push_back(v[i]);
  // Insert sorts by position while reading, so the table's order holds even if the stored order
  // differs. Stops at equal positions keep their stored order.
  XferAttrEntries<TabStop>(
      s, count, [&stops](uint32 i) -> TabStop& { return stops[i]; }, [&v](const TabStop& t) { v.Insert(t); });
}

template <class I>
class TextAttrValue : public CPMUnknown<I> {
public:
  using T = typename I::ValueType;
  explicit TextAttrValue(IPMUnknown* boss) : CPMUnknown<I>(boss) {}
  T Get() const override { return value_; }
  void Set(const T& value) override { value_ = value; }
  // Saves or loads the value depending on the stream's mode. The implementation ID is ignored
  // because the stored form depends on the type alone.
  void ReadWrite(IPMStream* stream, ImplementationID) { XferAttrValue(stream, value_); }

protected:
  // The braces make numbers start at zero and lists empty. Protected, so that the gradient class
  // can change single parts in place.
  T value_{};
};

// Adds the setters for parts of the geometry; Get, Set and the stored form are inherited, so a
// partial change is saved with the whole value.
class TableAttrGradient final : public TextAttrValue<ITableAttrGradient> {
public:
  using TextAttrValue::TextAttrValue;
  void SetPoint(PMReal x, PMReal y) override {
    value_.x = x;
    value_.y = y;
  }
  // The third to sixth values follow x and y, so their index is the ordinal less three: the third
  // is at 0, the sixth at 3.
  void SetThird(PMReal value) override { value_.values[0] = value; }
  void SetFourth(PMReal value) override { value_.values[1] = value; }
  void SetFifthAndSixth(PMReal fifth, PMReal sixth) override {
    value_.values[3] = sixth;
    value_.values[2] = fifth;
  }
};

}  // namespace

// Several interfaces share a value type, such as the int32 modes, but their differing interface
// numbers make them separate types, so each needs its own instantiation and implementation ID.
HS_REGISTER_PERSISTENT_IMPLEMENTATION(TextAttrValue<ITextAttrUID>, kTextAttrUIDImpl);
HS_REGISTER_PERSISTENT_IMPLEMENTATION(TextAttrValue<ITextAttrBoolean>, kTextAttrBooleanImpl);
HS_REGISTER_PERSISTENT_IMPLEMENTATION(TextAttrValue<ITextAttrClassID>, kTextAttrClassIDImpl);
HS_REGISTER_PERSISTENT_IMPLEMENTATION(TextAttrValue<ITextAttrTabs>, kTextAttrTabsImpl);
HS_REGISTER_PERSISTENT_IMPLEMENTATION(TextAttrValue<ITextAttrRealNumber>, kTextAttrRealNumberImpl);
HS_REGISTER_PERSISTENT_IMPLEMENTATION(TextAttrValue<ITextAttrInt16>, kTextAttrInt16Impl);
HS_REGISTER_PERSISTENT_IMPLEMENTATION(TextAttrValue<ITextAttrString>, kTextAttrStringImpl);
HS_REGISTER_PERSISTENT_IMPLEMENTATION(TextAttrValue<ITextAttrAlignment>, kTextAttrAlignmentImpl);
HS_REGISTER_PERSISTENT_IMPLEMENTATION(TextAttrValue<ITextAttrHyphenMode>, kTextAttrHyphenModeImpl);
HS_REGISTER_PERSISTENT_IMPLEMENTATION(TextAttrValue<ITextAttrCapitalMode>, kTextAttrCapitalModeImpl);
HS_REGISTER_PERSISTENT_IMPLEMENTATION(TextAttrValue<ITextAttrFontStyle>, kTextAttrFontStyleImpl);
HS_REGISTER_PERSISTENT_IMPLEMENTATION(TextAttrValue<ITextAttrKeepMode>, kTextAttrKeepModeImpl);
HS_REGISTER_PERSISTENT_IMPLEMENTATION(TextAttrValue<ITextAttrPositionMode>, kTextAttrPositionModeImpl);
HS_REGISTER_PERSISTENT_IMPLEMENTATION(TextAttrValue<ITextAttrUnderlineMode>, kTextAttrUnderlineModeImpl);
HS_REGISTER_PERSISTENT_IMPLEMENTATION(TextAttrValue<ITextAttrRuleWidth>, kTextAttrRuleWidthImpl);
HS_REGISTER_PERSISTENT_IMPLEMENTATION(TextAttrValue<ITextAttrGridAlignment>, kTextAttrGridAlignmentImpl);
HS_REGISTER_PERSISTENT_IMPLEMENTATION(TextAttrValue<ITextAttrInt64>, kTextAttrInt64Impl);
HS_REGISTER_PERSISTENT_IMPLEMENTATION(TextAttrValue<ITextAttrBool>, kTextAttrBoolImpl);
HS_REGISTER_PERSISTENT_IMPLEMENTATION(TextAttrValue<ITextAttrOTFeatureList>, kTextAttrOTFeatureListImpl);
HS_REGISTER_PERSISTENT_IMPLEMENTATION(TextAttrValue<ITextAttrClassIDRef>, kTextAttrClassIDRefImpl);
HS_REGISTER_PERSISTENT_IMPLEMENTATION(TextAttrValue<ITextAttrListType>, kTextAttrListTypeImpl);
HS_REGISTER_PERSISTENT_IMPLEMENTATION(TextAttrValue<ITextAttrBulletChar>, kTextAttrBulletCharImpl);
HS_REGISTER_PERSISTENT_IMPLEMENTATION(TextAttrValue<ITableAttrRealNumber>, kTableAttrRealNumberImpl);
HS_REGISTER_PERSISTENT_IMPLEMENTATION(TextAttrValue<ITableAttrEnum>, kTableAttrEnumImpl);
HS_REGISTER_PERSISTENT_IMPLEMENTATION(TextAttrValue<ITableAttrInt32>, kTableAttrInt32Impl);
HS_REGISTER_PERSISTENT_IMPLEMENTATION(TextAttrValue<ITableAttrBoolean>, kTableAttrBooleanImpl);
HS_REGISTER_PERSISTENT_IMPLEMENTATION(TextAttrValue<ITableAttrIntPair>, kTableAttrIntPairImpl);
HS_REGISTER_PERSISTENT_IMPLEMENTATION(TextAttrValue<ITableAttrUID>, kTableAttrUIDImpl);
// The gradient needs its derived class here: the plain template would leave the interface's extra
// setters pure virtual and could not be instantiated as an object.
HS_REGISTER_PERSISTENT_IMPLEMENTATION(TableAttrGradient, kTableAttrGradientImpl);

}  // namespace hs
