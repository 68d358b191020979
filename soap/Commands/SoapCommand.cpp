/*
 * Carries one server command from its parameters to its results. The constructor makes or borrows
 * the request, the protected setters fill slots of its mParams, and CompleteRequest fills the gaps
 * that are left. SetResponse then attaches the answer, whose mData the result readers search by
 * slot, and by index where a slot holds a list. Derived classes give the slots their meaning
 * through these accessors. Each accessor checks its array for null first, so a command without
 * parameters or without an answer can still be called.
 */
#include "soap/Commands/SoapCommand.h"

#include <cassert>

#include "common/SCErrorTypes.h"
#include "common/VyFile.h"
#include "common/VyFileUtils.h"
#include "common/VySoapException.h"
#include "soap/Commands/SDArrayInfoEI.h"
#include "soap/Commands/SDDefAuxData.h"
#include "soap/Commands/SDInfoBinaries.h"
#include "soap/Commands/SDInfoDoc.h"
#include "soap/Commands/SOBase.h"
#include "soap/Commands/detail/CommandNames.h"
#include "soap/Commands/detail/FlatItems.h"

namespace {

// Accepts null so that callers can pass the result of a lookup directly; a missing list counts as
// 0.
int SizeOf(const vys__array* array)
{
  return array != nullptr ? array->__sizeitem : 0;
}

/// Wraps `row` and assigns it to `record`: the record shares a row of a context and copies a heap
/// row. False, record untouched, for a null row.
bool AssignRow(vys__array* row, SoapData& record)
{
  if (row == nullptr)
    return false;
  // The view only wraps the row; the choice between sharing and copying is made by the assignment
  // from it.
  const SoapData view(row);
  record = view;
  return true;
}

/// Row `index` of the list at `slot` of `array`; null when either is missing.
vys__array* RowOfList(const vys__array* array, int slot, int index)
{
  const vys__array* list = array != nullptr ? array->GetArray(slot) : nullptr;
  return list != nullptr ? list->GetArray(index) : nullptr;
}

} // namespace

// The slot count matters only when the request is created here. A count of 0 gives an empty
// mParams, while kNoParameters leaves mParams null and so turns every parameter setter into a
// no-op.
SoapCommand::SoapCommand(int commandType, vys__CRequest* request, int slotCount)
  : commandType_(commandType), request_(request)
{
  assert(slotCount >= kNoParameters && "a command class has a slot count or none");
  if (request_ != nullptr)
    return;
  ownedRequest_ = std::make_unique<vys__CRequest>();
  request_ = ownedRequest_.get();
  request_->mCommandType = commandType;
  if (slotCount == kNoParameters)
    return;
  request_->mParams = new vys__array;
  request_->mParams->Resize(slotCount);
}

// Defined here rather than in the header because destroying ownedRequest_ needs the complete
// request type. A response of a context is not even read, since its context may already be gone.
SoapCommand::~SoapCommand()
{
  if (ownsResponse_)
    delete response_;
}

std::wstring SoapCommand::GetCommandName() const
{
  return command_detail::CommandNameOf(commandType_);
}

void SoapCommand::SetResponse(vys__CResponseData* response)
{
  // Attaching the same response again must not delete it, so the old one is released only when the
  // pointer differs.
  if (response != response_) {
    if (ownsResponse_)
      delete response_;
    response_ = response;
    // Ownership is settled now, while the response is certainly alive; reading its soap member
    // later could touch memory its context has freed.
    ownsResponse_ = response_ != nullptr && response_->soap == nullptr;
  }
  if (response_ != nullptr)
    response_->mCommandType = commandType_;
}

bool SoapCommand::HasError() const
{
  return response_ != nullptr && response_->HasError();
}

// The error list is flat: item 0 is the code and item 1 the text of the first entry. A result of 0
// also stands for no error list, so HasError is the test for failure.
int SoapCommand::GetErrorCode() const
{
  return response_ != nullptr && response_->mError != nullptr ? response_->mError->GetInt(0) : 0;
}

std::wstring SoapCommand::GetErrorText() const
{
  return response_ != nullptr && response_->mError != nullptr ? response_->mError->GetString(1)
                                                              : std::wstring();
}

int SoapCommand::GetInfoCount() const
{
  // Integer division drops half a pair: 5 items give 2 entries.
  return response_ != nullptr ? SizeOf(response_->mInfo) / 2 : 0;
}

int SoapCommand::GetInfoCode(int entry) const
{
  if (response_ == nullptr || response_->mInfo == nullptr)
    return 0;
  return response_->mInfo->GetInt(command_detail::FlatItemIndex(entry, 2, 0));
}

