#include "session/detail/AttachmentStreams.h"

#include <stdsoap2.h>

#include <exception>
#include <optional>
#include <string>

#include "common/VyFile.h"
#include "common/VyFileUtils.h"
#include "common/VyLogger.h"
#include "common/VyTextUtils.h"
#include "session/SoapUserContext.h"
#include "session/ZelDimeOption.h"

namespace ZelServerAccess::detail
{
namespace
{

constexpr int kLevelError = 4;

const char* const kNoFileName = "Cannot save to file, because no file name was present in attachment";
const char* const kNoContext = "Cannot save to file, because no valid context";
const char* const kNotPlainName = "Cannot save to file, because the file name in the attachment is not a plain file name";

bool IsPlainName(const ZelDimeOption& option, const std::string& name)
{
    return !option.cut && IsPlainFileName(name);
}

void* Refuse(struct soap* context, const char* reason, const std::string& detail = {})
{
    soap_receiver_fault(context, reason, detail.empty() ? nullptr : detail.c_str());
    return nullptr;
}

void* ReadOpen(struct soap* context, void* handle, const char*, const char*, const char*)
{
    auto* file = static_cast<VyFile*>(handle);
    if (file != nullptr && (file->IsOpen() || file->Open()))
        return file;
    std::string detail = "Can not open ";
    if (file != nullptr) {
        try {
            detail += Utf16ToUtf8(file->GetPath());
        } catch (const std::exception&) {
            detail += "(a path that is not valid text)";
        }
    }
    soap_sender_fault(context, "Read error", detail.c_str());
    context->error = SOAP_EOF;
    return nullptr;
}

size_t Read(struct soap*, void* handle, char* buffer, size_t length)
{
    return static_cast<VyFile*>(handle)->Read(buffer, length);
}

void ReadClose(struct soap*, void* handle)
{
    try {
        static_cast<VyFile*>(handle)->Close();
    } catch (const std::exception& error) {
        VyLogger::GetInstance().LogCString(kLevelError, "closing an uploaded file failed: {}", error.what());
    }
}

void* WriteOpen(struct soap* context, const char*, const char*, const char* options)
{
    const std::optional<ZelDimeOption> option = ZelDimeOption::Parse(options);
    if (!option)
        return Refuse(context, kNoFileName);
    const auto* userContext = static_cast<const SoapUserContext*>(context->user);
    if (userContext == nullptr)
        return Refuse(context, kNoContext);
    // "<name>:<declared size>"; the size is not used.
    const std::string name = option->text.substr(0, option->text.find(':'));
    if (name.empty() && !option->cut)
        return Refuse(context, kNoFileName);
    if (!IsPlainName(*option, name))
        return Refuse(context, kNotPlainName, name);
    try {
        std::wstring path = userContext->GetAttachmentFolder();
        if (!path.empty() && path.back() != L'/')
            path += L'/';
        path += Utf8ToUtf16(name);
        auto* file = new VyFile(path, VyFile::kWrite | VyFile::kBinary, true);
        if (file->IsOpen())
            return file;
        delete file;
    } catch (const std::exception& error) {
        VyLogger::GetInstance().LogCString(kLevelError, "opening a received file failed: {}", error.what());
    }
    context->error = SOAP_EOF;
    return nullptr;
}

int Write(struct soap* context, void* handle, const char* buffer, size_t length)
{
    auto* file = static_cast<VyFile*>(handle);
    while (length > 0) {
        const std::size_t written = file->Write(buffer, length);
        if (written == 0)
            return context->error = SOAP_EOF;
        buffer += written;
        length -= written;
    }
    return SOAP_OK;
}

void WriteClose(struct soap* context, void* handle)
{
    auto* file = static_cast<VyFile*>(handle);
    if (file == nullptr)
        return;
    if (context->error != SOAP_OK)
        file->SetDeleteOnClose(true);
    try {
        file->Close();
    } catch (const std::exception& error) {
        VyLogger::GetInstance().LogCString(kLevelError, "closing a received file failed: {}", error.what());
    }
    delete file;
}

} // namespace

void InstallAttachmentStreams(struct soap& context)
{
    context.fdimereadopen = &ReadOpen;
    context.fdimeread = &Read;
    context.fdimereadclose = &ReadClose;
    context.fdimewriteopen = &WriteOpen;
    context.fdimewrite = &Write;
    context.fdimewriteclose = &WriteClose;
}

} // namespace ZelServerAccess::detail
