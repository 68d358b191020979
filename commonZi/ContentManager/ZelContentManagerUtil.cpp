/*
 * Writes an editor archive: document.xml with the spreads, pages and item list, then one LAY and
 * one EI file per item id. GenerateEditorFileDocument drives this and publishes the open archive
 * in archive_ for the length of the run. GraphicWritten exports a frame's picture to a temp file,
 * and StoreTempFile moves that file into the archive and deletes it. WriteDocumentLayout has to
 * run before the root's counters are written, because it sets the first page id. The text flow
 * counter starts from the document's value and goes back to it at the end, on failure too.
 */
#include "commonZi/ContentManager/ZelContentManagerUtil.h"

#include "common/VyException.h"
#include "common/VyFileUtils.h"
#include "common/VyLogger.h"
#include "common/VyTextUtils.h"
#include "common/VyUserRepository.h"
#include "common/VyXMLChConv.h"
#include "common/ZelCompression.h"
#include "common/ZelXercesMemBufFormatTarget.h"
#include "commonZi/ContentManager/ZelGraphicElement.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPage.h"
#include "commonZi/KelPageItem.h"
#include "host/geometry/PMMatrix.h"
#include "host/layout/IGeometry.h"
#include "host/layout/ISpread.h"
#include "host/layout/ISpreadList.h"
#include "host/layout/ITransform.h"
#include "host/base/IDFile.h"
#include "host/links/ILinkUtils.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/UtilsBoss.h"
#include "session/KelRepositorioLocal.h"

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufFormatTarget.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/XMLException.hpp>

#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

using namespace XERCES_CPP_NAMESPACE;

