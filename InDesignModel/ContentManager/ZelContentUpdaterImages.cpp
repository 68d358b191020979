// Images and inline graphics of the content updater.

#include "InDesignModel/ContentManager/ZelContentUpdater.h"
#include "InDesignModel/ContentManager/ZelContentUpdaterImages.h"
#include "InDesignModel/ContentManager/PlacingImageScope.h"

#include "InDesignModel/Interfaces/IZelModelUtils.h"
#include "common/VyConversions.h"
#include "common/VyException.h"
#include "common/VyFileUtils.h"
#include "common/VyImportImageException.h"
#include "common/VyLogger.h"
#include "common/VyTextUtils.h"
#include "common/VyTranslations.h"
#include "common/VyUserRepository.h"
#include "common/VyXMLChConv.h"
#include "common/ZelCompression.h"
#include "commonZi/ContentManager/ZelGraphicElement.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/ZiItemTraversal.h"
#include "commonZi/ZiSessionUtils.h"
#include "commonclient/Content/GetNodeId.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/commands/data/IIntData.h"
#include "host/commands/data/IUIDData.h"
#include "host/database/IDataBase.h"
#include "host/documents/IDocument.h"
#include "host/geometry/PMMatrix.h"
#include "host/layout/IGeometry.h"
#include "host/layout/IHierarchy.h"
#include "host/layout/ITransform.h"
#include "host/layout/utils/IPathUtils.h"
#include "host/layout/utils/ITransformUtils.h"
#include "host/links/IFrameContentUtils.h"
#include "host/links/IImageAttributes.h"
#include "host/links/ILinkUpdateUtils.h"
#include "host/links/ILinkUtils.h"
#include "host/links/IPlacedImage.h"
#include "host/links/LinkIDs.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/objects/UtilsBoss.h"
#include "host/text/IRangeData.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextModelCmds.h"
#include "host/text/TextIDs.h"
#include "host/text/commands/IInlineSettingsData.h"
#include "session/KelRepositorioLocal.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMImplementation.hpp>
#include <xercesc/dom/DOMImplementationRegistry.hpp>
#include <xercesc/dom/DOMLSSerializer.hpp>
#include <xercesc/util/XMLUni.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNodeList.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLString.hpp>

#include <cstdio>
#include <filesystem>

#include <memory>
#include <optional>
#include <system_error>
#include <string>
#include <typeinfo>

using XERCES_CPP_NAMESPACE::DOMElement;

