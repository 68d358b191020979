#pragma once
// The property sheet of function objects.

#include "ui/properties/sheets/ZelObjectProperty.h"

/**
    The sheet of kind 4: the common properties with the observations, then colour, stage, schema,
    class, contents sequence, styles name and track changes. Stages and classes are those of the
    object's function-object type; stage, schema and class lists start with the blank choice
    (0, " "). Editing, once the common rule allows it: the stage by privilege 27, track changes 1086
    and channels 1093 (in the object's CE and privilege group); contents sequence and styles name
    never. No filter fields, search or import. Main thread only; not copyable.
*/
class ZelObjectPropertyRealFunctionObject : public ZelObjectProperty
{
public:
    ZelObjectPropertyRealFunctionObject();
    ~ZelObjectPropertyRealFunctionObject() override;

    int GetKind() const override;
    std::wstring GetTitle() const override;
    void GetItemProperties(std::vector<ZelProperty>& properties, const ZelItem* item) const override;
    bool IsEditable(const std::string& key, const ZelItem* item) const override;
    bool HasObservations() const override;
};
