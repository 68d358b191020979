// The stand-in's fonts: the font manager of the session, faces and their instances, font families
// and the font group lists of the workspaces, and the glyph utility.

#include "host/database/IDataBase.h"
#include "host/documents/IDocumentList.h"
#include "host/documents/IUsedFontList.h"
#include "host/fonts/IFontFamily.h"
#include "host/fonts/IFontGroupList.h"
#include "host/fonts/FontMetricsFixture.h"
#include "host/fonts/IFontInstance.h"
#include "host/fonts/IFontMgr.h"
#include "host/fonts/IGlyphUtils.h"
#include "host/fonts/IPMFont.h"
#include "host/fonts/detail/FontFace.h"
#include "host/fonts/detail/FontSource.h"
#include "host/journal/Journal.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/geometry/PMMatrix.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/session/IApplication.h"
#include "host/session/ISession.h"
#include "host/streams/IPMStream.h"

#include <array>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace hs {

namespace {

// A font name split into an installed family and a style ("Regular" when the name is the family
// alone): the longest leading run of words that names an installed family.
bool SplitFontName(const PMString& name, PMString* family, PMString* style) {
  // The whole name is tried first, then ever shorter heads. With only "Some Sans" installed, "Some
  // Sans Bold Italic" fails as a whole and as "Some Sans Bold", then splits into "Some Sans" and
  // "Bold Italic".
  const std::string text = name.GetUTF8String();
  if (fonts::FontSource::Shared().IsInstalled(text)) {
    *family = PMString(text);
    *style = PMString("Regular");
    return !text.empty();
  }
  // Stopping at position 0 keeps space - 1 from wrapping around, and a leading space never yields
  // an empty family.
  for (std::size_t space = text.rfind(' '); space != std::string::npos && space > 0;
       space = text.rfind(' ', space - 1)) {
    const std::string head = text.substr(0, space);
    // The first test skips a trailing space, which would leave an empty style.
    if (space + 1 < text.size() && fonts::FontSource::Shared().IsInstalled(head)) {
      *family = PMString(head);
      *style = PMString(text.substr(space + 1));
      return true;
    }
  }
  return false;
}

// True when an open document lists the font (by the name asked for, or by its family) as missing.
bool IsDeclaredMissing(const PMString& name, const PMString& family) {
  ISession* session = GetExecutionContextSession();
  // Without a session there are no documents to ask, so nothing counts as missing.
  if (!session) return false;
  InterfacePtr<IApplication> application(session->QueryApplication());
  InterfacePtr<IDocumentList> documents(application, IID_IDOCUMENTLIST);
  for (int32 i = 0; documents && i < documents->GetDocCount(); ++i) {
    InterfacePtr<IUsedFontList> fonts(documents->GetNthDocRef(i), IID_IUSEDFONTLIST);
    // One open document is enough: its entry hides the font from every caller of the font manager,
    // even if the font is installed.
    if (fonts && (fonts->IsFontMissing(name) || fonts->IsFontMissing(family))) return true;
  }
  return false;
}

// The vertical metrics a test set in place of the faces' own (ems); none by default.
std::optional<std::pair<PMReal, PMReal>>& FixtureVerticalMetrics() {
  // One value for the whole process. FontInstance looks it up at each call and keeps no copy, so
  // instances made earlier follow a change too.
  static std::optional<std::pair<PMReal, PMReal>> metrics;
  return metrics;
}

// Creates the font object, then gives it its names and face. The caller owns the returned
// reference and must release it. Null means the object could not be created; a font without a face
// is still returned, so callers that need one must test GetFace.
IPMFont* NewFont(const PMString& family, const PMString& style) {
  InterfacePtr<IPMFont> font(static_cast<IPMFont*>(CreateObject(kPMFontBoss, IID_IPMFONT)));
  if (font) font->SetUp(family, style);
  return font.forget();
}

// Finds fonts by full name or by family and style. Both QueryFont forms answer null for a font
// that is not installed, lacks the style or is declared missing; they never fall back to another
// font. Only QuerySubstitute does that, and it journals the replacement.
class FontMgr final : public CPMUnknown<IFontMgr> {
public:
  explicit FontMgr(IPMUnknown* boss) : CPMUnknown(boss) {}

  PMString GetDefaultFontName() const override { return PMString(fonts::FontSource::kDefaultFamily); }

  IPMFont* QueryFont(const PMString& name, int32, int32, PMReal, int32) const override {
    PMString family;
    PMString style;
    // The split must come first, since the later tests use the family and style it fills in. The
    // remaining parameters do not influence the result.
    if (!SplitFontName(name, &family, &style) || IsDeclaredMissing(name, family) ||
        !fonts::FontSource::Shared().HasStyle(family.GetUTF8String(), style.GetUTF8String())) {
      return nullptr;
    }
    return NewFont(family, style);
  }