namespace
{

// The anchor character of an inline and the value the inline set-up command gets.
constexpr char16_t kObjectReplacement = 0xFFFC;
constexpr hs::int32 kInlineSetupValue = 0x110100;

// Null gives an empty string, so callers can pass on what a Xerces getter answers without a check
// of their own. XMLCh is a 16-bit UTF-16 unit while the width of wchar_t depends on the platform,
// so the text goes through a conversion object and not through a cast.
std::wstring Wide(const XMLCh* text)
{
    return text != nullptr ? VyXMLChConv(text).GetWideText() : std::wstring();
}

// The DOM answers an empty string for a missing attribute, so missing and empty look the same
// here. Code that must tell them apart asks getAttributeNode first, as IntAttribute, RealAttribute
// and RecordsTransform do.
std::wstring Attribute(const DOMElement& element, const char16_t* name)
{
    return Wide(element.getAttribute(name));
}

// An integer attribute: 0 when missing (and, with emptyIsZero, when empty); any other text that is
// not a decimal number leaves as a VyException with the XML library's message.
std::int32_t IntAttribute(const DOMElement& element, const char16_t* name, bool emptyIsZero = false)
{
    if (element.getAttributeNode(name) == nullptr)
        return 0;
    const XMLCh* text = element.getAttribute(name);
    // The XML library's parseInt raises an exception for empty text. With emptyIsZero a
    // binaryId="" therefore reads as 0, which means no server binary, while previewwidth="", read
    // without the flag, ends in the exception below.
    if (emptyIsZero && (text == nullptr || *text == 0))
        return 0;
    try {
        return XERCES_CPP_NAMESPACE::XMLString::parseInt(text);
    } catch (const XERCES_CPP_NAMESPACE::XMLException& exception) {
        // The message is copied into the new exception here, so callers have to know VyException
        // only and no type of the XML library.
        throw VyException(Wide(exception.getMessage()));
    }
}

// A real attribute in the "C" locale; empty when missing or unreadable.
std::optional<double> RealAttribute(const DOMElement& element, const char16_t* name)
{
    if (element.getAttributeNode(name) == nullptr)
        return std::nullopt;
    try {
        // The fixed locale makes "0.5" mean one half under every regional setting. Unreadable text
        // is told by std::bad_cast and becomes an empty optional; an exception of another type
        // would pass through to the caller.
        return ParseDoubleForLocale(Wide(element.getAttribute(name)), "C");
    } catch (const std::bad_cast&) {
        return std::nullopt;
    }
}

// Extracts the archive's entry to the folder under the name; the target path, or empty. A name that
// is not one plain file-name component is not extracted and is logged.
std::wstring ExtractNamed(const std::wstring& archivePath, const std::wstring& entryName, const std::wstring& folder,
                          const std::wstring& name)
{
    // The test comes before the folder is made and the archive is opened, so a refused name leaves
    // nothing on the disk. The caller gets the same empty path as for a failed extraction; only
    // the log tells the two apart.
    if (!IsPlainFileName(name)) {
        VyLogger::GetInstance().LogFormatted(VyLogLevel::kWarn, L"archive entry not extracted, not a plain file name: \"{}\"",
                                             entryName);
        return {};
    }
    const std::filesystem::path directory = ToFileSystemPath(folder);
    // Missing parent folders are created as well. Both calls are the throwing forms, so a folder
    // that cannot be made leaves as a filesystem_error and not as an empty path.
    if (!std::filesystem::exists(directory))
        std::filesystem::create_directories(directory);
    const std::wstring target = ToWidePath(directory / ToFileSystemPath(name));
    ZelCompression archive(archivePath);
    if (!archive.OpenForRead())
        return {};
    const bool extracted = archive.ExtractEntry(entryName, target);
    // The archive is closed before the path is handed back, so callers place or delete the target
    // after this archive object is done with it.
    archive.Close();
    return extracted ? target : std::wstring();
}

// Whether the file exists; an error other than a missing path raises the file-system error "exists".
bool FileExists(const std::wstring& path)
{
    std::error_code error;
    const bool exists = std::filesystem::exists(ToFileSystemPath(path), error);
    // The error_code form reports a missing file as plain false, so what reaches this throw is a
    // path whose state could not be read, for example in a folder without access rights.
    if (error && error != std::errc::no_such_file_or_directory)
        throw std::filesystem::filesystem_error("exists", ToFileSystemPath(path), error);
    return exists;
}

// Only the words in front go through the translation; the path is appended as it was passed in.
[[noreturn]] void ThrowPlacing(const std::wstring& path)
{
    throw VyImportImageException(Translate(L"Placing: ") + path);
}

// Places the file into the frame; a failed placement raises "Placing: " + path.
void PlaceOrThrow(KelPageItem& frame, const std::wstring& path, bool keepParagraphStyle, bool updateLink)
{
    if (!frame.PlaceFile(path, keepParagraphStyle, updateLink))
        ThrowPlacing(path);
}

// Places an image extracted from the archive's embedded images and embeds it again, as it was in
// the document the archive was written from: the extracted file goes once placed.
void PlaceEmbeddedOrThrow(KelPageItem& frame, const std::wstring& path)
{
    PlaceOrThrow(frame, path, false, true);
    const hs::InterfacePtr<hs::ILinkUtils> links(hs::UtilsBoss::QueryUtils<hs::ILinkUtils>());
    const hs::InterfacePtr<hs::ILinkUpdateUtils> updates(hs::UtilsBoss::QueryUtils<hs::ILinkUpdateUtils>());
    if (!links || !updates)
        return;
    // The link is looked up after the placement because it belongs to the content just placed.
    // Embedding has to be done before this function returns: both callers hold a guard that
    // deletes the extracted file as soon as they leave their block.
    const hs::UIDRef link(frame.GetUIDRef().GetDataBase(), links->GetLink(frame.GetUIDRef()));
    if (link.GetUID() != hs::kInvalidUID)
        updates->EmbedLink(link);
}

// The first element of the name below the node, at any depth.
DOMElement* FirstGraphic(const DOMElement& node)
{
    // The search covers all descendants but not the node itself, and the list is in document
    // order, so item 0 is the first GRAPHIC met from the top. The list belongs to the DOM document
    // and must not be released here.
    XERCES_CPP_NAMESPACE::DOMNodeList* graphics = node.getElementsByTagName(u"GRAPHIC");
    if (graphics == nullptr || graphics->getLength() == 0)
        return nullptr;
    return static_cast<DOMElement*>(graphics->item(0));
}

// The node's MathML (its child element "math") as UTF-8 text without declaration; empty without one.
std::string MathMLOf(const DOMElement& node)
{
    // Only direct children are looked at and the tag name must match exactly: a "math" nested in
    // another element, or one written with a prefix such as "m:math", is passed over.
    for (const DOMElement* child = node.getFirstElementChild(); child != nullptr; child = child->getNextElementSibling()) {
        if (!XERCES_CPP_NAMESPACE::XMLString::equals(child->getTagName(), u"math"))
            continue;
        XERCES_CPP_NAMESPACE::DOMImplementation* implementation =
            XERCES_CPP_NAMESPACE::DOMImplementationRegistry::getDOMImplementation(u"LS");
        XERCES_CPP_NAMESPACE::DOMLSSerializer* serializer = implementation->createLSSerializer();
        serializer->getDomConfig()->setParameter(XERCES_CPP_NAMESPACE::XMLUni::fgDOMXMLDeclaration, false);
        XMLCh* text = serializer->writeToString(child);
        std::string utf8 = text != nullptr ? Utf16ToUtf8(Wide(text)) : std::string();
        // The XML library hands both the text buffer and the serializer to the caller, so both are
        // released here. The UTF-8 copy has to be made before the buffer goes.
        XERCES_CPP_NAMESPACE::XMLString::release(&text);
        serializer->release();
        return utf8;
    }
    return {};
}

// Runs the command; whether it succeeded.
bool Process(const hs::InterfacePtr<hs::ICommand>& command)
{
    // A command that could not be created counts as failed, so callers can hand over the result of
    // a factory call directly and need only one test.
    return command && hs::CmdUtils::ProcessCommand(command) == hs::kSuccess;
}

// A new rectangle graphic frame (0, 0, width, height) without parent, anchored as an inline at the
// position: an object replacement character is inserted there, the anchor command makes it the
// frame's anchor and the inline is set up. The frame, or kInvalidUID when any step failed (an
// inserted character stays).
hs::UID CreateAnchoredFrame(hs::ITextModel* model, double width, double height, std::int32_t position)
{
    hs::IDataBase* db = model != nullptr ? hs::GetDataBase(model) : nullptr;
    const hs::InterfacePtr<hs::IPathUtils> paths(hs::UtilsBoss::QueryUtils<hs::IPathUtils>());
    const hs::InterfacePtr<hs::ITextModelCmds> edits(model, hs::IID_ITEXTMODELCMDS);
    if (db == nullptr || !paths || !edits)
        return hs::kInvalidUID;
    // The frame is made before the text is touched, so a failure up to here leaves the story
    // unchanged. The invalid UID in the reference stands for the missing parent.
    const hs::UID frame =
        paths->CreateRectangleFrame(hs::UIDRef(db, hs::kInvalidUID), {0, 0, width, height}, 2, hs::kTrue, 2, 1);
    if (frame == hs::kInvalidUID)
        return hs::kInvalidUID;
    const std::u16string anchorText(1, kObjectReplacement);
    if (!Process(hs::InterfacePtr<hs::ICommand>(
            edits->InsertCmd(position, std::make_shared<hs::WideString>(anchorText)))))
        return hs::kInvalidUID;

    // The host's anchor command replaces its range with the anchor, so the range is the character
    // just inserted.
    const hs::InterfacePtr<hs::ICommand> anchor(hs::CmdUtils::CreateCommand(hs::kAnchorCmdBoss));
    if (!anchor)
        return hs::kInvalidUID;
    const hs::InterfacePtr<hs::IRangeData> range(anchor, hs::IID_ISOURCERANGEDATA);
    const hs::InterfacePtr<hs::IUIDData> item(anchor, hs::IID_IUIDDATA);
    if (!range || !item)
        return hs::kInvalidUID;
    // The end of the range is exclusive: for position 12 it is 12 to 13, which is exactly the one
    // inserted character.
    range->Set(position, position + 1);
    item->Set(hs::UIDRef(db, frame));
    // The anchor command works on the story, so the story is its item and the frame travels in the
    // UID data. The set-up command further down takes the frame itself as its item.
    anchor->SetItemList(hs::UIDList(hs::UIDRef(db, hs::GetUID(model))));
    if (!Process(anchor))
        return hs::kInvalidUID;

    // The set-up runs only after the anchor command has succeeded, because it works on a frame
    // that already hangs on the text.
    const hs::InterfacePtr<hs::ICommand> setup(hs::CmdUtils::CreateCommand(hs::kInlineSetupCmdBoss));
    if (!setup)
        return hs::kInvalidUID;
    const hs::InterfacePtr<hs::IInlineSettingsData> settings(setup, hs::IID_IINLINESETTINGSDATA);
    const hs::InterfacePtr<hs::IIntData> value(setup, hs::IID_IBOOLDATA2);
    if (!settings || !value)
        return hs::kInvalidUID;
    settings->Set(0, 0, hs::PMString());
    value->Set(kInlineSetupValue);
    setup->SetItemList(hs::UIDList(hs::UIDRef(db, frame)));
    return Process(setup) ? frame : hs::kInvalidUID;
}

} // namespace