std::wstring SoapCommand::GetInfoText(int entry) const
{
  if (response_ == nullptr || response_->mInfo == nullptr)
    return {};
  return response_->mInfo->GetString(command_detail::FlatItemIndex(entry, 2, 1));
}

vys__array* SoapCommand::GetUpdateGroup() const
{
  return response_ != nullptr ? response_->mUpdateGroup : nullptr;
}

vys__CRequest* SoapCommand::CompleteRequest()
{
  if (request_->mParams != nullptr)
    request_->mParams->FillEmpty();
  if (request_->mExtraData != nullptr)
    request_->mExtraData->FillEmpty();
  return request_;
}

// Resizes the data array itself, so `count` is the number of top-level slots, not the length of a
// list inside one.
void SoapCommand::AllocateResMembers(int count)
{
  assert(count >= 0 && "a response holds no negative number of data items");
  // This call must not return, because the lines below dereference the response.
  if (response_ == nullptr)
    ThrowSoapException(VySoapException(ERR_ERROR_INTERNO, "ZelDev: Response data is null."));
  if (response_->mData == nullptr)
    response_->mData = soap_new_vys__array(response_->soap);
  response_->mData->Resize(count);
}

// Takes no id and leaves mTransactionId as it was, so an id set earlier stays in the request.
void SoapCommand::SetTransaction1()
{
  request_->mTransaction = 1;
}

void SoapCommand::SetTransaction2(int transactionId)
{
  request_->mTransaction = 2;
  request_->mTransactionId = transactionId;
}

void SoapCommand::SetTransaction3(int transactionId)
{
  request_->mTransaction = 3;
  request_->mTransactionId = transactionId;
}

// Kind 2 with id 57 sets mTransaction to 2 and mTransactionId to 57; kind 1 ignores the id; kind 0
// keeps whatever was set before.
void SoapCommand::SetTransactionOfKind(int kind, int transactionId)
{
  switch (kind)
  {
  case 1:
    SetTransaction1();
    break;
  case 2:
    SetTransaction2(transactionId);
    break;
  case 3:
    SetTransaction3(transactionId);
    break;
  default:
    break;
  }
}

void SoapCommand::SetNonOwnedTransaction(bool nonOwned)
{
  request_->mNonOwnedTransaction = nonOwned;
}

void SoapCommand::SetUserId(int userId)
{
  request_->mIdUsuario = userId;
}

int SoapCommand::GetFlatCount() const
{
  return SizeOf(GetData());
}

std::wstring SoapCommand::GetDownloadedFileName() const
{
  const vys__array* data = GetData();
  std::wstring name = data != nullptr ? data->GetAttachedFileName(0) : std::wstring();
  // The name comes from the answer, so anything but a plain name becomes empty before a caller can
  // build a path from it.
  return IsPlainFileName(name) ? name : std::wstring();
}

std::unique_ptr<SOBase> SoapCommand::GetResultObject(int index) const
{
  return CreateResultObject(0, index);
}

// Slot 0 is the record's row itself here, whereas GetInfoBinaries and GetDefAuxData expect a list
// of rows in that slot.
bool SoapCommand::GetInfoDoc(SDInfoDoc& record) const
{
  return GetResultRecord(0, record);
}

bool SoapCommand::GetArrayInfoEI(SDArrayInfoEI& record) const
{
  return GetResultRecord(1, record);
}

bool SoapCommand::GetInfoBinaries(int index, SDInfoBinaries& record) const
{
  return GetResultRow(0, index, record);
}

bool SoapCommand::GetDefAuxData(int index, SDDefAuxData& record) const
{
  return GetResultRow(0, index, record);
}

vys__array* SoapCommand::GetParams() const
{
  return request_->mParams;
}

vys__array* SoapCommand::GetData() const
{
  return response_ != nullptr ? response_->mData : nullptr;
}

void SoapCommand::SetIntParam(int slot, int value)
{
  if (vys__array* params = GetParams())
    params->SetInt(slot, value);
}

void SoapCommand::SetBoolParam(int slot, bool value)
{
  if (vys__array* params = GetParams())
    params->SetBool(slot, value);
}

void SoapCommand::SetStringParam(int slot, const std::wstring& value)
{
  if (vys__array* params = GetParams())
    params->SetString(slot, value);
}

void SoapCommand::SetCStringParam(int slot, const std::string& value)
{
  if (vys__array* params = GetParams())
    params->SetCString(slot, value);
}

void SoapCommand::SetDateParam(int slot, const std::string& value)
{
  if (vys__array* params = GetParams())
    params->SetDate(slot, value);
}

void SoapCommand::SetDoubleParam(int slot, double value)
{
  if (vys__array* params = GetParams())
    params->SetDouble(slot, value);
}

void SoapCommand::SetFloatParam(int slot, float value)
{
  if (vys__array* params = GetParams())
    params->SetFloat(slot, value);
}

