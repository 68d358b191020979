/*
 * Supplies the scripted content of a demo run: engine commands, the JSON data set whose ids many
 * of them name, two reverse requests and a login check. Install hands the commands to the driver
 * and the reverse requests to the server; it does not load DataSet or restrict logins, which are
 * separate calls for the user of the class. Ids tie the parts together, so a change to an id in
 * the data set has to be repeated in the commands and constants that use it.
 */
#include "testing/SimEngineDemo.h"

#include <atomic>
#include <memory>
#include <utility>

#include "common/VyTextUtils.h"
#include "testing/SimEngineDriver.h"
#include "testing/SimEventLog.h"
#include "testing/SimLoginRow.h"
#include "testing/SimulatedServer.h"

namespace {

// The command code under which the login handler is registered; the three slots below are
// positions in that request's parameters.
constexpr int kLoginCommand = 58;
constexpr std::size_t kUserNameSlot = 2;
constexpr std::size_t kPasswordSlot = 3;
constexpr std::size_t kUserIdSlot = 4;

SimValue Ints(std::initializer_list<int> values)
{
    std::vector<SimValue> items;
    for (int value : values)
        items.push_back(SimValue::Int(value));
    return SimValue::Array(std::move(items));
}

// A page row: server page id, template document, page number, tag replacements, adverts, apply
// the template, place the adverts, then the advert grid: rows, columns, row and column gutters
// (micrometres).
SimValue PageRow(int pageId, int templateId, int pageNumber, std::vector<SimValue> tags = {},
                 std::vector<SimValue> adverts = {})
{
    // Has to be read before std::move(adverts) empties the vector. It is false for page 3101,
    // which has no adverts, and true for page 3201.
    const bool placeAdverts = !adverts.empty();
    // The receiver gets eleven values told apart by position alone, so their order is fixed. The
    // grid is 4 by 4 with gutters of 5000 micrometres, which is 5 mm.
    return SimValue::Array({SimValue::Int(pageId), SimValue::Int(templateId), SimValue::Int(pageNumber),
                            SimValue::Array(std::move(tags)), SimValue::Array(std::move(adverts)), SimValue::Bool(true),
                            SimValue::Bool(placeAdverts), SimValue::Int(4), SimValue::Int(4), SimValue::Int(5000),
                            SimValue::Int(5000)});
}

// The tag is given with its brackets, just as it stands in the frame texts of the data set.
SimValue TagRow(const std::wstring& tag, const std::wstring& text)
{
    return SimValue::Array({SimValue::String(tag), SimValue::String(text)});
}

// An advert on the grid: id, column, row, columns, rows, registration, virtual path id.
SimValue AdvertRow(int advertId, int column, int row, int columns, int rows, int virtualPathId)
{
    return SimValue::Array({SimValue::Int(advertId), SimValue::Int(column), SimValue::Int(row), SimValue::Int(columns),
                            SimValue::Int(rows), SimValue::String(L"REG-" + std::to_wstring(advertId)),
                            SimValue::Int(virtualPathId)});
}

} // namespace

