#pragma once
// Command 267: runs a query and returns one page of result objects.

#include <memory>
#include <string>
#include <vector>

#include "soap/Commands/SDObject.h"
#include "soap/Commands/SDQueryParameter.h"
#include "soap/Commands/SOBase.h"
#include "soap/Commands/SoapCommand.h"

/**
    Runs a query and returns one page of result objects. Slots 1, 2, 3 and 5 carry ids as decimal
    text; slot 9 always carries false; slot 10 holds one SDQueryParameter row per parameter value.
    Id lists travel as "{:d}" joined by ",", in parentheses when they hold two or more ids (a single
    id stands alone).
    Answer: data slot 0, a list of SDObject rows; data slot 1, the total number of result rows; data
    slot 2, the list of result objects (GetResultObject).
*/
class SCExecuteQuery : public SoapCommand
{
 public:
  explicit SCExecuteQuery(vys__CRequest* request = nullptr);

  void SetIntParam0(int queryId) { SetIntParam(0, queryId); }
  void SetStringParam1(const std::wstring& documentId) { SetStringParam(1, documentId); }
  void SetStringParam2(const std::wstring& pubInstanceId) { SetStringParam(2, pubInstanceId); }
  void SetStringParam3(const std::wstring& selectedIds) { SetStringParam(3, selectedIds); }
  void SetIntParam4(int kind) { SetIntParam(4, kind); }
  void SetStringParam5(const std::wstring& pageIds) { SetStringParam(5, pageIds); }
  /// The selected items: their ids as an id list in slot 3 and the first item's kind in slot 4.
  /// No ids leave both slots unset.
  void SetSelectedItems(const std::vector<int>& itemIds, int firstItemKind);
  /// The document's pages as an id list in slot 5 and 5 (page) in slot 4, replacing the kind of
  /// the selected items. No ids leave both slots as they are.
  void SetPageIds(const std::vector<int>& pageIds);
  void SetIntParam6(int resultPage) { SetIntParam(6, resultPage); }
  void SetIntParam7(int rowsPerPage) { SetIntParam(7, rowsPerPage); }
  void SetBoolParam8(bool paging) { SetBoolParam(8, paging); }
  void SetBoolParam9(bool value) { SetBoolParam(9, value); }
  void AddParameter(SDQueryParameter& record) { AddRecordParam(10, record); }
  bool GetObject(int index, SDObject& record) const { return GetResultRow(0, index, record); }
  int GetResultCount2() const { return GetResultCount(2); }
  /// Row `index` of the list in data slot 2, where this command's result objects stand (the
  /// reader of the same name on SoapCommand reads data slot 0); see SoapCommand::GetResultObject.
  std::unique_ptr<SOBase> GetResultObject(int index) const { return CreateResultObject(2, index); }

 private:
  /// The id-list text of slots 3 and 5; empty for no ids.
  static std::wstring FormatIdList(const std::vector<int>& ids);
};
