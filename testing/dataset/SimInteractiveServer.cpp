/*
 * Answers the requests of a simulated content server from a fixed catalogue and passes the
 * commands it does not handle to the document store. Answer() picks a method by command type; the
 * methods read the catalogue, lay the names and stages changed since over it, and build rows whose
 * values are known by field number. Check-out and check-in test the user's rights, let the store
 * do the work and then complete its answer or follow it up. Stage changes take two steps: a page
 * synchronisation parks them, and a successful check-in of that document applies them. Sessions
 * with filters, names, and stages have one mutex each.
 */
#include "testing/dataset/SimInteractiveServer.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <iterator>
#include <set>
#include <utility>

#include "common/VyTextUtils.h"
#include "testing/SimEventLog.h"
#include "testing/SimLoginRow.h"
#include "testing/SimServerRow.h"
#include "testing/SimulatedServer.h"
#include "testing/docstore/SimAdvertImage.h"
#include "testing/docstore/SimDocStore.h"

namespace {

// The command types Answer() switches on. A type without a case there goes to the document store,
// so a new constant has no effect until the switch names it.
constexpr int kLogin = 58;
constexpr int kGetPreferences = 55;
// The preferences' element of the rows a query page holds.
constexpr std::size_t kQueryPageSizePreference = 17;
constexpr int kLogout = 59;
constexpr int kUserPrivileges = 44;
constexpr int kGetUsers = 32;
constexpr int kGetQueries = 6;
constexpr int kGetImageQueries = 82;
constexpr int kGetEiTypes = 77;
constexpr int kGetQueryDef = 154;
constexpr int kExecuteQuery = 267;
constexpr int kPagesToCheckOut = 133;
constexpr int kCheckOut = 48;
constexpr int kCheckIn = 50;
constexpr int kLoadFilter = 191;
constexpr int kSaveFilter = 192;
constexpr int kDeleteFilter = 193;
constexpr int kThumbnails = 83;
constexpr int kObjectPreview = 127;
constexpr int kDownloadPreview = 213;
constexpr int kObjectVersion = 214;
constexpr int kObjectPages = 30;
constexpr int kGetLibraries = 159;
constexpr int kBinaryInterchange = 99;
constexpr int kGetConfigurationUnits = 7;
constexpr int kGetPageStages = 145;
constexpr int kGetEiStages = 168;
constexpr int kGetValidNextPageStages = 275;
constexpr int kGetValidNextEiStages = 276;
constexpr int kGetObjectStageInfo = 121;
constexpr int kSyncDocPages = 53;
constexpr int kSetProperty = 171;
constexpr int kGetDocuments = 173;
// Where a page synchronisation carries the stages: its page rows (slot 2) in field 13, the
// editorial items' stage rows (slot 6: item, stage).
constexpr std::size_t kSyncPagesSlot = 2;
// Read through InteractiveField, so a page row too short to have this field gives 0, which
// SyncDocPages takes as "no stage sent".
constexpr std::size_t kSyncPageStageField = 13;
constexpr std::size_t kSyncStagesSlot = 6;

// The kinds of object. They travel in the client's (id, kind) rows, choose what a query lists in
// ItemRows, and form the first half of a names_ key, so that a library and a document with the
// same id keep separate names.
constexpr int kKindPublication = 1;
constexpr int kKindEdition = 3;
constexpr int kKindSection = 4;
constexpr int kKindPage = 5;
constexpr int kKindArticle = 6;
constexpr int kKindDocument = 7;
constexpr int kKindLibrary = 8;
constexpr int kKindUser = 13;
constexpr int kKindBinary = 16;

// The codes of the error answers. A refused check-out, check-in and synchronisation share one
// code; an unknown query, image or preview and a missing filter share another.
constexpr int kErrorLockPage = 3;
constexpr int kErrorLogin = 43;
constexpr int kErrorNotFound = 2;
constexpr int kErrorChangingProperty = 52;
// Filter operators of a condition row (field 0).
constexpr int kOperatorEqual = 6;
constexpr int kOperatorDistinct = 9;
constexpr int kOperatorContain = 12;
constexpr int kOperatorStartsWith = 13;
constexpr int kOperatorEndsWith = 16;
// The privileges of a user who may check out: create editorial items, check-out locks, tags
// (continue, edit tagged content), stages, properties, drags of items and pages, imports, the
// content and asset palettes, annotations, numbering, track changes, styles.
// Check out a document's pages (10) and read-only (13), the PDF presets (620).
constexpr int kEditorPrivileges[] = {10,   13,   19,   24,   27,   35,   52,   57,   104,  620,  1007, 1050,
                                     1083, 1084, 1085, 1086, 1087, 1090, 1091, 1095, 1100, 1103, 1106, 1107,
                                     1108, 1114, 1116, 1123, 1125, 1129, 1130, 1133, 1148};
// A read-only user sees the content and asset palettes and the properties of items, may check a
// document's pages out read-only, and changes nothing.
constexpr int kReaderPrivileges[] = {13, 1084, 1087, 1114};

// Used for the event log: {7, 8} gives "7,8" and an empty list gives an empty text. The comma
// hangs on the text being non-empty, which holds from the second id on because to_string yields at
// least one digit.
std::string InteractiveJoin(const std::vector<int>& ids)
{
    std::string text;
    for (const int id : ids)
        text += (text.empty() ? "" : ",") + std::to_string(id);
    return text;
}

// The pointer goes into the request's own parameters, so it must not outlive the request. Null
// means that the request has no parameters or fewer than asked for; callers test for it before
// they look at the kind.
const SimValue* InteractiveSlot(const SimRequest& request, std::size_t slot)
{
    if (!request.params || slot >= request.params->items.size())
        return nullptr;
    return &request.params->items[slot];
}

// Only a value of kind Bool counts: a missing slot or an integer 1 reads as false.
bool InteractiveBool(const SimRequest& request, std::size_t slot)
{
    const SimValue* value = InteractiveSlot(request, slot);
    return value != nullptr && value->kind == SimValue::Kind::Bool && value->number != 0;
}

// A missing field, a field of another kind and a row that is no array all read as 0, so a caller
// cannot tell them from a real 0. The callers rely on this and treat 0 as "nothing given".
int InteractiveField(const SimValue& row, std::size_t field)
{
    if (row.kind != SimValue::Kind::Array || field >= row.items.size() || row.items[field].kind != SimValue::Kind::Int)
        return 0;
    return static_cast<int>(row.items[field].number);
}

// The second argument joins name and size, as in "thumb-5.png:1234" for 1234 bytes; the bytes and
// the wide name follow on their own.
SimValue InteractiveFile(const std::wstring& name, const std::string& bytes)
{
    return SimValue::File("bin", Utf16ToUtf8Lossy(name) + ":" + std::to_string(bytes.size()), bytes, name);
}

// The ids of a list the client writes as "7" or "(7,8)".
std::vector<std::wstring> SplitInteractiveIds(const std::wstring& text)
{
    // Starts with one empty id, so that back() is valid from the first character. The result
    // therefore has at least one element: "(7,8)" gives "7" and "8", an empty text gives one empty
    // id, and "7," gives "7" and an empty one. Callers must drop the empty ids.
    std::vector<std::wstring> ids(1);
    for (const wchar_t c : text) {
        if (c == L',')
            ids.emplace_back();
        else if (c != L'(' && c != L')' && c != L' ')
            ids.back() += c;
    }
    return ids;
}

// Works on its own copy, one character at a time, by the rules of the current C locale; a letter
// whose lower case needs several characters is not expanded.
std::wstring InteractiveLower(std::wstring text)
{
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return text;
}

// One condition of a filter row: operator (field 0), value (field 4) and key (field 6).
struct InteractiveCondition
{
    int op = 0;
    std::wstring value;
    std::string key;
};

// Null or a value that is no list gives no conditions, and a filter without conditions lets every
// document pass in Documents().
std::vector<InteractiveCondition> InteractiveConditions(const SimValue* rows)
{
    std::vector<InteractiveCondition> conditions;
    if (rows == nullptr || rows->kind != SimValue::Kind::Array)
        return conditions;
    for (const SimValue& row : rows->items) {
        // Fields 4 and 6 are read by index below, so a row with fewer than 7 fields has to be left
        // out here.
        if (row.kind != SimValue::Kind::Array || row.items.size() < 7)
            continue;
        InteractiveCondition condition;
        condition.op = InteractiveField(row, 0);
        condition.value = row.items[4].text;
        // The key may come as a narrow or as a wide string; both end up as UTF-8 so that
        // Documents() can compare it with its plain literals.
        condition.key = row.items[6].kind == SimValue::Kind::CString ? row.items[6].narrow : Utf16ToUtf8Lossy(row.items[6].text);
        conditions.push_back(std::move(condition));
    }
    return conditions;
}

// Whether a text meets a condition's operator and value (without regard to case); an operator the
// data set does not know lets every text pass.
bool InteractiveTextMatches(const InteractiveCondition& condition, const std::wstring& text)
{
    // Both sides are lowered, so operator 13 with the value "POR" accepts "Portada" ("portada"
    // starts with "por"). An empty value passes every text for contains, starts-with and
    // ends-with, but equals only an empty text.
    const std::wstring value = InteractiveLower(condition.value);
    const std::wstring lower = InteractiveLower(text);
    switch (condition.op) {
    case kOperatorEqual: return lower == value;
    case kOperatorDistinct: return lower != value;
    case kOperatorContain: return lower.find(value) != std::wstring::npos;
    case kOperatorStartsWith: return lower.starts_with(value);
    case kOperatorEndsWith: return lower.ends_with(value);
    default: return true;
    }
}

}  // namespace

