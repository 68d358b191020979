#include "commonZi/TextAttributes/VyPStyleNameAttr.h"

#include "host/objects/ObjectModel.h"
#include "host/styles/IStyleInfo.h"
#include "host/text/IAttributeStrand.h"
#include "host/text/ITextModel.h"

using namespace hs;

VyPStyleNameAttr::VyPStyleNameAttr(VyStyle* owner) : VyKeyedAttributes(owner, L"PSTYLENAME") {}

bool VyPStyleNameAttr::Write(int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document, XERCES_CPP_NAMESPACE::DOMElement* parent)
{
    Text().clear();
    const InterfacePtr<ITextModel> model(GetSourceRef().get(), IID_ITEXTMODEL);
    if (model) {
        const InterfacePtr<IAttributeStrand> strand(
            static_cast<IAttributeStrand*>(model->QueryStrand(kParaAttrStrandBoss, IID_IATTRIBUTESTRAND)));
        const UID style = strand ? strand->GetStyleUID(position) : kInvalidUID;
        if (style != kInvalidUID) {
            const InterfacePtr<IStyleInfo> info(UIDRef(GetDataBase(model.get()), style), IID_ISTYLEINFO);
            if (info)
                Text() = info->GetName().GetWString();
        }
    }
    return VyAttributes::Write(position, document, parent);
}