namespace zel_updater_images
{

// A name that already marks an inline is kept, so "inl_a.png" stays as it is. A name such as
// "prev_12_7.png", or an empty one, is replaced by "inl_" plus a fresh GUID, which keeps the names
// of different inlines apart.
std::wstring InlinePreviewName(const std::wstring& preview)
{
    if (preview.size() > 3 && preview.starts_with(L"inl_"))
        return preview;
    return L"inl_" + CreateGuidString() + L".png";
}

// ProcessInlineItem calls this before PlaceFromSources, and the order matters: ExtractPreview
// takes the preview name from the frame and not from a parameter. Without a model the EI id and
// type are left alone, while the binary id and the name are still set.
void PrepareInlineRecord(const hs::UIDRef& frameRef, hs::ITextModel* model, std::int32_t binaryId,
                         const std::wstring& preview)
{
    KelPageItem frame(frameRef);
    frame.SetBinaryId(binaryId);
    if (model != nullptr) {
        const hs::UIDRef first = GetStoryFirstFrame(hs::UIDRef(frameRef.GetDataBase(), hs::GetUID(model)));
        // A story may have no frame yet. The inline then keeps the EI id and type it already has.
        if (first.GetDataBase() != nullptr && first.GetUID() != hs::kInvalidUID) {
            const KelPageItem stored(first);
            frame.SetEiId(stored.GetStoredEiId());
            frame.SetEiType(stored.GetEiType());
        }
    }
    frame.SetPreviewName(InlinePreviewName(preview));
}

// Only the presence of the attributes counts; an empty or unreadable value passes.
// ApplyImageTransform asks for the same eight names when it does not fit, so the two lists have to
// change together.
bool RecordsTransform(const DOMElement& element)
{
    for (const char16_t* name : {u"mat00", u"mat10", u"mat01", u"mat11", u"mat02", u"mat12", u"previewwidth",
                                 u"previewheight"}) {
        if (element.getAttributeNode(name) == nullptr)
            return false;
    }
    return true;
}

bool PlaceFromSources(ZelContentUpdater& updater, const hs::UIDRef& frameRef, std::int32_t binaryId, bool embedded,
                      const std::wstring& embeddedName)
{
    KelPageItem frame(frameRef);
    // The first source that applies also ends the search. With binaryId 7 and embedded set, an
    // empty download answers false and neither the embedded image nor the preview is tried.
    if (binaryId >= 1) {
        KelDocument owner(frame.GetDocumentUIDRef());
        const std::wstring path = owner.DownloadBinaryInterchange(binaryId);
        if (!path.empty())
            PlaceOrThrow(frame, path, false, false);
        return !path.empty();
    }
    if (embedded) {
        const std::wstring path = updater.ExtractEmbeddedImage(embeddedName);
        if (path.empty())
            return false;
        // The extracted file is needed only until the image is embedded, so it is deleted on the
        // normal way out and also when the placement throws. The guard holds a reference, so the
        // path must be declared before it and outlive it.
        struct DeleteOnExit {
            const std::wstring& path;
            ~DeleteOnExit() { DeleteFileIfExists(path); }
        } remove{path};
        PlaceEmbeddedOrThrow(frame, path);
        return true;
    }
    if (updater.GetPlacePreviews()) {
        const std::wstring path = updater.ExtractPreview(frameRef);
        // A preview that is missing is an ordinary case and answers false. One that exists but
        // cannot be placed raises the exception, unlike in PlaceImage, which passes over it.
        if (path.empty() || !FileExists(path))
            return false;
        PlaceOrThrow(frame, path, true, false);
        return true;
    }
    return false;
}

} // namespace zel_updater_images