// filters_ is filled from the member catalogue_, as the parameter has already been moved from.
// This needs catalogue_ to be declared before filters_ in the class, because members are
// initialised in the order of declaration. filters_ is a working copy: saving and deleting filters
// leaves the catalogue as it was.
SimInteractiveServer::SimInteractiveServer(SimDocStore& store, SimInteractiveCatalogue catalogue, SimEventLog& events)
    : store_(store), catalogue_(std::move(catalogue)), events_(events), filters_(catalogue_.filters)
{
}

// The constructor does not touch the store; the catalogue's user names, presets and page presets
// reach it through this call.
void SimInteractiveServer::PrepareStore()
{
    for (const SimInteractiveCatalogue::User& user : catalogue_.users)
        store_.NameUser(user.id, user.name);
    for (const SimInteractiveCatalogue::Preset& preset : catalogue_.presets)
        store_.AddPreset(preset.id, preset.name, preset.version, preset.description);
    for (const SimInteractiveCatalogue::PagePreset& page : catalogue_.pagePresets)
        store_.SetPagePresets(page.page, page.preset, {});
}

// The result is optional because the store's answer is: the default case, CheckOut, CheckIn and
// SyncDocPages hand on what the store returned, which may be no answer at all. The other cases
// always produce one.
std::optional<SimAnswer> SimInteractiveServer::Answer(const SimRequest& request)
{
    switch (request.commandType) {
    case kLogin:
        return Login(request);
    case kLogout:
        return SimAnswer::Data({});
    case kGetPreferences: {
        // The plain server's preferences, but with no query page size (the preference's default
        // 0), as the data set's users have not chosen one: a query brings every row.
        std::vector<SimValue> preferences = SimulatedServer::DefaultPreferences();
        // at() throws when the default list is shorter than expected, where operator[] would write
        // past its end.
        preferences.at(kQueryPageSizePreference) = SimValue::Int(0);
        return SimAnswer::Data(std::move(preferences));
    }
    case kUserPrivileges:
        return Privileges(request);
    case kGetUsers:
        return Users();
    case kGetQueries:
        return Queries(request);
    case kGetImageQueries:
        return ImageQueries();
    case kGetEiTypes:
        return EiTypes();
    case kGetQueryDef:
        return QueryDefinition(request);
    case kExecuteQuery:
        return ExecuteQuery(request);
    case kPagesToCheckOut:
        return PagesToCheckOut(request);
    case kCheckOut:
        return CheckOut(request);
    case kCheckIn:
        return CheckIn(request);
    case kLoadFilter:
        return LoadFilters(request);
    case kSaveFilter:
        return SaveFilter(request);
    case kDeleteFilter:
        return DeleteFilter(request);
    case kThumbnails:
        return Thumbnail(request);
    case kObjectPreview:
        return PreviewByName(request);
    case kDownloadPreview:
        return DownloadPreview(request);
    case kObjectVersion:
        return ObjectVersion(request);
    case kObjectPages:
        return ObjectPages(request);
    case kGetLibraries:
        return Libraries();
    case kBinaryInterchange:
        return BinaryInterchange(request);
    case kGetConfigurationUnits:
        return ConfigurationUnits();
    case kGetPageStages:
        return Stages(true);
    case kGetEiStages:
        return Stages(false);
    case kGetValidNextPageStages:
    case kGetValidNextEiStages:
        return ValidNextStages();
    case kGetObjectStageInfo:
        return ObjectStageInfo(request);
    case kSyncDocPages:
        return SyncDocPages(request);
    case kGetDocuments:
        return Documents(request);
    case kSetProperty:
        return SetProperty(request);
    default:
        return store_.Answer(request);
    }
}

// Creates the session by which RequestUser later recognises the client. Slot 2 holds the login,
// slot 3 the password and slot 4 a user id.
SimAnswer SimInteractiveServer::Login(const SimRequest& request)
{
    const std::wstring sentLogin = request.StringParam(2);
    const int sentUserId = request.IntParam(4);
    const SimInteractiveCatalogue::User* user = nullptr;
    std::string who;
    // The id is looked at only when no login was sent; a request with both is checked by login and
    // password. With neither, the empty login goes through the password check like any other.
    if (sentLogin.empty() && sentUserId != 0) {
        user = catalogue_.FindUser(sentUserId);
        who = "user-id=" + std::to_string(sentUserId);
    } else {
        user = catalogue_.CheckPassword(Utf16ToUtf8Lossy(sentLogin), Utf16ToUtf8Lossy(request.StringParam(3)));
        who = "user=\"" + Utf16ToUtf8Lossy(sentLogin) + "\"";
    }
    // Logged before the outcome is acted on, so that refused logins appear in the event log too.
    events_.Add("login " + who + " credentials=" + (user != nullptr ? "accepted" : "refused"));
    if (user == nullptr)
        return SimAnswer::Error(kErrorLogin, L"Invalid user name or password");
    // The lock covers the counter and the session map together, so two logins at the same time
    // cannot get the same session. The first login gets kFirstSessionId, the second
    // kFirstSessionId + 1.
    std::lock_guard<std::mutex> lock(mutex_);
    const int sessionId = kFirstSessionId + logins_++;
    sessionUsers_[sessionId] = user->id;
    SimLoginRow row;
    row.userName = user->name;
    row.loginName = Utf8ToUtf16(user->login);
    return SimAnswer::Data(row.Elements(sessionId, user->id));
}

// Finds who is asking: first by the session in the request, then by the one in its header, then by
// the user id in the request and last by the one in the header. Returns null when none of them
// leads to a known user. It locks mutex_ itself, so it must not be called with that mutex held.
const SimInteractiveCatalogue::User* SimInteractiveServer::RequestUser(const SimRequest& request) const
{
    {
        // The lock lasts only for the session lookup. A session id of 0 means "none sent" and is
        // passed over; a session that is not in the map falls through to the user ids below.
        std::lock_guard<std::mutex> lock(mutex_);
        for (const int session : {request.idSesion, static_cast<int>(request.headerSessionId)})
            if (const auto found = sessionUsers_.find(session); session != 0 && found != sessionUsers_.end())
                return catalogue_.FindUser(found->second);
    }
    // A non-zero user id in the request settles the matter: if the catalogue does not know it, the
    // result is null and the header's id is not tried.
    if (request.idUsuario != 0)
        return catalogue_.FindUser(request.idUsuario);
    return request.headerUserId != 0 ? catalogue_.FindUser(static_cast<int>(request.headerUserId)) : nullptr;
}

