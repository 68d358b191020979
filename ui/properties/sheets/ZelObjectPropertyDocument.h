#pragma once
// The property sheet of documents (templates): filter fields and search.

#include <string>
#include <vector>

#include "ui/properties/sheets/ZelObjectProperty.h"

/**
    The sheet of kind 7. Its properties are a short list of its own, without id, observations or
    channels: the name, the checked-out flag (read-only) and the visible auxiliary values under the
    one key "documentos.AuxData" (told apart by their index), editable by privilege 1095 and, for an
    auxiliary value, its own editable flag as well. The filter fields (name, checked-out flag and
    one per visible auxiliary-data definition of the server) are built once, by the constructor,
    which sends the definitions command. No import. Main thread only; not copyable.
*/
class ZelObjectPropertyDocument : public ZelObjectProperty
{
public:
    /** Builds the filter fields (one definitions command to the server). */
    ZelObjectPropertyDocument();
    ~ZelObjectPropertyDocument() override;

    int GetKind() const override;
    std::wstring GetTitle() const override;
    void Search(const std::vector<ZelFilterCondition>& conditions, VyItemsList& list) override;
    void GetItemProperties(std::vector<ZelProperty>& properties, const ZelItem* item) const override;
    void BuildFilterFields() override;

    /** The key of the auxiliary-data filter fields. */
    static constexpr const char* kAuxDataFilterKey = "t.AUXDATA";
};
