/*
 * Turns an error code into one fixed text through a single switch, where codes with the same
 * remedy share a group of cases. It keeps no state and returns string literals, so the caller
 * never frees the result but has to test it for null before use.
 */
#include "common/SCErrorAdvice.h"

#include "common/SCErrorTypes.h"

const char* GetErrorAdvice(int code)
{
    switch (code) {
    case ERR_SOAP:
        return "The server could not be reached or did not answer. Nothing is lost: your open documents "
               "stay as they are. Check that the network is up and the server is running, then try again.";
    case ERR_CONNECTDB:
    case ERR_TABLADB:
    case ERR_UPDATEDB:
    case ERR_INSERT:
        return "The server could not work with its database. Try again in a moment; when it keeps "
               "failing, tell the system administrator.";
    case ERR_TIMEOUT:
        return "The server took too long to answer. Try again; when it keeps happening, tell the system "
               "administrator.";
    case ERR_SESSION:
        return "Your session with the server has ended. Close the client and start it again to sign in.";
    case ERR_LOGIN:
        return "Check the user name and the password, then sign in again.";
    // Codes 3, 5, 39 and 50 all end at this text; 35 (ERR_BLOQUEAR_PLANTILLA) is not in the group
    // and gets null from the default.
    case ERR_BLOQUEAR_PAGINA:
    case ERR_BLOQUEARDOC:
    case ERR_BLOQUEAR_EI:
    case ERR_CHECKOUTDOC:
        return "Someone else may be working on it, or you may not edit it. Open it read-only, or ask "
               "the one who has it to check it in.";
    case ERR_NO_PAGINA:
    case ERR_NODOC:
    case ERR_NOEI:
        return "It may have been deleted or moved on the server. Refresh the list and try again.";
    case ERR_ERROR_INTERNO:
        return "This is a fault of the program. Save your work, then tell the system administrator "
               "what you did; the details below help to find the fault.";
    case ERR_DEADLOCK:
    case ERR_TEMPORARYLOCKEIS:
        return "Wait a moment, then try again.";
    // The parameter is a plain int, so numbers outside the enumeration arrive here as well.
    default:
        return nullptr;
    }
}
