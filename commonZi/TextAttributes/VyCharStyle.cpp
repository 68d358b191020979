/*
 * Assembles the character formatting container from its style name and its attributes.
 * VyNamedStyle makes and handles the name, while the constructor here fills the list with the
 * other attributes, each given this container as owner. The container also supplies what is
 * specific to characters: which style manager and strand a named style is applied through, and the
 * lookup of replacement fonts.
 */
#include "commonZi/TextAttributes/VyCharStyle.h"

#include "commonZi/TextAttributes/VyCBLShiftAttr.h"
#include "commonZi/TextAttributes/VyCCapAttr.h"
#include "commonZi/TextAttributes/VyCColorAttr.h"
#include "commonZi/TextAttributes/VyCFontFaceAttr.h"
#include "commonZi/TextAttributes/VyCFontSizeAttr.h"
#include "commonZi/TextAttributes/VyCFontStyleAttr.h"
#include "commonZi/TextAttributes/VyCHScaleAttr.h"
#include "commonZi/TextAttributes/VyCKerningAttr.h"
#include "commonZi/TextAttributes/VyCLanguageAttr.h"
#include "commonZi/TextAttributes/VyCLeadingAttr.h"
#include "commonZi/TextAttributes/VyCLigatureAttr.h"
#include "commonZi/TextAttributes/VyCNoBreakAttr.h"
#include "commonZi/TextAttributes/VyCOTFeaturesAttr.h"
#include "commonZi/TextAttributes/VyCScriptAttr.h"
#include "commonZi/TextAttributes/VyCStrikethroughAttr.h"
#include "commonZi/TextAttributes/VyCStyleNameAttr.h"
#include "commonZi/TextAttributes/VyCTrackingAttr.h"
#include "commonZi/TextAttributes/VyCUnderlineAttr.h"
#include "commonZi/TextAttributes/VyCVScaleAttr.h"
#include "commonZi/TextAttributes/VyFontUsed.h"
#include "host/styles/StyleIDs.h"
#include "host/text/TextIDs.h"

using namespace hs;

// The base constructor makes the name attribute before fontsUsed_ is set, so that attribute must
// not call LookupFont while it is being constructed. The list attributes are made in the body,
// after the pointer is in place.
VyCharStyle::VyCharStyle(const std::vector<VyFontUsed>* fontsUsed, IDocument* context)
    : VyNamedStyle(context, &MakeStyleName<VyCStyleNameAttr>), fontsUsed_(fontsUsed)
{
    AddAttribute(std::make_unique<VyCFontFaceAttr>(this));
    AddAttribute(std::make_unique<VyCFontStyleAttr>(this));
    AddAttribute(std::make_unique<VyCFontSizeAttr>(this));
    AddAttribute(std::make_unique<VyCLeadingAttr>(this));
    AddAttribute(std::make_unique<VyCBLShiftAttr>(this));
    AddAttribute(std::make_unique<VyCScriptAttr>(this));
    AddAttribute(std::make_unique<VyCCapAttr>(this));
    AddAttribute(std::make_unique<VyCLigatureAttr>(this));
    AddAttribute(std::make_unique<VyCNoBreakAttr>(this));
    AddAttribute(std::make_unique<VyCColorAttr>(this));
    AddAttribute(std::make_unique<VyCLanguageAttr>(this));
    AddAttribute(std::make_unique<VyCTrackingAttr>(this));
    AddAttribute(std::make_unique<VyCKerningAttr>(this));
    AddAttribute(std::make_unique<VyCHScaleAttr>(this));
    AddAttribute(std::make_unique<VyCVScaleAttr>(this));
    AddAttribute(std::make_unique<VyCUnderlineAttr>(this));
    AddAttribute(std::make_unique<VyCStrikethroughAttr>(this));
    AddAttribute(std::make_unique<VyCOTFeaturesAttr>(this));
}

void VyCharStyle::ApplyNamedStyle(int32 start, int32 length)
{
    // The manager and the strand must both be the character ones: the first finds the style's UID,
    // the second tells the command what kind of style that UID is.
    ApplyStyleByName(start, length, IID_ICHARSTYLEGROUPMANAGER, kCharAttrStrandBoss);
}

PMString VyCharStyle::LookupFont(const PMString& family, const PMString& style) const
{
    // Without records the answer is the same empty string as for a pair that has no record, so
    // callers cannot tell the two apart.
    if (fontsUsed_ == nullptr)
        return {};
    return PMString(VyFontUsed::Lookup(*fontsUsed_, family.GetWString(), style.GetWString()));
}
