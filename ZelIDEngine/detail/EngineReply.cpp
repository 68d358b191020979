/*
 * Turns the exception being handled into an engine command's reply and log line.
 * ReplyToCurrentException rethrows it inside WriteReplyToCurrentException to sort it by type, then
 * fills the lists through SetError and AppendInfo. Both lists are flat, with a code followed by
 * its text. LogCurrentException sorts the same way but touches no response.
 */
#include "ZelIDEngine/detail/EngineReply.h"

#include <exception>
#include <filesystem>
#include <string>

#include <fmt/format.h>

#include "common/SCErrorTypes.h"
#include "common/VyException.h"
#include "common/VyLogger.h"
#include "common/VyTextUtils.h"
#include "soapH.h"

namespace engine_detail {

namespace {


// The report with the throw site's file cut to its base name: the build machine's folders are not
// the server's business (the local log keeps the full report).
std::string ReportForTheServer(const VyBaseException& error, std::string report)
{
  const char* file = error.GetThrowFile();
  if (file == nullptr || *file == '\0')
    return report;
  // The search includes the label and the colon, so only the throw site is shortened: "throw_site:
  // /src/a/Foo.cpp:42" becomes "throw_site: Foo.cpp:42". A report without that exact text is
  // returned unchanged.
  const std::string full = std::string("throw_site: ") + file + ":";
  const std::size_t at = report.find(full);
  if (at == std::string::npos)
    return report;
  const std::string shortName = std::filesystem::path(file).filename().string();
  report.replace(at, full.size(), "throw_site: " + shortName + ":");
  return report;
}

// The error text of a standard exception: its what-text, a file-system error's without the paths
// it names ("filesystem error: cannot create directories: Read-only file system"): the engine's
// folders are not the server's business.
std::string ServerText(const std::exception& error)
{
  const std::string what = error.what();
  if (dynamic_cast<const std::filesystem::filesystem_error*>(&error) == nullptr)
    return what;
  // The paths follow in square brackets, so the cut is at the first " [". Without one, find gives
  // npos and substr keeps the whole text.
  return what.substr(0, what.find(" ["));
}

void WriteReplyToCurrentException(vys__CResponseData& response)
{
  try {
    // A bare throw raises the current exception again; with none being handled it would end the
    // process, hence the rule to call this from a catch handler.
    throw;
  } catch (const VyBaseException& error) {
    const auto* family = dynamic_cast<const VyException*>(&error);
    const int code = family != nullptr && family->GetCode().has_value() ? *family->GetCode() : ERR_ERROR_INTERNO;
    const std::string message = family != nullptr ? family->GetMessage() : std::string(error.what());
    const std::string report = VyBaseException::GetReport(error);
    // The log line comes before the reply is touched, so the full report is kept even if filling
    // the response throws.
    VyLogger::GetInstance().Log(VyLogLevel::kError, fmt::format("exception: {} Desc: {}", code, report));
    SetError(response, code, message);
    AppendInfo(response, 0, ReportForTheServer(error, report));
  } catch (const std::exception& error) {
    SetError(response, ERR_ERROR_INTERNO, ServerText(error));
    VyLogger::GetInstance().LogCString(VyLogLevel::kError, "std exception: {}", error.what());
    AppendInfo(response, 0, error.what());
  } catch (...) {
    SetError(response, ERR_ERROR_INTERNO, "unknown exception");
    VyLogger::GetInstance().Log(VyLogLevel::kError, "unknown exception");
  }
}

} // namespace

void SetError(vys__CResponseData& response, int code, std::string_view text)
{
  vys__array::DeleteItem(response.mError);
  // Cleared at once so that a failure while building the new list leaves no pointer to the deleted
  // one. The idle task also reads a null mError as success.
  response.mError = nullptr;
  vys__array* error = soap_new_vys__array(response.soap);
  error->Resize(2);
  response.mError = error;
  error->SetInt(0, code);
  error->SetString(1, Utf8ToUtf16(text));
}

void AppendInfo(vys__CResponseData& response, int code, std::string_view text)
{
  if (response.mInfo == nullptr)
    response.mInfo = soap_new_vys__array(response.soap);
  // New pairs go after the old ones: with one pair present the size is 2, the list grows to 4, and
  // the code lands at index 2 and its text at 3.
  const int size = response.mInfo->__sizeitem;
  response.mInfo->Resize(size + 2);
  response.mInfo->SetInt(size, code);
  response.mInfo->SetString(size + 1, Utf8ToUtf16(text));
}

void ReplyToCurrentException(vys__CResponseData& response) noexcept
{
  try {
    WriteReplyToCurrentException(response);
  } catch (...) {
    VyLogger::GetInstance().Log(VyLogLevel::kError, "cannot write the error reply of an engine command");
  }
}

void LogCurrentException(std::string_view what) noexcept
{
  // The outer try catches failures of formatting or logging itself, which would otherwise end the
  // process at the noexcept boundary.
  try {
    try {
      throw;
    } catch (const VyBaseException& error) {
      VyLogger::GetInstance().Log(VyLogLevel::kError,
                                  fmt::format("{}: {}", what, VyBaseException::GetReport(error)));
    } catch (const std::exception& error) {
      VyLogger::GetInstance().Log(VyLogLevel::kError, fmt::format("{}: {}", what, error.what()));
    } catch (...) {
      VyLogger::GetInstance().Log(VyLogLevel::kError, fmt::format("{}: unknown exception", what));
    }
  } catch (...) {
  }
}

} // namespace engine_detail
