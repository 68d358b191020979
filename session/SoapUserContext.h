#pragma once
// What one server call tells the attachment streams: the folder for received files.

#include <string>

/**
    Passed to ZelServerCall::Execute and handed to the SOAP layer as the context's user pointer for
    that call. Files that arrive as attachments of the answer are written into the attachment folder
    under the plain file name their attachment option carries; without a SoapUserContext a received
    attachment fails the call. The caller keeps ownership; it must outlive the Execute it is passed to.
*/
class SoapUserContext
{
public:
    SoapUserContext() = default;
    virtual ~SoapUserContext();

    void SetAttachmentFolder(const std::wstring& folder);
    // Empty until set: files then land relative to the working directory.
    const std::wstring& GetAttachmentFolder() const { return attachmentFolder_; }

private:
    std::wstring attachmentFolder_;
};
