/*
 * Pins the numbers, names and messages of the error codes, so a code that is renumbered, renamed
 * or reworded fails here. GetErrorTypeName answers for 0 up to the end marker ERR_ULTIMO (70) and
 * gives one fixed text for codes outside that range. SCErrorMessages is indexed directly by code
 * and ends at 69, so the end marker has a name but no message. One test checks the edges of the
 * name range; the other compares kRows text by text and then walks the whole range for duplicates
 * and gaps.
 */
#include "common/SCErrorTypes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(SCErrorTypesTest, NamesAtTheEndsOfTheRange)
{
    // The values just outside the range, -1 and 71, get a printable fallback text.
    EXPECT_STREQ(GetErrorTypeName(-1), "SCErrorTypes(Unknown)");
    EXPECT_STREQ(GetErrorTypeName(71), "SCErrorTypes(Unknown)");
    EXPECT_STREQ(GetErrorTypeName(70), "ERR_ULTIMO");
    EXPECT_STREQ(GetErrorTypeName(0), "ERR_NOERROR");
}

// The code is written out in each row and not derived from the row's position, because kRows has
// gaps: 43 is followed by 46.
struct ErrorRow {
    int code;
    const char* name;
    const char* message;
};

// The full table as the server and the translation catalogue know it (44 and 45 are not reported).
const ErrorRow kRows[] = {
    {1, "ERR_CONNECTDB", "Database connection failure"},
    {2, "ERR_FICHERO_NO_EXISTE", "File does not exist."},
    {3, "ERR_BLOQUEAR_PAGINA", "Could not lock page"},
    {4, "ERR_NO_PAGINA", "Page does not exist."},
    {5, "ERR_BLOQUEARDOC", "Could not lock this document"},
    {6, "ERR_NOENGINE", "Could not found an engine to process the order"},
    {7, "ERR_SOAP", "SOAP connection failure"},
    {8, "ERR_ENVIARORDEN", "Could not send order"},
    {9, "ERR_NODOC", "Document does not exist."},
    {10, "ERR_PREFERENCIAS", "Reading settings failure"},
    {11, "ERR_PAGSINDOC", "The page does not belong to any document."},
    {12, "ERR_DESBLOQUEAR_PAG", "Unlocking page failure"},
    {13, "ERR_INSTPUBEXISTE", "This item already exists"},
    {14, "ERR_INSERT", "Insert record failure"},
    {15, "ERR_TABLADB", "Query table failure"},
    {16, "ERR_GRUPOINSTEXISTE", "A record with this name already exists"},
    {17, "ERR_DELETEGRUPOINST", "Failure deleting group of instances."},
    {18, "ERR_PAGSINPLANT", "This page hasn't any assigned template."},
    {19, "ERR_RETPLANT", "Could not get template"},
    {20, "ERR_INDESIGN", "InDesign critical failure."},
    {21, "ERR_PAGPLANT", "Could not correct page in template"},
    {22, "ERR_RETDOC", "Failure checking out document."},
    {23, "ERR_CREARPAG", "Failure creating page."},
    {24, "ERR_CREARDOC", "Failure creating document."},
    {25, "ERR_GUARDARDOC", "Could not save document"},
    {26, "ERR_UPDATEDB", "Could not update database"},
    {27, "ERR_NOBACKUP", "Could not exec backup"},
    {28, "ERR_UNDOGETADMIN", "Could not back to server version."},
    {29, "ERR_CREATEPAGE", "Could not create page"},
    {30, "ERR_PERMISOETAPA", "Unable to unlock this page."},
    {31, "ERR_COPYDOCSTAGE", "Error copying document."},
    {32, "ERR_DESPLOQUEAR_PLANT", "Unlocking template failure"},
    {33, "ERR_TIMEOUT", "Time out, waiting for response."},
    {34, "ERR_ABRIRDOC", "Unable to open document."},
    {35, "ERR_BLOQUEAR_PLANTILLA", "Could not lock template"},
    {36, "ERR_ERROR_INTERNO", "Internal error"},
    {37, "ERR_DESBLOQUEAR_EI", "Unlocking entity failure"},
    {38, "ERR_NOEI", "Information entity does not exist."},
    {39, "ERR_BLOQUEAR_EI", "Could not lock information entity."},
    {40, "ERR_VALIDARCONTENIDO", "Schema validation error"},
    {41, "ERR_TRANSFORMARXSL", "XSL transformation error."},
    {42, "ERR_SESSION", "Session error"},
    {43, "ERR_LOGIN", "Wrong username or password."},
    {46, "ERR_VERSION", "Invalid version."},
    {47, "ERR_ASSOCIATION", "This association already exists."},
    {48, "ERR_EDITBINARYFILE", "Unable to edit binary."},
    {49, "ERR_DEADLOCK", "System is busy.\nPlease try later."},
    {50, "ERR_CHECKOUTDOC", "The document is checked out."},
    {51, "ERR_ACTIVEDOC", "The document is the current one."},
    {52, "ERR_CHANGING_PROPERTY", "Error changing property."},
    {53, "ERR_IMPORTDOC", "Error importing document."},
    {54, "ERR_UNLOCKDOCSTYLES", "Error unlocking document styles."},
    {55, "ERR_UNLOCKLIBRARIES", "Error unlocking libraries."},
    {56, "ERR_IMPORTTEMPL", "Error import templates."},
    {57, "ERR_UNLOCKTEMPLATES", "Error unlocking templates."},
    {58, "ERR_OBJFUNCDUPLICATE", "There is already a function object with that name."},
    {59, "ERR_DUPLICATEPAGEDOC", "Not all pages of a document have been selected."},
    {60, "ERR_IMPORTIMAGES", "Can not import some images."},
    {61, "ERR_TEMPORARYLOCKEIS", "Eis temporarily locked. Pleaase try later."},
    {62, "ERR_PAGESHASDOCS", "Some pages has documents."},
    {63, "ERR_INVALIDPAGESDOC", "The document does not have all the pages selected."},
    {64, "ERR_DOCSTYLENOTEXISTS", "Style document not found."},
    {65, "ERR_PAGESOFPARTIALDOCS", "You can not delete pages."},
    {66, "ERR_ENGINE", "Engine error."},
    {67, "ERR_QUERY", "Query error."},
    {68, "ERR_ABORT", "Command aborted."},
    {69, "ERR_VERSION_NOUPDATE", "Invalid version."},
};

