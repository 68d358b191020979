#include "commonZi/ContentManager/ZelContentManagerUtil.h"

#include "InDesignModel/Interfaces/IZelEIContentManager.h"
#include "common/VyException.h"
#include "common/VyFile.h"
#include "common/VyFileUtils.h"
#include "common/VyLogger.h"
#include "common/VyTextUtils.h"
#include "common/VyTranslations.h"
#include "common/VyXMLChConv.h"
#include "common/XercesArchiveInputSource.h"
#include "common/XercesSafeParsing.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPage.h"
#include "host/objects/InterfacePtr.h"
#include "session/ZelServerCall.h"
#include "session/detail/SessionWorkspace.h"
#include "soap/Commands/SCCreateRelatedEditorDocument.h"
#include "soap/Commands/SCDeleteObjects.h"
#include "soap/Commands/SCUploadEditorDocument.h"

#include <xercesc/dom/DOM.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/sax/SAXException.hpp>
#include <xercesc/util/BinInputStream.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLString.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

using namespace XERCES_CPP_NAMESPACE;

namespace editor_merge
{

// Open mode of the uploaded archive: read, binary.
constexpr int kArchiveOpenMode = VyFile::kRead | VyFile::kBinary;
constexpr hs::int32 kMergeMode = 10;
// The server's object type of documents, whose related editor documents are.
constexpr int kDocumentObjectType = 7;

// What a failed server call reports: the server's text, or why no answer came.
std::wstring CallFailure(const SoapCommand& command)
{
    return command.GetErrorCode() != 0 ? command.GetErrorText() : command.GetCallFailure();
}

// Raises the library's parse exception at a fatal error; without a handler the parser would only
// count it and leave a partial document.
HandlerBase& FatalErrorHandler()
{
    static HandlerBase handler;
    return handler;
}

// A parser for an entry of the editor archive: no validation, nothing outside read, a fatal error
// thrown.
void ConfigureParser(XercesDOMParser& parser)
{
    parser.setValidationScheme(XercesDOMParser::Val_Never);
    parser.setErrorHandler(&FatalErrorHandler());
    ConfigureSafeParsing(parser);
}

// The attribute as an integer of the XML library; the fallback when it is missing or empty. A value
// that is not a number raises the library's number-format exception.
int IntAttribute(const DOMElement& element, const XMLCh* name, int fallback)
{
    const XMLCh* value = element.getAttribute(name);
    if (value == nullptr || *value == 0)
        return fallback;
    return XMLString::parseInt(value);
}

// True for an existing regular file; a query error other than "not found" throws with the operation.
bool IsExistingRegularFile(const std::filesystem::path& path)
{
    if (!PathExists(path))
        return false;
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (error == std::errc::no_such_file_or_directory)
        return false;
    if (error)
        ThrowFilesystemError("status", path, error);
    return std::filesystem::is_regular_file(status);
}

}  // namespace editor_merge

bool ZelContentManagerUtil::CreateEditorDocument()
{
    createFailure_.clear();
    std::int32_t secondValue = 0;
    {
        ZelServerCall call;
        SCCreateRelatedEditorDocument command;
        command.SetIntParam0(document_->GetDocumentId());
        double width = 0;
        double height = 0;
        std::vector<KelPage> pages;
        document_->GetPages(pages);
        if (!pages.empty())
            pages.front().GetSize(width, height);
        command.SetFloatParam1(static_cast<float>(width));
        command.SetFloatParam2(static_cast<float>(height));
        if (!call.Execute(command)) {
            createFailure_ = editor_merge::CallFailure(command);
            return false;
        }
        editorDocumentId_ = command.GetResultInt0();
        secondValue = command.GetResultInt1();
    }
    // From here on the server holds an editor document: one that never gets its file goes again.
    bool uploaded = false;
    try {
        if (!GenerateEditorFileDocument()) {
            createFailure_ = L"the editor file could not be made";
        } else {
            ZelServerCall call;
            SCUploadEditorDocument command;
            command.SetFileParam2(std::make_unique<VyFile>(archivePath_, editor_merge::kArchiveOpenMode, false),
                                  "EIEditorDoc", std::wstring());
            command.SetIntParam0(editorDocumentId_);
            command.SetIntParam1(secondValue);
            uploaded = call.Execute(command);
            if (!uploaded)
                createFailure_ = L"the upload of the editor file failed: " + editor_merge::CallFailure(command);
        }
    } catch (const VyException& error) {
        createFailure_ = Utf8ToUtf16(error.GetMessage());
    }
    DeleteFileIfExists(archivePath_);
    if (!uploaded)
        WithdrawEditorDocument();
    return uploaded;
}

void ZelContentManagerUtil::WithdrawEditorDocument() noexcept
{
    try {
        SCDeleteObjects remove;
        remove.SetIntParam0(editor_merge::kDocumentObjectType);
        remove.AddIntParam1(editorDocumentId_);
        remove.SetBoolParam2(true);
        ZelServerCall call;
        if (!call.Execute(remove, nullptr, false))
            LogErrorCString("the editor document {} left without its file could not be withdrawn",
                            std::to_string(editorDocumentId_).c_str());
    } catch (...) {
        LogErrorCString("{}", "the withdrawal of an editor document left without its file could not be sent");
    }
}

