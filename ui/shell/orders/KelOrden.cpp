#include "ui/shell/orders/KelOrden.h"

#include <exception>
#include <string>

#include <fmt/format.h>
#include <xercesc/dom/DOMException.hpp>
#include <xercesc/util/XMLException.hpp>

#include "common/VyBaseException.h"
#include "common/VyException.h"
#include "common/VyLogger.h"
#include "common/VyTextUtils.h"
#include "common/VyXMLChConv.h"
#include "soap/Commands/SoapCommand.h"
#include "soapH.h"

namespace {

constexpr const wchar_t* kCommunicationError = L"Error de comunicacion con el server";

/// The text of the exception being handled; call inside a catch handler only.
std::wstring CurrentExceptionText()
{
  try {
    throw;
  } catch (const VyException& error) {
    return Utf8ToUtf16(error.GetMessage());
  } catch (const std::exception& error) {
    return Utf8ToUtf16(error.what());
  } catch (const xercesc::XMLException& error) {
    return VyXMLChConv(error.getMessage()).GetWideText();
  } catch (const xercesc::DOMException& error) {
    return VyXMLChConv(error.getMessage()).GetWideText();
  } catch (...) {
    return L"unknown exception";
  }
}

} // namespace

KelOrden::KelOrden(int kind, bool notifyOnDone) : notifyOnDone_(notifyOnDone), kind_(kind) {}

KelOrden::~KelOrden() = default;

void KelOrden::Ejecutar() {}

int KelOrden::GetTimeout() const
{
  return -1;
}

bool KelOrden::WaitDone(std::stop_token stop)
{
  // Made before the lock is taken: when the token is already stopped the callback runs here.
  const std::stop_callback wake(stop, [this] {
    const std::lock_guard lock(doneMutex_);
    doneChanged_.notify_all();
  });
  std::unique_lock lock(doneMutex_);
  doneChanged_.wait(lock, [&] { return done_ || stop.stop_requested(); });
  if (!done_)
    return false;
  done_ = false;
  return true;
}

void KelOrden::NotifyDone()
{
  // Notified under the lock: the waiter cannot return, and delete the order, before this ends.
  const std::lock_guard lock(doneMutex_);
  done_ = true;
  doneChanged_.notify_one();
}

void KelOrden::Run() noexcept
{
  try {
    Ejecutar();
  } catch (...) {
    try {
      const std::wstring text = L"Internal error: " + CurrentExceptionText();
      VyLogger::GetInstance().Log(VyLogLevel::kError, fmt::format("order {} failed: {}", kind_, Utf16ToUtf8Lossy(text)));
      SetError(kOrderFailedCode, text);
    } catch (...) {
      errorCode_ = kOrderFailedCode;
    }
  }
  // The last touch: once notified, the waiter may delete the order.
  if (notifyOnDone_)
    NotifyDone();
}

void KelOrden::SetError(int code)
{
  errorCode_ = code;
}

void KelOrden::SetError(int code, const std::wstring& text, bool shown)
{
  errorCode_ = code;
  errorText_ = text;
  errorShown_ = shown;
}

void KelOrden::SetServerError(const SoapCommand& command, bool shown)
{
  if (command.HasError())
    SetError(command.GetErrorCode(), command.GetErrorText(), shown);
  else
    SetError(kOrderFailedCode, kCommunicationError, shown);
}

void KelOrden::CopyErrorTo(mkel__Command_Response& answer) const
{
  if (errorCode_ != 0)
    answer.SetError(errorCode_, errorText_);
}
