// Hand-written members of the answer of the page check-in request.

#include "soapH.h"

mkel__DepositarPagina_Response::mkel__DepositarPagina_Response() : m_nSuccess(-1), m_Hwnd(0) {}