// Looks up the user named in slot 0, not the one who is asking. An unknown user gets both units
// with empty privilege lists instead of an error.
SimAnswer SimInteractiveServer::Privileges(const SimRequest& request) const
{
    const SimInteractiveCatalogue::User* user = catalogue_.FindUser(request.IntParam(0));
    std::vector<SimValue> privileges;
    const auto grant = [&privileges](int privilege) {
        privileges.push_back(SimServerRow(10).Int(0, privilege).Int(3, 1).Int(6, 0).ToValue());
    };
    if (user != nullptr && user->mayCheckOut)
        std::for_each(std::begin(kEditorPrivileges), std::end(kEditorPrivileges), grant);
    else if (user != nullptr)
        std::for_each(std::begin(kReaderPrivileges), std::end(kReaderPrivileges), grant);
    // The same privileges for the data set's configuration unit and for the general one (id 0),
    // which the palettes ask about.
    const SimValue unit = SimServerRow(6).Int(1, kCeId).Value(2, SimValue::Array(privileges)).ToValue();
    // The list is moved only here, after the row above has taken its copy; in the other order the
    // first unit would be left without privileges.
    const SimValue general = SimServerRow(6).Int(1, 0).Value(2, SimValue::Array(std::move(privileges))).ToValue();
    return SimAnswer::Data({SimValue::Array({unit, general}), SimValue::Array({})});
}

// User rows carry the login in field 3 and the display name in field 4, the one stored as UTF-8
// and the other already wide.
SimAnswer SimInteractiveServer::Users() const
{
    std::vector<SimValue> rows;
    for (const SimInteractiveCatalogue::User& user : catalogue_.users)
        rows.push_back(SimServerRow::ServerObject(kKindUser, user.id, 5)
                           .Text(3, Utf8ToUtf16(user.login))
                           .Text(4, user.name)
                           .ToValue());
    return SimAnswer::Data(std::move(rows));
}

SimAnswer SimInteractiveServer::Queries(const SimRequest& request) const
{
    // Slot 2 lists the item kinds whose queries are asked for; none listed: every query.
    std::set<int> kinds;
    // Values other than integers are ignored, so a list without a single integer counts as "none
    // listed" and brings every query.
    if (request.params && request.params->items.size() > 2 && request.params->items[2].kind == SimValue::Kind::Array)
        for (const SimValue& kind : request.params->items[2].items)
            if (kind.kind == SimValue::Kind::Int)
                kinds.insert(static_cast<int>(kind.number));
    std::vector<SimValue> rows;
    for (const SimInteractiveCatalogue::Query& query : catalogue_.queries)
    {
        // An empty set means that there is no restriction, so it has to be tested before the
        // lookup, which would otherwise reject everything.
        if (!kinds.empty() && kinds.count(query.kind) == 0)
            continue;
        rows.push_back(SimServerRow(10)
                           .Int(0, query.id)
                           .Text(1, query.name)
                           .Int(2, query.kind)
                           .Int(3, 0)
                           .Int(4, 0)
                           .Bool(7, false)
                           .Bool(8, false)
                           .ToValue());
    }
    return SimAnswer::Data({SimValue::Array(std::move(rows))});
}

SimAnswer SimInteractiveServer::EiTypes()
{
    // The editorial-item types of the data set's items, one row each in the answer itself: a page's
    // own item (1) and the articles (101).
    return SimAnswer::Data({SimServerRow(5).Int(0, 1).Text(1, L"Pagina").ToValue(),
                            SimServerRow(5).Int(0, 101).Text(1, L"Noticia").ToValue()});
}

SimAnswer SimInteractiveServer::ImageQueries() const
{
    // The image store's queries: flat pairs of id and name.
    std::vector<SimValue> pairs;
    for (const SimInteractiveCatalogue::Query& query : catalogue_.queries)
    {
        if (query.kind != kKindBinary)
            continue;
        // Id and name are separate values, not a row: two image queries give four values, in the
        // order id, name, id, name.
        pairs.push_back(SimValue::Int(query.id));
        pairs.push_back(SimValue::String(query.name));
    }
    return SimAnswer::Data(std::move(pairs));
}

SimAnswer SimInteractiveServer::QueryDefinition(const SimRequest& request) const
{
    const int id = request.IntParam(0);
    const auto query = std::find_if(catalogue_.queries.begin(), catalogue_.queries.end(),
                                    [id](const auto& known) { return known.id == id; });
    // An unknown id is answered with an error, as in ExecuteQuery, so the client does not take it
    // for a query without conditions.
    if (query == catalogue_.queries.end())
        return SimAnswer::Error(kErrorNotFound, L"Query " + std::to_wstring(id) + L" does not exist");
    // One condition line on the query's kind whose values are plain (no parameters to ask for).
    const SimValue line = SimServerRow(10)
                              .Int(0, 1)
                              .Int(1, 0)
                              .Text(2, query->name)
                              .Int(3, query->kind)
                              .Int(4, 0)
                              .Int(5, 0)
                              .Int(6, 0)
                              .Text(7, L"")
                              .Text(8, L"")
                              .Text(9, L"")
                              .ToValue();
    return SimAnswer::Data({SimValue::Int(0), SimValue::Array({line}), SimValue::Array({}), SimValue::Int(0),
                            SimValue::Int(0), SimValue::String(query->name)});
}

// A stage the catalogue does not have gives an empty name, so a row can still be built for it.
std::wstring SimInteractiveServer::StageName(int stage) const
{
    for (const auto& known : catalogue_.stages)
        if (known.id == stage)
            return known.name;
    return {};
}

int SimInteractiveServer::StageColour(int stage)
{
    // The stages' colours (RGB) in the lists, by the data set's stage ids 1 to 4: layout blue,
    // writing amber, correction red, closed green; white for any other.
    constexpr int kColours[] = {0x3D7FD1, 0xE8A317, 0xC8322B, 0x3E9E4A};
    // Stage ids start at 1 and the array at 0: stage 3 reads kColours[2], the red 0xC8322B. The
    // bounds are written out, so a colour added to the array also needs the 4 raised.
    return stage >= 1 && stage <= 4 ? kColours[stage - 1] : 0xFFFFFF;
}

std::wstring SimInteractiveServer::SectionName(int section) const
{
    for (const auto& known : catalogue_.sections)
        if (known.id == section)
            return known.name;
    return {};
}

// The section's parent is its edition. CheckOut writes it into the check-out records; an unknown
// section gives 0.
int SimInteractiveServer::SectionEdition(int section) const
{
    for (const auto& known : catalogue_.sections)
        if (known.id == section)
            return known.parent;
    return 0;
}

// Brings together the catalogue's document (section, stage) and the store's (file name, version,
// holder). Either may be missing: the row is then built with empty texts and zeros. It takes
// stageMutex_ through PageStage, so the caller must not hold that mutex.
SimValue SimInteractiveServer::PageRow(int documentId, int pageId, int number) const
{
    const auto document = std::find_if(catalogue_.documents.begin(), catalogue_.documents.end(),
                                       [documentId](const auto& known) { return known.id == documentId; });
    const std::optional<SimStoredDocument> stored = store_.Document(documentId);
    const int section = document != catalogue_.documents.end() ? document->section : 0;
    const std::wstring fileName = stored ? stored->fileName : std::wstring();
    // A page has no stage of its own in the catalogue: it takes its document's until a check-in
    // has moved it.
    const int stage = PageStage(document != catalogue_.documents.end() ? document->stage : 0, pageId);
    return SimServerRow::ServerObject(kKindPage, pageId, 45)
        .Text(2, StageName(stage))
        .Int(3, stage)
        .Int(31, StageColour(stage))
        .Int(7, documentId)
        .Int(8, stored ? stored->version : 0)
        .Int(12, kCeId)
        .Int(16, number)
        .Int(17, 4)
        .Text(18, SectionName(section) + L" " + std::to_wstring(number))
        .Int(19, number)
        .Text(26, SectionName(section))
        .Text(27, fileName)
        .Text(28, HolderLogin(stored))
        .Text(29, std::to_wstring(number))
        .Int(35, number)
        .Bool(36, false)
        .Text(44, fileName)
        .ToValue();
}

