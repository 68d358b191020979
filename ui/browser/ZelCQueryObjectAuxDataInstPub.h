#pragma once
// The query catalogue of the auxiliary data of the publication instances of one CE.

#include "ui/browser/ZelCQueryObject.h"

/**
    The auxiliary-data fields that the server defines for the publication instances of one CE
    (object kind 15, subkey = the CE id). The constructor asks the server for the definitions
    (command 19, errors reported); when that fails the catalogue stays empty. Field names are the
    server's, untranslated.
*/
class ZelCQueryObjectAuxDataInstPub : public ZelCQueryObject
{
public:
    ZelCQueryObjectAuxDataInstPub(std::wstring name, int ceId);
    ~ZelCQueryObjectAuxDataInstPub() override;

    /// The translation of "CE " followed by the CE's name.
    std::wstring GetName() const override;
    /// The CE id.
    int GetSubkey() const override;

private:
    std::wstring name_;
    int ceId_;
};
