#pragma once
// Slot access the base class leaves out: parameter readers of received requests, attachment lists
// and the writers of response data that the engine fills.

#include <memory>
#include "common/VySourceLocation.h"
#include <string>

class SoapCommand;
class SoapData;
class VyFile;

namespace command_detail {

/// The bool in parameter slot `slot`; false without a parameter list, out of range or of another
/// kind.
bool ParamBool(const SoapCommand& command, int slot);
/// The wide text in parameter slot `slot`; empty likewise.
std::wstring ParamString(const SoapCommand& command, int slot);
/// Item `index` of the int list in parameter slot `slot`; 0 when the list or the item is missing.
int ParamListInt(const SoapCommand& command, int slot, int index);

/// Appends `value` to the text list in parameter slot `slot`, creating the list on first use.
void AppendStringParam(SoapCommand& command, int slot, const std::wstring& value);

/// Appends one attachment of `file` (travelling as a DIME attachment of `type` under
/// `displayName`) to the list in parameter slot `slot`, creating the list on first use. The request
/// owns the file from here on; without that slot the file is closed and dropped.
void AttachFileToList(SoapCommand& command, int slot, std::unique_ptr<VyFile> file,
                      const std::string& type, const std::wstring& displayName);

/// Stores `value` as element `slot` of the response data. Throws VyException (code 36,
/// "ZelDev: Response data is null.") with `site` as its throw site when the command has no
/// response, the response no data or the data no element `slot`.
void SetResultString(SoapCommand& command, int slot, const std::wstring& value,
                     const VySourceLocation& site);
/// Appends a completed copy of the record's row to the list in element `slot` of the response data,
/// creating the list when the element holds anything else. Throws as SetResultString, and also when
/// the record has no row.
void AddResultRow(SoapCommand& command, int slot, SoapData& record,
                  const VySourceLocation& site);

} // namespace command_detail
