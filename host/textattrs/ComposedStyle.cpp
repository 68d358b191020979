// The composed style of a text position and its composition facets. Every facet reads the
// resolved attributes of the style object it is bound on (IComposedStyle).

#include "host/fonts/IFontFamily.h"
#include "host/fonts/IFontMgr.h"
#include "host/fonts/IPMFont.h"
#include "host/commands/data/IIntData.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"
#include "host/session/ISession.h"
#include "host/styles/StyleIDs.h"
#include "host/text/AttributeBossList.h"
#include "host/textattrs/AttrCatalogue.h"
#include "host/textattrs/ICompositionStyle.h"
#include "host/textattrs/IGridAlignmentStyle.h"
#include "host/textattrs/IHyphenationStyle.h"
#include "host/textattrs/IListStyle.h"
#include "host/textattrs/ISpacingStyle.h"
#include "host/textattrs/IStyleFlags.h"
#include "host/textattrs/detail/StyleValue.h"

namespace hs {

namespace {

using textattrs::StyleValue;

// Holds the resolved attribute list and the database its UIDs belong to; every getter reads
// through QueryAttribute at the time of the call. Nothing is cached, so a new SetUp takes effect
// on the next read, here and in the facets.
class ComposedStyle final : public CPMUnknown<IComposedStyle> {
public:
  // Starts with an empty list rather than null, so QueryAttribute works before SetUp and answers
  // from the catalogue defaults.
  explicit ComposedStyle(IPMUnknown* boss) : CPMUnknown(boss), resolved_(std::make_shared<AttributeBossList>()) {}

  IPMUnknown* QueryAttribute(ClassID attributeClass, PMIID iid) const override {
    // Any null here leads on to the default, whether the class is unset or its attribute could not
    // answer iid.
    if (IPMUnknown* set = resolved_->QueryByClassID(attributeClass, iid)) return set;
    InterfacePtr<IPMUnknown> byDefault = NewDefaultAttribute(attributeClass);
    // The default attribute is a new object on each call. The reference from QueryInterface is the
    // caller's and keeps the object alive after byDefault lets go of its own.
    return byDefault ? byDefault->QueryInterface(iid) : nullptr;
  }
  std::shared_ptr<const AttributeBossList> GetResolvedAttributes() const override { return resolved_; }

  PMReal GetPointSize() const override { return StyleValue<ITextAttrRealNumber>(this, 0x1B03); }
  // The sign of the leading attribute is the switch: any negative value means auto, while 0 is a
  // real leading of zero.
  bool16 GetAutoLeading() const override { return StyleValue<ITextAttrRealNumber>(this, 0x1B1B) < 0.0 ? kTrue : kFalse; }
  PMReal GetLeading() const override {
    // With a point size of 12, a factor of 1.2 and a negative leading attribute this gives 14.4;
    // with a leading attribute of 15 it gives 15 and the factor is not read.
    return GetAutoLeading() ? GetPointSize() * GetAutoLeadingFactor() : StyleValue<ITextAttrRealNumber>(this, 0x1B1B);
  }
  PMReal GetAutoLeadingFactor() const override { return StyleValue<ITextAttrRealNumber>(this, 0x1B1A); }
  PMReal GetBaselineShift() const override { return StyleValue<ITextAttrRealNumber>(this, 0x1B10); }
  int32 GetPosition() const override { return StyleValue<ITextAttrPositionMode>(this, 0x1B3C); }
  int32 GetCapitalization() const override { return StyleValue<ITextAttrCapitalMode>(this, 0x1B11); }

