#pragma once
// Command 82: lists the queries of the image store.

#include <string>

#include "soap/Commands/SoapCommand.h"

/**
    Lists the queries of the image store. The request carries an empty parameter array. Answer: flat
    pairs in the response data: item 2i the query id, item 2i + 1 its name.
*/
class SCGetQueriesBinaryData : public SoapCommand
{
 public:
  explicit SCGetQueriesBinaryData(vys__CRequest* request = nullptr);

  /// The number of complete pairs; 0 without answer.
  int GetQueryCount() const { return GetFlatCount() / 2; }
  /// Pair `index`: 0 and empty for items of another kind or past the end; without answer the
  /// arguments are left alone.
  void GetQuery(int index, int& id, std::wstring& name) const;
};
