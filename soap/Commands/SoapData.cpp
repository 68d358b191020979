/*
 * Reads and writes the numbered slots of one row, answering a missing row with a neutral value or
 * no action, so callers need no null check of their own. The list methods build on GetArray and
 * GetOrCreateList to reach nested rows. Copying and destruction meet in CopyFrom and Release,
 * which keep one rule: owns_ is true only for a heap row that this record must delete.
 */
#include "soap/Commands/SoapData.h"

#include "common/VyFileUtils.h"

// With a context, the runtime frees the row along with the context's other objects; without one
// the row comes from the heap, and owns_ makes Release delete it.
SoapData::SoapData(int n, struct soap* context)
  : row_(soap_new_vys__array(context)), context_(context), owns_(context == nullptr)
{
  if (row_ != nullptr)
    row_->Resize(n);
}

SoapData::SoapData(vys__array* row) : row_(row), context_(row != nullptr ? row->soap : nullptr) {}

SoapData::SoapData(const SoapData& source)
{
  CopyFrom(source);
}

SoapData& SoapData::operator=(const SoapData& source)
{
  // Without this test, Release would drop the row, deleting an owned one, before CopyFrom reads it
  // from the same object.
  if (&source == this)
    return *this;
  Release();
  CopyFrom(source);
  return *this;
}

SoapData::~SoapData()
{
  Release();
}

vys__array* SoapData::GetCompleteRow()
{
  if (row_ != nullptr)
    row_->FillEmpty();
  return row_;
}

int SoapData::GetFieldCount() const
{
  return row_ != nullptr ? row_->__sizeitem : 0;
}

void SoapData::Release()
{
  if (owns_)
    delete row_;
  row_ = nullptr;
  owns_ = false;
}

void SoapData::CopyFrom(const SoapData& source)
{
  context_ = source.context_;
  // The test is on the context, not on owns_: a borrowed row without a context is cloned too,
  // since its holder may delete it first. ReadListRow relies on this when the list is on the heap.
  if (context_ != nullptr || source.row_ == nullptr) {
    row_ = source.row_;
    owns_ = false;
    return;
  }
  row_ = static_cast<vys__array*>(source.row_->Clone(nullptr));
  owns_ = row_ != nullptr;
}

int SoapData::GetInt(int index) const { return row_ != nullptr ? row_->GetInt(index) : 0; }

bool SoapData::GetBool(int index) const { return row_ != nullptr && row_->GetBool(index); }

std::wstring SoapData::GetString(int index) const
{
  return row_ != nullptr ? row_->GetString(index) : std::wstring();
}

std::string SoapData::GetCString(int index) const
{
  return row_ != nullptr ? row_->GetCString(index) : std::string();
}

std::string SoapData::GetDate(int index) const
{
  return row_ != nullptr ? row_->GetDate(index) : std::string();
}

std::string SoapData::GetDateTime(int index) const
{
  return row_ != nullptr ? row_->GetDateTime(index) : std::string();
}

double SoapData::GetDouble(int index) const { return row_ != nullptr ? row_->GetDouble(index) : 0.0; }

unsigned char* SoapData::GetBase64(int index, int& length) const
{
  length = 0;
  return row_ != nullptr ? row_->GetBase64(index, length) : nullptr;
}

xsd__anyType* SoapData::GetItem(int index) const { return row_ != nullptr ? row_->GetItem(index) : nullptr; }

vys__array* SoapData::GetArray(int index) const { return row_ != nullptr ? row_->GetArray(index) : nullptr; }

std::wstring SoapData::GetFileName(int index) const
{
  std::wstring name = row_ != nullptr ? row_->GetAttachedFileName(index) : std::wstring();
  return IsPlainFileName(name) ? name : std::wstring();
}

bool SoapData::IsFileNameRefused(int index) const
{
  const std::wstring name = row_ != nullptr ? row_->GetAttachedFileName(index) : std::wstring();
  // GetFileName returns empty for an absent name as well as for a refused one; the non-empty test
  // tells them apart.
  return !name.empty() && !IsPlainFileName(name);
}

int SoapData::GetListCount(int index) const
{
  const vys__array* list = GetArray(index);
  // Counts slots whatever they hold, so ReadListRow can still return false for an i below this
  // count.
  return list != nullptr ? list->__sizeitem : 0;
}

void SoapData::SetInt(int index, int value)
{
  if (row_ != nullptr)
    row_->SetInt(index, value);
}

void SoapData::SetBool(int index, bool value)
{
  if (row_ != nullptr)
    row_->SetBool(index, value);
}

void SoapData::SetString(int index, const std::wstring& value)
{
  if (row_ != nullptr)
    row_->SetString(index, value);
}

void SoapData::SetCString(int index, const std::string& value)
{
  if (row_ != nullptr)
    row_->SetCString(index, value);
}

void SoapData::SetDouble(int index, double value)
{
  if (row_ != nullptr)
    row_->SetDouble(index, value);
}

void SoapData::SetItem(int index, const xsd__anyType* value)
{
  if (row_ != nullptr)
    row_->SetItem(index, value);
}

void SoapData::SetAttachedFile(int index, VyFile* file, const std::string& type, const std::wstring& name)
{
  if (row_ == nullptr) {
    // Ownership passed with the call, so the file must be freed even though nothing stores it.
    delete file;
    return;
  }
  row_->SetAttachedFile(index, file, type, name);
}

bool SoapData::ReadListRow(int index, int i, SoapData& out) const
{
  const vys__array* list = GetArray(index);
  if (list == nullptr)
    return false;
  vys__array* element = list->GetArray(i);
  if (element == nullptr)
    return false;
  const SoapData view(element);
  out = view;
  return true;
}

void SoapData::AppendListRow(int index, SoapData& element)
{
  // The list is created before the element is checked, so an element without a row still leaves an
  // empty list in the slot.
  vys__array* list = GetOrCreateList(index);
  vys__array* row = element.GetCompleteRow();
  if (list != nullptr && row != nullptr)
    list->Append(row);
}

vys__array* SoapData::GetOrCreateList(int index)
{
  return row_ != nullptr ? row_->GetOrCreateArray(index) : nullptr;
}