  // Asks for the exact family and style with no fallback, so it can report 1 while QueryFont still
  // returns a face. With no family set and a style of Bold that the default font lacks, the status
  // is 1 and QueryFont goes on to the default font by name alone. The face is held only for the
  // test and released on return.
  int16 GetFontStatus() const override {
    InterfacePtr<IFontMgr> fonts(GetExecutionContextSession(), IID_IFONTMGR);
    if (!fonts) return 1;
    // No family set: the default font is the one in force.
    const PMString family = GetFontFamilyName();
    InterfacePtr<IPMFont> face(fonts->QueryFont(family.IsEmpty() ? fonts->GetDefaultFontName() : family, GetFontStyleName()));
    return face ? 0 : 1;
  }
  // Goes from the exact face to looser matches, and the order decides which face the text gets.
  // The pointer is returned raw because its reference passes to the caller.
  IPMFont* QueryFont() const override {
    InterfacePtr<IFontMgr> fonts(GetExecutionContextSession(), IID_IFONTMGR);
    if (!fonts) return nullptr;
    const PMString family = GetFontFamilyName();
    const PMString style = GetFontStyleName();
    if (IPMFont* face = fonts->QueryFont(family, style)) return face;
    // No family set: the default font; a family the machine lacks: its substitute.
    if (family.IsEmpty()) {
      if (IPMFont* face = fonts->QueryFont(fonts->GetDefaultFontName(), style)) return face;
      // Gives up the style but keeps the default font, the last step when no family is set.
      return fonts->QueryFont(fonts->GetDefaultFontName());
    }
    return fonts->QuerySubstitute(family, style);
  }
  // The attribute stores the family as a UID, which has a meaning only in db_, whereas the style
  // name is stored as text. An unset or unknown family gives an empty name, which the font methods
  // above take as a call for the default font.
  PMString GetFontFamilyName() const override {
    const UID family = StyleValue<ITextAttrUID>(this, 0x1B2B);
    InterfacePtr<IFontFamily> named(UIDRef(db_, family), IID_IFONTFAMILY);
    return named ? named->GetFamilyName() : PMString();
  }
  PMString GetFontStyleName() const override { return StyleValue<ITextAttrFontStyle>(this, 0x1B02); }
  int32 GetUnderlineMode() const override { return StyleValue<ITextAttrUnderlineMode>(this, 0x1B2A); }
  bool16 GetStrikethrough() const override { return StyleValue<ITextAttrBoolean>(this, 0x1B3D); }

  // Replaces list and database together, since the UIDs in the list are valid only in that
  // database. A null list becomes an empty one, which keeps resolved_ non-null for QueryAttribute.
  void SetUp(std::shared_ptr<const AttributeBossList> resolved, IDataBase* db) override {
    resolved_ = resolved ? std::move(resolved) : std::make_shared<AttributeBossList>();
    db_ = db;
  }

private:
  // Never null. Shared and read-only, so others can hold the same list while this style uses it.
  std::shared_ptr<const AttributeBossList> resolved_;
  // Not owned; it must outlive this style's use of it. Null until SetUp.
  IDataBase* db_ = nullptr;
};

// A facet of the composed style it is bound on.
template <class I>
class StyleFacet : public CPMUnknown<I> {
public:
  explicit StyleFacet(IPMUnknown* boss) : CPMUnknown<I>(boss) {}

protected:
  // Looks the composed style up on the facet's own object at each call, so a facet stores nothing
  // and cannot go stale after SetUp. V must be the value interface that the attribute class really
  // has.
  template <class V>
  typename V::ValueType Value(uint32 attributeClass) const {
    InterfacePtr<IComposedStyle> style(this, IID_ICOMPOSEDSTYLE);
    return StyleValue<V>(style.get(), attributeClass);
  }
};

// The attribute classes that make up one paragraph rule, so that one piece of code can serve the
// rule above and the rule below. The constants fill it by position: reordering the members without
// reordering the constants would read the wrong attributes.
struct RuleClasses {
  uint32 on, strokeType, widthMode, m1, m2, m3, m4;
};
// For the rule above, GetRule reads its switch from 0x1B5C and a, b and c from 0x1B50, 0x1B51 and
// 0x1B4F.
constexpr RuleClasses kRuleAbove{0x1B5C, 0x1B71, 0x1B52, 0x1B4D, 0x1B4F, 0x1B50, 0x1B51};
constexpr RuleClasses kRuleBelow{0x1B5D, 0x1B72, 0x1B59, 0x1B54, 0x1B56, 0x1B57, 0x1B58};

class CompositionStyle final : public StyleFacet<ICompositionStyle> {
public:
  using StyleFacet::StyleFacet;