// Works in both directions: the frame gets its tags, formula, binary id and picture from the
// element, and the element's GRAPHIC then gets the picture's source and preview name back. A
// server or embedded image that cannot be placed leaves as an exception, in which case the final
// writing back does not happen.
void ZelContentUpdater::PlaceImage(const hs::UIDRef& frameRef, const XERCES_CPP_NAMESPACE::DOMElement* element,
                                   std::int32_t nodeId, SObjectType objectType, std::int32_t objectId)
{
    // The scope must have a name: it then lasts until the method is left by any return or
    // exception, while an unnamed temporary would end on this very line.
    const PlacingImageScope placing;
    if (frameRef.GetDataBase() == nullptr || frameRef.GetUID() == hs::kInvalidUID || element == nullptr)
        return;
    // A document of type 0 gets its picture fitted into the frame; in the others
    // ApplyImageTransform restores the matrix recorded in the element.
    const bool fit = !InSystemDocument();
    KelPageItem frame(frameRef);
    frame.SetTagObjectType(static_cast<std::int32_t>(objectType));
    frame.SetTagObjectId(objectId);
    frame.SetTagIndex(nodeId);
    frame.SetTagName(Wide(element->getTagName()));

    // A formula's frame keeps the formula the content brings: the next writing of the content
    // writes it from the frame.
    if (const std::string mathML = MathMLOf(*element); !mathML.empty()) {
        frame.SetIsMath(true);
        frame.SetMathML(mathML);
    }

    DOMElement* graphic = FirstGraphic(*element);
    if (graphic == nullptr) {
        XERCES_CPP_NAMESPACE::DOMDocument* owner = element->getOwnerDocument();
        if (owner == nullptr)
            return;
        graphic = owner->createElement(u"GRAPHIC");
        // The element arrives as const but is changed here on purpose: the source and the preview
        // name written at the end need a GRAPHIC to stand on. The DOM document owns the new node,
        // so nothing is released.
        const_cast<DOMElement*>(element)->insertBefore(graphic, element->getFirstChild());
    }
    const std::int32_t graphicNode = GetNodeId(*graphic);
    // The id of the GRAPHIC, where it has one, replaces the node id set as the tag index above.
    // The preview name further down is still built from the nodeId parameter.
    if (graphicNode != 0)
        frame.SetTagIndex(graphicNode);
    zel_graphic::KeepUnknownAttributes(frame, *graphic);
    const std::int32_t binaryId = IntAttribute(*graphic, u"binaryId", true);
    frame.SetBinaryId(binaryId);
    std::wstring preview = Attribute(*graphic, u"preview");
    if (preview.empty())
        preview = frame.GetPreviewName();

    // The sources have the same priority as in PlaceFromSources, and again only one branch runs. A
    // server binary or an embedded image that yields no file leaves the frame's present content as
    // it is.
    if (binaryId >= 1) {
        KelDocument owner(frame.GetDocumentUIDRef());
        const std::wstring path = owner.DownloadBinaryInterchange(binaryId);
        if (!path.empty()) {
            PlaceOrThrow(frame, path, false, false);
            ApplyImageTransform(frameRef, graphic, fit);
        }
    } else if (Attribute(*graphic, u"embedded-image") == L"true") {
        const std::wstring path = ExtractEmbeddedImage(Attribute(*graphic, u"embedded-name"));
        if (!path.empty()) {
            struct DeleteOnExit {
                const std::wstring& path;
                ~DeleteOnExit() { DeleteFileIfExists(path); }
            } remove{path};
            PlaceEmbeddedOrThrow(frame, path);
            ApplyImageTransform(frameRef, graphic, fit);
        }
    } else if (placePreviews_) {
        // The name has to be on the frame before the next call, because ExtractPreview reads it
        // from there to find the archive entry and to name the target file.
        frame.SetPreviewName(preview);
        const std::wstring path = ExtractPreview(frameRef);
        if (!path.empty() && FileExists(path) && frame.PlaceFile(path, false, false))
            ApplyImageTransform(frameRef, graphic, fit);
    } else if (frame.IsGraphicFrame()) {
        // Reached only when the content names no image and previews are off. The frame is emptied
        // so that an earlier picture does not stay in it.
        frame.DeleteContent();
    }

    if (frame.IsInline()) {
        preview = zel_updater_images::InlinePreviewName(preview);
    } else {
        // Frames outside the text get a name derived from their ids, whatever name was read above:
        // object 12 with node 7 gives "prev_12_7.png".
        preview = L"prev_" + std::to_wstring(objectId) + L"_" + std::to_wstring(nodeId) + L".png";
    }

    const hs::InterfacePtr<hs::IHierarchy> hierarchy(frameRef, hs::IID_IHIERARCHY);
    // The source is rewritten only for a frame with exactly one child, the placed picture. If no
    // file is known for it, src becomes empty; with no child or several, src keeps the value it
    // had.
    if (hierarchy && hierarchy->GetChildCount() == 1) {
        const hs::InterfacePtr<hs::ILinkUtils> links(hs::UtilsBoss::QueryUtils<hs::ILinkUtils>());
        std::wstring source;
        if (links) {
            const hs::IDFile file = links->GetFileOfContent(hs::UIDRef(frameRef.GetDataBase(), hierarchy->GetChildUID(0)));
            const std::wstring full = file.IsEmpty() ? std::wstring() : file.GetFullPath();
            if (!full.empty())
                source = L"file://" + full;
        }
        graphic->setAttribute(u"src", VyXMLChConv(source).GetXMLCh());
    }
    // Element and frame get the same name, so whoever starts from the content and whoever starts
    // from the frame arrive at the same preview file.
    graphic->setAttribute(u"preview", VyXMLChConv(preview).GetXMLCh());
    frame.SetPreviewName(preview);
    frame.SetHasPreview(true);
}

