#pragma once
// Showing a server error by its code, and an order's error.

#include <cstdint>
#include <string>

class KelOrden;

/** The error manager's dialog for the code, with the text and no details. */
void ShowErrorByCode(int32_t code, const std::wstring& text);

/**
    When the order has an error that was not shown yet: one warning box titled "Zel" with the
    error manager's message of the order's code and text. Otherwise nothing.
*/
void ShowOrderError(const KelOrden& order);

/** The same as ShowOrderError. */
void ShowOrderResult(const KelOrden& order);