// Builds the rows of one result page and counts all the hits in total. The query's kind decides
// which part of the catalogue is walked; user matters only for article rows (whether they may be
// edited), and pages only for queries limited to named pages.
std::vector<SimValue> SimInteractiveServer::ItemRows(const SimInteractiveCatalogue::Query& query, int first, int count,
                                                     int& total, const SimInteractiveCatalogue::User* user,
                                                     const std::set<int>& pages) const
{
    std::vector<SimValue> rows;
    total = 0;
    // As a content server pages: from the first row asked for (-1: the first row) at most `count`
    // rows, every row when the client asks for no page size (0 or less). The total counts them all.
    const int from = std::max(first, 0);
    // Takes a function instead of a finished row, so rows outside the page are counted but not
    // built; with tens of thousands of articles that saves most of the work. With first 10 and
    // count 5, the hits numbered 10 to 14 are built, while total goes on to the end. While the
    // walk runs, total is also the index of the current hit, so it may be raised only after the
    // test.
    const auto take = [&](auto make) {
        const bool inPage = total >= from && (count <= 0 || total < from + count);
        if (inPage)
            rows.push_back(make());
        ++total;
    };
    switch (query.kind) {
    case kKindPublication:
        for (const auto& publication : catalogue_.publications)
            take([&] { return SimServerRow::ServerObject(kKindPublication, publication.id, 8).Text(4, publication.name).ToValue(); });
        break;
    case kKindEdition:
        for (const auto& edition : catalogue_.editions)
            take([&] { return SimServerRow::ServerObject(kKindEdition, edition.id, 35).Text(4, edition.name).Int(9, kCeId).ToValue(); });
        break;
    case kKindSection:
        for (const auto& section : catalogue_.sections)
            take([&] { return SimServerRow::ServerObject(kKindSection, section.id, 26).Text(8, section.name).Int(12, kCeId).ToValue(); });
        break;
    case kKindPage:
        for (const auto& document : catalogue_.documents) {
            // A document of the catalogue which the store does not hold has no pages to list and
            // does not count in the total.
            const std::optional<SimStoredDocument> stored = store_.Document(document.id);
            if (!stored)
                continue;
            // Stage 0 in the query means any stage. The comparison uses the page's current stage,
            // so a page that was moved is found under its new stage and no longer under its
            // document's.
            for (const SimStoredDocument::Page& page : stored->pages)
                if (query.stage == 0 || PageStage(document.stage, page.pageId) == query.stage)
                    take([&] { return PageRow(document.id, page.pageId, page.number); });
        }
        break;
    case kKindArticle:
        for (const auto& article : catalogue_.articles) {
            // The filters come before take(), so that total counts only articles that belong to
            // the result. The snippet flag must be equal: a query without it leaves snippets out
            // instead of adding them.
            if (article.snippet != query.snippets || (query.stage != 0 && ArticleStage(article) != query.stage))
                continue;
            // When the client named no pages the set is empty, and a query limited to pages finds
            // nothing.
            if (query.onPages && pages.count(article.page) == 0)
                continue;
            take([&] { return ArticleRow(article, user); });
        }
        break;
    case kKindDocument:
        for (const auto& document : catalogue_.documents)
            if (store_.Document(document.id))
                take([&] { return DocumentRow(document.id); });
        break;
    case kKindLibrary:
        for (const auto& library : catalogue_.libraries)
            take([&] { return LibraryRow(library); });
        break;
    case kKindBinary:
        for (const auto& image : catalogue_.images)
            take([&] {
                return SimServerRow::ServerObject(kKindBinary, image.id, 16)
                    .Text(3, image.name)
                    .Text(5, image.name)
                    .Text(6, L"JPEG")
                    .Int(14, image.stage)
                    .Int(15, 1)
                    .ToValue();
            });
        break;
    // A kind without rows here, such as users, gives an empty result with a total of 0, not an
    // error.
    default:
        break;
    }
    return rows;
}

// Reads the query's id from slot 0, the kind and ids of the chosen objects from slots 4 and 5, and
// the first row and page size from slots 6 and 7. The answer has three parts: the ids of the rows
// on this page, the total of all hits, and the rows themselves.
SimAnswer SimInteractiveServer::ExecuteQuery(const SimRequest& request) const
{
    const int id = request.IntParam(0);
    const auto query = std::find_if(catalogue_.queries.begin(), catalogue_.queries.end(),
                                    [id](const auto& known) { return known.id == id; });
    if (query == catalogue_.queries.end())
        return SimAnswer::Error(kErrorNotFound, L"Query " + std::to_wstring(id) + L" does not exist");
    const SimValue* firstSlot = InteractiveSlot(request, 6);
    // A missing first row must not read as a number the client sent, so it becomes -1, which
    // ItemRows treats as the first row.
    const int first = firstSlot != nullptr && firstSlot->kind == SimValue::Kind::Int ? request.IntParam(6) : -1;
    int total = 0;
    // The pages the client names (slot 5, "3101" or "(3101,3102)") when it says they are pages (slot 4).
    std::set<int> pages;
    // Text that is no number converts to 0, so the test for a positive id also drops the empty ids
    // that SplitInteractiveIds can return.
    if (request.IntParam(4) == kKindPage)
        for (const std::wstring& id : SplitInteractiveIds(request.StringParam(5)))
            if (const int page = std::wcstol(id.c_str(), nullptr, 10); page > 0)
                pages.insert(page);
    std::vector<SimValue> objects = ItemRows(*query, first, request.IntParam(7), total, RequestUser(request), pages);
    std::vector<SimValue> ids;
    ids.reserve(objects.size());
    for (const SimValue& object : objects)
        ids.push_back(SimValue::Array({object.items[1]}));  // the object rows' id field, all the executer reads
    // Built in place: the lists are large (every generated article), so they are moved, never copied.
    std::vector<SimValue> data(3);
    // The ids were copied out of the rows above, which has to happen before the rows themselves
    // are moved into the third part.
    data[0] = SimValue::Array(std::move(ids));
    data[1] = SimValue::Int(total);
    data[2] = SimValue::Array(std::move(objects));
    // The answer is filled by hand because a braced list, as used elsewhere, would copy the rows:
    // the elements of an initializer list are const and cannot be moved from.
    SimAnswer answer;
    answer.data = std::move(data);
    return answer;
}

// Turns the chosen objects (id, kind) into the pages to check out: a page stands for itself, a
// document for all its pages, an article for the page it is on. Other kinds are ignored. The order
// of the request is kept, and a page reached twice, say through two of its articles, is listed
// twice.
SimAnswer SimInteractiveServer::PagesToCheckOut(const SimRequest& request) const
{
    std::vector<int> pages;
    const SimValue* list = InteractiveSlot(request, 0);
    // With onlyPage 0 all the document's pages are added; otherwise just that one, and only if the
    // stored document really has it. A document the store does not hold adds nothing.
    const auto addDocument = [&](int documentId, int onlyPage) {
        if (const std::optional<SimStoredDocument> stored = store_.Document(documentId))
            for (const SimStoredDocument::Page& page : stored->pages)
                if (onlyPage == 0 || page.pageId == onlyPage)
                    pages.push_back(page.pageId);
    };
    if (list != nullptr && list->kind == SimValue::Kind::Array) {
        for (const SimValue& object : list->items) {
            const int id = InteractiveField(object, 0);
            const int kind = InteractiveField(object, 1);
            if (kind == kKindPage) {
                pages.push_back(id);
            } else if (kind == kKindDocument) {
                addDocument(id, 0);
            } else if (kind == kKindArticle) {
                // An article on page 0 is on no page. It has to be left out here, because
                // addDocument would read the 0 as "all pages".
                if (const SimInteractiveCatalogue::Article* article = catalogue_.FindArticle(id); article && article->page != 0)
                    addDocument(article->document, article->page);
            }
        }
    }
    std::vector<SimValue> rows;
    for (const int page : pages)
        rows.push_back(SimServerRow(8).Int(0, page).ToValue());
    return SimAnswer::Data({SimValue::Array(std::move(rows))});
}