namespace editor_file
{

constexpr int kEditorContentType = 6;
constexpr XMLSize_t kInitialBufferCapacity = 1023;
// Serialize strips exactly this text, so it has to match what the escaping target writes for a
// line feed; another spelling would stay at the end of the file.
constexpr std::string_view kEscapedLineEnd = "&#xA;";

// Releases a DOM object of the library on leaving scope.
template <typename T>
struct Released {
    explicit Released(T* object) : object(object) {}
    ~Released()
    {
        if (object != nullptr)
            object->release();
    }
    // A copy would release the same DOM object a second time.
    Released(const Released&) = delete;
    Released& operator=(const Released&) = delete;
    T* get() const { return object; }
    T* operator->() const { return object; }
    T* object;
};

// Returns a document that already has its root element, or null when the library offers no
// implementation. The caller owns it and has to release it, which the callers here leave to
// Released.
DOMDocument* CreateDocument(const char16_t* rootName)
{
    DOMImplementation* implementation = DOMImplementationRegistry::getDOMImplementation(u"Core");
    if (implementation == nullptr)
        return nullptr;
    return implementation->createDocument(nullptr, rootName, nullptr);
}

void SetInt(DOMElement& element, const wchar_t* name, int value)
{
    zel_graphic::SetAttribute(element, name, zel_graphic::IntText(value));
}

void SetReal(DOMElement& element, const wchar_t* name, double value)
{
    zel_graphic::SetAttribute(element, name, zel_graphic::RealText(value));
}

// The new element belongs to the parent's document and goes away with it; callers only fill it in
// and must not release it.
DOMElement* AppendElement(DOMElement& parent, const wchar_t* name)
{
    DOMElement* element = parent.getOwnerDocument()->createElement(VyXMLChConv(std::wstring(name)).GetXMLCh());
    parent.appendChild(element);
    return element;
}

// The prefix "LAY-" and the number 7 give "LAY-7.xml". The item list and the archive entries both
// build their names here, so they agree.
std::wstring NumberedName(const wchar_t* prefix, int n)
{
    return prefix + zel_graphic::IntText(n) + L".xml";
}

// The file's status; an error other than "not found" raises the standard library's error with
// the operation's name.
bool IsReadableRegularFile(const std::filesystem::path& file)
{
    std::error_code error;
    const bool exists = std::filesystem::exists(file, error);
    if (error && error != std::errc::no_such_file_or_directory)
        throw std::filesystem::filesystem_error("exists", file, error);
    if (!exists)
        return false;
    // The file can vanish between the two queries. Its status is then "not found", which is no
    // regular file, so the answer is false and nothing is thrown.
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (error && error != std::errc::no_such_file_or_directory)
        throw std::filesystem::filesystem_error("status", file, error);
    if (!std::filesystem::is_regular_file(status))
        return false;
    // Only opening the file shows that it can be read; existence and type do not tell.
    return std::ifstream(file, std::ios::binary).is_open();
}

// The image's matrix in the preview: inner-to-parent of the frame's image, moved by the frame's
// stroke box, turned like the frame on the spread (without its position), scaled from the image's
// resolution to 72 dpi. The identity when the image's hierarchy is not available.
hs::PMMatrix PreviewMatrix(const KelPageItem& frame, const hs::PMRect& strokeBox, double xResolution,
                           double yResolution)
{
    const hs::UIDRef image = frame.GetFirstChildRef();
    const hs::InterfacePtr<hs::ITransform> imageTransform(image, hs::IID_ITRANSFORM);
    const hs::InterfacePtr<hs::ITransform> frameTransform(frame.GetUIDRef(), hs::IID_ITRANSFORM);
    if (image.IsNull() || !imageTransform || !frameTransform)
        return {};
    hs::PMMatrix matrix = imageTransform->GetInnerToParentMatrix();
    matrix.Translate(-strokeBox.left, -strokeBox.top);
    hs::PMMatrix parentToSpread = frameTransform->GetInnerToSpreadMatrix();
    // The image is already placed relative to the stroke box, so only the rotation, scaling and
    // skew of the frame may be added; its place on the spread would shift the image out of the
    // preview.
    parentToSpread.SetTranslation(hs::PMPoint{0, 0});
    matrix.PostConcat(parentToSpread);
    // PreConcat puts the scaling on the pixel side, ahead of the other steps. At 144 dpi the
    // factor is 72 / 144 = 0.5, so 200 pixels become 100 points. A resolution of zero or less
    // skips the step, which also avoids dividing by zero.
    if (xResolution > 0 && yResolution > 0)
        matrix.PreConcat(hs::PMMatrix::Scaling(72.0 / xResolution, 72.0 / yResolution));
    return matrix;
}

}  // namespace editor_file

using namespace editor_file;

// Only the document's address is kept, so the document has to outlive this object.
ZelContentManagerUtil::ZelContentManagerUtil(KelDocument& document, int editorDocumentId)
    : document_(&document), editorDocumentId_(editorDocumentId)
{
}

ZelContentManagerUtil::~ZelContentManagerUtil()
{
    trees_.clear();
}

