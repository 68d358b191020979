#pragma once
// The attribute texts of content elements and the typed values of the content view's attribute panel.

#include <string>

class ZelProperty;

/** The whole text as a decimal number; 0 when it is not one (the attribute panel's "nodeid"). */
int ContentWholeNumber(const std::wstring& text);

/** The decimal number the text begins with; 0 without one (finding a row by its "nodeid"). */
int ContentLeadingNumber(const std::wstring& text);

/**
    Sets the property's value from an attribute text by the property's type: text unchanged; integer
    and decimal read in the "C" locale (0 when the whole text is not a number); date and narrow text
    as UTF-8; boolean true only for exactly "true"; a list by the choice with that text (kept when
    none has it). Other types are left as they are.
*/
void SetPropertyFromAttributeText(ZelProperty& property, const std::wstring& text);

/**
    The attribute text of the property's value by its type: text unchanged; integer and decimal in
    the "C" locale; date and narrow text from UTF-8; boolean "true" or "false"; a list the chosen
    entry's text. Empty for other types.
*/
std::wstring AttributeTextOfProperty(const ZelProperty& property);