// Checks the user's right, lets the store do the check-out and then fills in the fields of its
// records that come from the catalogue. Slot 0 says whether the check-out is read-only.
std::optional<SimAnswer> SimInteractiveServer::CheckOut(const SimRequest& request)
{
    const SimInteractiveCatalogue::User* user = RequestUser(request);
    const bool readOnly = InteractiveBool(request, 0);
    const std::string login = user != nullptr ? user->login : "(no session)";
    // A read-only check-out changes nothing for others, so it needs neither the right nor a known
    // user; the log then shows "(no session)".
    if (!readOnly && (user == nullptr || !user->mayCheckOut)) {
        events_.Add("checkout user=" + login + " refused");
        return SimAnswer::Error(kErrorLockPage, L"User " + Utf8ToUtf16(login) + L" may not check out pages");
    }
    std::optional<SimAnswer> answer = store_.Answer(request);
    // An error, no answer or an empty one goes back as the store gave it, without an event, as
    // nothing was checked out.
    if (!answer || answer->error || !answer->data || answer->data->empty())
        return answer;
    std::vector<int> documents;
    for (SimValue& record : (*answer->data)[0].items) {
        const int documentId = InteractiveField(record, 0);
        // Noted before the checks below, so the event also names documents whose records are left
        // as the store made them.
        documents.push_back(documentId);
        const auto document = std::find_if(catalogue_.documents.begin(), catalogue_.documents.end(),
                                           [documentId](const auto& known) { return known.id == documentId; });
        // Fields 12 to 14 are written by index, so the record needs at least 15; the edition comes
        // from the document's section, so the document has to be in the catalogue.
        if (document == catalogue_.documents.end() || record.items.size() < 15)
            continue;
        record.items[12] = SimValue::Int(kCeId);
        record.items[13] = SimValue::Int(kScopeId);
        record.items[14] = SimValue::Int(SectionEdition(document->section));
    }
    events_.Add("checkout user=" + login + (readOnly ? " read-only" : "") + " documents=" + InteractiveJoin(documents));
    return answer;
}

// Unlike a check-out this has no read-only form: a user who is unknown or may not check out is
// refused before the store sees the request.
std::optional<SimAnswer> SimInteractiveServer::CheckIn(const SimRequest& request)
{
    const SimInteractiveCatalogue::User* user = RequestUser(request);
    const std::string login = user != nullptr ? user->login : "(no session)";
    if (user == nullptr || !user->mayCheckOut) {
        events_.Add("checkin user=" + login + " refused");
        return SimAnswer::Error(kErrorLockPage, L"User " + Utf8ToUtf16(login) + L" may not check in pages");
    }
    std::optional<SimAnswer> answer = store_.Answer(request);
    // The first element of the store's answer is a row with the document's id and its new version.
    // Only such an answer counts as a check-in; after a failure the parked stage changes stay
    // where they are.
    if (answer && !answer->error && answer->data && !answer->data->empty()) {
        const int documentId = InteractiveField((*answer->data)[0], 0);
        events_.Add("checkin user=" + login + " document=" + std::to_string(documentId) +
                    " version=" + std::to_string(InteractiveField((*answer->data)[0], 1)));
        // Comes after the store's check-in, so stages parked by SyncDocPages take effect only once
        // the content is stored, and their events follow the check-in's in the log.
        TakeStageChanges(documentId, login);
    }
    return answer;
}

// The user is the one named in slot 0, not the one of the session.
SimAnswer SimInteractiveServer::LoadFilters(const SimRequest& request)
{
    const int userId = request.IntParam(0);
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<SimValue> rows;
    // A filter with user 0 belongs to everybody and is listed for each user, next to the user's
    // own.
    for (const SimInteractiveCatalogue::Filter& filter : filters_)
        if (filter.user == 0 || filter.user == userId)
            rows.push_back(SimServerRow(7)
                               .Int(0, filter.id)
                               .Text(1, filter.name)
                               .Int(2, filter.kind)
                               .Int(3, filter.user)
                               .Bool(4, false)
                               .Bool(5, false)
                               .Value(6, SimValue::Array({}))
                               .ToValue());
    return SimAnswer::Data({SimValue::Array(std::move(rows))});
}

// Adds the filter under a fresh id and sends its row back with that id, by which the client can
// delete it later. The id in the sent row is not looked at, so saving the same row twice gives two
// filters.
SimAnswer SimInteractiveServer::SaveFilter(const SimRequest& request)
{
    // Slot 0 is a list holding the filter's row.
    const SimValue* list = InteractiveSlot(request, 0);
    const SimValue* row = list != nullptr && list->kind == SimValue::Kind::Array && !list->items.empty()
                              ? &list->items[0]
                              : nullptr;
    // The name is read from field 1 by index, so two fields are the least a row needs; the kind in
    // field 2 may be missing and then reads as 0.
    if (row == nullptr || row->kind != SimValue::Kind::Array || row->items.size() < 2)
        return SimAnswer::Error(kErrorNotFound, L"No filter sent");
    // Must come before the lock: RequestUser locks mutex_ itself, and a std::mutex locked twice by
    // the same thread would hang.
    const SimInteractiveCatalogue::User* user = RequestUser(request);
    std::lock_guard<std::mutex> lock(mutex_);
    SimInteractiveCatalogue::Filter filter;
    filter.id = nextFilterId_++;
    filter.name = row->items[1].text;
    // Without a known user the filter gets user 0 and so shows up for everybody in LoadFilters.
    filter.user = user != nullptr ? user->id : 0;
    filter.kind = InteractiveField(*row, 2);
    filters_.push_back(filter);
    SimValue saved = *row;
    // The sent row is copied and only its id replaced, so the other fields go back to the client
    // exactly as they came.
    saved.items[0] = SimValue::Int(filter.id);
    events_.Add("filter-saved id=" + std::to_string(filter.id));
    return SimAnswer::Data({SimValue::Array({saved})});
}

// An id that no filter has removes nothing and is still answered as a success.
SimAnswer SimInteractiveServer::DeleteFilter(const SimRequest& request)
{
    const int id = request.IntParam(0);
    std::lock_guard<std::mutex> lock(mutex_);
    std::erase_if(filters_, [id](const auto& filter) { return filter.id == id; });
    return SimAnswer::Data({});
}

// Slot 0 may be a list whose first row starts with the image's id, or the plain id. The picture is
// drawn at half the image's size: 300 by 200 gives 150 by 100.
SimAnswer SimInteractiveServer::Thumbnail(const SimRequest& request) const
{
    const SimValue* list = InteractiveSlot(request, 0);
    const int id = list != nullptr && list->kind == SimValue::Kind::Array && !list->items.empty()
                       ? InteractiveField(list->items[0], 0)
                       : request.IntParam(0);
    for (const SimInteractiveCatalogue::Image& image : catalogue_.images)
        if (image.id == id)
            return SimAnswer::Data({InteractiveFile(L"thumb-" + std::to_wstring(id) + L".png",
                                                    SimAdvertImage::Png(image.width / 2, image.height / 2, image.colour))});
    return SimAnswer::Error(kErrorNotFound, L"No image " + std::to_wstring(id));
}

// Builds the expected name for each image and compares, instead of taking the number out of the
// name. Only the exact form matches: "preview-7.png" finds image 7, "preview-07.png" does not.
SimAnswer SimInteractiveServer::PreviewByName(const SimRequest& request) const
{
    const std::wstring name = request.StringParam(0);
    for (const SimInteractiveCatalogue::Image& image : catalogue_.images)
        if (name == L"preview-" + std::to_wstring(image.id) + L".png")
            return SimAnswer::Data({InteractiveFile(name, SimAdvertImage::Png(image.width, image.height, image.colour))});
    return SimAnswer::Error(kErrorNotFound, L"No preview " + name);
}

