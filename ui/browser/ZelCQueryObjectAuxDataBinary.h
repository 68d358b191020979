#pragma once
// The query catalogue of the auxiliary data of the binaries of one file type.

#include "ui/browser/ZelCQueryObject.h"

/**
    The properties that the server defines for the binaries of one file type (object kind 17,
    subkey = the file type id). The constructor asks the server for them (command 97, errors
    reported); when that fails the catalogue stays empty; unreadable rows are skipped. Field names
    are the server's, untranslated.
*/
class ZelCQueryObjectAuxDataBinary : public ZelCQueryObject
{
public:
    ZelCQueryObjectAuxDataBinary(std::wstring name, int fileTypeId);
    ~ZelCQueryObjectAuxDataBinary() override;

    /// "BT " and the upper-cased text after the name's last "." (the whole name without one).
    std::wstring GetName() const override;
    /// The file type id.
    int GetSubkey() const override;

private:
    std::wstring name_;
    int fileTypeId_;
};