void SoapCommand::SetBase64Param(int slot, const unsigned char* data, int length)
{
  if (vys__array* params = GetParams())
    params->SetBase64(slot, data, length);
}

void SoapCommand::SetFileParam(int slot, std::unique_ptr<VyFile> file, const std::string& type,
                               const std::wstring& displayName)
{
  // The file is released only when there is an array to take it; otherwise the by-value pointer
  // deletes it on return.
  if (vys__array* params = GetParams())
    params->SetAttachedFile(slot, file.release(), type, displayName);
}

void SoapCommand::SetRecordParam(int slot, SoapData& record)
{
  vys__array* params = GetParams();
  // The row is completed before mParams is checked, so the record may change even when nothing is
  // stored.
  vys__array* row = record.GetCompleteRow();
  if (params != nullptr && row != nullptr)
    params->SetArray(slot, row);
}

// Unlike SetIntParam, repeated calls accumulate: adding 5 and then 9 to a slot leaves the list 5,
// 9.
void SoapCommand::AddIntParam(int slot, int value)
{
  if (vys__array* params = GetParams())
    params->AppendInt(slot, value);
}

void SoapCommand::AddRecordParam(int slot, SoapData& record)
{
  AddRowParam(slot, record.GetCompleteRow());
}

void SoapCommand::AddRowParam(int slot, vys__array* row)
{
  vys__array* params = GetParams();
  // Both checks come before the list is created, so a null row does not leave an empty list in the
  // slot.
  if (params == nullptr || row == nullptr)
    return;
  if (vys__array* list = params->GetOrCreateArray(slot))
    list->Append(row);
}

int SoapCommand::GetIntParam(int slot) const
{
  const vys__array* params = GetParams();
  return params != nullptr ? params->GetInt(slot) : 0;
}

int SoapCommand::GetParamCount(int slot) const
{
  const vys__array* params = GetParams();
  return params != nullptr ? SizeOf(params->GetArray(slot)) : 0;
}

bool SoapCommand::GetParamRow(int slot, int index, SoapData& record) const
{
  return AssignRow(RowOfList(GetParams(), slot, index), record);
}

// A stored 0 and a missing answer look alike here; callers that must tell them apart check
// GetResponse first.
int SoapCommand::GetResultInt(int slot) const
{
  const vys__array* data = GetData();
  return data != nullptr ? data->GetInt(slot) : 0;
}

bool SoapCommand::GetResultBool(int slot) const
{
  const vys__array* data = GetData();
  return data != nullptr && data->GetBool(slot);
}

std::wstring SoapCommand::GetResultString(int slot) const
{
  const vys__array* data = GetData();
  return data != nullptr ? data->GetString(slot) : std::wstring();
}

std::string SoapCommand::GetResultCString(int slot) const
{
  const vys__array* data = GetData();
  return data != nullptr ? data->GetCString(slot) : std::string();
}

const unsigned char* SoapCommand::GetResultBase64(int slot, int& length) const
{
  // Cleared first so that the caller has a defined length on the path that returns null.
  length = 0;
  const vys__array* data = GetData();
  return data != nullptr ? data->GetBase64(slot, length) : nullptr;
}

int SoapCommand::GetResultCount(int slot) const
{
  return SizeOf(GetResultList(slot));
}

vys__array* SoapCommand::GetResultList(int slot) const
{
  const vys__array* data = GetData();
  return data != nullptr ? data->GetArray(slot) : nullptr;
}

int SoapCommand::GetResultListInt(int slot, int index) const
{
  const vys__array* list = GetResultList(slot);
  return list != nullptr ? list->GetInt(index) : 0;
}

bool SoapCommand::GetResultRow(int slot, int index, SoapData& record) const
{
  return AssignRow(RowOfList(GetData(), slot, index), record);
}

bool SoapCommand::GetResultRecord(int slot, SoapData& record) const
{
  const vys__array* data = GetData();
  return AssignRow(data != nullptr ? data->GetArray(slot) : nullptr, record);
}

// Does the same lookup as GetResultRecord, but for answers whose top-level items are all rows:
// with a GetFlatCount of 3, the indexes run from 0 to 2.
bool SoapCommand::GetFlatRow(int index, SoapData& record) const
{
  const vys__array* data = GetData();
  return AssignRow(data != nullptr ? data->GetArray(index) : nullptr, record);
}

// The object borrows its row, so it must be dropped before SetResponse replaces a heap response or
// the command is destroyed.
std::unique_ptr<SOBase> SoapCommand::CreateResultObject(int slot, int index) const
{
  vys__array* row = RowOfList(GetData(), slot, index);
  return row != nullptr ? SOBase::CreateFromRow(row) : nullptr;
}
