#include "commonZi/ContentManager/ZelContentManagerUtil.h"

#include "common/ZelCompression.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPage.h"

#include <xercesc/framework/MemBufFormatTarget.hpp>

ZelContentManagerUtil::ZelContentManagerUtil(KelDocument& document, int editorDocumentId)
    : document_(&document), editorDocumentId_(editorDocumentId)
{
}

ZelContentManagerUtil::~ZelContentManagerUtil()
{
    trees_.clear();
}

bool ZelContentManagerUtil::GenerateEditorFileDocument()
{
    return false;
}

std::wstring ZelContentManagerUtil::MakeEditorFilePath()
{
    return {};
}

void ZelContentManagerUtil::WriteDocumentLayout(XERCES_CPP_NAMESPACE::DOMElement&) {}

void ZelContentManagerUtil::GetEiFirstPages(std::map<int, KelPage>&) {}

void ZelContentManagerUtil::GraphicWritten(const hs::UIDRef&, XERCES_CPP_NAMESPACE::DOMElement*) {}

std::filesystem::path ZelContentManagerUtil::GetTempFolder()
{
    return {};
}

bool ZelContentManagerUtil::StoreTempFile(const std::filesystem::path&, const std::wstring&)
{
    return false;
}

std::string ZelContentManagerUtil::Serialize(XERCES_CPP_NAMESPACE::DOMDocument&, bool)
{
    return {};
}
