/*
 * Finds the name of the paragraph style at a story position and writes it as a keyed value. The
 * lookup runs from the source to its text model, the paragraph attribute strand, the style's UID
 * and that style's info; a step that finds nothing makes the name empty.
 */
#include "commonZi/TextAttributes/VyPStyleNameAttr.h"

#include "host/objects/ObjectModel.h"
#include "host/styles/IStyleInfo.h"
#include "host/text/IAttributeStrand.h"
#include "host/text/ITextModel.h"

using namespace hs;

VyPStyleNameAttr::VyPStyleNameAttr(VyStyle* owner) : VyKeyedAttributes(owner, L"PSTYLENAME") {}

bool VyPStyleNameAttr::Write(int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document, XERCES_CPP_NAMESPACE::DOMElement* parent)
{
    Text() = StyleNameAt(GetSourceRef().get(), position);
    return VyAttributes::Write(position, document, parent);
}

std::wstring VyPStyleNameAttr::StyleNameAt(const IPMUnknown* source, int32 position)
{
    const InterfacePtr<ITextModel> model(source, IID_ITEXTMODEL);
    if (!model)
        return {};
    const InterfacePtr<IAttributeStrand> strand(static_cast<IAttributeStrand*>(model->QueryStrand(kParaAttrStrandBoss, IID_IATTRIBUTESTRAND)));
    const UID style = strand ? strand->GetStyleUID(position) : kInvalidUID;
    if (style == kInvalidUID)
        return {};
    // A UID identifies an object only within its database, so it is paired with the one the model
    // lives in.
    const InterfacePtr<IStyleInfo> info(UIDRef(GetDataBase(model.get()), style), IID_ISTYLEINFO);
    return info ? info->GetName().GetWString() : std::wstring();
}