// Answers by how many characters the story has grown: 1 when a new inline was anchored, 0 when an
// existing one was used again. For a reused inline the width, height and position are not looked
// at.
std::int32_t ZelContentUpdater::ProcessInlineItem(const XERCES_CPP_NAMESPACE::DOMElement* element,
                                                  hs::ITextModel* model, const std::wstring& preview, double width,
                                                  double height, std::int32_t position, std::int32_t nodeId,
                                                  hs::UID reusedInline, std::int32_t binaryId, bool embedded,
                                                  const std::wstring& embeddedName)
{
    const PlacingImageScope placing;
    hs::IDataBase* db = model != nullptr ? hs::GetDataBase(model) : nullptr;
    if (db == nullptr)
        return 0;
    std::int32_t inserted = 0;
    hs::UID frameUid = hs::kInvalidUID;
    if (reusedInline != hs::kInvalidUID) {
        const hs::InterfacePtr<hs::IHierarchy> hierarchy(hs::UIDRef(db, reusedInline), hs::IID_IHIERARCHY);
        // The UID passed in is that of the inline itself; the frame to fill is its first child, so
        // an inline without children cannot be used.
        if (!hierarchy || hierarchy->GetChildCount() < 1)
            return 0;
        frameUid = hierarchy->GetChildUID(0);
    } else {
        frameUid = CreateAnchoredFrame(model, width, height, position);
        if (frameUid == hs::kInvalidUID)
            return 0;
        inserted = 1;
    }
    const hs::UIDRef frameRef(db, frameUid);
    zel_updater_images::PrepareInlineRecord(frameRef, model, binaryId, preview);
    if (element != nullptr)
        zel_graphic::KeepUnknownAttributes(KelPageItem(frameRef), *element);
    const bool placed = zel_updater_images::PlaceFromSources(*this, frameRef, binaryId, embedded, embeddedName);
    // Only a GRAPHIC carries the recorded matrix. A new inline has just been made in the requested
    // size and gets its picture fitted; a reused one gets the recorded matrix.
    if (placed && element != nullptr && XERCES_CPP_NAMESPACE::XMLString::equals(element->getTagName(), u"GRAPHIC"))
        ApplyImageTransform(frameRef, element, reusedInline == hs::kInvalidUID);
    // The notification depends on the node id alone and is also sent when no picture was placed.
    if (nodeId != 0)
        NotifyFramePlaced(frameRef, nodeId);
    return inserted;
}

