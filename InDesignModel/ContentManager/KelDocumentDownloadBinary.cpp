// Downloading a binary of the server next to the document's file.

#include "commonZi/KelDocument.h"

#include "session/SoapUserContext.h"
#include "session/ZelServerCall.h"
#include "soap/Commands/SCGetBinaryInterchange.h"

#include <filesystem>

// Returns true only when the server call succeeds and names a file; path is left unchanged
// otherwise.
bool KelDocument::DownloadBinary(std::int32_t binaryId, std::wstring& path, bool showErrors)
{
    std::wstring filePath;
    // A document without a file path gives an empty folder, and path then holds the bare file
    // name.
    const std::filesystem::path folder =
        GetFilePath(filePath) ? std::filesystem::path(filePath).parent_path() : std::filesystem::path();
    SoapUserContext context;
    context.SetAttachmentFolder(folder.wstring());

    ZelServerCall call;
    SCGetBinaryInterchange command;
    command.SetIntParam0(binaryId);
    if (!call.Execute(command, &context, showErrors))
        return false;
    const std::wstring name = command.GetDownloadedFileName();
    // Without this check, joining an empty name would return the folder as if it were the file.
    if (name.empty())
        return false;
    path = (folder / name).wstring();
    return true;
}
