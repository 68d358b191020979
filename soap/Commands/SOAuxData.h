#pragma once
// One auxiliary-data value of an item, or one user preference: a twelve-slot row.

#include <string>

#include "soapH.h"

/**
    A twelve-slot row: as the auxiliary data of an item, 0 definition id, 1 label, 2 value type code
    (which types the value), 3 bool handed to the property, 4 bool (only rows with it set become
    properties), 5 editable, 6 the value (an item of any kind), 8 int handed to the property; as a
    user preference, 0 preference id, 6 the value (int, double or text), 9 and 10 two qualifying
    ints, 11 the preference's key text. Index 7 is not used.

    Made with a context (or none) the object creates the row and owns it when it is on the heap;
    made around a row it borrows that row. Assignment gives this object an owned heap copy of the
    source's row (deleted with this object, whatever the source's context) and leaves the source's
    row in place. Copies behave as assignment.
*/
class SOAuxData
{
 public:
  static constexpr int kFieldCount = 12;

  /// A new row of twelve null slots in `context`, or on the heap without one.
  explicit SOAuxData(struct soap* context = nullptr);
  /// Wraps `row` without owning it.
  explicit SOAuxData(vys__array* row);
  SOAuxData(const SOAuxData& source);
  SOAuxData& operator=(const SOAuxData& source);
  virtual ~SOAuxData();

  /// FillEmpty on the row, then the row (null without one).
  vys__array* GetCompleteRow();
  vys__array* GetRow() const { return row_; }

  int GetDefinitionId() const;
  std::wstring GetName() const;
  int GetValueType() const;
  bool GetBoolField3() const;
  bool GetBoolField4() const;
  bool IsEditable() const;
  /// The raw value item at 6 of any kind, borrowed; null when missing.
  xsd__anyType* GetValue() const;
  int GetIntField8() const;
  int GetIntField9() const;
  int GetIntField10() const;
  std::wstring GetStringField11() const;

  void SetIntField0(int value);
  void SetIntField6(int value);
  void SetDoubleField6(double value);
  /// The value at 6 as text, from a zero-terminated wide string (null stores an empty text).
  void SetStringField6(const wchar_t* value);
  void SetIntField9(int value);
  void SetIntField10(int value);
  void SetStringField11(const std::wstring& value);

 private:
  void Release();

  struct soap* context_ = nullptr;
  vys__array* row_ = nullptr;
  bool owns_ = false;
};
