/*
 * Carries one request across threads: EngineExecCommand builds the command on the connection
 * thread, and Serve queues it, blocks until it is released, then completes the response there.
 */
#include "ZelIDEngine/ZelEngineCommandHandler.h"

#include "ZelIDEngine/Commands/SoapCommandEng.h"
#include "ZelIDEngine/ZelEngineCommangManager.h"
#include "ZelIDEngine/detail/EngineReply.h"
#include "soap/Commands/SoapCommand.h"
#include "soapH.h"

int ZelEngineCommandHandler::EngineExecCommand(struct soap& serving, vys__CRequest* command,
                                               vys__CResponseData*& data)
{
  data = nullptr;
  // Without a header, the output mode stays as the context already had it.
  if (serving.header != nullptr) {
    if (serving.header->h__compresedResponse)
      soap_set_omode(&serving, SOAP_ENC_ZLIB);
    else
      soap_clr_omode(&serving, SOAP_ENC_ZLIB);
  }
  if (std::unique_ptr<SoapCommandEng> engineCommand = SoapCommandEng::Create(command))
    Serve(std::move(engineCommand), data);
  return SOAP_OK;
}

void ZelEngineCommandHandler::Serve(std::unique_ptr<SoapCommandEng> command, vys__CResponseData*& data)
{
  vys__CResponseData* response = command->GetCommand().GetResponse();
  data = response;
  try {
    ZelEngineCommangManager::GetInstance().Push(command.get());
    // The queue holds a bare pointer, so the command has to stay alive until this wait returns.
    command->WaitDone();
    if (response->mData != nullptr)
      response->mData->FillEmpty();
    if (!command->WasNotRun())
      response->mRunStatus = 3;
  } catch (...) {
    engine_detail::ReplyToCurrentException(*response);
  }
  // Read before the reset, because a response without a context is destroyed along with the
  // command.
  const bool responseOfAContext = response->soap != nullptr;
  command.reset();
  if (!responseOfAContext)
    data = nullptr;
}
