/*
 * Answers two formatting questions from attributes and composed styles: the names of a font, and
 * the number text of a list paragraph. GetListNumber finds the paragraph's place by walking back
 * over the paragraphs before it, has FormatListNumber turn that count into roman, letter or arabic
 * digits, and appends a string from the style. Both lookups make their checks before writing an
 * output, so the caller's values stay as they were when kFalse comes back.
 */
#include "host/textattrs/detail/TextFormatUtils.h"

#include "host/commands/data/IIntData.h"
#include "host/fonts/IFontFamily.h"
#include "host/objects/InterfacePtr.h"
#include "host/styles/StyleIDs.h"
#include "host/text/ITextModel.h"
#include "host/textattrs/IComposedStyle.h"
#include "host/textattrs/IListStyle.h"
#include "host/textattrs/ITextAttrValue.h"
#include "host/textattrs/ITextScanner.h"
#include "host/textattrs/detail/StyleValue.h"

namespace hs::textattrs {

namespace {

constexpr uint32 kUpperRoman = 0x1A478;
constexpr uint32 kLowerRoman = 0x1A479;
constexpr uint32 kUpperLetters = 0x1A47A;
constexpr uint32 kLowerLetters = 0x1A47B;
constexpr int32 kNumberedList = 2;

std::string Roman(int32 number) {
  // The values must run from high to low with the subtractive pairs in between, because the
  // largest that fits is taken each time: 1994 becomes M, CM, XC, IV. Zero or less gives an empty
  // string.
  static constexpr std::pair<int32, const char*> kDigits[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"},
                                                               {90, "XC"},  {50, "L"},   {40, "XL"}, {10, "X"},   {9, "IX"},
                                                               {5, "V"},    {4, "IV"},   {1, "I"}};
  std::string out;
  for (const auto& [value, digits] : kDigits)
    for (; number >= value; number -= value) out += digits;
  return out;
}

// 1 a, 26 z, 27 aa, ... (bijective base 26).
std::string Letters(int32 number) {
  std::string out;
  // The last letter comes out first, so each one is put in front. For 28, 27 % 26 gives B, then 27
  // / 26 leaves 1, which gives A: AB.
  for (; number > 0; number = (number - 1) / 26) out.insert(out.begin(), static_cast<char>('A' + (number - 1) % 26));
  return out;
}

// A missing style or level attribute counts as level 0, so it matches an explicit level 0 in
// GetListNumber's walk.
int32 LevelOf(const IComposedStyle* style) {
  InterfacePtr<IIntData> level(style ? static_cast<IIntData*>(style->QueryAttribute(kTextAttrListLevelBoss, IID_ITEXTATTRINT)) : nullptr);
  return level ? level->Get() : 0;
}

}  // namespace

std::string FormatListNumber(ClassID format, int32 number) {
  const uint32 f = format.Get();
  // Roman stops at 3999. From 4000 on, and for zero or negative numbers in the roman and letter
  // formats, the arabic digits at the end are used.
  if (number > 0 && number < 4000 && (f == kUpperRoman || f == kLowerRoman)) {
    std::string roman = Roman(number);
    if (f == kLowerRoman)
      for (char& c : roman) c = static_cast<char>(c - 'A' + 'a');
    return roman;
  }
  if (number > 0 && (f == kUpperLetters || f == kLowerLetters)) {
    std::string letters = Letters(number);
    if (f == kLowerLetters)
      for (char& c : letters) c = static_cast<char>(c - 'A' + 'a');
    return letters;
  }
  return std::to_string(number);
}

bool16 GetFontNames(const IPMUnknown* familyAttribute, const IPMUnknown* styleAttribute, IDataBase* db, PMString* family,
                    PMString* style) {
  InterfacePtr<ITextAttrUID> familyValue(familyAttribute, IID_ITEXTATTRUID);
  InterfacePtr<ITextAttrFontStyle> styleValue(styleAttribute, IID_ITEXTATTRFONTSTYLE);
  if (!familyValue || !styleValue || !db) return kFalse;
  InterfacePtr<IFontFamily> named(UIDRef(db, familyValue->Get()), IID_IFONTFAMILY);
  if (!named) return kFalse;
  if (family) *family = named->GetFamilyName();
  if (style) *style = styleValue->Get();
  return kTrue;
}

bool16 GetListNumber(ITextScanner* scanner, int32 position, PMString* text, int32* count) {
  InterfacePtr<ITextModel> model(scanner, IID_ITEXTMODEL);
  IComposedStyle* style = scanner ? scanner->QueryStyleAt(position) : nullptr;
  InterfacePtr<IListStyle> list(style, IID_ILISTSTYLE);
  if (!model || !list || list->GetListType() != kNumberedList) return kFalse;
  const int32 level = LevelOf(style);
  int32 number = 1;
  // Position start - 1 lies in the paragraph before, and the walk ends at the first one that is
  // not numbered or has another level. With numbered paragraphs of one level starting at 0, 10 and
  // 25, position 30 steps from 25 to 10 to 0 and gives 3.
  for (int32 start = model->GetParagraphStart(position); start > 0;) {
    const int32 previous = model->GetParagraphStart(start - 1);
    IComposedStyle* above = scanner->QueryStyleAt(previous);
    InterfacePtr<IListStyle> aboveList(above, IID_ILISTSTYLE);
    if (!aboveList || aboveList->GetListType() != kNumberedList || LevelOf(above) != level) break;
    ++number;
    start = previous;
  }
  if (text) {
    *text = PMString(FormatListNumber(list->GetNumberingFormat(), number));
    text->Append(StyleValue<ITextAttrString>(style, 0x1A423));
  }
  if (count) *count = list->GetNumberingValue();
  return kTrue;
}

}  // namespace hs::textattrs
