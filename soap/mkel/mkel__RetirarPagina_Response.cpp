// Hand-written members of the answer of the page check-out request.

#include "soapH.h"

mkel__RetirarPagina_Response::mkel__RetirarPagina_Response() : m_nSuccess(-1), m_Hwnd(0) {}