// True means document.xml was written and the archive closed properly. False means that the
// archive could not be opened or no DOM document could be created for document.xml. Xerces errors
// and a failed close are logged and thrown as VyException instead.
bool ZelContentManagerUtil::GenerateEditorFileDocument()
{
    archivePath_ = MakeEditorFilePath();
    ZelCompression archive(archivePath_);
    if (!archive.OpenForWrite())
        return false;
    archive_ = &archive;
    // The archive is a local object, so archive_ must not outlive this call. The guard is declared
    // after the archive and is therefore destroyed first, also when an exception leaves the
    // function.
    struct ClearArchive {
        ZelCompression*& archive;
        ~ClearArchive() { archive = nullptr; }
    } clearArchive{archive_};

    bool result = false;
    // Filled by the handlers below. They name the Xerces types one by one because these do not
    // derive from std::exception; other exceptions pass through to the caller.
    std::wstring failure;
    try {
        if (Released<DOMDocument> itemDocument(CreateDocument(u"ZelEiDoc")); itemDocument.get() != nullptr) {
            DOMElement& root = *itemDocument->getDocumentElement();
            lastTextFlowId_ = document_->GetLastTextFlowId();
            lastId_ = document_->GetLastId();
            auxId_ = 0;
            firstPageId_ = 0;
            SetInt(root, L"docid", editorDocumentId_);
            // Has to come before the attributes that follow: it sets firstPageId_, which would
            // otherwise be written as 0.
            WriteDocumentLayout(root);
            SetInt(root, L"LastTextFlowId", lastTextFlowId_);
            SetInt(root, L"lastid", lastId_);
            SetInt(root, L"auxid", auxId_);
            SetInt(root, L"firstpageid", firstPageId_);
            SetInt(root, L"ceid", document_->GetCeId());
            SetInt(root, L"instpupid", document_->GetInstPubId());
            SetInt(root, L"relateddocid", document_->GetDocumentId());
            SetInt(root, L"version", document_->GetVersion());
            const std::string bytes = Serialize(*itemDocument.get(), false);
            archive.AddEntry(L"document.xml", bytes.data(), bytes.size());
            result = true;
        }

        std::set<int> eiIds;
        document_->GetEiIds(eiIds);
        for (const int eiId : eiIds) {
            // The mapped number, not the item id itself, goes into the file names.
            // WriteDocumentLayout uses the same mapping, so its EIFILE entries point at the files
            // written here.
            const int n = document_->GetExtraEiId(eiId);
            EITree* tree = GetEiTree(eiId);
            if (Released<DOMDocument> layout(CreateDocument(u"LAYOUT")); layout.get() != nullptr) {
                WriteEiLayout(*layout->getDocumentElement(), eiId, n, kEditorContentType, tree->objectId);
                const std::string bytes = Serialize(*layout.get(), false);
                archive.AddEntry(NumberedName(L"LAY-", n), bytes.data(), bytes.size());
            }
            if (Released<DOMDocument> content(CreateDocument(u"CONTENT")); content.get() != nullptr) {
                DOMElement& root = *content->getDocumentElement();
                // Type 1 has its content written straight from the item. The other types are
                // written from their node tree, and a tree without a root gives a CONTENT element
                // that holds only the lastid attribute.
                if (tree->type == 1) {
                    WriteImageEiContent(eiId, root, kEditorContentType, tree->objectId);
                } else {
                    SetInt(root, L"lastid", tree->lastId);
                    if (tree->root)
                        WriteContentNodes(*tree, root, *tree->root);
                }
                const std::string bytes = Serialize(*content.get(), true);
                archive.AddEntry(NumberedName(L"EI-", n), bytes.data(), bytes.size());
            }
        }
    } catch (const OutOfMemoryException&) {
        failure = L"Out of memory";
    } catch (const XMLException& error) {
        failure = VyXMLChConv(error.getMessage()).GetWideText();
    } catch (const DOMException& error) {
        failure = VyXMLChConv(error.getMessage()).GetWideText();
    }
    // The handlers only note the message, so that the archive is closed and the flow counter saved
    // before the exception goes out.
    if (!failure.empty()) {
        archive.Close();
        // The larger value wins, so the document's counter never goes back. If the document has 40
        // and this run ended at 37, 40 stays; if the run reached 52, 52 is stored. Flow ids used
        // up in a failed run are thus not given out again.
        document_->SetLastTextFlowId(std::max(document_->GetLastTextFlowId(), lastTextFlowId_));
        LogErrorFormatted(L"Writing the editor file failed: {}", failure);
        ThrowVyException(VyException(failure));
    }
    const bool complete = archive.Close();
    document_->SetLastTextFlowId(std::max(document_->GetLastTextFlowId(), lastTextFlowId_));
    if (!complete) {
        // A full disk, for one: what is on disk is no archive, and never goes to the server.
        std::error_code ignored;
        // An error while deleting is ignored, so that the caller gets the write failure and not a
        // follow-up problem.
        std::filesystem::remove(std::filesystem::path(archivePath_), ignored);
        failure = L"Cannot write the editor file " + archivePath_;
        LogErrorFormatted(L"Writing the editor file failed: {}", failure);
        ThrowVyException(VyException(failure));
    }
    return result;
}

