// Hand-written members of the answer of the book request.

#include "soapH.h"

mkel__BookInDesign_Response::mkel__BookInDesign_Response() : m_nSuccess(-1), m_Hwnd(0) {}
