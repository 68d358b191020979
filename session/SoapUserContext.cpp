/*
 * Replaces the folder for received files without checking or creating it.
 */
#include "session/SoapUserContext.h"

SoapUserContext::~SoapUserContext() = default;

void SoapUserContext::SetAttachmentFolder(const std::wstring& folder)
{
    attachmentFolder_ = folder;
}