bool ZelContentUpdater::InSystemDocument() const
{
    const KelDocument document(hs::UIDRef(hs::GetDataBase(GetDocument()), hs::GetUID(GetDocument())));
    return document.GetDocType() != 0;
}

// There are two ways: with fit the host scales the content and the element is ignored; without it
// the recorded matrix is converted to the coordinates of the frame and set on the first image. The
// result tells whether one of them was carried out.
bool ZelContentUpdater::ApplyImageTransform(const hs::UIDRef& frame, const XERCES_CPP_NAMESPACE::DOMElement* element,
                                            bool fit)
{
    const hs::UIDList items = GetTransformTargets(frame);
    const hs::InterfacePtr<hs::IFrameContentUtils> content(hs::UtilsBoss::QueryUtils<hs::IFrameContentUtils>());
    if (fit) {
        if (items.IsEmpty() || !content)
            return false;
        // The host's fit takes the frames that hold the images.
        hs::UIDList holders(frame.GetDataBase());
        for (std::int32_t i = 0; i < items.Length(); ++i) {
            const hs::InterfacePtr<hs::IHierarchy> item(items.GetRef(i), hs::IID_IHIERARCHY);
            if (item && item->GetParentUID() != hs::kInvalidUID)
                holders.Append(item->GetParentUID());
        }
        content->FitContentToFrame(holders);
        return true;
    }
    if (items.IsEmpty() || element == nullptr || !content)
        return false;
    const hs::UIDRef image = items.GetRef(0);
    const hs::InterfacePtr<hs::IPlacedImage> placed(image, hs::IID_IPLACEDIMAGE);
    if (!placed || placed->GetImageDataUID() == hs::kInvalidUID)
        return false;
    const hs::InterfacePtr<hs::IImageAttributes> attributes(hs::UIDRef(image.GetDataBase(), placed->GetImageDataUID()),
                                                            hs::IID_IIMAGEATTRIBUTES);
    if (!attributes)
        return false;
    hs::uint32 width = 0;
    hs::uint32 height = 0;
    hs::uint32 xResolution = 0;
    hs::uint32 yResolution = 0;
    // The four values start at 0 and stay 0 when the image lacks a tag. Width and height are
    // divisors further down, so a 0 in either ends the method before the calculation.
    attributes->GetTag(hs::kImageTagWidth, &width);
    attributes->GetTag(hs::kImageTagHeight, &height);
    attributes->GetTag(hs::kImageTagXResolution, &xResolution);
    attributes->GetTag(hs::kImageTagYResolution, &yResolution);
    const char16_t* names[] = {u"mat00", u"mat10", u"mat01", u"mat11", u"mat02", u"mat12"};
    double values[6] = {};
    for (int i = 0; i < 6; ++i) {
        if (element->getAttributeNode(names[i]) == nullptr)
            return false;
        // A missing matrix attribute ends the method, while one that is there but unreadable
        // counts as 0.
        values[i] = RealAttribute(*element, names[i]).value_or(0);
    }
    const hs::InterfacePtr<hs::IGeometry> geometry(frame, hs::IID_IGEOMETRY);
    const hs::InterfacePtr<hs::IHierarchy> imageHierarchy(image, hs::IID_IHIERARCHY);
    if (!geometry || element->getAttributeNode(u"previewwidth") == nullptr ||
        element->getAttributeNode(u"previewheight") == nullptr || !imageHierarchy || width == 0 || height == 0)
        return false;
    // A size that is not a number raises a VyException here, before the content is reset below, so
    // the picture keeps its present position.
    const double previewWidth = IntAttribute(*element, u"previewwidth");
    const double previewHeight = IntAttribute(*element, u"previewheight");

    const hs::PMRect bounds = geometry->GetPathBoundingBox();
    const hs::InterfacePtr<hs::ITransform> frameTransform(frame, hs::IID_ITRANSFORM);
    hs::PMMatrix parentToSpread = frameTransform ? frameTransform->GetInnerToSpreadMatrix() : hs::PMMatrix();
    // Only the frame's rotation and scaling are to be undone by the inverse below. Its position is
    // cleared here because the offset comes from the frame's own bounding box.
    parentToSpread.SetTranslation({0, 0});
    hs::PMMatrix matrix(values[0], values[1], values[2], values[3], values[4], values[5]);
    // The resolution tag is divided by 65536 to get pixels per inch. With a preview of 200 pixels,
    // an image of 800 pixels and a tag of 19660800 (300 per inch), the factor is 200 / 800 * 300 /
    // 72 = 1.0417. The image is 800 * 72 / 300 = 192 points wide, and 192 times that factor is
    // 200, the preview's width.
    matrix.PreConcat(hs::PMMatrix::Scaling(previewWidth / width * (xResolution / 65536.0) / 72.0,
                                           previewHeight / height * (yResolution / 65536.0) / 72.0));
    matrix.PostConcat(parentToSpread.Inverse());
    matrix.Translate(bounds.Left(), bounds.Top());

    hs::UIDList frames(frame.GetDataBase());
    frames.Append(frame.GetUID());
    // The reset waits until the element and the image data have been read and checked, so content
    // with an incomplete record is left as it was.
    content->ResetContent(frames);
    if (const hs::InterfacePtr<hs::ITransformUtils> transforms(hs::UtilsBoss::QueryUtils<hs::ITransformUtils>());
        transforms && transforms->DoesUnitTransformApply(1))
        transforms->TransformItems(items, 0, 0, hs::PMMatrix(), 1);
    const hs::InterfacePtr<hs::ITransform> imageTransform(image, hs::IID_ITRANSFORM);
    if (!imageTransform)
        return false;
    imageTransform->SetInnerToParentMatrix(matrix);
    return true;
}

