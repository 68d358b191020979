// The fonts a document uses (0x3E02, persistent).
//
// Stored form: uint32 font count; per font its name (host string) and whether it is missing
// (bool16).

#include "host/documents/IDocument.h"
#include "host/documents/IUsedFontList.h"
#include "host/fonts/IFontFamily.h"
#include "host/fonts/IFontGroupList.h"
#include "host/fonts/detail/FontSource.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/streams/IPMStream.h"

#include <algorithm>
#include <vector>

namespace hs {

namespace {

// Joins two sources: the declared fonts, which are stored, and the families of the workspace's
// font groups, which are worked out again on each query. Counting and naming must walk both in the
// same order with the same filter, or indexes would not match the count.
class UsedFontList final : public CPMUnknown<IUsedFontList> {
public:
  explicit UsedFontList(IPMUnknown* boss) : CPMUnknown(boss) {}

  int32 GetFontCount(FontFilter filter) const override {
    int32 count = 0;
    // The condition groups as (not filtering, or missing) ? 1 : 0, so the missing filter adds 1
    // just for fonts marked missing.
    for (const Font& font : fonts_) count += filter != kMissingFonts || font.missing != kFalse ? 1 : 0;
    for (const PMString& family : UndeclaredFamilies()) {
      count += filter != kMissingFonts || !fonts::FontSource::Shared().IsInstalled(family.GetUTF8String()) ? 1 : 0;
    }
    return count;
  }

  PMString GetFontName(FontFilter filter, int32 index) const override {
    for (const Font& font : fonts_) {
      if (filter == kMissingFonts && font.missing == kFalse) continue;
      // The index drops only for fonts that pass the filter. With A present and B missing
      // declared, and C an undeclared family that is not installed, missing index 1 skips A, falls
      // to 0 at B and returns C. A negative index never meets 0 and ends at the empty name.
      if (index-- == 0) return font.name;
    }
    for (const PMString& family : UndeclaredFamilies()) {
      if (filter == kMissingFonts && fonts::FontSource::Shared().IsInstalled(family.GetUTF8String())) continue;
      if (index-- == 0) return family;
    }
    return PMString();
  }

  void AddFont(const PMString& name, bool16 missing) override {
    PreDirty();
    // Names are compared whole, and a second declaration updates the flag in place, so the font
    // keeps its position.
    auto it = std::find_if(fonts_.begin(), fonts_.end(), [&](const Font& f) { return f.name == name; });
    if (it == fonts_.end()) {
      fonts_.push_back({name, missing != kFalse ? kTrue : kFalse});
      return;
    }
    it->missing = missing != kFalse ? kTrue : kFalse;
  }

  bool16 IsFontMissing(const PMString& name) const override {
    const auto declared = std::find_if(fonts_.begin(), fonts_.end(), [&](const Font& f) { return f.name == name; });
    // A declaration wins over the machine: a font declared missing stays missing even when it is
    // installed.
    if (declared != fonts_.end()) return declared->missing;
    // Asked before the families are gathered, which saves walking the font groups for an installed
    // font. A name that is neither declared nor used by the document ends up as not missing.
    if (fonts::FontSource::Shared().IsInstalled(name.GetUTF8String())) return kFalse;
    const std::vector<PMString> families = UndeclaredFamilies();
    return std::find(families.begin(), families.end(), name) != families.end() ? kTrue : kFalse;
  }

  void ReadWrite(IPMStream* stream, ImplementationID) {
    uint32 count = static_cast<uint32>(fonts_.size());
    // The same call writes the size or replaces it with the stored count, so it must come before
    // the direction is tested.
    stream->XferUInt32(count);
    if (stream->IsWriting()) {
      for (Font& font : fonts_) {
        stream->XferString(font.name);
        stream->XferBool(font.missing);
      }
      return;
    }
    fonts_.clear();
    for (uint32 i = 0; i < count && stream->GetStreamState() == kStreamStateGood; ++i) {
      Font font;
      stream->XferString(font.name);
      stream->XferBool(font.missing);
      // A font cut off by the end of the data is not kept.
      if (stream->GetStreamState() == kStreamStateGood) fonts_.push_back(std::move(font));
    }
  }

private:
  // The families of the document's font group list that no declaration names.
  std::vector<PMString> UndeclaredFamilies() const {
    std::vector<PMString> families;
    InterfacePtr<IDocument> document(this, IID_IDOCUMENT);
    InterfacePtr<IFontGroupList> groups(document ? document->GetDocWorkSpace() : UIDRef(), IID_IFONTGROUPLIST);
    // The group list is tested in the loop condition, so a document without one yields no
    // families.
    for (int32 i = 0; groups && i < groups->GetFamilyCount(); ++i) {
      InterfacePtr<IFontFamily> family(UIDRef(hs::GetDataBase(groups.get()), groups->GetNthFamilyUID(i)), IID_IFONTFAMILY);
      // Entries that give no family object, or one without a name, are skipped, as they could not
      // be listed by name.
      if (!family || family->GetFamilyName().IsEmpty()) continue;
      const PMString name = family->GetFamilyName();
      if (std::none_of(fonts_.begin(), fonts_.end(), [&](const Font& f) { return f.name == name; })) families.push_back(name);
    }
    return families;
  }

  struct Font {
    PMString name;
    bool16 missing = kFalse;
  };

  std::vector<Font> fonts_;
};

}  // namespace

HS_REGISTER_PERSISTENT_IMPLEMENTATION(UsedFontList, kUsedFontListImpl);

}  // namespace hs
