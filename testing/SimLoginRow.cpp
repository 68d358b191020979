/*
 * Lays out a login answer as twelve positional elements, taking the two ids from the caller and
 * the rest from the row's fields.
 */
#include "testing/SimLoginRow.h"

std::vector<SimValue> SimLoginRow::Elements(int answeredSessionId, int answeredUserId) const
{
    // Slots 3 to 8 stay empty.
    std::vector<SimValue> elements(12, SimValue::Empty());
    elements[0] = SimValue::Int(answeredSessionId);
    elements[1] = SimValue::Int(answeredUserId);
    elements[2] = SimValue::Int(loginInt2);
    elements[9] = SimValue::String(userName);
    elements[10] = SimValue::String(loginName);
    elements[11] = SimValue::Int(autoSaveMinutes);
    return elements;
}
