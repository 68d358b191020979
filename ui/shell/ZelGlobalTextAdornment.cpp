/*
 * Paints a filled rectangle for the text part of a composed line when its first character has no
 * tag that counts. IsActive settles what holds for a whole document, its type and the view
 * preference, and Draw does not ask again. Draw works line by line: it leaves early when something
 * it needs is absent, asks IsLineTagged, and takes the colour from the login data and the width
 * from GetLineTextWidth.
 */
#include "ui/shell/ZelGlobalTextAdornment.h"

#include "InDesignModel/Interfaces/IVyKelDataTagTextAttr.h"
#include "commonZi/KelDocument.h"
#include "host/database/IDataBase.h"
#include "host/drawing/DrawEventData.h"
#include "host/drawing/IGraphicsPort.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/text/AttributeBossList.h"
#include "host/text/ComposedLineIDs.h"
#include "host/text/IAttributeStrand.h"
#include "host/text/IComposedLine.h"
#include "host/text/IComposedLineGeometry.h"
#include "host/text/IComposedLineOwner.h"
#include "host/text/IGlyphRun.h"
#include "host/text/ITextModel.h"
#include "host/text/TextIDs.h"
#include "session/ZelLoginData.h"
#include "ui/shell/ZelPluginIDs.h"
#include "ui/shell/ZelViewPreferences.h"

#include <memory>

HS_REGISTER_IMPLEMENTATION(ZelGlobalTextAdornment, kZelGlobalTextAdornmentImpl);

namespace
{
constexpr hs::int32 kShadingPrintFlags = 0x1200;
constexpr hs::ClassID kShadingTagClass{0xC1A09};
} // namespace

ZelGlobalTextAdornment::ZelGlobalTextAdornment(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

hs::int32 ZelGlobalTextAdornment::GetPriority() const
{
    return kPriority;
}

hs::bool16 ZelGlobalTextAdornment::Answer4() const
{
    return hs::kTrue;
}

hs::bool16 ZelGlobalTextAdornment::IsActive(const hs::IPMUnknown* frameOrStory)
{
    hs::IDataBase* db = frameOrStory != nullptr ? hs::GetDataBase(frameOrStory) : nullptr;
    if (db == nullptr)
        return hs::kFalse;
    // The preference is asked for last, once the database's root object has proved to be a valid
    // document of type 1.
    const KelDocument document(hs::UIDRef(db, db->GetRootUID()));
    if (!document.IsValid() || document.GetDocType() != 1)
        return hs::kFalse;
    const hs::InterfacePtr<IVyKelPreferences> preferences = QueryViewPreferences();
    return preferences && preferences->GetShowUntaggedText() ? hs::kTrue : hs::kFalse;
}

hs::int32 ZelGlobalTextAdornment::Answer6() const
{
    return 0;
}

hs::bool16 ZelGlobalTextAdornment::Answer7() const
{
    return hs::kTrue;
}

hs::int32 ZelGlobalTextAdornment::Answer8() const
{
    return 0;
}

void ZelGlobalTextAdornment::Draw(hs::GraphicsData* graphics, hs::int32 flags, hs::IComposedLine* line,
                                  hs::IPMUnknown* /*unused*/, hs::IGlyphRun* run)
{
    // Either bit is enough to stop the drawing: flags of 0x0200 or 0x1000 alone already give a
    // result other than 0.
    if ((flags & kShadingPrintFlags) != 0 || line == nullptr || run == nullptr)
        return;
    if (graphics == nullptr || graphics->port == nullptr)
        return;
    const hs::InterfacePtr<hs::IComposedLineOwner> owner(line->QueryOwner());
    if (!owner)
        return;
    const hs::InterfacePtr<hs::IComposedLineGeometry> geometry(owner.get(), hs::IID_ICOMPOSEDLINEGEOMETRY);
    if (!geometry || IsLineTagged(*line))
        return;
    // Each byte is scaled to the range 0 to 1: 0xFFCC00 gives 255/255 = 1, 204/255 = 0.8 and 0.
    // Bits above the lowest 24 are masked away.
    const hs::uint32 colour = static_cast<hs::uint32>(ZelLoginData::GetInstance().GetTextAdornmentSetting());
    graphics->port->SetRGBColor(((colour >> 16) & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                                (colour & 0xFF) / 255.0);
    // The rectangle starts at the bottom edge and its height is signed: with top 100 and bottom
    // 112 it is -12, which leads back to the top.
    const hs::PMLineSeg segment = geometry->GetLineSeg();
    graphics->port->FillRect(line->GetXPosition(), segment.Bottom(), GetLineTextWidth(*run),
                             segment.Top() - segment.Bottom());
}

// A missing model, strand, override list or tag attribute counts as untagged, so Draw shades such
// a line. A tag that begins after the first character does not count.
bool ZelGlobalTextAdornment::IsLineTagged(hs::IComposedLine& line)
{
    const hs::InterfacePtr<hs::IComposedLineOwner> owner(line.QueryOwner());
    const hs::InterfacePtr<hs::ITextModel> model(owner ? owner->QueryTextModel() : nullptr);
    if (!model)
        return false;
    const hs::InterfacePtr<hs::IAttributeStrand> strand(
        static_cast<hs::IAttributeStrand*>(model->QueryStrand(hs::kCharAttrStrandBoss, hs::IID_IATTRIBUTESTRAND)));
    if (!strand)
        return false;
    const std::shared_ptr<const hs::AttributeBossList> list = strand->GetLocalOverrides(line.GetTextIndex());
    if (!list || !list->ContainsAttribute(kShadingTagClass))
        return false;
    const hs::InterfacePtr<IVyKelDataTagTextAttr> tag(
        static_cast<IVyKelDataTagTextAttr*>(list->QueryByClassID(kShadingTagClass, IVyKelDataTagTextAttr::kDefaultIID)));
    return tag && tag->GetValue2() != 0;
}

hs::PMReal ZelGlobalTextAdornment::GetLineTextWidth(hs::IGlyphRun& run)
{
    hs::PMReal width = run.GetWidth(0);
    const hs::int32 count = run.GetGlyphCount();
    const hs::int32* glyphs = run.GetGlyphIDs();
    const float* positions = run.GetXPositions();
    // The last position is cut to a whole number and divided by 65536: a width of 120 and a
    // position of 655360 give 120 - 10 = 110. An empty run or a null array keeps the full width.
    if (count > 0 && glyphs != nullptr && positions != nullptr && glyphs[count - 1] == -1)
        width -= static_cast<hs::int32>(positions[count - 1]) * (1.0 / 65536.0);
    return width;
}
