#include "commonZi/KelContentUpdater.h"

#include "common/VyConversions.h"
#include "common/VyFileUtils.h"
#include "common/VyLogger.h"
#include "common/VyUserRepository.h"
#include "common/VyXMLChConv.h"
#include "commonZi/ContentManager/ZelCommandStepScope.h"
#include "commonZi/ContentManager/ZelGraphicElement.h"
#include "commonZi/ContentManager/ZelKeptMarkup.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/KelTextFormatData.h"
#include "commonZi/TextAttributes/VyTextStyle.h"
#include "commonZi/ZiItemTraversal.h"
#include "commonZi/ZiPlaceUtils.h"
#include "host/base/IDFile.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/geometry/PMMatrix.h"
#include "host/layout/IHierarchy.h"
#include "host/layout/ISpreadLayer.h"
#include "host/layout/utils/ICopyUtils.h"
#include "host/layout/utils/ILayerUtils.h"
#include "host/layout/utils/ITransformUtils.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/UtilsBoss.h"
#include "host/text/ITextModel.h"
#include "session/KelRepositorioLocal.h"
#include "session/SoapUserContext.h"
#include "session/ZelServerCall.h"
#include "soap/Commands/SCGetObjectPreview.h"

#include <xercesc/dom/DOMAttr.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNode.hpp>
#include <xercesc/dom/DOMNodeList.hpp>
#include <xercesc/dom/DOMProcessingInstruction.hpp>

#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <typeinfo>

namespace
{

using XERCES_CPP_NAMESPACE::DOMElement;
using XERCES_CPP_NAMESPACE::DOMNode;

constexpr double kDuplicateOffset = 20.0;

// One matrix entry: the default when the attribute is missing, 0 when its text is not a finite
// number.
double MatrixEntry(const DOMElement& graphic, const char16_t* name, double missing)
{
    const XERCES_CPP_NAMESPACE::DOMAttr* attribute = graphic.getAttributeNode(name);
    if (attribute == nullptr)
        return missing;
    try {
        const double value = ParseXmlDouble(VyXMLChConv(attribute->getValue()).GetWideText().c_str(), "C");
        return std::isfinite(value) ? value : 0.0;
    } catch (const std::bad_cast&) {
        return 0.0;
    }
}

// a = mat00, b = mat10, c = mat01, d = mat11, tx = mat02, ty = mat12.
hs::PMMatrix ContentMatrix(const DOMElement& graphic)
{
    return hs::PMMatrix(MatrixEntry(graphic, u"mat00", 1), MatrixEntry(graphic, u"mat10", 0),
                        MatrixEntry(graphic, u"mat01", 0), MatrixEntry(graphic, u"mat11", 1),
                        MatrixEntry(graphic, u"mat02", 0), MatrixEntry(graphic, u"mat12", 0));
}

// Downloads the preview into the signed-in user's Temp folder; its path, or empty when the server
// call failed (it has reported the error).
std::filesystem::path DownloadPreview(const std::wstring& preview)
{
    // The answer lives in the call's connection: the call outlives the command.
    ZelServerCall call;
    SCGetObjectPreview command;
    command.SetStringParam0(preview);
    const KelRepositorioLocal repository = UserRepository();
    const std::wstring temp = repository.GetTempPath();
    SoapUserContext context;
    context.SetAttachmentFolder(temp);
    if (!call.Execute(command, &context, true))
        return {};
    return std::filesystem::path(temp) / std::filesystem::path(preview);
}

// The spread layer holding the item; null when the item has no hierarchy or lies on no layer.
hs::UIDRef SpreadLayerOf(const hs::UIDRef& item)
{
    const hs::InterfacePtr<hs::IHierarchy> hierarchy(item, hs::IID_IHIERARCHY);
    const hs::InterfacePtr<hs::ILayerUtils> layers(hs::UtilsBoss::QueryUtils<hs::ILayerUtils>());
    if (!hierarchy || !layers)
        return {};
    const hs::UID layer = layers->GetLayerOfUID(item);
    if (layer == hs::kInvalidUID)
        return {};
    const hs::UIDRef ref(item.GetDataBase(), layer);
    const hs::InterfacePtr<hs::ISpreadLayer> spreadLayer(ref, hs::IID_ISPREADLAYER);
    return spreadLayer ? ref : hs::UIDRef();
}

// Duplicates the items by (20, 20) into the spread layer; the copies, empty on any failure.
hs::UIDList DuplicateInto(const hs::UIDList& items, const hs::UIDRef& spreadLayer)
{
    const hs::InterfacePtr<hs::ICopyUtils> copier(hs::UtilsBoss::QueryUtils<hs::ICopyUtils>());
    if (!copier)
        return hs::UIDList(items.GetDataBase());
    const hs::InterfacePtr<hs::ICommand> command(
        copier->CreateDuplicateCommand(items, hs::PMPoint{kDuplicateOffset, kDuplicateOffset}, spreadLayer, hs::kTrue));
    if (!command || hs::CmdUtils::ProcessCommand(command) != hs::kSuccess || command->GetItemList() == nullptr)
        return hs::UIDList(items.GetDataBase());
    return *command->GetItemList();
}

void CopyEiFields(const KelPageItem& source, const hs::UIDRef& copy)
{
    KelPageItem target(copy);
    target.SetEiType(source.GetEiType());
    target.SetEiId(source.GetStoredEiId());
}

}  // namespace

