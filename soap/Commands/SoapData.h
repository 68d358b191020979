#pragma once
// A positional record over one protocol row: the base of every result record and server object.

#include <string>

#include "soapH.h"

/// The numbered typed accessors of one field index K, each forwarding to the row's typed reader or
/// writer at K (so a missing or mistyped field reads 0, false, empty or null).
#define ZEL_SOAP_DATA_FIELD(K)                                                                     \
  int GetIntField##K() const { return GetInt(K); }                                                 \
  bool GetBoolField##K() const { return GetBool(K); }                                              \
  std::wstring GetStringField##K() const { return GetString(K); }                                  \
  std::string GetCStringField##K() const { return GetCString(K); }                                 \
  std::string GetDateField##K() const { return GetDate(K); }                                       \
  std::string GetDateTimeField##K() const { return GetDateTime(K); }                               \
  double GetDoubleField##K() const { return GetDouble(K); }                                        \
  unsigned char* GetBase64Field##K(int& length) const { return GetBase64(K, length); }             \
  xsd__anyType* GetItemField##K() const { return GetItem(K); }                                     \
  vys__array* GetArrayField##K() const { return GetArray(K); }                                     \
  std::wstring GetFileNameField##K() const { return GetFileName(K); }                              \
  int GetListCount##K() const { return GetListCount(K); }                                          \
  void SetIntField##K(int value) { SetInt(K, value); }                                             \
  void SetBoolField##K(bool value) { SetBool(K, value); }                                          \
  void SetStringField##K(const std::wstring& value) { SetString(K, value); }                       \
  void SetCStringField##K(const std::string& value) { SetCString(K, value); }                      \
  void SetDoubleField##K(double value) { SetDouble(K, value); }                                    \
  void SetItemField##K(const xsd__anyType* value) { SetItem(K, value); }                           \
  void SetAttachedFileField##K(VyFile* file, const std::string& type, const std::wstring& name = {}) \
  {                                                                                                \
    SetAttachedFile(K, file, type, name);                                                          \
  }

/**
    A thin handle on one row (`vys__array`) whose slot k is field k of the record. A record either
    owns a heap row (it made it, or holds a heap copy made by assignment) or borrows a row that lives
    in a SOAP context or inside another array; a borrowed row must outlive the record.

    Field access is by kind and index: GetIntField8, SetStringField2 and their siblings for every
    index from 0 to 44. Setters on a record without a row, or with an index past the end of its row,
    do nothing. Records add no data; subclasses name their list fields and special setters.

    Copy and assignment share a row of a SOAP context and deep-copy a heap row; self-assignment
    changes nothing.
*/
class SoapData
{
 public:
  /// A new row of n null slots: in `context` (borrowed from it) or, without one, on the heap (owned).
  SoapData(int n, struct soap* context);
  /// Wraps `row` (may be null) without owning it; the context is the row's own.
  explicit SoapData(vys__array* row);
  SoapData(const SoapData& source);
  SoapData& operator=(const SoapData& source);
  virtual ~SoapData();

  /// FillEmpty on the row (every null slot gets a vys:empty), then the row; null without a row.
  /// Rows are completed before they are sent so that every field keeps its index on the wire.
  vys__array* GetCompleteRow();
  /// The row as it is (borrowed); null when there is none.
  vys__array* GetRow() const { return row_; }
  /// The context of the row; null for a heap row.
  struct soap* GetContext() const { return context_; }
  /// Number of slots of the row; 0 without one.
  int GetFieldCount() const;

