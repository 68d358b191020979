// The table of the local listener's request handlers.

#include "soap/mkel/KelMiniRequestHandlers.h"

#include <exception>
#include <mutex>
#include <string>
#include <utility>

#include "common/SCErrorTypes.h"
#include "common/VyLogger.h"
#include "soapH.h"

namespace {

// Each thread has its own token; outside a StopTokenScope it is a default one, which never reports
// a stop.
thread_local std::stop_token tServingStopToken;

// Makes the answer carry one error of code 36 (ERR_ERROR_INTERNO) with the text.
void SetInternalError(mkel__Command_Response& answer, const std::wstring& text)
{
  // An error already present is overwritten; a new one is made in the answer's context and so
  // shares its lifetime.
  if (answer.m_Error == nullptr)
    answer.m_Error = soap_new_mkel__Info(answer.soap);
  if (answer.m_Error == nullptr)
    return;
  answer.m_Error->m_Codigo = ERR_ERROR_INTERNO;
  answer.m_Error->m_Descripcion = text;
}

} // namespace

// Keeps the token it displaces, so scopes can nest; they must end in reverse order on the thread
// that opened them.
KelMiniRequestHandlers::StopTokenScope::StopTokenScope(std::stop_token token)
    : previous_(std::exchange(tServingStopToken, std::move(token)))
{
}

KelMiniRequestHandlers::StopTokenScope::~StopTokenScope() { tServingStopToken = std::move(previous_); }

KelMiniRequestHandlers& KelMiniRequestHandlers::GetInstance()
{
  static KelMiniRequestHandlers instance;
  return instance;
}

void KelMiniRequestHandlers::Register(long requestType, Handler handler)
{
  // An empty handler removes the entry, so the table holds only callable ones.
  if (!handler) {
    Unregister(requestType);
    return;
  }
  auto shared = std::make_shared<const Handler>(std::move(handler));
  std::unique_lock lock(mutex_);
  handlers_[requestType] = std::move(shared);
}

void KelMiniRequestHandlers::Unregister(long requestType)
{
  std::unique_lock lock(mutex_);
  handlers_.erase(requestType);
}

mkel__Command_Response* KelMiniRequestHandlers::Run(mkel__Command_Request& request,
                                                    mkel__Command_Response* answer) const
{
  if (answer == nullptr)
    return nullptr;
  std::shared_ptr<const Handler> handler;
  {
    // The lock covers the lookup alone. The handler runs unlocked and may itself call Register or
    // Unregister; the shared pointer keeps it alive if its entry is replaced or erased meanwhile.
    std::shared_lock lock(mutex_);
    const auto found = handlers_.find(request.soap_type());
    if (found != handlers_.end())
      handler = found->second;
  }
  if (!handler) {
    SetInternalError(*answer, L"no handler is registered for this request");
    return answer;
  }
  // Exceptions end here and become an error answer. Their text goes to the log only, and whatever
  // the handler had already written to the answer stays.
  try {
    (*handler)(request, *answer, tServingStopToken);
  } catch (const std::exception& exception) {
    VyLogger::LogErrorString("local listener request failed: {}", exception.what());
    SetInternalError(*answer, L"the request failed");
  } catch (...) {
    VyLogger::LogErrorString("local listener request failed: {}", "unknown exception");
    SetInternalError(*answer, L"the request failed");
  }
  return answer;
}
