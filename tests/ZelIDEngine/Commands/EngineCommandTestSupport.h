#pragma once
// Running one engine command through the queue and the idle task in-process, and what its response
// held.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ZelIDEngine/Commands/SoapCommandEng.h"
#include "ZelIDEngine/ZelEngineCommangManager.h"
#include "ZelIDEngine/ZelEngineIdleTask.h"
#include "soapH.h"
#include "testing/SimJournal.h"

namespace engine_command_test {

/** What the response of a command held once it was done. */
struct EngineCommandReply
{
  int errorCode = 0;
  std::wstring errorText;
  int infoItems = 0;
  int dataItems = 0;
  // Item 0 as text, and the int fields of the rows of item 1, when there are two items.
  std::wstring item0;
  std::vector<std::vector<int>> item1Rows;
};

/** Builds the engine command on the request (in the transaction, not owned), queues it and lets
    the idle task run it. */
inline EngineCommandReply RunEngineCommand(SoapCommand& request, int transactionId)
{
  EngineCommandReply reply;
  request.GetRequest()->mTransactionId = transactionId;
  request.GetRequest()->mNonOwnedTransaction = true;
  std::unique_ptr<SoapCommandEng> command = SoapCommandEng::Create(request.GetRequest());
  if (command == nullptr) {
    ADD_FAILURE() << "no engine command for code " << request.GetRequest()->mCommandType;
    return reply;
  }
  ZelEngineIdleTask task(nullptr);
  ZelEngineCommangManager::GetInstance().Push(command.get());
  task.RunTask(0, nullptr);
  command->WaitDone();
  const vys__CResponseData* response = command->GetCommand().GetResponse();
  reply.errorCode = response->mError != nullptr ? response->mError->GetInt(0) : 0;
  reply.errorText = response->mError != nullptr ? response->mError->GetString(1) : std::wstring();
  reply.infoItems = response->mInfo != nullptr ? response->mInfo->__sizeitem : 0;
  const vys__array* data = response->mData;
  reply.dataItems = data != nullptr ? data->__sizeitem : 0;
  if (reply.dataItems < 2)
    return reply;
  reply.item0 = data->GetString(0);
  const vys__array* rows = data->GetArray(1);
  for (int i = 0; rows != nullptr && i < rows->__sizeitem; ++i)
    if (const vys__array* row = rows->GetArray(i)) {
      std::vector<int> fields;
      for (int k = 0; k < row->__sizeitem; ++k)
        fields.push_back(row->GetInt(k));
      reply.item1Rows.push_back(std::move(fields));
    }
  return reply;
}

/** The journal's requests of the code, in order. */
inline std::vector<SimRequest> RequestsOfCode(SimJournal& journal, int code)
{
  std::vector<SimRequest> found;
  for (const SimRequest& request : journal.Requests())
    if (request.commandType == code)
      found.push_back(request);
  return found;
}

} // namespace engine_command_test
