/*
 * Gives typed access to one auxiliary-data row and manages that row's lifetime. The constructors
 * either create a row or borrow one, while copying and assignment clone the source's row onto the
 * heap. Release is the single place where a row is let go, and both assignment and the destructor
 * go through it. Without a row, getters return zero, false, null or empty text and setters do
 * nothing.
 */
#include "soap/Commands/SOAuxData.h"

// Ownership is claimed even for a row made in a context; Release later tells the two cases apart
// by the row's own soap pointer.
SOAuxData::SOAuxData(struct soap* context)
  : context_(context), row_(soap_new_vys__array(context)), owns_(true)
{
  if (row_ != nullptr)
    row_->Resize(kFieldCount);
}

// The flag owns_ keeps its default of false, so Release only forgets this row.
SOAuxData::SOAuxData(vys__array* row) : row_(row) {}

// The default member initialisers run first, so the Release inside the assignment meets a null row
// and frees nothing.
SOAuxData::SOAuxData(const SOAuxData& source)
{
  *this = source;
}

SOAuxData& SOAuxData::operator=(const SOAuxData& source)
{
  // Without this test a self-assignment would release the row before cloning it.
  if (&source == this)
    return *this;
  Release();
  context_ = source.context_;
  // The null argument asks for a heap row, so the copy can outlive the source's context.
  row_ = source.row_ != nullptr ? static_cast<vys__array*>(source.row_->Clone(nullptr)) : nullptr;
  owns_ = true;
  return *this;
}

SOAuxData::~SOAuxData()
{
  Release();
}

void SOAuxData::Release()
{
  // A row of a context goes with its context. The row itself, not this object's context, decides:
  // a copy taken from a source of a context is a heap row and is deleted here.
  if (owns_ && row_ != nullptr && row_->soap == nullptr)
    delete row_;
  // Clearing both members makes a second call harmless.
  row_ = nullptr;
  owns_ = false;
}

// The filling happens in the held row itself, which for a borrowed row is the caller's.
vys__array* SOAuxData::GetCompleteRow()
{
  if (row_ != nullptr)
    row_->FillEmpty();
  return row_;
}

int SOAuxData::GetDefinitionId() const { return row_ != nullptr ? row_->GetInt(0) : 0; }

std::wstring SOAuxData::GetName() const { return row_ != nullptr ? row_->GetString(1) : std::wstring(); }

int SOAuxData::GetValueType() const { return row_ != nullptr ? row_->GetInt(2) : 0; }

bool SOAuxData::GetBoolField3() const { return row_ != nullptr && row_->GetBool(3); }

bool SOAuxData::GetBoolField4() const { return row_ != nullptr && row_->GetBool(4); }

bool SOAuxData::IsEditable() const { return row_ != nullptr && row_->GetBool(5); }

xsd__anyType* SOAuxData::GetValue() const { return row_ != nullptr ? row_->GetItem(6) : nullptr; }

int SOAuxData::GetIntField8() const { return row_ != nullptr ? row_->GetInt(8) : 0; }

int SOAuxData::GetIntField9() const { return row_ != nullptr ? row_->GetInt(9) : 0; }

int SOAuxData::GetIntField10() const { return row_ != nullptr ? row_->GetInt(10) : 0; }

std::wstring SOAuxData::GetStringField11() const
{
  return row_ != nullptr ? row_->GetString(11) : std::wstring();
}

void SOAuxData::SetIntField0(int value)
{
  if (row_ != nullptr)
    row_->SetInt(0, value);
}

// The int, double and text setters for index 6 share one slot, so the last call decides the value
// and its type.
void SOAuxData::SetIntField6(int value)
{
  if (row_ != nullptr)
    row_->SetInt(6, value);
}

void SOAuxData::SetDoubleField6(double value)
{
  if (row_ != nullptr)
    row_->SetDouble(6, value);
}

void SOAuxData::SetStringField6(const wchar_t* value)
{
  // Building a std::wstring from a null pointer is undefined, hence the test.
  if (row_ != nullptr)
    row_->SetString(6, value != nullptr ? std::wstring(value) : std::wstring());
}

void SOAuxData::SetIntField9(int value)
{
  if (row_ != nullptr)
    row_->SetInt(9, value);
}

void SOAuxData::SetIntField10(int value)
{
  if (row_ != nullptr)
    row_->SetInt(10, value);
}

void SOAuxData::SetStringField11(const std::wstring& value)
{
  if (row_ != nullptr)
    row_->SetString(11, value);
}