// A fresh GUID names each file, so that one run does not overwrite the archive of another. The
// file is not created here.
std::wstring ZelContentManagerUtil::MakeEditorFilePath()
{
    std::filesystem::path path = GetTempFolder() / std::filesystem::path(CreateGuidString()).stem();
    path.replace_extension(".zele");
    return path.wstring();
}

void ZelContentManagerUtil::WriteDocumentLayout(DOMElement& root)
{
    DOMElement* layout = AppendElement(root, L"LAYOUT");
    DOMElement* eiFiles = AppendElement(root, L"EIFILES");
    std::map<int, KelPage> pages;
    // Fills the map from the page items first; the walk over the spreads below then overwrites
    // entries, so the two steps cannot be swapped.
    GetEiFirstPages(pages);

    const hs::UIDRef documentRef = document_->GetUIDRef();
    if (const hs::InterfacePtr<hs::ISpreadList> spreads(documentRef, hs::IID_ISPREADLIST); spreads) {
        for (hs::int32 s = 0; s < spreads->GetSpreadCount(); ++s) {
            const hs::InterfacePtr<hs::ISpread> spread(hs::UIDRef(documentRef.GetDataBase(), spreads->GetNthSpreadUID(s)),
                                                      hs::IID_ISPREAD);
            if (!spread)
                break;
            DOMElement* spreadElement = AppendElement(*layout, L"spread");
            for (hs::int32 p = 0; p < spread->GetNumPages(); ++p) {
                const KelPage page(hs::UIDRef(documentRef.GetDataBase(), spread->GetNthPageUID(p)));
                double x = 0;
                double y = 0;
                double width = 0;
                double height = 0;
                page.GetSpreadBounds(x, y, width, height);
                DOMElement* pageElement = AppendElement(*spreadElement, L"PAGE");
                SetReal(*pageElement, L"x", x);
                SetReal(*pageElement, L"y", y);
                SetReal(*pageElement, L"width", width);
                SetReal(*pageElement, L"height", height);
                SetInt(*pageElement, L"id", page.GetPageId());
                // The same mapped number stands in the idei attribute of the EIFILE entry, which
                // is how a page is matched with its item.
                SetInt(*pageElement, L"idei", document_->GetExtraEiId(page.GetEiId()));
                // An item id carried by the page itself takes precedence over the page found
                // through the item's frames. If several pages carry the same id, the last one in
                // spread order stays.
                pages[page.GetEiId()] = page;
                if (p == 0)
                    firstPageId_ = page.GetPageId();
            }
        }
    }

    std::set<int> eiIds;
    document_->GetEiIds(eiIds);
    for (const int eiId : eiIds) {
        const int n = document_->GetExtraEiId(eiId);
        DOMElement* file = AppendElement(*eiFiles, L"EIFILE");
        SetInt(*file, L"idei", n);
        zel_graphic::SetAttribute(*file, L"CONTENT", NumberedName(L"EI-", n));
        zel_graphic::SetAttribute(*file, L"LAYOUT", NumberedName(L"LAY-", n));
        const auto found = pages.find(eiId);
        // An item that neither a frame nor a page led to a page gets 0.
        SetInt(*file, L"pageid", found == pages.end() ? 0 : found->second.GetPageId());
        const EITree* tree = GetEiTree(eiId);
        SetInt(*file, L"contentid", tree->contentId);
        SetInt(*file, L"type", tree->type);
    }
}

// Finds for each item id the page with the lowest order among its page items. Items that lie on no
// page add nothing, so an id may be absent from the map.
void ZelContentManagerUtil::GetEiFirstPages(std::map<int, KelPage>& pages)
{
    std::vector<KelPageItem> items;
    document_->GetPageItems(items, true, false, true, false);
    for (const KelPageItem& item : items) {
        KelPage page;
        if (!item.GetPage(page))
            continue;
        // The first page seen is inserted and later ones replace it only with a strictly lower
        // order. With orders 5, 2 and 9 the entry goes from 5 to 2 and stays there; on a tie the
        // earlier one is kept.
        const auto [entry, added] = pages.try_emplace(item.GetEiId(), page);
        if (!added && page.GetOrder() < entry->second.GetOrder())
            entry->second = page;
    }
}

