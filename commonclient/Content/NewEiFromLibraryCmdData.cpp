/*
 * Carries content XML from one KelXMLContent to another as an owned byte buffer: SetContent
 * serialises into it, and LoadContent parses it without using it up.
 */
#include "commonclient/Content/NewEiFromLibraryCmdData.h"

#include "commonclient/Content/KelXMLContent.h"

#include <cstdlib>

NewEiFromLibraryCmdData::NewEiFromLibraryCmdData(const hs::UIDRef& document, std::int32_t eiId, std::int32_t eiType,
                                                 std::int32_t resultEiId)
    : eiId_(eiId), eiType_(eiType), resultEiId_(resultEiId), document_(document)
{
}

NewEiFromLibraryCmdData::~NewEiFromLibraryCmdData()
{
    FreeContent();
}

void NewEiFromLibraryCmdData::FreeContent()
{
    std::free(contentBytes_);
    // Cleared so that a later SetContent or the destructor cannot free the same block again.
    contentBytes_ = nullptr;
    contentLength_ = 0;
}

void NewEiFromLibraryCmdData::SetContent(const KelXMLContent& content)
{
    FreeContent();
    unsigned char* bytes = nullptr;
    std::int32_t length = 0;
    // The null SOAP context yields a buffer for free(), as FreeContent needs.
    if (content.DOMDocumentToBuffer(&bytes, &length, nullptr)) {
        contentBytes_ = bytes;
        contentLength_ = length;
    }
}

void NewEiFromLibraryCmdData::LoadContent(KelXMLContent& content) const
{
    content.SetDocumentFromBuffer(contentBytes_, static_cast<std::size_t>(contentLength_));
}
