// The fonts a document uses (0x3E02, persistent).
//
// Stored form: uint32 font count; per font its name (host string) and whether it is missing
// (bool16).

#include "host/documents/IUsedFontList.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/streams/IPMStream.h"

#include <algorithm>
#include <vector>

namespace hs {

namespace {

class UsedFontList final : public CPMUnknown<IUsedFontList> {
public:
  explicit UsedFontList(IPMUnknown* boss) : CPMUnknown(boss) {}

  int32 GetFontCount(FontFilter filter) const override {
    if (filter != kMissingFonts) return static_cast<int32>(fonts_.size());
    return static_cast<int32>(std::count_if(fonts_.begin(), fonts_.end(), [](const Font& f) { return f.missing != kFalse; }));
  }

  void AddFont(const PMString& name, bool16 missing) override {
    PreDirty();
    auto it = std::find_if(fonts_.begin(), fonts_.end(), [&](const Font& f) { return f.name == name; });
    if (it == fonts_.end()) {
      fonts_.push_back({name, missing != kFalse ? kTrue : kFalse});
      return;
    }
    it->missing = missing != kFalse ? kTrue : kFalse;
  }

  bool16 IsFontMissing(const PMString& name) const override {
    return std::any_of(fonts_.begin(), fonts_.end(), [&](const Font& f) { return f.name == name && f.missing != kFalse; })
               ? kTrue
               : kFalse;
  }

  void ReadWrite(IPMStream* stream, ImplementationID) {
    uint32 count = static_cast<uint32>(fonts_.size());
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
      if (stream->GetStreamState() == kStreamStateGood) fonts_.push_back(std::move(font));
    }
  }

private:
  struct Font {
    PMString name;
    bool16 missing = kFalse;
  };

  std::vector<Font> fonts_;
};

}  // namespace

HS_REGISTER_PERSISTENT_IMPLEMENTATION(UsedFontList, kUsedFontListImpl);

}  // namespace hs