  ZEL_SOAP_DATA_FIELD(0)
  ZEL_SOAP_DATA_FIELD(1)
  ZEL_SOAP_DATA_FIELD(2)
  ZEL_SOAP_DATA_FIELD(3)
  ZEL_SOAP_DATA_FIELD(4)
  ZEL_SOAP_DATA_FIELD(5)
  ZEL_SOAP_DATA_FIELD(6)
  ZEL_SOAP_DATA_FIELD(7)
  ZEL_SOAP_DATA_FIELD(8)
  ZEL_SOAP_DATA_FIELD(9)
  ZEL_SOAP_DATA_FIELD(10)
  ZEL_SOAP_DATA_FIELD(11)
  ZEL_SOAP_DATA_FIELD(12)
  ZEL_SOAP_DATA_FIELD(13)
  ZEL_SOAP_DATA_FIELD(14)
  ZEL_SOAP_DATA_FIELD(15)
  ZEL_SOAP_DATA_FIELD(16)
  ZEL_SOAP_DATA_FIELD(17)
  ZEL_SOAP_DATA_FIELD(18)
  ZEL_SOAP_DATA_FIELD(19)
  ZEL_SOAP_DATA_FIELD(20)
  ZEL_SOAP_DATA_FIELD(21)
  ZEL_SOAP_DATA_FIELD(22)
  ZEL_SOAP_DATA_FIELD(23)
  ZEL_SOAP_DATA_FIELD(24)
  ZEL_SOAP_DATA_FIELD(25)
  ZEL_SOAP_DATA_FIELD(26)
  ZEL_SOAP_DATA_FIELD(27)
  ZEL_SOAP_DATA_FIELD(28)
  ZEL_SOAP_DATA_FIELD(29)
  ZEL_SOAP_DATA_FIELD(30)
  ZEL_SOAP_DATA_FIELD(31)
  ZEL_SOAP_DATA_FIELD(32)
  ZEL_SOAP_DATA_FIELD(33)
  ZEL_SOAP_DATA_FIELD(34)
  ZEL_SOAP_DATA_FIELD(35)
  ZEL_SOAP_DATA_FIELD(36)
  ZEL_SOAP_DATA_FIELD(37)
  ZEL_SOAP_DATA_FIELD(38)
  ZEL_SOAP_DATA_FIELD(39)
  ZEL_SOAP_DATA_FIELD(40)
  ZEL_SOAP_DATA_FIELD(41)
  ZEL_SOAP_DATA_FIELD(42)
  ZEL_SOAP_DATA_FIELD(43)
  ZEL_SOAP_DATA_FIELD(44)

 protected:
  int GetInt(int index) const;
  bool GetBool(int index) const;
  std::wstring GetString(int index) const;
  std::string GetCString(int index) const;
  std::string GetDate(int index) const;
  std::string GetDateTime(int index) const;
  double GetDouble(int index) const;
  unsigned char* GetBase64(int index, int& length) const;
  xsd__anyType* GetItem(int index) const;
  vys__array* GetArray(int index) const;
  /// The name of the attached file at index; empty when there is none or it is not one plain name
  /// component (IsPlainFileName), so that a server's name never reaches a local path unchecked.
  std::wstring GetFileName(int index) const;
  /// Whether the attached file at index has a name that GetFileName refuses: not empty and not one
  /// plain name component.
  bool IsFileNameRefused(int index) const;
  /// Size of the nested array at index; 0 when there is none.
  int GetListCount(int index) const;

  void SetInt(int index, int value);
  void SetBool(int index, bool value);
  void SetString(int index, const std::wstring& value);
  void SetCString(int index, const std::string& value);
  void SetDouble(int index, double value);
  /// Stores a heap copy of `value`.
  void SetItem(int index, const xsd__anyType* value);
  /// Takes ownership of `file` (see vys__array::SetAttachedFile).
  void SetAttachedFile(int index, VyFile* file, const std::string& type, const std::wstring& name);

  /// Element i of the list at index: wraps the element row and assigns it to `out`, so `out` shares
  /// a row of a context and owns a copy of a heap row. False, `out` unchanged, when the list is
  /// missing, i is past its end or the element is not an array.
  bool ReadListRow(int index, int i, SoapData& out) const;
  /// Appends a copy of the completed row of `element` to the list at index (created when missing).
  void AppendListRow(int index, SoapData& element);
  /// The nested list at index, created (empty) when the slot holds anything else; null without a
  /// row or out of range.
  vys__array* GetOrCreateList(int index);

 private:
  void Release();
  void CopyFrom(const SoapData& source);

  vys__array* row_ = nullptr;
  struct soap* context_ = nullptr;
  bool owns_ = false;
};
