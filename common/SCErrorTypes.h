#pragma once
// The server's error codes, their names and their built-in English messages.

#include <array>
#include <string_view>

// Error codes of the content server. ERR_ULTIMO marks the end of the range and is never an error.
enum SCErrorTypes : int {
    ERR_NOERROR = 0,
    ERR_CONNECTDB = 1,
    ERR_FICHERO_NO_EXISTE = 2,
    ERR_BLOQUEAR_PAGINA = 3,
    ERR_NO_PAGINA = 4,
    ERR_BLOQUEARDOC = 5,
    ERR_NOENGINE = 6,
    ERR_SOAP = 7,
    ERR_ENVIARORDEN = 8,
    ERR_NODOC = 9,
    ERR_PREFERENCIAS = 10,
    ERR_PAGSINDOC = 11,
    ERR_DESBLOQUEAR_PAG = 12,
    ERR_INSTPUBEXISTE = 13,
    ERR_INSERT = 14,
    ERR_TABLADB = 15,
    ERR_GRUPOINSTEXISTE = 16,
    ERR_DELETEGRUPOINST = 17,
    ERR_PAGSINPLANT = 18,
    ERR_RETPLANT = 19,
    ERR_INDESIGN = 20,
    ERR_PAGPLANT = 21,
    ERR_RETDOC = 22,
    ERR_CREARPAG = 23,
    ERR_CREARDOC = 24,
    ERR_GUARDARDOC = 25,
    ERR_UPDATEDB = 26,
    ERR_NOBACKUP = 27,
    ERR_UNDOGETADMIN = 28,
    ERR_CREATEPAGE = 29,
    ERR_PERMISOETAPA = 30,
    ERR_COPYDOCSTAGE = 31,
    ERR_DESPLOQUEAR_PLANT = 32,
    ERR_TIMEOUT = 33,
    ERR_ABRIRDOC = 34,
    ERR_BLOQUEAR_PLANTILLA = 35,
    ERR_ERROR_INTERNO = 36,
    ERR_DESBLOQUEAR_EI = 37,
    ERR_NOEI = 38,
    ERR_BLOQUEAR_EI = 39,
    ERR_VALIDARCONTENIDO = 40,
    ERR_TRANSFORMARXSL = 41,
    ERR_SESSION = 42,
    ERR_LOGIN = 43,
    ERR_RESERVED_44 = 44, // not reported by this client
    ERR_RESERVED_45 = 45, // not reported by this client
    ERR_VERSION = 46,
    ERR_ASSOCIATION = 47,
    ERR_EDITBINARYFILE = 48,
    ERR_DEADLOCK = 49,
    ERR_CHECKOUTDOC = 50,
    ERR_ACTIVEDOC = 51,
    ERR_CHANGING_PROPERTY = 52,
    ERR_IMPORTDOC = 53,
    ERR_UNLOCKDOCSTYLES = 54,
    ERR_UNLOCKLIBRARIES = 55,
    ERR_IMPORTTEMPL = 56,
    ERR_UNLOCKTEMPLATES = 57,
    ERR_OBJFUNCDUPLICATE = 58,
    ERR_DUPLICATEPAGEDOC = 59,
    ERR_IMPORTIMAGES = 60,
    ERR_TEMPORARYLOCKEIS = 61,
    ERR_PAGESHASDOCS = 62,
    ERR_INVALIDPAGESDOC = 63,
    ERR_DOCSTYLENOTEXISTS = 64,
    ERR_PAGESOFPARTIALDOCS = 65,
    ERR_ENGINE = 66,
    ERR_QUERY = 67,
    ERR_ABORT = 68,
    ERR_VERSION_NOUPDATE = 69,
    ERR_ULTIMO = 70,
};

// The English message of every code below ERR_ULTIMO, indexed by code; entry 0 is empty. The
// messages are message ids of the translation catalogue. Constant-initialised, so usable from any
// static initialiser.
extern const std::array<std::string_view, ERR_ULTIMO> SCErrorMessages;

// The enumerator name of a code ("ERR_SOAP" for 7); "SCErrorTypes(Unknown)" outside 0 to 70.
const char* GetErrorTypeName(int code);
