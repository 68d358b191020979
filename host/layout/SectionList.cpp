// The page-numbering sections of a document (persistent, on the document).
//
// Stored form: uint32 count; per section its first page's UID, start number (int32), style
// (int32) and prefix (string).

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/ISectionList.h"
#include "host/streams/IPMStream.h"

#include <algorithm>
#include <vector>

namespace hs {

namespace {

class SectionList final : public CPMUnknown<ISectionList> {
public:
  explicit SectionList(IPMUnknown* boss) : CPMUnknown(boss) {}

  void SetSection(const Section& section) override {
    PreDirty();
    // The first page identifies a section: setting one for a page that already starts a section
    // replaces it in place, otherwise it goes at the end. The list is therefore in order of
    // insertion, not of pages.
    auto same = std::find_if(sections_.begin(), sections_.end(),
                             [&](const Section& s) { return s.startPage == section.startPage; });
    if (same != sections_.end()) {
      *same = section;
    } else {
      sections_.push_back(section);
    }
  }

  int32 GetSectionCount() const override { return static_cast<int32>(sections_.size()); }

  Section GetNthSection(int32 index) const override {
    // An index out of range gives a default section.
    return index >= 0 && index < GetSectionCount() ? sections_[static_cast<std::size_t>(index)] : Section();
  }

  void ReadWrite(IPMStream* stream, ImplementationID) {
    uint32 count = static_cast<uint32>(sections_.size());
    stream->XferUInt32(count);
    // Writing must return here, since the code below empties the list to refill it.
    if (stream->IsWriting()) {
      for (Section& section : sections_) Transfer(stream, section);
      return;
    }
    sections_.clear();
    // The count comes from the stream, so the loop also stops once the stream fails.
    for (uint32 i = 0; i < count && stream->GetStreamState() == kStreamStateGood; ++i) {
      Section section;
      Transfer(stream, section);
      // A section cut off by a failure is dropped, while the complete ones before it stay.
      if (stream->GetStreamState() == kStreamStateGood) sections_.push_back(section);
    }
  }

private:
  static void Transfer(IPMStream* stream, Section& section) {
    int32 style = section.style;
    stream->XferUInt32(section.startPage);
    stream->XferInt32(section.startNumber);
    stream->XferInt32(style);
    stream->XferString(section.prefix);
    // A stored style other than the two roman ones is read as arabic, so the enum never holds an
    // unknown number.
    section.style = style == kRomanUpper ? kRomanUpper : style == kRomanLower ? kRomanLower : kArabic;
  }

  std::vector<Section> sections_;
};

}  // namespace

HS_REGISTER_PERSISTENT_IMPLEMENTATION(SectionList, kSectionListImpl);

}  // namespace hs