// The file goes to the user's temporary folder under its own name, so extracting the same name
// again leads to the same path. Removing it is the caller's task, and both callers do so with a
// guard.
std::wstring ZelContentUpdater::ExtractEmbeddedImage(const std::wstring& embeddedName)
{
    const KelRepositorioLocal repository = UserRepository();
    return ExtractNamed(archivePath_, L"embedded/" + embeddedName, repository.GetTempPath(), embeddedName);
}

// The frame must already carry its preview name. The same name selects the entry below "previews/"
// and names the file in the preview folder, where the placing code leaves it.
std::wstring ZelContentUpdater::ExtractPreview(const hs::UIDRef& frame)
{
    if (!placePreviews_)
        return {};
    const std::wstring name = KelPageItem(frame).GetPreviewName();
    return ExtractNamed(archivePath_, L"previews/" + name, previewFolder_, name);
}

// The target counts in the text as it is after the range has been taken out. To move 3 characters
// from position 10 to what was position 20, pass 17; a target in front of the range needs no
// correction.
bool MoveTextRange(hs::ITextModel* model, std::int32_t from, std::int32_t length, std::int32_t to)
{
    hs::IDataBase* db = hs::GetDataBase(model);
    if (model == nullptr || db == nullptr)
        return false;
    db->BeginTransaction();
    std::shared_ptr<hs::PasteData> data;
    const hs::ErrorCode taken = model->DeleteRange(from, length, &data);
    db->EndTransaction();
    if (taken != hs::kSuccess || !data)
        return false;
    return model->Paste(to, data) == hs::kSuccess;
}
