/*
 * Gives content updaters the shared steps for working in a host document: finding the items that
 * carry a placed graphic, finding where a node's text goes, and tagging that text once it is
 * written. WriteStart only computes a position, while TagNodeText changes the story through the
 * host.
 */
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
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/tables/ITableCellThreads.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextModelCmds.h"
#include "host/text/TextIDs.h"

#include <memory>
#include <string>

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
    // UIDs have meaning only within their database, so with a document set, the frame has to
    // belong to that document.
    hs::UIDList targets(document_ != nullptr ? hs::GetDataBase(document_) : frame.GetDataBase());
    if (HoldsImageData(frame)) {
        targets.Append(frame.GetUID());
        return targets;
    }
    const hs::InterfacePtr<hs::IHierarchy> hierarchy(frame, hs::IID_IHIERARCHY);
    // With two or more children there is no single graphic to choose, so the list stays empty, as
    // it does for a lone child without image data.
    if (hierarchy && hierarchy->GetChildCount() == 1) {
        const hs::UIDRef child(frame.GetDataBase(), hierarchy->GetChildUID(0));
        if (HoldsImageData(child))
            targets.Append(child.GetUID());
    }
    return targets;
}

std::int32_t ZelBaseContentUpdater::WriteStart(hs::ITextModel& model, const StoryContext& context)
{
    if (context.cellTable != hs::kInvalidUID) {
        const hs::InterfacePtr<hs::ITableCellThreads> threads(hs::UIDRef(hs::GetDataBase(&model), context.cellTable),
                                                             hs::IID_ITABLECELLTHREADS);
        hs::int32 start = 0;
        hs::int32 length = 0;
        // A cell starting at 40 with length 6 gives 45, the index of its last character, so text
        // inserted there pushes that character back and stays inside the cell. A length of 1 gives
        // the start itself.
        if (threads && threads->GetCellTextRange(context.cellGrid, &start, &length) && length >= 1)
            return start + length - 1;
    }
    // The same rule for the whole story: a primary thread of span 1 gives 0, in front of its only
    // character.
    return model.GetPrimaryStoryThreadSpan() - 1;
}

void ZelBaseContentUpdater::TagNodeText(const XERCES_CPP_NAMESPACE::DOMNode* node, hs::ITextModel* model,
                                        std::int32_t start, std::int32_t count, const StoryContext& context) const
{
    if (node == nullptr || model == nullptr)
        return;
    std::int32_t objectId = context.eiId;
    // Only editorial items have their id translated; other object types are tagged with the
    // context's id unchanged.
    if (context.objectType == kSObjectTypeEditorialItem)
        objectId = KelDocument::GetExtraEiIdInOpenDocuments(objectId, 1);
    const hs::InterfacePtr<IZelTagUtils> tagUtils(QuerySessionTagUtils());
    // Checked before the insertion below, so that no placeholder character enters a story that
    // cannot be tagged.
    if (!tagUtils)
        return;
    // An empty range cannot be tagged (the host refuses the command, and the refusal would undo the
    // node's step and stop the nodes written after it): the node's place is one character.
    if (count <= 0) {
        const hs::InterfacePtr<hs::ITextModelCmds> commands(model, hs::IID_ITEXTMODELCMDS);
        const hs::InterfacePtr<hs::ICommand> insert(
            commands ? commands->InsertCmd(start, std::make_shared<hs::WideString>(
                                                      std::u16string(1, hs::kTextChar_ZeroWidthNonBreak)))
                     : nullptr);
        if (!insert || hs::CmdUtils::ProcessCommand(insert) != hs::kSuccess)
            return;
        // The range now covers exactly the inserted character, so the tag lands on it and not on
        // the text behind it.
        count = 1;
    }
    const XMLCh* name = node->getNodeName();
    const hs::InterfacePtr<IVyKelDataTagTextAttr> tag(tagUtils->CreateTagAttribute(
        name != nullptr ? VyXMLChConv(name).GetWideText() : std::wstring(), context.nodeId, context.objectType, objectId));
    if (!tag)
        return;
    // Set before the attribute is applied to the text; the first node of an id has place 0 and its
    // tag is left as created.
    if (context.place != 0)
        tag->SetValue4(context.place);
    tagUtils->ApplyTagAttribute(model, start, count, tag.get());
}