// Stores the frame's preview and, for an embedded image, the image data as a second entry. The
// element may be null: the files are then still stored and only the attributes are left out. When
// no preview can be stored, the element's preview attribute is emptied and the embedded data is
// not tried.
void ZelContentManagerUtil::GraphicWritten(const hs::UIDRef& frameRef, DOMElement* element)
{
    const KelPageItem frame(frameRef);
    const std::wstring name = frame.GetPreviewName();
    const auto fail = [element] {
        if (element != nullptr)
            zel_graphic::SetAttribute(*element, L"preview", L"");
    };
    if (name.empty())
        return fail();
    // The name is joined to the temp folder and to the entry's folder, so one with folder parts
    // would end up somewhere else.
    if (!IsPlainFileName(name)) {
        VyLogger::GetInstance().LogFormatted(VyLogLevel::kWarn, L"Preview name is not a plain file name: {}", name);
        return fail();
    }
    const std::filesystem::path temp = GetTempFolder() / std::filesystem::path(name);

    int pixelWidth = 0;
    int pixelHeight = 0;
    hs::PMMatrix matrix;
    // A graphic frame exports its image and reports pixel size and resolution, from which the
    // matrix is built. For other frames a snapshot is written, the matrix keeps its initial value
    // and both pixel sizes stay 0.
    if (frame.IsGraphicFrame()) {
        double xResolution = 72;
        double yResolution = 72;
        if (!frame.ExportImage(temp.wstring(), &pixelWidth, &pixelHeight, &xResolution, &yResolution))
            return fail();
        if (element != nullptr) {
            const hs::InterfacePtr<hs::IGeometry> geometry(frameRef, hs::IID_IGEOMETRY);
            if (!geometry) {
                std::error_code ignored;
                // This path does not reach StoreTempFile, which would have deleted the exported
                // file, so it is removed here.
                std::filesystem::remove(temp, ignored);
                return fail();
            }
            matrix = PreviewMatrix(frame, geometry->GetStrokeBoundingBox(), xResolution, yResolution);
        }
    } else if (!frame.WriteSnapshotFile(temp.wstring(), 1, 1, 72, 72, false)) {
        return fail();
    }
    // The attributes are set only after this succeeds, so the element does not name a preview that
    // was not stored. It also deletes the temp file, which frees the path for the embedded export
    // below.
    if (!StoreTempFile(temp, L"previews/" + name))
        return fail();
    if (element != nullptr) {
        zel_graphic::SetAttribute(*element, L"preview", name);
        // The digits are row and column: a point (x, y) goes to (mat00 x + mat01 y + mat02, mat10
        // x + mat11 y + mat12). That is why B goes to mat10 and C to mat01.
        SetReal(*element, L"mat00", matrix.A());
        SetReal(*element, L"mat10", matrix.B());
        SetReal(*element, L"mat01", matrix.C());
        SetReal(*element, L"mat11", matrix.D());
        SetReal(*element, L"mat02", matrix.TX());
        SetReal(*element, L"mat12", matrix.TY());
        SetInt(*element, L"previewwidth", pixelWidth);
        SetInt(*element, L"previewheight", pixelHeight);
    }

    if (!frame.IsImageEmbedded() || !frame.ExportEmbeddedContent(temp.wstring()))
        return;
    // The preview's name serves when the content has no linked file. Otherwise the last part of
    // the link's path is used, such as "photo.tif".
    std::wstring embeddedName = name;
    const hs::InterfacePtr<hs::ILinkUtils> links(hs::UtilsBoss::QueryUtils<hs::ILinkUtils>());
    if (const hs::UIDRef child = frame.GetFirstChildRef(); links && !child.IsNull()) {
        const std::wstring linked = links->GetFileOfContent(child).GetFullPath();
        if (!linked.empty() && std::filesystem::path(linked).has_filename())
            embeddedName = std::filesystem::path(linked).filename().wstring();
    }
    if (element != nullptr)
        zel_graphic::SetAttribute(*element, L"embedded-name", embeddedName);
    if (!IsPlainFileName(embeddedName)) {
        VyLogger::GetInstance().LogFormatted(VyLogLevel::kWarn, L"Embedded image name is not a plain file name: {}", embeddedName);
        std::error_code ignored;
        // The preview is already stored and stays valid; only the exported image data is dropped.
        std::filesystem::remove(temp, ignored);
        return;
    }
    StoreTempFile(temp, L"embedded/" + embeddedName);
}

