#include "commonZi/ZelBaseContentUpdater.h"

#include "InDesignModel/Interfaces/IVyKelDataTagTextAttr.h"
#include "InDesignModel/Interfaces/IZelTagUtils.h"
#include "common/VyXMLChConv.h"
#include "commonZi/KelDocument.h"
#include "commonZi/ZiSessionUtils.h"
#include "host/layout/IHierarchy.h"
#include "host/links/IPlacedImage.h"
#include "host/objects/InterfacePtr.h"
#include "host/documents/IDocument.h"
#include "host/objects/ObjectModel.h"
#include "host/text/ITextModel.h"

#include <xercesc/dom/DOMNode.hpp>

namespace
{

bool HoldsImageData(const hs::UIDRef& item)
{
    const hs::InterfacePtr<hs::IPlacedImage> image(item, hs::IID_IPLACEDIMAGE);
    return image && image->GetImageDataUID() != hs::kInvalidUID;
}

}  // namespace

hs::UIDList ZelBaseContentUpdater::GetTransformTargets(const hs::UIDRef& frame) const
{
    hs::UIDList targets(document_ != nullptr ? hs::GetDataBase(document_) : frame.GetDataBase());
    if (HoldsImageData(frame)) {
        targets.Append(frame.GetUID());
        return targets;
    }
    const hs::InterfacePtr<hs::IHierarchy> hierarchy(frame, hs::IID_IHIERARCHY);
    if (hierarchy && hierarchy->GetChildCount() == 1) {
        const hs::UIDRef child(frame.GetDataBase(), hierarchy->GetChildUID(0));
        if (HoldsImageData(child))
            targets.Append(child.GetUID());
    }
    return targets;
}

void ZelBaseContentUpdater::TagNodeText(const XERCES_CPP_NAMESPACE::DOMNode* node, hs::ITextModel* model,
                                        std::int32_t start, std::int32_t count, const StoryContext& context) const
{
    // An empty range has nothing to tag; the host refuses the command, and the refusal would undo
    // the node's step and stop the nodes written after it.
    if (node == nullptr || model == nullptr || count <= 0)
        return;
    std::int32_t objectId = context.eiId;
    if (context.objectType == kSObjectTypeEditorialItem)
        objectId = KelDocument::GetExtraEiIdInOpenDocuments(objectId, 1);
    const hs::InterfacePtr<IZelTagUtils> tagUtils(QuerySessionTagUtils());
    if (!tagUtils)
        return;
    const XMLCh* name = node->getNodeName();
    const hs::InterfacePtr<IVyKelDataTagTextAttr> tag(tagUtils->CreateTagAttribute(
        name != nullptr ? VyXMLChConv(name).GetWideText() : std::wstring(), context.nodeId, context.objectType, objectId));
    if (tag)
        tagUtils->ApplyTagAttribute(model, start, count, tag.get());
}
