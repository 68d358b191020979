#pragma once
// The DIME stream callbacks of the server connections: attachments to and from files.

struct soap;

namespace ZelServerAccess::detail
{

/**
    Installs the six DIME stream callbacks on a context.

    Sending: an attached-file parameter's record holds its VyFile as the stream handle. Read-open
    opens it when it is not open yet; when that fails the call fails with a sender fault "Read error",
    detail "Can not open <path>" and the end-of-file error. Read reads from it and read-close closes
    it. The file belongs to the item that holds it: the callbacks never delete it.

    Receiving: the context's user pointer is the call's SoapUserContext. Write-open takes the file
    name from the attachment's option ("<name>:<size>") and creates that file in the context's
    attachment folder. The name must be one plain component: empty, ".", "..", or holding '/', '\\'
    or a zero byte or any other control character fails the call with a receiver fault and no file
    is made. No options or no SoapUserContext fail the call too. One answer may carry at most
    HOST.MaxAttachments files, each of at most HOST.MaxAttachmentBytes bytes and all together of at
    most HOST.MaxAttachmentTotalBytes, and no two of the same name: the file that breaks a rule fails
    the call with a receiver fault (nothing is written over). These counts belong to the answer the
    context reads (ForgetReceivedFiles starts the next), whatever other connections the thread uses
    meanwhile.

    A file is written unbuffered into a new file beside its place (VyReplacingFile: mode 0600,
    made by its first write, never through a link), renamed into place when the attachment is
    complete: a symbolic link planted under its name is replaced, not followed. A write that fails
    (a full disk) fails the call with a receiver fault "Cannot save to file: " and the system's
    reason (e.g. "no space left on device"), the file's name as detail. A failed transfer leaves
    no partial file, and what stood under its name stays.
*/
void InstallAttachmentStreams(struct soap& context);

// Starts a new answer on the context: the names and the count of the files received so far are
// forgotten. Call before each request.
void ForgetReceivedFiles(const struct soap& context);

// Removes the files the current answer on the context has written so far (a call given up).
void RemoveReceivedFiles(const struct soap& context);

} // namespace ZelServerAccess::detail