std::vector<SimEngineRequest> SimEngineDemo::EngineRequests()
{
    using Request = SimEngineRequest;
    const SimValue editorItem = SimValue::Array({SimValue::Int(7101), SimValue::Int(7201), SimValue::Int(0)});
    const SimValue presetRow = SimValue::Array({SimValue::Int(3201), Ints({7, 9}), SimValue::Int(12)});
    // Both pages come from template 2101, but only 3101 brings a replacement, Deportes for
    // [SECCION]; 3102 sends empty tag and advert lists.
    const SimValue newPages =
        SimValue::Array({PageRow(3101, 2101, 1, {TagRow(L"[SECCION]", L"Deportes")}), PageRow(3102, 2101, 2)});
    const SimValue editorFile = SimValue::String(L"p6101-editor.indd");

    std::vector<SimEngineRequest> requests;
    requests.push_back(Request::Command(202, {SimValue::Int(0), newPages, Ints({9001}), SimValue::Int(4101),
                                              SimValue::Int(12), SimValue::Int(0), SimValue::Int(0),
                                              SimValue::Bool(false)}));
    // Advert 502 starts at column 0, row 3 and spans two columns and one row, so it ends at the
    // edge of the four grid rows (3 + 1 = 4). Its virtual path 56 is anuncio-502.png in the data
    // set.
    const SimValue appliedPage =
        PageRow(3201, 2102, 1, {TagRow(L"[DIA]", L"Lunes")}, {AdvertRow(502, 0, 3, 2, 1, 56)});
    requests.push_back(Request::Command(208, {SimValue::Array({appliedPage}), Ints({9001}), SimValue::Int(0),
                                              SimValue::Int(0)}));
    // The PDF commands, after the page commands: page 3201's PDFs through its check-in, then the
    // PDF of page document 2301 with its editor document merged and its overflow report.
    requests.push_back(Request::Command(101, {SimValue::Array({presetRow})}));
    const SimValue mergedItem = SimValue::Array({SimValue::Int(50), SimValue::Int(8101), SimValue::Int(0)});
    Request documentPdf = Request::Command(236, {SimValue::Int(2301), SimValue::Array({mergedItem}),
                                                 SimValue::Bool(true), SimValue::Bool(true), SimValue::Int(700),
                                                 Ints({8101}), SimValue::String(L"e.zele")});
    // Set on a named request, and before the move on the next line hands that request to the list.
    documentPdf.compressedResponse = true;
    requests.push_back(std::move(documentPdf));
    // Placement, the related editor document and the paste work on documents 6301-6303; the
    // placement and the editor round trip work on the same item.
    const SimValue placedItem =
        SimValue::Array({SimValue::Int(kContentEiId), SimValue::Int(kPlacedEiId), SimValue::Int(0)});
    requests.push_back(Request::Command(272, {SimValue::Array({placedItem})}));
    // Must come before 285, which refers to the editor document by kEditorDocumentId, an id that
    // exists only once this command has created the document.
    requests.push_back(Request::Command(282, {SimValue::Int(kEditorPageDocumentId)}));
    requests.push_back(Request::Command(285, {SimValue::Empty(), SimValue::Int(kEditorPageDocumentId),
                                              SimValue::Empty(), SimValue::String(L"p6301-editor.zele"),
                                              SimValue::Int(kEditorDocumentId), SimValue::Bool(true),
                                              SimValue::Bool(true), Ints({kPlacedEiId}), SimValue::Bool(false)}));
    // Document 6303 has the pages 6331 to 6333; starting at 6332 leaves two of them, as many as
    // 6302 brings.
    requests.push_back(Request::Command(293, {SimValue::Int(6302), SimValue::Int(6303), Ints({6332}),
                                              SimValue::Array({SimValue::Array({}), SimValue::Array({})})}));
    requests.push_back(Request::Command(kUnknownCode));
    return requests;
}

