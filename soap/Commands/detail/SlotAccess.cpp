/*
 * Reads request parameters and fills response data by slot number, with a different answer to
 * failure on each side. Parameter readers fall back to a default and parameter writers do nothing
 * when the slot cannot be reached, while result writers go through WritableData and throw, so a
 * lost result is noticed. Both kinds of list append work on an array created on demand.
 */
#include "soap/Commands/detail/SlotAccess.h"

#include "common/SCErrorTypes.h"
#include "common/VyException.h"
#include "common/VyFile.h"
#include "soap/Commands/SoapCommand.h"
#include "soap/Commands/SoapData.h"
#include "soapH.h"

namespace command_detail {
namespace {

constexpr const char* kNoResponseData = "ZelDev: Response data is null.";

const vys__array* ParamsOf(const SoapCommand& command)
{
  // The request itself must exist, as it is dereferenced unchecked; only its parameter list may be
  // null, which each reader tests.
  return command.GetRequest()->mParams;
}

[[noreturn]] void ThrowNoResponseData(const VySourceLocation& site)
{
  VyException error{std::string(kNoResponseData)};
  error.SetCode(ERR_ERROR_INTERNO);
  ThrowException(error, site);
}

/// The response data when it has element `slot`; throws otherwise.
vys__array& WritableData(SoapCommand& command, int slot, const VySourceLocation& site)
{
  const vys__CResponseData* response = command.GetResponse();
  vys__array* data = response != nullptr ? response->mData : nullptr;
  // The range is checked here because the row's setters ignore an index past the end, which would
  // lose the result silently.
  if (data == nullptr || slot < 0 || slot >= data->__sizeitem)
    ThrowNoResponseData(site);
  return *data;
}

/// The list in parameter slot `slot` (created on first use) grown by one null slot at its end; null
/// without that slot.
vys__array* GrownList(SoapCommand& command, int slot)
{
  vys__array* params = command.GetRequest()->mParams;
  vys__array* list = params != nullptr ? params->GetOrCreateArray(slot) : nullptr;
  if (list == nullptr)
    return nullptr;
  const int last = list->__sizeitem;
  list->Resize(last + 1);
  // The size is compared again so that callers can write to the last slot: a list of 3 must now
  // have 4, with the new slot at index 3.
  return list->__sizeitem == last + 1 ? list : nullptr;
}

} // namespace

bool ParamBool(const SoapCommand& command, int slot)
{
  const vys__array* params = ParamsOf(command);
  return params != nullptr && params->GetBool(slot);
}

std::wstring ParamString(const SoapCommand& command, int slot)
{
  const vys__array* params = ParamsOf(command);
  return params != nullptr ? params->GetString(slot) : std::wstring();
}

int ParamListInt(const SoapCommand& command, int slot, int index)
{
  const vys__array* params = ParamsOf(command);
  const vys__array* list = params != nullptr ? params->GetArray(slot) : nullptr;
  return list != nullptr ? list->GetInt(index) : 0;
}

void AppendStringParam(SoapCommand& command, int slot, const std::wstring& value)
{
  if (vys__array* list = GrownList(command, slot))
    list->SetString(list->__sizeitem - 1, value);
}

void AttachFileToList(SoapCommand& command, int slot, std::unique_ptr<VyFile> file,
                      const std::string& type, const std::wstring& displayName)
{
  // The file is released only once a slot exists for it; otherwise the unique_ptr still holds it
  // and destroys it on return.
  if (vys__array* list = GrownList(command, slot))
    list->SetAttachedFile(list->__sizeitem - 1, file.release(), type, displayName);
}

void SetResultString(SoapCommand& command, int slot, const std::wstring& value,
                     const VySourceLocation& site)
{
  WritableData(command, slot, site).SetString(slot, value);
}

void AddResultRow(SoapCommand& command, int slot, SoapData& record, const VySourceLocation& site)
{
  vys__array& data = WritableData(command, slot, site);
  // Completing the row changes the caller's record, so this follows the response check. The list
  // is created last, so a record without a row leaves the response untouched.
  vys__array* row = record.GetCompleteRow();
  if (row == nullptr)
    ThrowNoResponseData(site);
  if (vys__array* list = data.GetOrCreateArray(slot))
    list->Append(row);
}

} // namespace command_detail