void ZelContentManagerUtil::SetEiIds(const std::set<int>& eiIds)
{
    excludedEis_ = eiIds;
}

void ZelContentManagerUtil::SetEiAdjustments(const std::map<int, int>& adjustments)
{
    eiAdjustments_ = adjustments;
}

void ZelContentManagerUtil::SetMergeOptions(bool flag, const std::wstring& text)
{
    mergeFlag_ = flag;
    mergeText_ = text;
}

void ZelContentManagerUtil::MakeMerge(const std::wstring& archivePath)
{
    if (!editor_merge::IsExistingRegularFile(ToFileSystemPath(archivePath)))
        ThrowVyException(VyException(Translate(L"Invalid file: ") + archivePath));
    // A file that is not an archive holding the document's entry was damaged on its way here: say
    // so, not what the parser makes of a missing input.
    {
        const XercesArchiveInputSource probe(archivePath, L"document.xml");
        if (const std::unique_ptr<BinInputStream> stream(probe.makeStream()); !stream)
            ThrowVyException(VyException(L"the editor file \"" + ToFileSystemPath(archivePath).filename().wstring() +
                                         L"\" is damaged: its \"document.xml\" cannot be read"));
    }
    // The XML library's exceptions become the program's own here, so that callers catching those
    // see a bad archive; EIs merged before stay merged.
    try {
        XercesDOMParser parser;
        editor_merge::ConfigureParser(parser);
        const XercesArchiveInputSource source(archivePath, L"document.xml");
        parser.parse(source);
        const DOMDocument* document = parser.getDocument();
        std::map<int, std::pair<int, int>> eis;
        if (document != nullptr)
            CollectMergeEis(*document, eis);
        for (const auto& [eiId, entry] : eis) {
            const std::wstring name = L"EI-" + std::to_wstring(document_->GetExtraEiId(eiId)) + L".xml";
            MergeEi(archivePath, name, GetAdjustedEiId(eiId), entry.second);
        }
    } catch (const XMLException& error) {
        ThrowVyException(VyException(VyXMLChConv(error.getMessage()).GetWideText()));
    } catch (const SAXException& error) {
        ThrowVyException(VyException(VyXMLChConv(error.getMessage()).GetWideText()));
    } catch (const DOMException& error) {
        ThrowVyException(VyException(VyXMLChConv(error.getMessage()).GetWideText()));
    } catch (const OutOfMemoryException&) {
        ThrowVyException(VyException(std::string("Out of memory reading the editor file")));
    }
}

void ZelContentManagerUtil::CollectMergeEis(const DOMDocument& document, std::map<int, std::pair<int, int>>& eis)
{
    const DOMElement* root = document.getDocumentElement();
    if (root == nullptr)
        return;
    const DOMNodeList* found = root->getElementsByTagName(u"EIFILES");
    const DOMNode* first = found == nullptr ? nullptr : found->item(0);
    if (first == nullptr || first->getNodeType() != DOMNode::ELEMENT_NODE ||
        !XMLString::equals(first->getNodeName(), u"EIFILES"))
        return;
    const DOMNodeList* files = static_cast<const DOMElement*>(first)->getElementsByTagName(u"EIFILE");
    for (XMLSize_t i = 0; files != nullptr && i < files->getLength(); ++i) {
        const DOMNode* node = files->item(i);
        if (node->getNodeType() != DOMNode::ELEMENT_NODE)
            continue;
        const auto& file = static_cast<const DOMElement&>(*node);
        const XMLCh* type = file.getAttribute(u"type");
        if (type == nullptr || *type == 0 || XMLString::parseInt(type) == 1)
            continue;
        const int eiId = document_->GetEiIdFromExtraId(editor_merge::IntAttribute(file, u"idei", 0));
        const int contentId = editor_merge::IntAttribute(file, u"contentid", 0);
        if (excludedEis_.contains(eiId))
            continue;
        eis.try_emplace(eiId, eiId, contentId);
    }
}

int ZelContentManagerUtil::GetAdjustedEiId(int eiId) const
{
    const auto found = eiAdjustments_.find(eiId);
    return found == eiAdjustments_.end() ? eiId : found->second;
}

void ZelContentManagerUtil::MergeEi(const std::wstring& archivePath, const std::wstring& entryName, int eiId,
                                    int contentId)
{
    XercesDOMParser parser;
    editor_merge::ConfigureParser(parser);
    const XercesArchiveInputSource source(archivePath, entryName);
    parser.parse(source);
    DOMDocument* content = parser.adoptDocument();
    const hs::InterfacePtr<IZelEIContentManager> manager(QuerySessionWorkspaceInterface<IZelEIContentManager>());
    if (!manager) {
        if (content != nullptr)
            content->release();
        LogErrorCString("{}", "No EI content manager on the workspace: an EI of the editor file was not merged");
        return;
    }
    manager->SetContext(mergeFlag_, archivePath, mergeText_);
    manager->UpdateEiFromContent(document_->GetDocumentId(), content, editor_merge::kMergeMode, eiId, contentId);
}