void KelContentUpdater::UpdateStory(const DOMNode* node, const hs::UIDRef& story, const StoryContext& context)
{
    const hs::InterfacePtr<hs::ITextModel> model(story, hs::IID_ITEXTMODEL);
    if (!model)
        return;
    // One undo step for the whole node: the story is kept for undo once, not once per text command.
    const ZelCommandStepScope step;
    std::int32_t counter = 0;
    // Before the final character of the story's own thread (the threads of table cells follow it),
    // or of the cell the node's text stood in.
    const std::int32_t start = WriteStart(*model, context);
    // The text the content manager's emptying untagged goes back under its node's tag, or the
    // document would no longer show it as the content's text.
    if (InsertNodeText(node, model.get(), start, &counter) == 0 && context.objectType != 0)
        TagNodeText(node, model.get(), start, counter, context);
}

void KelContentUpdater::UpdateManualNode(const DOMElement*, std::int32_t, SObjectType, std::int32_t) {}

int KelContentUpdater::InsertNodeText(const DOMNode* node, hs::ITextModel* model, std::int32_t position,
                                      std::int32_t* counter)
{
    KelTextFormatData reader(GetDocument());
    if (counter != nullptr)
        *counter = 0;
    int result = 0;
    if (node == nullptr)
        return result;
    const auto advance = [&](std::int32_t units) {
        position += units;
        if (counter != nullptr)
            *counter += units;
    };
    const auto insert = [&](const std::wstring& text) {
        const std::int32_t inserted =
            static_cast<std::int32_t>(VyXMLChConv(reader.GetPendingText() + text).GetLength());
        result = KelTextFormatData::InsertText(model, position, text, reader, false, 0);
        reader.Reset();
        if (result == 0)
            advance(inserted);
    };
    // What the story cannot show is kept at its place as hidden text, as the editor file's
    // updater keeps it: marked characters read before it go in first.
    std::optional<VyTextStyle> writers;
    const auto keep = [&](const std::wstring& hidden) {
        if (!reader.GetPendingText().empty())
            insert(std::wstring());
        if (result == 0 && zel_kept_markup::InsertHiddenText(model, position, hidden))
            advance(1);
    };
    const auto known = [&](const std::wstring& target) {
        // The marks this reader reads besides those the editor file's updater knows.
        if (target == L"LABELSTART" || target == L"LABELFINISH" || target == L"TCINFO")
            return true;
        if (!writers)
            writers.emplace(GetDocument());
        return zel_kept_markup::IsKnownMark(target, *writers);
    };
    const std::function<void(const DOMNode&)> walk = [&](const DOMNode& parent) {
        for (const DOMNode* child = parent.getFirstChild(); child != nullptr && result == 0;
             child = child->getNextSibling()) {
            switch (child->getNodeType()) {
            case DOMNode::PROCESSING_INSTRUCTION_NODE: {
                const auto* instruction = static_cast<const XERCES_CPP_NAMESPACE::DOMProcessingInstruction*>(child);
                const std::wstring target = VyXMLChConv(instruction->getTarget()).GetWideText();
                if (target == zel_kept_markup::kHiddenTextMark)
                    keep(zel_kept_markup::DecodeHiddenText(VyXMLChConv(instruction->getData()).GetWideText()));
                else if (!known(target))
                    keep(zel_kept_markup::kPiece + zel_kept_markup::PieceOf(*child));
                else
                    reader.HandleInstruction(instruction);
                break;
            }
            // Text in a CDATA section is text like any other.
            case DOMNode::TEXT_NODE:
            case DOMNode::CDATA_SECTION_NODE: {
                std::wstring text = VyXMLChConv(child->getNodeValue()).GetWideText();
                for (wchar_t& c : text)
                    if (c == L'\n')
                        c = L'\r';
                if (!text.empty())
                    insert(text);
                break;
            }
            case DOMNode::ELEMENT_NODE: {
                const auto* element = static_cast<const DOMElement*>(child);
                const std::wstring name = VyXMLChConv(element->getNodeName()).GetWideText();
                // A content node of its own is written where the content manager places it; a
                // table's picture and a formula's MathML are the writer's.
                if ((element->hasAttribute(u"nodeid") && name != L"GRAPHIC") || name == L"TABLEGRAPHIC" ||
                    name == L"math")
                    break;
                // This updater makes no inlines: a graphic is kept where it stands.
                if (name == L"GRAPHIC") {
                    keep(zel_kept_markup::kPiece + zel_kept_markup::PieceOf(*element));
                    break;
                }
                // An element the reader does not know: its text is written, its tags kept around it.
                keep(zel_kept_markup::kOpen + zel_kept_markup::StartTagOf(*element));
                walk(*element);
                keep(zel_kept_markup::kClose + name);
                break;
            }
            default:
                break;
            }
        }
    };
    walk(*node);
    // Marked characters at the node's end go in too.
    if (result == 0 && !reader.GetPendingText().empty())
        insert(std::wstring());
    return result;
}

