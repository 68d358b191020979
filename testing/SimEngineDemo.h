#pragma once
// The small built-in data set the engine demo runs the simulated content server with.

#include <string>
#include <vector>

#include "testing/SimEngineRequest.h"
#include "testing/SimReverseRequest.h"

class SimulatedServer;
class SimEngineDriver;

/**
    What the simulated server sends an engine in the demo: each of the eight engine commands with
    parameters of the shape the engine reads, then a command code the engine does not know; on the
    reverse channel a testConnection and a messageCheckin. The page commands work on the demo's
    data set (DataSet, for the document store): 202 makes a new page document of two pages from
    template 2101 with a tag word replaced; 208 applies template 2102 to page 3201 of page document
    2201, replaces its tag word and places advert 502 (file of virtual path 56) on its grid. After
    them 101 checks page 3201 in with the PDFs of its presets (7 and 9, filter {7, 9}, value 12),
    and 236 makes the PDF of page document 2301 with its related editor document 700 merged and
    reports its overflow (SimEditorPageDocument, which zel_simserver adds to the store). Page
    document 2201 and template 2102 have a master with a band across the top of each page and the
    page's folio ("Pagina <n>") at its foot. Logins may be held to one user name and
    password, or the user id the login row gives that user (a client logging in again): the
    login's event line then says whether the credentials were accepted (never the password), and
    other credentials are answered with the server error (1, "Invalid user name or password").
*/
class SimEngineDemo
{
public:
    static constexpr int kUnknownCode = 999;
    static constexpr int kCheckinDocumentId = 5001;
    // 272 brings EI 7402, placed in page document 6301, up to date from EI 7401's content; then,
    // in the same session, 282 makes 6301's related editor document (the store gives it id 7001),
    // which an editor user changes (EditedEditorText in node 2 of EI 7402) before 285 merges it
    // back with a PDF on preset 7; 293 pastes the two pages of 6302 onto 6303 from page 6332.
    static constexpr int kContentEiId = 7401;
    static constexpr int kPlacedEiId = 7402;
    static constexpr int kEditorPageDocumentId = 6301;
    static constexpr int kEditorPageId = 6311;
    static constexpr int kEditorDocumentId = 7001;
    static constexpr int kEditorPresetId = 7;
    static constexpr const char* kEditedEditorText = "Texto del editor";

    static std::vector<SimEngineRequest> EngineRequests();
    // The document store's data set the page commands work on (JSON, see SimDocStoreDataSet).
    static std::string DataSet();
    static std::vector<SimReverseRequest> ReverseRequests();

    // Installs the driver (registrations, and the engine requests as work for the engines that
    // register) and the reverse requests.
    static void Install(SimulatedServer& server, SimEngineDriver& driver);
    // Answers logins with the server's login row only for these credentials.
    static void RequireCredentials(SimulatedServer& server, std::wstring userName, std::wstring password);
};