// Unlike PreviewByName it takes id and kind as numbers and puts both into the file's name: image
// 7, of kind 16, becomes "preview-16-7.png". The name is also sent as a second value beside the
// file.
SimAnswer SimInteractiveServer::DownloadPreview(const SimRequest& request) const
{
    const int id = request.IntParam(0);
    const int kind = request.IntParam(1);
    const std::wstring name = L"preview-" + std::to_wstring(kind) + L"-" + std::to_wstring(id) + L".png";
    if (kind == kKindBinary) {
        for (const SimInteractiveCatalogue::Image& image : catalogue_.images)
            if (image.id == id)
                return SimAnswer::Data({InteractiveFile(name, SimAdvertImage::Png(image.width, image.height, image.colour)),
                                        SimValue::String(name)});
        return SimAnswer::Error(kErrorNotFound, L"No image " + std::to_wstring(id));
    }
    // Pages and documents: a page-shaped grey sheet.
    return SimAnswer::Data({InteractiveFile(name, SimAdvertImage::Png(153, 198, "#d9d9d9")), SimValue::String(name)});
}

SimAnswer SimInteractiveServer::BinaryInterchange(const SimRequest& request) const
{
    // The image's exchange file: its picture as PNG, named as the image with the PNG extension.
    const int id = request.IntParam(0);
    for (const SimInteractiveCatalogue::Image& image : catalogue_.images) {
        if (image.id != id)
            continue;
        std::wstring name = image.name;
        // Only the part from the last dot on is replaced: "foto.jpg" becomes "foto.png" and
        // "a.b.jpg" becomes "a.b.png". A name without a dot just gets the extension added.
        if (const std::size_t dot = name.rfind(L'.'); dot != std::wstring::npos)
            name.erase(dot);
        name += L".png";
        events_.Add("interchange binary=" + std::to_string(id) + " file=" + Utf16ToUtf8Lossy(name));
        return SimAnswer::Data({InteractiveFile(name, SimAdvertImage::Png(image.width, image.height, image.colour))});
    }
    return SimAnswer::Error(kErrorNotFound, L"No image " + std::to_wstring(id));
}

// Only documents have versions that change, and the store knows them. Anything else, and a
// document the store does not hold, is always at version 1.
SimAnswer SimInteractiveServer::ObjectVersion(const SimRequest& request) const
{
    const int id = request.IntParam(0);
    if (request.IntParam(1) == kKindDocument)
        if (const std::optional<SimStoredDocument> stored = store_.Document(id))
            return SimAnswer::Data({SimValue::Int(stored->version)});
    return SimAnswer::Data({SimValue::Int(1)});
}

// Only the first row of the list is used. A document that the store does not hold gives an empty
// list, not an error.
SimAnswer SimInteractiveServer::ObjectPages(const SimRequest& request) const
{
    const SimValue* list = InteractiveSlot(request, 0);
    const int id = list != nullptr && list->kind == SimValue::Kind::Array && !list->items.empty()
                       ? InteractiveField(list->items[0], 0)
                       : 0;
    std::vector<SimValue> rows;
    if (const std::optional<SimStoredDocument> stored = store_.Document(id))
        for (const SimStoredDocument::Page& page : stored->pages)
            rows.push_back(PageRow(id, page.pageId, page.number));
    return SimAnswer::Data({SimValue::Array(std::move(rows))});
}

SimAnswer SimInteractiveServer::Libraries() const
{
    std::vector<SimValue> rows;
    for (const SimInteractiveCatalogue::Library& library : catalogue_.libraries)
        rows.push_back(LibraryRow(library));
    return SimAnswer::Data({SimValue::Array(std::move(rows))});
}

// Names set through SetProperty lie over the catalogue and the store, which keep their own;
// callers fall back on those when there is no entry. It locks namesMutex_ for the lookup and
// returns a copy, so it must not be called with that mutex held.
std::optional<std::wstring> SimInteractiveServer::Renamed(int kind, int id) const
{
    std::lock_guard<std::mutex> lock(namesMutex_);
    const auto found = names_.find({kind, id});
    if (found == names_.end())
        return std::nullopt;
    return found->second;
}

SimValue SimInteractiveServer::LibraryRow(const SimInteractiveCatalogue::Library& library) const
{
    return SimServerRow::ServerObject(kKindLibrary, library.id, 9)
        .Text(5, Renamed(kKindLibrary, library.id).value_or(library.name))
        .Int(6, library.version)
        .Int(7, 0)
        .ToValue();
}

// Empty when nobody holds the document. A holder the catalogue does not know is still shown, as
// "user 12" for id 12, so the document does not look free.
std::wstring SimInteractiveServer::HolderLogin(const std::optional<SimStoredDocument>& stored) const
{
    if (!stored || !stored->checkedOut)
        return {};
    const SimInteractiveCatalogue::User* holder = catalogue_.FindUser(stored->holderUserId);
    return holder != nullptr ? Utf8ToUtf16(holder->login) : L"user " + std::to_wstring(stored->holderUserId);
}

// Field 5 shows the name a client may have given, field 9 the store's file name, which a renaming
// leaves alone. A document unknown to the store gives an empty name and version 0.
SimValue SimInteractiveServer::DocumentRow(int documentId) const
{
    const std::optional<SimStoredDocument> stored = store_.Document(documentId);
    const std::wstring fileName = stored ? stored->fileName : std::wstring();
    return SimServerRow::ServerObject(kKindDocument, documentId, 10)
        .Text(5, Renamed(kKindDocument, documentId).value_or(fileName))
        .Int(6, stored ? stored->version : 0)
        .Bool(7, stored && stored->checkedOut)
        .Text(9, fileName)
        .ToValue();
}

SimValue SimInteractiveServer::ArticleRow(const SimInteractiveCatalogue::Article& article,
                                          const SimInteractiveCatalogue::User* user) const
{
    // Name and stage are read through their overlays before the short form branches off, so
    // generated articles show changes as well.
    const std::wstring name = Renamed(kKindArticle, article.id).value_or(article.name);
    const int stage = ArticleStage(article);
    // Generated articles carry only what the lists show (type, stage, name) and their configuration
    // unit (the lists are split by unit): tens of thousands of them make every item of a row count
    // on the wire.
    if (article.id >= SimInteractiveCatalogue::kFirstGeneratedId)
        return SimServerRow::ServerObject(kKindArticle, article.id, 12)
            .Int(3, article.type)
            .Int(4, stage)
            .Int(5, StageColour(stage))
            .Text(8, name)
            .Int(11, kCeId)
            .ToValue();
    // Its content may be edited by a user who may check out, once its page's document is checked out
    // (an article on no page: at once).
    bool editable = user != nullptr && user->mayCheckOut;
    // The document must be held by this same user: checked out by somebody else, or not in the
    // store, it leaves the article closed. Reading user->id is possible here because editable is
    // already false for a null user.
    if (editable && article.document != 0) {
        const std::optional<SimStoredDocument> stored = store_.Document(article.document);
        editable = stored && stored->checkedOut && stored->holderUserId == user->id;
    }
    return SimServerRow::ServerObject(kKindArticle, article.id, 35)
        .Int(3, article.type)
        .Int(4, stage)
        .Int(5, StageColour(stage))
        .Text(8, name)
        .Int(11, kCeId)
        .Int(12, 1)
        .Text(14, SectionName(article.section))
        .Int(33, article.id)
        .Int(34, editable ? 1 : 0)
        .ToValue();
}

// Lists the documents that meet all the conditions in slot 0. Those which the store does not hold
// are left out whatever the conditions say.
SimAnswer SimInteractiveServer::Documents(const SimRequest& request) const
{
    const std::vector<InteractiveCondition> conditions = InteractiveConditions(InteractiveSlot(request, 0));
    std::vector<SimValue> rows;
    for (const auto& document : catalogue_.documents) {
        const std::optional<SimStoredDocument> stored = store_.Document(document.id);
        if (!stored)
            continue;
        // Conditions on the name apply to the name as shown, so a renamed document is found by its
        // new name and not by its file name.
        const std::wstring name = Renamed(kKindDocument, document.id).value_or(stored->fileName);
        // "t.NAME" and "CHECKEDOUT" are the keys that restrict the list; the latter compares with
        // the text "1" or "0". Conditions on other keys pass, and so does an empty list of
        // conditions.
        const bool meetsAll = std::all_of(conditions.begin(), conditions.end(), [&](const InteractiveCondition& condition) {
            if (condition.key == "t.NAME")
                return InteractiveTextMatches(condition, name);
            if (condition.key == "CHECKEDOUT")
                return InteractiveTextMatches(condition, stored->checkedOut ? L"1" : L"0");
            return true;
        });
        if (meetsAll)
            rows.push_back(DocumentRow(document.id));
    }
    return SimAnswer::Data({SimValue::Array(std::move(rows))});
}

