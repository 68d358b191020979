// Hand-written members of the answer of the document-styles check-out request.

#include "soapH.h"

mkel__CheckoutDocStyles_Response::mkel__CheckoutDocStyles_Response() : m_nSuccess(-1), m_Hwnd(0) {}