  IPMFont* QueryFont(const PMString& family, const PMString& style) const override {
    // There is no full name here, so the family stands for both names in the missing test. An
    // empty style reaches HasStyle as it is and becomes "Regular" only for the font that is made.
    if (family.IsEmpty() || !fonts::FontSource::Shared().IsInstalled(family.GetUTF8String()) ||
        IsDeclaredMissing(family, family) ||
        !fonts::FontSource::Shared().HasStyle(family.GetUTF8String(), style.GetUTF8String())) {
      return nullptr;
    }
    return NewFont(family, style.IsEmpty() ? PMString("Regular") : style);
  }

  bool16 IsFontAvailable(const PMString& name, int32 flags) const override {
    // Makes a real font as a probe, so the answer agrees with QueryFont; the pointer releases it
    // on return.
    InterfacePtr<IPMFont> font(QueryFont(name, 0, flags, kFontMgrHinting, 0));
    return font ? kTrue : kFalse;
  }

  // Keeps the asked style but takes the default family, so the result reports the default family's
  // name, not the asked one. Null when that family has no face for the style.
  IPMFont* QuerySubstitute(const PMString& family, const PMString& style) const override {
    const PMString face = style.IsEmpty() ? PMString("Regular") : style;
    IPMFont* substitute = NewFont(GetDefaultFontName(), face);
    if (!substitute || !substitute->GetFace()) {
      // This is a raw owned pointer, so the font without a face has to be released by hand.
      if (substitute) substitute->Release();
      return nullptr;
    }
    std::string asked = family.GetUTF8String();
    if (!face.IsEmpty()) asked += " " + face.GetUTF8String();
    // Journals each family and style once per manager. An empty style was already replaced, so
    // asking for "Some Sans" with no style and with "Regular" gives one entry.
    if (reported_.insert(asked).second) {
      Journal::Write("font", "\"" + asked + "\" is missing: set in \"" + substitute->GetFace()->FamilyName() + " " +
                                 substitute->GetFace()->StyleName() + "\" (" + GetDefaultFontName().GetUTF8String() +
                                 ")");
    }
    return substitute;
  }

private:
  // The substitutions journaled so far.
  mutable std::set<std::string> reported_;
};

// A font is its two names and the face looked up for them in SetUp; until then the face is null.
// Instances share ownership of the face, so they can outlive the font.
class PMFont final : public CPMUnknown<IPMFont> {
public:
  explicit PMFont(IPMUnknown* boss) : CPMUnknown(boss) {}

  PMString GetFamilyName() const override { return family_; }
  PMString GetStyleName() const override { return style_; }
  IFontInstance* QueryFontInstance(const PMMatrix& matrix) const override {
    InterfacePtr<IFontInstance> instance(static_cast<IFontInstance*>(CreateObject(kFontInstanceBoss, IID_IFONTINSTANCE)));
    // The absolute value keeps the size from going negative: -12 and 12 both give 12.
    if (instance) instance->SetUp(std::fabs(matrix.D()), face_);
    return instance.forget();
  }
  std::shared_ptr<const fonts::FontFace> GetFace() const override { return face_; }
  void SetUp(const PMString& family, const PMString& style) override {
    family_ = family;
    style_ = style;
    face_ = fonts::FontSource::Shared().FaceFor(family.GetUTF8String(), style.GetUTF8String());
  }

private:
  PMString family_;
  PMString style_;
  std::shared_ptr<const fonts::FontFace> face_;
};

// Scales a face's measures, which are in ems, by the size. Without a face, text has no width, but
// the vertical metrics fall back to 0.75 and 0.25: at size 12 the ascent is 9 and the descent 3,
// together the size.
class FontInstance final : public CPMUnknown<IFontInstance> {
public:
  explicit FontInstance(IPMUnknown* boss) : CPMUnknown(boss) {}

  PMReal GetAdvanceWidth(const std::u16string& text) const override {
    return face_ ? face_->Measure(text) * size_ : 0.0;
  }
  PMReal GetAscent() const override {
    // The test metrics win over the face and the fallback, and are scaled by the size as well.
    if (const auto& fixture = FixtureVerticalMetrics()) return fixture->first * size_;
    return (face_ ? face_->Ascent() : 0.75) * size_;
  }
  PMReal GetDescent() const override {
    if (const auto& fixture = FixtureVerticalMetrics()) return fixture->second * size_;
    return (face_ ? face_->Descent() : 0.25) * size_;
  }
  PMReal GetSize() const override { return size_; }
  void SetUp(PMReal size, std::shared_ptr<const fonts::FontFace> face) override {
    size_ = size;
    face_ = std::move(face);
  }

private:
  PMReal size_ = 0.0;
  std::shared_ptr<const fonts::FontFace> face_;
};

// The stored object holds only the family name. Faces are asked from the session's font manager
// each time, so a family can exist in a database while QueryFace returns null.
class FontFamily final : public CPMUnknown<IFontFamily> {
public:
  explicit FontFamily(IPMUnknown* boss) : CPMUnknown(boss) {}