// Renames libraries, documents or articles. Slot 0 holds the kind, slot 1 the ids, slot 2 the
// property's key and slot 3 the new name. All checks come before the first change, so a refused
// request leaves every name as it was, even if only one of its ids was wrong.
SimAnswer SimInteractiveServer::SetProperty(const SimRequest& request)
{
    const SimInteractiveCatalogue::User* user = RequestUser(request);
    const std::string login = user != nullptr ? user->login : "(no session)";
    const int kind = request.IntParam(0);
    const SimValue* keySlot = InteractiveSlot(request, 2);
    const std::string key = keySlot == nullptr ? std::string()
                            : keySlot->kind == SimValue::Kind::CString ? keySlot->narrow
                                                                        : Utf16ToUtf8Lossy(keySlot->text);
    std::vector<int> ids;
    if (const SimValue* list = InteractiveSlot(request, 1); list != nullptr && list->kind == SimValue::Kind::Array)
        for (const SimValue& id : list->items)
            if (id.kind == SimValue::Kind::Int)
                ids.push_back(static_cast<int>(id.number));
    // Put together before the checks, so that a refusal and a success log the same text and differ
    // only in the word "refused" at the end.
    const std::string what = "property user=" + login + " key=" + key + " ids=" + InteractiveJoin(ids);
    const auto refuse = [&](const std::wstring& why) {
        events_.Add(what + " refused");
        return SimAnswer::Error(kErrorChangingProperty, why);
    };
    if (user == nullptr || !user->mayCheckOut)
        return refuse(L"User " + Utf8ToUtf16(login) + L" may not change names");

    struct Named
    {
        const char* key;
        int kind;
        const wchar_t* noun;
    };
    // The names that can be changed. Key and kind must both match: "Library.ItemName" sent with
    // the kind of a document is refused.
    static constexpr Named kNames[] = {{"Library.ItemName", kKindLibrary, L"library"},
                                       {"documentos.ItemName", kKindDocument, L"document"},
                                       {"Ei.ItemName", kKindArticle, L"editorial item"}};
    // The key on the right is a std::string, so the comparison is by content and not by pointer.
    const auto named = std::find_if(std::begin(kNames), std::end(kNames),
                                    [&](const Named& entry) { return entry.key == key && entry.kind == kind; });
    if (named == std::end(kNames))
        return refuse(L"The property " + Utf8ToUtf16(key) + L" cannot be changed here");
    const SimValue* valueSlot = InteractiveSlot(request, 3);
    const std::wstring name = valueSlot != nullptr && valueSlot->kind == SimValue::Kind::String ? valueSlot->text : std::wstring();
    // Refuses an empty name as well as one of blanks and tabs only. Any other name is kept as
    // sent, with its outer blanks.
    if (name.find_first_not_of(L" \t") == std::wstring::npos)
        return refuse(L"A " + std::wstring(named->noun) + L" needs a name");
    if (ids.empty())
        return refuse(L"No " + std::wstring(named->noun) + L" was named");

    // The objects of the kind, with their names as they stand.
    std::map<int, std::wstring> current;
    // Gathers the current names for the two checks below. Renamed locks namesMutex_ on each call,
    // so this has to be done before that mutex is taken for writing.
    if (kind == kKindLibrary)
        for (const auto& library : catalogue_.libraries)
            current[library.id] = Renamed(kind, library.id).value_or(library.name);
    // A document missing from the store is not entered, so renaming it is refused as not existing.
    if (kind == kKindDocument)
        for (const auto& document : catalogue_.documents)
            if (const std::optional<SimStoredDocument> stored = store_.Document(document.id))
                current[document.id] = Renamed(kind, document.id).value_or(stored->fileName);
    if (kind == kKindArticle)
        for (const auto& article : catalogue_.articles)
            current[article.id] = Renamed(kind, article.id).value_or(article.name);
    for (const int id : ids)
        if (current.count(id) == 0)
            return refuse(L"The " + std::wstring(named->noun) + L" " + std::to_wstring(id) + L" does not exist");
    // The objects being renamed do not count as rivals: giving an object the name it already has
    // succeeds, and several ids in one request may all get the same name. The comparison is exact,
    // so names that differ only in case do not clash.
    for (const auto& [id, other] : current)
        if (other == name && std::find(ids.begin(), ids.end(), id) == ids.end())
            return refuse(L"Another " + std::wstring(named->noun) + L" is already called \"" + name + L"\"");

    {
        // The block ends the lock before the rows are built below, because LibraryRow, DocumentRow
        // and ArticleRow read the names through Renamed, which locks the same mutex.
        std::lock_guard<std::mutex> lock(namesMutex_);
        for (const int id : ids)
            names_[{kind, id}] = name;
    }
    // Built after the change, so that the rows carry the new names.
    std::vector<SimValue> modified;
    for (const int id : ids) {
        if (kind == kKindLibrary) {
            for (const auto& library : catalogue_.libraries)
                if (library.id == id)
                    modified.push_back(LibraryRow(library));
        } else if (kind == kKindDocument) {
            modified.push_back(DocumentRow(id));
        } else if (const SimInteractiveCatalogue::Article* article = catalogue_.FindArticle(id)) {
            modified.push_back(ArticleRow(*article, user));
        }
    }
    events_.Add(what);
    SimAnswer answer = SimAnswer::Data({});
    // The answer itself has no data: the changed rows travel in the first of the update group's
    // three lists, and the other two stay empty.
    answer.updateGroup = std::vector<SimValue>{SimValue::Array(std::move(modified)), SimValue::Array({}), SimValue::Array({})};
    return answer;
}

// Guards the stage maps: TakeStageChanges accepts a stage sent by a client only if the catalogue
// has it.
bool SimInteractiveServer::IsStage(int stage) const
{
    return std::any_of(catalogue_.stages.begin(), catalogue_.stages.end(),
                       [stage](const auto& known) { return known.id == stage; });
}

// Stages changed by a check-in are kept per page in pageStages_; without an entry the page has its
// document's stage. With the document at stage 1 and an entry of 2 for one page, that page is at 2
// and its neighbours stay at 1. It locks stageMutex_, so callers must not hold it.
int SimInteractiveServer::PageStage(int documentStage, int pageId) const
{
    std::lock_guard<std::mutex> lock(stageMutex_);
    const auto moved = pageStages_.find(pageId);
    return moved != pageStages_.end() ? moved->second : documentStage;
}

// Works as PageStage does, with the article's own stage in the catalogue as the fallback, and
// under the same rule about stageMutex_.
int SimInteractiveServer::ArticleStage(const SimInteractiveCatalogue::Article& article) const
{
    std::lock_guard<std::mutex> lock(stageMutex_);
    const auto moved = articleStages_.find(article.id);
    return moved != articleStages_.end() ? moved->second : article.stage;
}

// Asks the store for each of the catalogue's documents in turn, so pages are found as the store
// has them now. 0 means that no document has the page.
int SimInteractiveServer::DocumentOfPage(int pageId) const
{
    for (const auto& document : catalogue_.documents)
        if (const std::optional<SimStoredDocument> stored = store_.Document(document.id))
            for (const SimStoredDocument::Page& page : stored->pages)
                if (page.pageId == pageId)
                    return document.id;
    return 0;
}

SimAnswer SimInteractiveServer::ConfigurationUnits() const
{
    // One unit: id, name, a value and its type, then the unit's other values (all 0).
    SimServerRow unit(16);
    unit.Int(0, kCeId).Text(1, L"Diario").Int(2, 0).Int(3, 0);
    for (int element = 4; element < 16; ++element)
        unit.Int(element, 0);
    return SimAnswer::Data({SimValue::Array({unit.ToValue()})});
}

