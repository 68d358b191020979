// Answers of the content server: the whole HTTP answer to an ExecCommand (headers, chunked transfer,
// content coding, DIME attachments, the SOAP envelope) read by the generated protocol layer over a
// connection set up as every server connection is, then read by the command's result readers and
// walked by the typed value readers (copies included).

#include "FuzzProcess.h"
#include "session/KelSSvrProxyConnect.h"
#include "session/SoapUserContext.h"
#include "session/detail/AttachmentStreams.h"
#include "soap/Commands/SDArrayInfoEI.h"
#include "soap/Commands/SDDefAuxData.h"
#include "soap/Commands/SDInfoBinaries.h"
#include "soap/Commands/SDInfoDoc.h"
#include "soap/Commands/SOBase.h"
#include "soap/Commands/SoapCommand.h"

#include <sys/socket.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace
{

// The answer being read and how much of it the connection has handed out.
const char* gAnswer = nullptr;
std::size_t gAnswerSize = 0;
std::size_t gAnswerRead = 0;

// Stands for the connection to the server: the request goes nowhere, the answer is the input.
int SendNowhere(struct soap*, const char*, std::size_t) { return SOAP_OK; }

std::size_t ReceiveAnswer(struct soap*, char* buffer, std::size_t length)
{
    const std::size_t count = std::min(length, gAnswerSize - gAnswerRead);
    std::memcpy(buffer, gAnswer + gAnswerRead, count);
    gAnswerRead += count;
    return count;
}

// A real descriptor that stays open, so that the runtime's socket checks hold; nothing is read from
// or written to it.
SOAP_SOCKET OpenConnection(struct soap*, const char*, const char*, int)
{
    static const int descriptor = [] {
        int pair[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0)
            std::abort();
        return pair[0];
    }();
    return descriptor;
}

int KeepOpen(struct soap*) { return SOAP_OK; }
int NoShutdown(struct soap*, SOAP_SOCKET, int) { return 0; }

// Every typed reader on every slot of the array and of the arrays within it.
void Walk(const vys__array* array, int depth)
{
    if (array == nullptr || depth > 8)
        return;
    const int size = std::min(array->__sizeitem, 64);
    for (int i = 0; i < size; ++i) {
        (void)array->GetInt(i);
        (void)array->GetBool(i);
        (void)array->GetString(i);
        (void)array->GetCString(i);
        (void)array->GetDate(i);
        (void)array->GetDateTime(i);
        (void)array->GetDouble(i);
        int length = 0;
        (void)array->GetBase64(i, length);
        (void)array->GetAttachedFileName(i);
        if (const xsd__anyType* item = array->GetItem(i)) {
            (void)item->ToString();
            (void)item->IsEmpty();
        }
        if (vys__array* row = array->GetArray(i)) {
            (void)SOBase::CreateFromRow(row);
            Walk(row, depth + 1);
        }
    }
}

void ReadResults(const SoapCommand& command)
{
    (void)command.HasError();
    (void)command.GetErrorCode();
    (void)command.GetErrorText();
    const int infos = std::min(command.GetInfoCount(), 16);
    for (int i = 0; i < infos; ++i) {
        (void)command.GetInfoCode(i);
        (void)command.GetInfoText(i);
    }
    Walk(command.GetUpdateGroup(), 0);
    (void)command.GetResultInt0();
    (void)command.GetResultInt1();
    (void)command.GetResultCount0();
    const int rows = std::min(command.GetFlatCount(), 16);
    for (int i = 0; i < rows; ++i)
        (void)command.GetResultObject(i);
    (void)command.GetDownloadedFileName();
    SDInfoDoc document;
    (void)command.GetInfoDoc(document);
    SDArrayInfoEI items;
    (void)command.GetArrayInfoEI(items);
    SDInfoBinaries binaries;
    (void)command.GetInfoBinaries(0, binaries);
    SDDefAuxData auxiliary;
    (void)command.GetDefAuxData(0, auxiliary);
}

void ReadResponse(const vys__CResponseData& response)
{
    for (const vys__array* array : {response.mData, response.mUpdateGroup, response.mError, response.mWarnings,
                                    response.mInfo, response.mStatus}) {
        Walk(array, 0);
        if (array == nullptr)
            continue;
        // Copies as the commands make them: on the heap and in the context.
        delete array->Clone(nullptr);
        (void)array->Clone(response.soap);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::filesystem::path files = zel_fuzz::PrepareProcess() / "received";
    static SoapUserContext userContext;
    static ZelServerAccess::KelSSvrProxyConnect* connection = [] {
        std::filesystem::create_directories(files);
        userContext.SetAttachmentFolder(files.wstring());
        auto* made = new ZelServerAccess::KelSSvrProxyConnect(false);
        made->fopen = &OpenConnection;
        made->fclose = &KeepOpen;
        made->fsend = &SendNowhere;
        made->frecv = &ReceiveAnswer;
        made->fshutdownsocket = &NoShutdown;
        made->user = &userContext;
        return made;
    }();

    gAnswer = reinterpret_cast<const char*>(data);
    gAnswerSize = size;
    gAnswerRead = 0;
    ZelServerAccess::detail::ForgetReceivedFiles(*connection);
    {
        SoapCommand command(1, nullptr);
        nskel__ExecCommandResponse answer{};
        if (connection->ExecCommand(command.CompleteRequest(), answer) == SOAP_OK && answer.data != nullptr) {
            ReadResponse(*answer.data);
            command.SetResponse(answer.data);
            ReadResults(command);
        }
    }
    (void)connection->DescribeFailure();
    connection->ReleaseReceived();
    // The next call over the pooled connection (here one that gets no answer) sends nothing that the
    // released answer left behind.
    gAnswerSize = 0;
    gAnswerRead = 0;
    {
        SoapCommand next(1, nullptr);
        nskel__ExecCommandResponse none{};
        (void)connection->ExecCommand(next.CompleteRequest(), none);
    }
    connection->ReleaseReceived();
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(files, ignored))
        std::filesystem::remove_all(entry.path(), ignored);
    return 0;
}