void KelContentUpdater::PlaceImage(const hs::UIDRef& frame, const DOMElement* element, std::int32_t nodeId,
                                   SObjectType objectType, std::int32_t objectId)
{
    KelPageItem item(frame);
    item.SetTagObjectType(objectType);
    item.SetTagObjectId(objectId);
    item.SetTagIndex(nodeId);
    item.SetTagName(element != nullptr ? VyXMLChConv(element->getNodeName()).GetWideText() : std::wstring());
    item.SetEiId(objectId);
    if (element == nullptr)
        return;

    const XERCES_CPP_NAMESPACE::DOMNodeList* graphics = element->getElementsByTagName(u"GRAPHIC");
    const DOMNode* found = graphics != nullptr ? graphics->item(0) : nullptr;
    if (found == nullptr || found->getNodeType() != DOMNode::ELEMENT_NODE)
        return;
    const auto* graphic = static_cast<const DOMElement*>(found);
    zel_graphic::KeepUnknownAttributes(item, *graphic);
    const std::wstring preview = VyXMLChConv(graphic->getAttribute(u"preview")).GetWideText();
    if (preview.empty())
        return;
    if (!IsPlainFileName(preview)) {
        VyLogger::GetInstance().LogFormatted(VyLogLevel::kWarn, L"Graphic preview {} is not a plain file name; not asked", preview);
        return;
    }

    const std::filesystem::path file = DownloadPreview(preview);
    if (file.empty())
        return;
    PlaceFileIntoFrame(frame.GetDataBase(), hs::IDFile(file), frame.GetUID(), hs::kInvalidUID, {});

    const hs::InterfacePtr<hs::ITransformUtils> transformer(hs::UtilsBoss::QueryUtils<hs::ITransformUtils>());
    if (transformer)
        transformer->TransformItems(GetTransformTargets(frame), 3, 2, ContentMatrix(*graphic), 2);
}

hs::UIDRef KelContentUpdater::DuplicateFrame(const hs::UIDRef& frame)
{
    const hs::UIDRef spreadLayer = SpreadLayerOf(frame);
    if (spreadLayer.IsNull())
        return {};
    const hs::UIDList copies = DuplicateInto(hs::UIDList(frame), spreadLayer);
    if (copies.IsEmpty())
        return {};
    CopyEiFields(KelPageItem(frame), copies.GetRef(0));
    return copies.GetRef(0);
}

hs::UIDRef KelContentUpdater::DuplicateStory(const hs::UIDRef& story)
{
    const hs::UIDRef first = GetStoryFirstFrame(story);
    if (first.GetDataBase() == nullptr || first.GetUID() == hs::kInvalidUID)
        return first;
    hs::UIDList frames(first.GetDataBase());
    ZiPageItem(first).GetThreadFrames(frames);
    const hs::UIDRef spreadLayer = SpreadLayerOf(first);
    if (spreadLayer.IsNull() || frames.IsEmpty())
        return {};
    const hs::UIDList copies = DuplicateInto(frames, spreadLayer);
    if (copies.IsEmpty())
        return {};
    ZiPageItem(copies.GetRef(0)).ClearText(false);
    const hs::UIDRef result = GetFrameStoryRef(copies.GetRef(0));
    const KelPageItem source(first);
    for (hs::int32 i = 0; i < copies.Length(); ++i)
        CopyEiFields(source, copies.GetRef(i));
    return result;
}

void KelContentUpdater::AddListener(Listener*) {}

void KelContentUpdater::RemoveListener(Listener*) {}