  PMString GetFamilyName() const override { return name_; }
  IPMFont* QueryFace(const PMString& style, PMReal) const override {
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IFontMgr> fonts(session, IID_IFONTMGR);
    return fonts ? fonts->QueryFont(name_, style) : nullptr;
  }
  PMString GetFaceName(int32 styleNumber, int32, PMReal, int32) const override {
    // The number is a mask: 1 italic, 2 bold.
    constexpr std::array<const char*, 4> kByNumber = {"Regular", "Italic", "Bold", "Bold Italic"};
    // Bold and italic together are 2 + 1 = 3, "Bold Italic"; -1 or 4 gives an empty name. Whether
    // the family has that style is not tested.
    if (styleNumber < 0 || styleNumber >= static_cast<int32>(kByNumber.size())) return {};
    return PMString(kByNumber[static_cast<std::size_t>(styleNumber)]);
  }
  void SetFamilyName(const PMString& name) override {
    // PreDirty comes before the change to the stored field, here as in FontGroupList; keep that
    // order.
    PreDirty();
    name_ = name;
  }
  void ReadWrite(IPMStream* stream, ImplementationID) { stream->XferString(name_); }

private:
  PMString name_;
};

// Stored form: uint32 count, then the family UIDs.
class FontGroupList final : public CPMUnknown<IFontGroupList> {
public:
  explicit FontGroupList(IPMUnknown* boss) : CPMUnknown(boss) {}

  UID GetFontGroupUID(const IPMFont* font, bool16 add) override {
    return font ? GetFontGroupUID(font->GetFamilyName(), font->GetStyleName(), add) : kInvalidUID;
  }

  // The style is ignored: all styles of a family share one UID. Names must match exactly.
  UID GetFontGroupUID(const PMString& family, const PMString&, bool16 add) override {
    IDataBase* db = GetDataBase();
    if (!db || family.IsEmpty()) return kInvalidUID;
    for (UID uid : families_) {
      InterfacePtr<IFontFamily> known(UIDRef(db, uid), IID_IFONTFAMILY);
      if (known && known->GetFamilyName() == family) return uid;
    }
    // A mere lookup ends here, without touching the database or the list.
    if (!add) return kInvalidUID;
    const UID uid = db->NewUID(kFontFamilyBoss);
    InterfacePtr<IFontFamily> made(UIDRef(db, uid), IID_IFONTFAMILY);
    if (!made) return kInvalidUID;
    // The name is set before the UID joins the list, because the search above recognises a family
    // only by its name.
    made->SetFamilyName(family);
    PreDirty();
    families_.push_back(uid);
    return uid;
  }

  int32 GetFamilyCount() const override { return static_cast<int32>(families_.size()); }
  UID GetNthFamilyUID(int32 index) const override {
    return index >= 0 && index < GetFamilyCount() ? families_[static_cast<size_t>(index)] : kInvalidUID;
  }

  void ReadWrite(IPMStream* stream, ImplementationID) {
    uint32 count = static_cast<uint32>(families_.size());
    // The same call serves both directions: writing sends the list's size, reading replaces it
    // with the stored count.
    stream->XferUInt32(count);
    if (stream->IsWriting()) {
      for (UID& uid : families_) stream->XferUInt32(uid);
      return;
    }
    families_.clear();
    // The count is not relied on alone. If it says 5 and the stream fails after 3 UIDs, the loop
    // ends with 3 in the list; the inner test keeps the failed read out.
    for (uint32 i = 0; i < count && stream->GetStreamState() == kStreamStateGood; ++i) {
      UID uid = kInvalidUID;
      stream->XferUInt32(uid);
      if (stream->GetStreamState() == kStreamStateGood) families_.push_back(uid);
    }
  }

private:
  std::vector<UID> families_;
};

class GlyphUtils final : public CPMUnknown<IGlyphUtils> {
public:
  explicit GlyphUtils(IPMUnknown* boss) : CPMUnknown(boss) {}
  // The character code itself serves as the glyph ID, without consulting the face; 0 is returned
  // when there is no font.
  int32 GetGlyphID(const IPMFont* face, int32 code) const override { return face ? code : 0; }
};

}  // namespace

void SetFontVerticalMetrics(PMReal ascentEms, PMReal descentEms) { FixtureVerticalMetrics() = {{ascentEms, descentEms}}; }
void ResetFontVerticalMetrics() { FixtureVerticalMetrics().reset(); }

HS_REGISTER_IMPLEMENTATION(FontMgr, kFontMgrImpl);
HS_REGISTER_IMPLEMENTATION(PMFont, kPMFontImpl);
HS_REGISTER_IMPLEMENTATION(FontInstance, kFontInstanceImpl);
// The two persistent registrations are for the classes with a ReadWrite; the others keep their
// state in memory only.
HS_REGISTER_PERSISTENT_IMPLEMENTATION(FontFamily, kFontFamilyImpl);
HS_REGISTER_PERSISTENT_IMPLEMENTATION(FontGroupList, kFontGroupListImpl);
HS_REGISTER_IMPLEMENTATION(GlyphUtils, kGlyphUtilsImpl);

}  // namespace hs
