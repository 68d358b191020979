#include "session/ZelServerCall.h"

#include "session/ProxyPool.h"
#include "session/ZelErrorReporter.h"
#include "session/ZelLoginData.h"
#include "soap/Commands/SoapCommand.h"
#include "soapH.h"

namespace
{

const char* const kClientVersion = "6.1.16";

} // namespace

ZelServerCall::ZelServerCall() : connection_(ZelServerAccess::ProxyPool::GetInstance().Acquire()) {}

ZelServerCall::~ZelServerCall()
{
    ZelServerAccess::ProxyPool::GetInstance().Release(connection_);
}

bool ZelServerCall::Execute(SoapCommand& command, SoapUserContext* context, bool report)
{
    vys__CRequest* request = command.CompleteRequest();
    const ZelLoginData& loginData = ZelLoginData::GetInstance();
    request->mIdSesion = loginData.GetSessionId();
    request->mIdUsuario = loginData.GetUserId();
    request->SetClientVersion(kClientVersion);
    // The answer replaces the context's header (or removes it): set it afresh for every request.
    connection_->soap_header(static_cast<unsigned int>(loginData.GetSessionId()), true,
                             static_cast<unsigned int>(loginData.GetUserId()));
    connection_->user = context;

    nskel__ExecCommandResponse answer;
    if (connection_->ExecCommand(request, answer) != SOAP_OK) {
        if (report)
            ZelErrorReporter::Get().ShowSoapFault(connection_);
        return false;
    }
    command.SetResponse(answer.data);
    if (!command.HasError())
        return true;
    if (report)
        ZelErrorReporter::Get().ShowServerErrors(command);
    return false;
}