SimAnswer SimInteractiveServer::Stages(bool pages) const
{
    // Rows (id, name, colour, order), in the catalogue's order; pages also name their final stage
    // (the last one) in slot 1.
    std::vector<SimValue> rows;
    int order = 0;
    // The order grows by 10 before it is written: the first stage gets 10, the second 20. It
    // follows the place in the catalogue, while the colour follows the stage's id.
    for (const auto& stage : catalogue_.stages)
        rows.push_back(SimServerRow(4).Int(0, stage.id).Text(1, stage.name).Int(2, StageColour(stage.id)).Int(3, order += 10).ToValue());
    if (!pages)
        return SimAnswer::Data({SimValue::Array(std::move(rows))});
    // back() is undefined on an empty list, so a catalogue without stages gives 0 as the final
    // stage.
    const int last = catalogue_.stages.empty() ? 0 : catalogue_.stages.back().id;
    return SimAnswer::Data({SimValue::Array(std::move(rows)), SimValue::Int(last)});
}

SimAnswer SimInteractiveServer::ValidNextStages() const
{
    // Rows (unit, from, to): each stage may move on to the next one.
    std::vector<SimValue> rows;
    // Starts at 1 and looks back, so that an empty catalogue or a single stage gives no rows.
    // Stages 1, 2, 3 and 4 give the pairs 1-2, 2-3 and 3-4; the last one leads nowhere. Pages and
    // editorial items share these rules.
    for (std::size_t i = 1; i < catalogue_.stages.size(); ++i)
        rows.push_back(SimServerRow(3).Int(0, kCeId).Int(1, catalogue_.stages[i - 1].id).Int(2, catalogue_.stages[i].id).ToValue());
    return SimAnswer::Data({SimValue::Array(std::move(rows))});
}

// Tells the current stage of each page or article in the list. Objects of other kinds and unknown
// ones are left out, so the answer can have fewer rows than were asked for and must be matched by
// id and kind, not by position.
SimAnswer SimInteractiveServer::ObjectStageInfo(const SimRequest& request) const
{
    std::vector<SimValue> rows;
    const SimValue* list = InteractiveSlot(request, 0);
    if (list != nullptr && list->kind == SimValue::Kind::Array) {
        for (const SimValue& record : list->items) {
            const int id = InteractiveField(record, 0);
            const int kind = InteractiveField(record, 1);
            int stage = 0;
            std::wstring name;
            if (kind == kKindPage) {
                // A page knows only its id, so its document has to be found first to give the
                // stage it falls back on. An unknown page gives document 0, which the test below
                // leaves out when the catalogue has no such document.
                const int documentId = DocumentOfPage(id);
                const auto document = std::find_if(catalogue_.documents.begin(), catalogue_.documents.end(),
                                                   [documentId](const auto& known) { return known.id == documentId; });
                if (document == catalogue_.documents.end())
                    continue;
                stage = PageStage(document->stage, id);
            } else if (kind == kKindArticle) {
                const SimInteractiveCatalogue::Article* article = catalogue_.FindArticle(id);
                if (article == nullptr)
                    continue;
                stage = ArticleStage(*article);
                name = article->name;
            } else {
                continue;
            }
            // No stage asks for the checks before a check-in (fields 3 and 4 false).
            rows.push_back(SimServerRow(6).Int(0, id).Int(1, kind).Int(2, stage).Bool(3, false).Bool(4, false).Text(5, name).ToValue());
        }
    }
    return SimAnswer::Data({SimValue::Array(std::move(rows))});
}

// Lets the store synchronise and then parks the stages the client sent until the check-in. Nothing
// shows them before that: PageStage and ArticleStage read only what TakeStageChanges has applied.
std::optional<SimAnswer> SimInteractiveServer::SyncDocPages(const SimRequest& request)
{
    // The synchronisation locks the document for the check-in, which a read-only user may not make.
    if (const SimInteractiveCatalogue::User* user = RequestUser(request); user != nullptr && !user->mayCheckOut)
        return SimAnswer::Error(kErrorLockPage, L"User " + Utf8ToUtf16(user->login) + L" may not check in pages");
    std::optional<SimAnswer> answer = store_.Answer(request);
    // If the store fails, nothing is parked, and stages from an earlier synchronisation of the
    // document stay as they are.
    if (!answer || answer->error)
        return answer;
    const int documentId = request.IntParam(0);
    std::map<int, int> pages;
    std::map<int, int> articles;
    // Page rows have the page's id in field 1. A stage of 0 means that none was sent, so the page
    // keeps the one it has; if a page comes twice, the last stage counts.
    if (const SimValue* rows = InteractiveSlot(request, kSyncPagesSlot); rows != nullptr && rows->kind == SimValue::Kind::Array)
        for (const SimValue& row : rows->items)
            if (const int stage = InteractiveField(row, kSyncPageStageField); stage != 0)
                pages[InteractiveField(row, 1)] = stage;
    // These rows are laid out differently from the page rows: the item's id is in field 0 and its
    // stage in field 1.
    if (const SimValue* rows = InteractiveSlot(request, kSyncStagesSlot); rows != nullptr && rows->kind == SimValue::Kind::Array)
        for (const SimValue& row : rows->items)
            if (const int stage = InteractiveField(row, 1); stage != 0)
                articles[InteractiveField(row, 0)] = stage;
    std::lock_guard<std::mutex> lock(stageMutex_);
    // Replaces what an earlier synchronisation of this document had parked instead of adding to
    // it, so only the latest one counts at the check-in, even when it carries no stages.
    pendingPageStages_[documentId] = std::move(pages);
    pendingArticleStages_[documentId] = std::move(articles);
    return answer;
}

// Applies the stages parked by SyncDocPages, and is called by CheckIn once the store has accepted
// the document. With a document at stage 1 and stage 2 parked for its page 3101, it sets the page
// to 2 and logs "page=3101 from=1 to=2".
void SimInteractiveServer::TakeStageChanges(int documentId, const std::string& login)
{
    std::map<int, int> pages;
    std::map<int, int> articles;
    {
        // The parked changes are taken out in one step and the lock is released, because PageStage
        // and ArticleStage below lock the same mutex. As they are removed here, a second check-in
        // does not apply them again.
        std::lock_guard<std::mutex> lock(stageMutex_);
        // operator[] makes an empty entry when nothing was parked, so a check-in without a
        // synchronisation simply finds no changes; the erase below removes that entry again.
        pages = std::move(pendingPageStages_[documentId]);
        articles = std::move(pendingArticleStages_[documentId]);
        pendingPageStages_.erase(documentId);
        pendingArticleStages_.erase(documentId);
    }
    const auto document = std::find_if(catalogue_.documents.begin(), catalogue_.documents.end(),
                                       [documentId](const auto& known) { return known.id == documentId; });
    for (const auto& [pageId, stage] : pages) {
        // A change is dropped without an event if the stage is unknown or the page does not belong
        // to the document checked in. The test on the document also protects the use of
        // document->stage below.
        if (!IsStage(stage) || document == catalogue_.documents.end() || DocumentOfPage(pageId) != documentId)
            continue;
        // Read before the new stage is written, as the event has to name the old one. A page sent
        // with the stage it already has is logged too.
        const int from = PageStage(document->stage, pageId);
        {
            std::lock_guard<std::mutex> lock(stageMutex_);
            pageStages_[pageId] = stage;
        }
        events_.Add("stage user=" + login + " page=" + std::to_string(pageId) + " from=" + std::to_string(from) +
                    " to=" + std::to_string(stage));
    }
    for (const auto& [articleId, stage] : articles) {
        const SimInteractiveCatalogue::Article* article = catalogue_.FindArticle(articleId);
        // The article must be in the catalogue, since the old stage and the fallback come from
        // there; an unknown one is skipped and the rest still go through.
        if (!IsStage(stage) || article == nullptr)
            continue;
        const int from = ArticleStage(*article);
        {
            std::lock_guard<std::mutex> lock(stageMutex_);
            articleStages_[articleId] = stage;
        }
        events_.Add("stage user=" + login + " ei=" + std::to_string(articleId) + " from=" + std::to_string(from) +
                    " to=" + std::to_string(stage));
    }
}