TEST(SCErrorTypesTest, FullNameAndMessageTable)
{
    for (const auto& row : kRows) {
        // A C string comes back, so the characters have to be compared; EXPECT_EQ would compare
        // two addresses. The code is added to the failure text because the loop does not otherwise
        // show which row failed.
        EXPECT_STREQ(GetErrorTypeName(row.code), row.name) << row.code;
        // The code is used as an index before the table's size is checked below, so a row added to
        // kRows has to keep its code under 70.
        EXPECT_EQ(SCErrorMessages[static_cast<std::size_t>(row.code)], row.message) << row.code;
    }
    // One entry for each code from 0 to 69. Adding a code before the end marker changes this
    // count, the 71 names below and the edge values in the first test together.
    EXPECT_EQ(SCErrorMessages.size(), 70u);
    // Code 0, ERR_NOERROR, keeps its place so that code and index stay equal, but has no text.
    EXPECT_TRUE(SCErrorMessages[0].empty());
    // The rows use plain numbers, so these two lines tie enumerators themselves to their values.
    EXPECT_EQ(ERR_ERROR_INTERNO, 36);
    EXPECT_EQ(ERR_VERSION_NOUPDATE, 69);

    // Every code has its own name, and every code the error manager shows (1 to 69) has a message.
    std::set<std::string> names;
    // The loop includes the end marker, giving 71 codes from 0 to 70. A set drops repeats, so 71
    // entries mean that no two codes share a name; two codes that both fell back to the unknown
    // text would leave only 70.
    for (int code = 0; code <= ERR_ULTIMO; ++code)
        names.insert(GetErrorTypeName(code));
    EXPECT_EQ(names.size(), 71u);
    // Starts at 1 because the text for 0 is empty, and stops before ERR_ULTIMO because index 70
    // lies past the last message. This also covers 44 and 45, which kRows leaves out.
    for (int code = 1; code < ERR_ULTIMO; ++code)
        EXPECT_FALSE(SCErrorMessages[static_cast<std::size_t>(code)].empty()) << code;
}

} // namespace
