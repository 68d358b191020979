// The pages of a document in page order and their page strings (0x52C).

#include "host/documents/IPageStructure.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/IPageList.h"
#include "host/layout/ISectionList.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/objects/InterfacePtr.h"

#include <string>

namespace hs {

namespace {

std::string Roman(int32 number) {
  // The values must fall from large to small, and the subtractive pairs are entries of their own,
  // so the loop below needs no special case for 4 or 9.
  static const std::pair<int32, const char*> kDigits[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"},
                                                         {90, "XC"},   {50, "L"},   {40, "XL"},  {10, "X"},   {9, "IX"},
                                                         {5, "V"},     {4, "IV"},   {1, "I"}};
  // Roman numerals have no zero or negatives; such numbers stay arabic.
  if (number <= 0) return std::to_string(number);
  std::string out;
  for (const auto& [value, digits] : kDigits) {
    // Takes each value as often as it fits: 1994 gives M, leaving 994, then CM, leaving 94, then
    // XC, leaving 4, then IV, so MCMXCIV.
    for (; number >= value; number -= value) out += digits;
  }
  return out;
}

std::string Lower(std::string text) {
  for (char& c : text) {
    // Leaves everything but A to Z alone, so the arabic digits Roman returns for zero or negative
    // numbers pass through unchanged.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

class PageList final : public CPMUnknown<IPageList> {
public:
  explicit PageList(IPMUnknown* boss) : CPMUnknown(boss) {}

  int32 GetPageCount() const override { return static_cast<int32>(Pages().size()); }

  UID GetNthPageUID(int32 index) const override { return layout::UIDAt(Pages(), index); }

  int32 GetPageIndex(UID page) const override { return layout::IndexOf(Pages(), page); }

  void GetPageString(UID page, PMString* string, bool16 includeSectionPrefix, bool16, int32, bool16) const override {
    if (!string) return;
    // Cleared before the lookup, so a page that is not in the document yields an empty string and
    // not the caller's old text.
    string->Clear();
    const int32 index = GetPageIndex(page);
    if (index < 0) return;
    // The section of the page: the last section whose first page comes at or before it.
    ISectionList::Section section;
    int32 sectionStart = 0;
    InterfacePtr<ISectionList> sections(fBoss, IID_ISECTIONLIST);
    for (int32 i = 0; sections && i < sections->GetSectionCount(); ++i) {
      const ISectionList::Section candidate = sections->GetNthSection(i);
      const int32 start = GetPageIndex(candidate.startPage);
      // A section whose first page is not found has index -1 and is skipped. Comparing with the
      // best start so far makes the result independent of the order of the list, and the equality
      // admits a section starting on page 0.
      if (start >= 0 && start <= index && start >= sectionStart) {
        section = candidate;
        sectionStart = start;
      }
    }
    // With sections starting at indexes 0 and 4, page index 6 takes the second; if that starts at
    // number 1, the page is 1 + (6 - 4) = 3. If no section matches, the default section counts
    // from the first page.
    const int32 number = section.startNumber + (index - sectionStart);
    std::string text = section.style == ISectionList::kArabic ? std::to_string(number) : Roman(number);
    if (section.style == ISectionList::kRomanLower) text = Lower(text);
    if (includeSectionPrefix) string->Append(section.prefix);
    string->Append(text);
    string->SetTranslatable(kFalse);
  }

private:
  // Asks the page structure on every call and keeps no copy, so indexes follow page changes at
  // once. Without a structure the list is empty.
  std::vector<UID> Pages() const {
    InterfacePtr<IPageStructure> structure(fBoss, IID_IPAGESTRUCTURE);
    return structure ? structure->GetPages() : std::vector<UID>();
  }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(PageList, kPageListImpl);

}  // namespace hs
