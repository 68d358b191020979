#pragma once
// One condition of a property search.

#include <string>

/**
    One search condition, built by the filter component for each editor whose operator is not
    "Unused". The key is the property's key as stored (no index suffix): the server column
    expression of the filter field. The values are the editor's value texts. A plain value.
*/
class ZelFilterCondition
{
public:
    int propertyIndex = 0;   ///< the auxiliary-data definition id; 0 for other properties
    int operatorCode = 0;    ///< the editor's operator code
    std::string key;         ///< the property's base key
    std::wstring value;      ///< GetValueText of the editor's property
    std::wstring secondValue;///< GetSecondValueText of the editor's property
    int indexed = 0;         ///< 1 for an auxiliary-data property, else 0
    int valueType = 0;       ///< the property's value type code
};