std::filesystem::path ZelContentManagerUtil::GetTempFolder()
{
    const KelRepositorioLocal repository = UserRepository();
    return std::filesystem::path(KelRepositorioLocal::EnsureFolder(repository.GetTempPath()));
}

// Moves a file into the archive under the entry name. False means that the file is missing, not a
// regular file or not readable; failures of the size query or the removal throw. With no archive
// open the file is just deleted and the result is still true.
bool ZelContentManagerUtil::StoreTempFile(const std::filesystem::path& file, const std::wstring& entryName)
{
    if (!IsReadableRegularFile(file))
        return false;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error)
        throw std::filesystem::filesystem_error("file_size", file, error);
    // The size the file system gives; a file that shrank meanwhile is stored as far as it reads.
    std::string bytes(static_cast<std::size_t>(size), '\0');
    {
        // The inner block closes the stream before the file is removed, since Windows can refuse
        // to delete a file that is still open.
        std::ifstream in(file, std::ios::binary);
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        bytes.resize(static_cast<std::size_t>(in.gcount()));
    }
    if (archive_ != nullptr)
        archive_->AddEntry(entryName, bytes.data(), bytes.size());
    // A false result without an error means that the file was already gone, which is fine here.
    if (!std::filesystem::remove(file, error) && error)
        throw std::filesystem::filesystem_error("remove", file, error);
    return true;
}

// Gives the document as UTF-8 bytes. The flag picks the escaping target for item content and the
// plain one for the rest. If a target factory is set, it takes precedence and receives the flag.
std::string ZelContentManagerUtil::Serialize(DOMDocument& document, bool contentFile)
{
    DOMImplementation* implementation = DOMImplementationRegistry::getDOMImplementation(u"Core");
    Released<DOMLSSerializer> serializer(implementation->createLSSerializer());
    Released<DOMLSOutput> output(implementation->createLSOutput());
    std::unique_ptr<MemBufFormatTarget> target;
    if (formatTargetFactory_)
        target = formatTargetFactory_(contentFile);
    else if (contentFile)
        target = std::make_unique<ZelXercesMemBufFormatTarget>(kInitialBufferCapacity);
    else
        target = std::make_unique<MemBufFormatTarget>(kInitialBufferCapacity);
    // The output only borrows the target, which has to stay alive until the bytes are copied out
    // below.
    output->setByteStream(target.get());
    output->setEncoding(u"UTF-8");
    serializer->write(&document, output.get());
    // The buffer belongs to the target, so it is copied, with the length taken from the target and
    // not from a terminator.
    std::string bytes(reinterpret_cast<const char*>(target->getRawBuffer()), target->getLen());
    // The serializer ends the document with a line end, which the escaping target turns into a
    // character reference outside the root element: not well-formed, so it is dropped.
    if (contentFile) {
        // Each pass cuts the five characters of one reference. References inside the root element
        // are not touched, because the loop stops at the closing tag.
        while (bytes.ends_with(kEscapedLineEnd))
            bytes.resize(bytes.size() - kEscapedLineEnd.size());
    }
    return bytes;
}