  bool16 GetLigatures() const override { return Value<ITextAttrBoolean>(0x1B08); }
  bool16 GetNoBreak() const override { return Value<ITextAttrBoolean>(0x1B24); }
  int32 GetOTFeatureCount() const override { return static_cast<int32>(Value<ITextAttrOTFeatureList>(0x42AE).size()); }
  // Valid indexes run from 0 to GetOTFeatureCount() - 1. Each call fetches the whole list again,
  // so a loop over the tags reads the attribute once per tag. The feature's value is not part of
  // the result.
  std::string GetOTFeatureTag(int32 index) const override {
    const std::vector<OneOTFeature> features = Value<ITextAttrOTFeatureList>(0x42AE);
    if (index < 0 || index >= static_cast<int32>(features.size())) return {};
    const auto& tag = features[static_cast<std::size_t>(index)].tag;
    // Built from the array's bounds, because the tag is a fixed-size array and need not end in a
    // zero.
    return std::string(tag.begin(), tag.end());
  }
  int32 GetAlignment() const override { return Value<ITextAttrAlignment>(0x1B7E); }
  PMReal GetLeftIndent() const override { return Value<ITextAttrRealNumber>(0x1B16); }
  PMReal GetRightIndent() const override { return Value<ITextAttrRealNumber>(0x1B17); }
  PMReal GetFirstLineIndent() const override { return Value<ITextAttrRealNumber>(0x1B18); }
  PMReal GetLastLineIndent() const override { return Value<ITextAttrRealNumber>(0x1B65); }
  PMReal GetSpaceBefore() const override { return Value<ITextAttrRealNumber>(0x1B26); }
  PMReal GetSpaceAfter() const override { return Value<ITextAttrRealNumber>(0x1B27); }
  void GetDropCap(int16* characters, int16* lines) const override {
    // Either output may be null, and its attribute is then not read.
    if (characters) *characters = Value<ITextAttrInt16>(0x1B0D);
    if (lines) *lines = Value<ITextAttrInt16>(0x1B0E);
  }
  int32 GetBaselineGrid() const override { return Value<ITextAttrGridAlignment>(0x1B73); }

  // The measurements are filled in even when the rule is off; only the return value tells whether
  // it is on.
  bool16 GetRule(bool16 above, PMReal* a, PMReal* b, PMReal* c) const override {
    const RuleClasses& rule = above ? kRuleAbove : kRuleBelow;
    if (a) *a = Value<ITextAttrRealNumber>(rule.m3);
    if (b) *b = Value<ITextAttrRealNumber>(rule.m4);
    if (c) *c = Value<ITextAttrRealNumber>(rule.m2);
    return Value<ITextAttrBoolean>(rule.on);
  }
  void GetRuleDetails(bool16 above, UID* color, PMReal* d, bool16* overprint, PMReal* e, Int64Halves* strokeType,
                      UID* gapColor, PMReal* f, bool16* gapOverprint) const override {
    const RuleClasses& rule = above ? kRuleAbove : kRuleBelow;
    if (color) *color = kInvalidUID;
    if (d) *d = 0.0;
    if (overprint) *overprint = kFalse;
    // This and the stroke type are the only two outputs read from attributes; the others get fixed
    // values.
    if (e) *e = Value<ITextAttrRealNumber>(rule.m1);
    if (strokeType) *strokeType = Value<ITextAttrInt64>(rule.strokeType);
    if (gapColor) *gapColor = kInvalidUID;
    if (f) *f = 100.0;
    if (gapOverprint) *gapOverprint = kFalse;
  }
  int32 GetRuleWidthMode(bool16 above) const override { return Value<ITextAttrRuleWidth>((above ? kRuleAbove : kRuleBelow).widthMode); }
  bool16 GetBorderOn() const override { return kFalse; }
  UID GetBorderColor() const override { return kInvalidUID; }
  void GetBorderStrokeWeights(PMReal* top, PMReal* left, PMReal* bottom, PMReal* right) const override {
    for (PMReal* weight : {top, left, bottom, right})
      if (weight) *weight = 0.0;
  }

