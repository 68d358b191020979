#pragma once
// Where the annotation defaults are kept.

class VyAnnotDefaultValues;

/** The back end of the annotation defaults: reads them into, and stores them from, the values. */
class VyAnnotDefaultValuesImplement
{
public:
    virtual ~VyAnnotDefaultValuesImplement() = default;
    /** Sets the values it keeps through the setters, without saving. */
    virtual void Load(VyAnnotDefaultValues& values) = 0;
    virtual void Save(const VyAnnotDefaultValues& values) = 0;
};
