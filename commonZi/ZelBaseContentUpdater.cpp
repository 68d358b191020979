#include "commonZi/ZelBaseContentUpdater.h"

#include "host/layout/IHierarchy.h"
#include "host/links/IPlacedImage.h"
#include "host/objects/InterfacePtr.h"
#include "host/documents/IDocument.h"
#include "host/objects/ObjectModel.h"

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