  // Each output is optional and read on its own. No setting is adjusted for another, so the line
  // counts are filled in even when allLines is true.
  void GetKeeps(int16* withNext, int16* firstLines, int16* lastLines, bool16* together, bool16* allLines) const override {
    if (withNext) *withNext = Value<ITextAttrInt16>(0x1B39);
    if (firstLines) *firstLines = Value<ITextAttrInt16>(0x1B3A);
    if (lastLines) *lastLines = Value<ITextAttrInt16>(0x1B3B);
    if (together) *together = Value<ITextAttrBoolean>(0x1B38);
    if (allLines) *allLines = Value<ITextAttrBoolean>(0x1B40);
  }
  TabStopTable GetTabStops() const override { return Value<ITextAttrTabs>(0x1B29); }
  int32 GetSingleWordJustification() const override { return Value<ITextAttrAlignment>(0x1B6B); }
};

class SpacingStyle final : public StyleFacet<ISpacingStyle> {
public:
  using StyleFacet::StyleFacet;
  void GetWordSpacing(PMReal* minimum, PMReal* desired, PMReal* maximum) const override {
    Three(0x1B2F, 0x1B2D, 0x1B2E, minimum, desired, maximum);
  }
  void GetLetterSpacing(PMReal* minimum, PMReal* desired, PMReal* maximum) const override {
    Three(0x1B32, 0x1B30, 0x1B31, minimum, desired, maximum);
  }
  void GetGlyphScaling(PMReal* minimum, PMReal* desired, PMReal* maximum) const override {
    Three(0x1B35, 0x1B33, 0x1B34, minimum, desired, maximum);
  }

private:
  // Takes the classes in the order of the outputs, which is not their numeric order: word spacing
  // passes 0x1B2F for the minimum, 0x1B2D for the desired value and 0x1B2E for the maximum.
  // Sorting the numbers at the call sites would mix the three up.
  void Three(uint32 a, uint32 b, uint32 c, PMReal* minimum, PMReal* desired, PMReal* maximum) const {
    if (minimum) *minimum = Value<ITextAttrRealNumber>(a);
    if (desired) *desired = Value<ITextAttrRealNumber>(b);
    if (maximum) *maximum = Value<ITextAttrRealNumber>(c);
  }
};

class HyphenationStyle final : public StyleFacet<IHyphenationStyle> {
public:
  using StyleFacet::StyleFacet;
  int32 GetHyphenate() const override { return Value<ITextAttrHyphenMode>(0x1B1F); }
  int16 GetMinWordLength() const override { return Value<ITextAttrInt16>(0x1B23); }
  int16 GetAfterFirst() const override { return Value<ITextAttrInt16>(0x1B20); }
  int16 GetBeforeLast() const override { return Value<ITextAttrInt16>(0x1B21); }
  int16 GetHyphenLimit() const override { return Value<ITextAttrInt16>(0x1B14); }
  PMReal GetZone() const override { return Value<ITextAttrRealNumber>(0x1B25); }
  bool16 GetHyphenateCapitalized() const override { return Value<ITextAttrBoolean>(0x1B22); }
  bool16 GetHyphenateLastWord() const override { return Value<ITextAttrBoolean>(0x1B68); }
  bool16 GetHyphenateAcrossColumns() const override { return Value<ITextAttrBoolean>(0x1B85); }
};

class GridAlignmentStyle final : public StyleFacet<IGridAlignmentStyle> {
public:
  using StyleFacet::StyleFacet;
  // Turns the switch into exactly 1 or 0.
  int32 GetValue1() const override { return Value<ITextAttrBool>(0x4266) ? 1 : 0; }
  int16 GetValue2() const override { return 0; }
};

class ListStyle final : public StyleFacet<IListStyle> {
public:
  using StyleFacet::StyleFacet;
  int32 GetListType() const override { return Value<ITextAttrListType>(0x1A401); }
  int32 GetListAlignment() const override { return 0; }
  void GetBulletChar(int32* kind, int32* code) const override {
    const BulletChar bullet = Value<ITextAttrBulletChar>(0x1A406);
    if (kind) *kind = bullet.kind;
    if (code) *code = bullet.code;
  }
  // The list type picks the attribute: type 2 reads 0x1A420, every other type reads 0x1A41F, so a
  // UID can come back even where no list is in force.
  UID GetCharStyle() const override { return Value<ITextAttrUID>(GetListType() == 2 ? 0x1A420 : 0x1A41F); }
  PMString GetBulletFontStyle() const override { return Value<ITextAttrFontStyle>(0x1A414); }
  UID GetBulletFontFamily() const override { return Value<ITextAttrUID>(0x1A413); }
  ClassID GetNumberingFormat() const override { return Value<ITextAttrClassIDRef>(0x1A40B); }
  // Reads the attribute through IIntData rather than Value, as the integer interface has no
  // generic value type. The cast relies on IID_ITEXTATTRINT being answered by an IIntData.
  // InterfacePtr takes over the reference QueryAttribute returns; a missing style or attribute
  // gives 0.
  int32 GetNumberingValue() const override {
    InterfacePtr<IComposedStyle> style(this, IID_ICOMPOSEDSTYLE);
    InterfacePtr<IIntData> value(style ? static_cast<IIntData*>(style->QueryAttribute(ClassID(0x1A407), IID_ITEXTATTRINT)) : nullptr);
    return value ? value->Get() : 0;
  }
};

class StyleFlags final : public CPMUnknown<IStyleFlags> {
public:
  explicit StyleFlags(IPMUnknown* boss) : CPMUnknown(boss) {}
  // Judges by the style name alone and uses only the style passed in, not the object it is bound
  // on. The whole name must match one of the three, so Bold Italic gives both flags but Semibold
  // Italic gives 0. A name in another language gives 0 too.
  int32 GetStyleFlags(const IComposedStyle* style) const override {
    if (!style) return 0;
    const PMString name = style->GetFontStyleName();
    if (name == PMString("Bold")) return kBold;
    if (name == PMString("Italic")) return kItalic;
    if (name == PMString("Bold Italic")) return kBold | kItalic;
    return 0;
  }
};

}  // namespace

// An object that binds one of the StyleFacet classes must bind ComposedStyle as well, because the
// facets get all their attribute values from it. StyleFlags has no such need, as its style comes
// in as an argument.
HS_REGISTER_IMPLEMENTATION(ComposedStyle, kComposedStyleImpl);
HS_REGISTER_IMPLEMENTATION(CompositionStyle, kCompositionStyleImpl);
HS_REGISTER_IMPLEMENTATION(SpacingStyle, kSpacingStyleImpl);
HS_REGISTER_IMPLEMENTATION(HyphenationStyle, kHyphenationStyleImpl);
HS_REGISTER_IMPLEMENTATION(GridAlignmentStyle, kGridAlignmentStyleImpl);
HS_REGISTER_IMPLEMENTATION(ListStyle, kListStyleImpl);
HS_REGISTER_IMPLEMENTATION(StyleFlags, kStyleFlagsImpl);

}  // namespace hs