// Boxes 32 and 33 of page 3201 both contain [DIA], but only 32 is marked replaceTags. The contents
// of EI 7401 and 7402 differ in the text of node 2, which gives command 272 something to update.
std::string SimEngineDemo::DataSet()
{
    return R"({
  "documents": [
    {"id": 2101, "file": "plantilla-2101.indd", "pages": [
      {"id": 2111, "frames": [
        {"bounds": [36, 36, 400, 90], "text": "Seccion [SECCION]", "replaceTags": true, "boxId": 11},
        {"bounds": [36, 120, 400, 300], "text": "Cuerpo de la plantilla", "template": true, "boxId": 12}]},
      {"id": 2112, "frames": [
        {"bounds": [36, 36, 400, 90], "text": "Pie [SECCION]", "boxId": 13}]}]},
    {"id": 2102, "file": "plantilla-2102.indd",
     "master": {"frames": [
        {"bounds": [36, 4, 576, 28], "fill": [0.0, 0.3, 0.6]},
        {"bounds": [36, 756, 300, 780], "text": "Pagina \u0018"}]},
     "pages": [
      {"id": 2121, "frames": [
        {"bounds": [36, 36, 500, 100], "text": "Cabecera nueva", "template": true, "boxId": 21}]}]},
    {"id": 2201, "type": 1, "file": "pagina-2201.indd",
     "master": {"frames": [
        {"bounds": [36, 4, 576, 28], "fill": [0.0, 0.3, 0.6]},
        {"bounds": [36, 756, 300, 780], "text": "Pagina \u0018"}]},
     "pages": [
      {"id": 3201, "frames": [
        {"bounds": [36, 36, 500, 100], "text": "Cabecera vieja", "template": true, "boxId": 31},
        {"bounds": [36, 120, 500, 180], "text": "Hoy es [DIA]", "replaceTags": true, "boxId": 32},
        {"bounds": [36, 200, 500, 260], "text": "Sin cambio [DIA]", "boxId": 33},
        {"bounds": [36, 500, 200, 600], "advert": 501, "virtualPath": 55, "boxId": 34}]},
      {"id": 3202}]},
    {"id": 6301, "file": "pagina-6301.indd", "pages": [{"id": 6311, "frames": [
        {"bounds": [36, 36, 400, 100], "text": "Texto viejo", "boxId": 61, "tag": {"name": "P", "node": 2, "ei": 7402}}]}],
     "eis": [{"id": 7402, "extraId": 7402, "type": 120, "page": 6311, "checkedOut": false}]},
    {"id": 6302, "file": "origen-6302.indd", "pages": [
      {"id": 6321, "frames": [{"bounds": [36, 36, 300, 100], "text": "Caja uno", "boxId": 71, "ei": 7501, "eiType": 120}]},
      {"id": 6322, "frames": [{"bounds": [36, 200, 300, 260], "text": "Caja dos", "boxId": 72}]}],
     "eis": [{"id": 7501, "extraId": 7501, "type": 120, "page": 6321}]},
    {"id": 6303, "file": "destino-6303.indd", "pages": [{"id": 6331}, {"id": 6332}, {"id": 6333}]}
  ],
  "contents": [
    {"ei": 7401, "xml": "<ROOT nodeid=\"1\" lastid=\"2\"><P nodeid=\"2\" nodeType=\"text\">Texto actual</P></ROOT>"},
    {"ei": 7402, "xml": "<ROOT nodeid=\"1\" lastid=\"2\"><P nodeid=\"2\" nodeType=\"text\">Texto viejo</P></ROOT>"}
  ],
  "virtualPaths": [
    {"id": 55, "name": "anuncio-501.png", "width": 40, "height": 20, "colour": "red"},
    {"id": 56, "name": "anuncio-502.png", "width": 40, "height": 20, "colour": "blue"}
  ]
})";
}

std::vector<SimReverseRequest> SimEngineDemo::ReverseRequests()
{
    return {SimReverseRequest::TestConnection(), SimReverseRequest::MessageCheckin(kCheckinDocumentId)};
}

void SimEngineDemo::Install(SimulatedServer& server, SimEngineDriver& driver)
{
    driver.Install();
    driver.Dispatch(EngineRequests());
    server.SetReverseScript(ReverseRequests());
}

void SimEngineDemo::RequireCredentials(SimulatedServer& server, std::wstring userName, std::wstring password)
{
    // The script outlives this call and may be copied, which a bare atomic would not allow;
    // through the shared pointer all copies count on the same number.
    auto answered = std::make_shared<std::atomic<int>>(0);
    // The script keeps a reference to this log, so the log must live as long as the script can be
    // called.
    SimEventLog& events = server.Journal().Events();
    server.SetScript(kLoginCommand, [&events, answered, userName = std::move(userName),
                                     password = std::move(password)](const SimRequest& request) {
        const SimLoginRow row;
        const std::wstring sentUser = request.StringParam(kUserNameSlot);
        const int sentUserId = request.IntParam(kUserIdSlot);
        // A client that logged in before logs in again with the user id it was given.
        const bool byUserId = sentUser.empty() && sentUserId != 0;
        // By user id only the id is compared; otherwise name and password must both match exactly.
        // An empty name with id 0 takes the second path.
        const bool accepted = byUserId ? sentUserId == row.userId
                                       : sentUser == userName && request.StringParam(kPasswordSlot) == password;
        const std::string who = byUserId ? "user-id=" + std::to_string(sentUserId)
                                         : "user=\"" + Utf16ToUtf8(sentUser) + "\"";
        // Written before the refusal returns, so both outcomes leave a line, such as: login
        // user-id=12 credentials=refused.
        events.Add("login " + who + " credentials=" + (accepted ? "accepted" : "refused"));
        if (!accepted)
            return SimAnswer::Error(1, L"Invalid user name or password");
        // The post-increment gives the first accepted login row.sessionId itself, the second that
        // value plus 1; refused logins do not advance it. A nonzero id sent by the client is
        // returned to it, even when it logged in by name.
        return SimAnswer::Data(row.Elements(row.sessionId + (*answered)++, sentUserId != 0 ? sentUserId : row.userId));
    });
}
