/*
 * Finds the applied character style by going from the attribute's source to its text model, then
 * to the character strand.
 */
#include "commonZi/TextAttributes/VyCharStyleAt.h"

#include "commonZi/TextAttributes/VyAttributes.h"
#include "host/objects/ObjectModel.h"
#include "host/text/IAttributeStrand.h"
#include "host/text/ITextModel.h"

using namespace hs;

UIDRef VyAppliedCharStyle(const VyAttributes& attribute, int32 position)
{
    const InterfacePtr<ITextModel> model(attribute.GetSourceRef().get(), IID_ITEXTMODEL);
    if (!model)
        return {};
    const InterfacePtr<IAttributeStrand> strand(
        static_cast<IAttributeStrand*>(model->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)));
    const UID style = strand ? strand->GetStyleUID(position) : kInvalidUID;
    // A UID has meaning only within its database, so it is paired with the text model's own.
    return style == kInvalidUID ? UIDRef() : UIDRef(GetDataBase(model.get()), style);
}
