#pragma once
// The row the simulated content server answers a login (command 58) with.

#include <string>
#include <vector>

#include "testing/SimValue.h"

/**
    The answered login's elements: 0 the session id, 1 the user id, 2 an int, 9 the user name,
    10 the login name, 11 the auto-save minutes; the others are empty. The server gives every
    login its own session id, `sessionId` plus the number of logins answered before, and answers
    the user id the login sent (slot 4) when it sent one, else `userId`.
*/
struct SimLoginRow
{
    int sessionId = 7001;
    int userId = 42;
    int loginInt2 = 3;
    std::wstring userName = L"Usuario de prueba";
    std::wstring loginName = L"prueba";
    int autoSaveMinutes = 5;

    // The twelve elements with the given ids.
    std::vector<SimValue> Elements(int answeredSessionId, int answeredUserId) const;
};
