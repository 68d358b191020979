#include "testing/dataset/SimInteractiveServer.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <utility>

#include "common/VyTextUtils.h"
#include "testing/SimEventLog.h"
#include "testing/SimLoginRow.h"
#include "testing/SimServerRow.h"
#include "testing/docstore/SimAdvertImage.h"
#include "testing/docstore/SimDocStore.h"

namespace {

constexpr int kLogin = 58;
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

constexpr int kKindPublication = 1;
constexpr int kKindEdition = 3;
constexpr int kKindSection = 4;
constexpr int kKindPage = 5;
constexpr int kKindArticle = 6;
constexpr int kKindDocument = 7;
constexpr int kKindLibrary = 8;
constexpr int kKindUser = 13;
constexpr int kKindBinary = 16;

constexpr int kErrorLockPage = 3;
constexpr int kErrorLogin = 43;
constexpr int kErrorNotFound = 2;
// The privileges of a user who may check out: create editorial items, check-out locks, tags
// (continue, edit tagged content), stages, properties, drags of items and pages, imports, the
// content and asset palettes, annotations, numbering, track changes, styles.
constexpr int kEditorPrivileges[] = {19,   24,   27,   35,   52,   57,   104,  1007, 1050, 1083, 1084, 1085,
                                     1086, 1087, 1090, 1091, 1095, 1100, 1103, 1106, 1107, 1108, 1114, 1116,
                                     1123, 1125, 1129, 1130, 1133, 1148};
// A read-only user sees the content and asset palettes and the properties of items, and changes nothing.
constexpr int kReaderPrivileges[] = {1084, 1087, 1114};

std::string InteractiveJoin(const std::vector<int>& ids)
{
    std::string text;
    for (const int id : ids)
        text += (text.empty() ? "" : ",") + std::to_string(id);
    return text;
}

const SimValue* InteractiveSlot(const SimRequest& request, std::size_t slot)
{
    if (!request.params || slot >= request.params->items.size())
        return nullptr;
    return &request.params->items[slot];
}

bool InteractiveBool(const SimRequest& request, std::size_t slot)
{
    const SimValue* value = InteractiveSlot(request, slot);
    return value != nullptr && value->kind == SimValue::Kind::Bool && value->number != 0;
}

int InteractiveField(const SimValue& row, std::size_t field)
{
    if (row.kind != SimValue::Kind::Array || field >= row.items.size() || row.items[field].kind != SimValue::Kind::Int)
        return 0;
    return static_cast<int>(row.items[field].number);
}

SimValue InteractiveFile(const std::wstring& name, const std::string& bytes)
{
    return SimValue::File("bin", Utf16ToUtf8Lossy(name) + ":" + std::to_string(bytes.size()), bytes, name);
}

}  // namespace

SimInteractiveServer::SimInteractiveServer(SimDocStore& store, SimInteractiveCatalogue catalogue, SimEventLog& events)
    : store_(store), catalogue_(std::move(catalogue)), events_(events), filters_(catalogue_.filters)
{
}

void SimInteractiveServer::PrepareStore()
{
    for (const SimInteractiveCatalogue::Preset& preset : catalogue_.presets)
        store_.AddPreset(preset.id, preset.name, preset.version, preset.description);
    for (const SimInteractiveCatalogue::PagePreset& page : catalogue_.pagePresets)
        store_.SetPagePresets(page.page, page.preset, {});
}

std::optional<SimAnswer> SimInteractiveServer::Answer(const SimRequest& request)
{
    switch (request.commandType) {
    case kLogin:
        return Login(request);
    case kLogout:
        return SimAnswer::Data({});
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
    default:
        return store_.Answer(request);
    }
}

SimAnswer SimInteractiveServer::Login(const SimRequest& request)
{
    const std::wstring sentLogin = request.StringParam(2);
    const int sentUserId = request.IntParam(4);
    const SimInteractiveCatalogue::User* user = nullptr;
    std::string who;
    if (sentLogin.empty() && sentUserId != 0) {
        user = catalogue_.FindUser(sentUserId);
        who = "user-id=" + std::to_string(sentUserId);
    } else {
        user = catalogue_.CheckPassword(Utf16ToUtf8Lossy(sentLogin), Utf16ToUtf8Lossy(request.StringParam(3)));
        who = "user=\"" + Utf16ToUtf8Lossy(sentLogin) + "\"";
    }
    events_.Add("login " + who + " credentials=" + (user != nullptr ? "accepted" : "refused"));
    if (user == nullptr)
        return SimAnswer::Error(kErrorLogin, L"Invalid user name or password");
    std::lock_guard<std::mutex> lock(mutex_);
    const int sessionId = kFirstSessionId + logins_++;
    sessionUsers_[sessionId] = user->id;
    SimLoginRow row;
    row.userName = user->name;
    row.loginName = Utf8ToUtf16(user->login);
    return SimAnswer::Data(row.Elements(sessionId, user->id));
}

const SimInteractiveCatalogue::User* SimInteractiveServer::RequestUser(const SimRequest& request)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const int session : {request.idSesion, static_cast<int>(request.headerSessionId)})
            if (const auto found = sessionUsers_.find(session); session != 0 && found != sessionUsers_.end())
                return catalogue_.FindUser(found->second);
    }
    if (request.idUsuario != 0)
        return catalogue_.FindUser(request.idUsuario);
    return request.headerUserId != 0 ? catalogue_.FindUser(static_cast<int>(request.headerUserId)) : nullptr;
}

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
    const SimValue general = SimServerRow(6).Int(1, 0).Value(2, SimValue::Array(std::move(privileges))).ToValue();
    return SimAnswer::Data({SimValue::Array({unit, general}), SimValue::Array({})});
}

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
    if (request.params && request.params->items.size() > 2 && request.params->items[2].kind == SimValue::Kind::Array)
        for (const SimValue& kind : request.params->items[2].items)
            if (kind.kind == SimValue::Kind::Int)
                kinds.insert(static_cast<int>(kind.number));
    std::vector<SimValue> rows;
    for (const SimInteractiveCatalogue::Query& query : catalogue_.queries)
    {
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
    return stage >= 1 && stage <= 4 ? kColours[stage - 1] : 0xFFFFFF;
}

std::wstring SimInteractiveServer::SectionName(int section) const
{
    for (const auto& known : catalogue_.sections)
        if (known.id == section)
            return known.name;
    return {};
}

int SimInteractiveServer::SectionEdition(int section) const
{
    for (const auto& known : catalogue_.sections)
        if (known.id == section)
            return known.parent;
    return 0;
}

SimValue SimInteractiveServer::PageRow(int documentId, int pageId, int number) const
{
    const auto document = std::find_if(catalogue_.documents.begin(), catalogue_.documents.end(),
                                       [documentId](const auto& known) { return known.id == documentId; });
    const std::optional<SimStoredDocument> stored = store_.Document(documentId);
    const int section = document != catalogue_.documents.end() ? document->section : 0;
    const std::wstring fileName = stored ? stored->fileName : std::wstring();
    return SimServerRow::ServerObject(kKindPage, pageId, 45)
        .Text(2, StageName(document != catalogue_.documents.end() ? document->stage : 0))
        .Int(3, document != catalogue_.documents.end() ? document->stage : 0)
        .Int(31, StageColour(document != catalogue_.documents.end() ? document->stage : 0))
        .Int(7, documentId)
        .Int(8, stored ? stored->version : 0)
        .Int(12, kCeId)
        .Int(16, number)
        .Int(17, 4)
        .Text(18, SectionName(section) + L" " + std::to_wstring(number))
        .Int(19, number)
        .Text(26, SectionName(section))
        .Text(27, fileName)
        .Text(28, stored && stored->checkedOut ? L"editor" : L"")
        .Text(29, std::to_wstring(number))
        .Int(35, number)
        .Bool(36, false)
        .Text(44, fileName)
        .ToValue();
}

std::vector<SimValue> SimInteractiveServer::ItemRows(const SimInteractiveCatalogue::Query& query, int first, int count,
                                                     int& total) const
{
    std::vector<SimValue> rows;
    total = 0;
    const auto take = [&](auto make) {
        const bool inPage = first < 0 || (total >= first && (count <= 0 || total < first + count));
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
            if (query.stage != 0 && document.stage != query.stage)
                continue;
            const std::optional<SimStoredDocument> stored = store_.Document(document.id);
            if (!stored)
                continue;
            for (const SimStoredDocument::Page& page : stored->pages)
                take([&] { return PageRow(document.id, page.pageId, page.number); });
        }
        break;
    case kKindArticle:
        for (const auto& article : catalogue_.articles) {
            if (article.snippet != query.snippets || (query.stage != 0 && article.stage != query.stage))
                continue;
            // Generated articles carry only what the lists show (type, stage, name) and their
            // configuration unit (the lists are split by unit): tens of thousands of them make
            // every item of a row count on the wire.
            if (article.id >= SimInteractiveCatalogue::kFirstGeneratedId) {
                take([&] {
                    return SimServerRow::ServerObject(kKindArticle, article.id, 12)
                        .Int(3, article.type)
                        .Int(4, article.stage)
                        .Int(5, StageColour(article.stage))
                        .Text(8, article.name)
                        .Int(11, kCeId)
                        .ToValue();
                });
                continue;
            }
            take([&] {
                return SimServerRow::ServerObject(kKindArticle, article.id, 15)
                    .Int(3, article.type)
                    .Int(4, article.stage)
                    .Int(5, StageColour(article.stage))
                    .Text(8, article.name)
                    .Int(11, kCeId)
                    .Text(14, SectionName(article.section))
                    .ToValue();
            });
        }
        break;
    case kKindDocument:
        for (const auto& document : catalogue_.documents) {
            const std::optional<SimStoredDocument> stored = store_.Document(document.id);
            if (stored)
                take([&] {
                    return SimServerRow::ServerObject(kKindDocument, document.id, 10)
                        .Text(5, stored->fileName)
                        .Int(6, stored->version)
                        .Bool(7, stored->checkedOut)
                        .Text(9, stored->fileName)
                        .ToValue();
                });
        }
        break;
    case kKindLibrary:
        for (const auto& library : catalogue_.libraries)
            take([&] {
                return SimServerRow::ServerObject(kKindLibrary, library.id, 9).Text(5, library.name).Int(6, library.version).Int(7, 0).ToValue();
            });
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
    default:
        break;
    }
    return rows;
}

SimAnswer SimInteractiveServer::ExecuteQuery(const SimRequest& request) const
{
    const int id = request.IntParam(0);
    const auto query = std::find_if(catalogue_.queries.begin(), catalogue_.queries.end(),
                                    [id](const auto& known) { return known.id == id; });
    if (query == catalogue_.queries.end())
        return SimAnswer::Error(kErrorNotFound, L"Query " + std::to_wstring(id) + L" does not exist");
    const SimValue* firstSlot = InteractiveSlot(request, 6);
    const int first = firstSlot != nullptr && firstSlot->kind == SimValue::Kind::Int ? request.IntParam(6) : -1;
    int total = 0;
    std::vector<SimValue> objects = ItemRows(*query, first, request.IntParam(7), total);
    std::vector<SimValue> ids;
    ids.reserve(objects.size());
    for (const SimValue& object : objects)
        ids.push_back(SimValue::Array({object.items[1]}));  // the object rows' id field, all the executer reads
    // Built in place: the lists are large (every generated article), so they are moved, never copied.
    std::vector<SimValue> data(3);
    data[0] = SimValue::Array(std::move(ids));
    data[1] = SimValue::Int(total);
    data[2] = SimValue::Array(std::move(objects));
    SimAnswer answer;
    answer.data = std::move(data);
    return answer;
}

SimAnswer SimInteractiveServer::PagesToCheckOut(const SimRequest& request) const
{
    std::vector<int> pages;
    const SimValue* list = InteractiveSlot(request, 0);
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

std::optional<SimAnswer> SimInteractiveServer::CheckOut(const SimRequest& request)
{
    const SimInteractiveCatalogue::User* user = RequestUser(request);
    const bool readOnly = InteractiveBool(request, 0);
    const std::string login = user != nullptr ? user->login : "(no session)";
    if (!readOnly && (user == nullptr || !user->mayCheckOut)) {
        events_.Add("checkout user=" + login + " refused");
        return SimAnswer::Error(kErrorLockPage, L"User " + Utf8ToUtf16(login) + L" may not check out pages");
    }
    std::optional<SimAnswer> answer = store_.Answer(request);
    if (!answer || answer->error || !answer->data || answer->data->empty())
        return answer;
    std::vector<int> documents;
    for (SimValue& record : (*answer->data)[0].items) {
        const int documentId = InteractiveField(record, 0);
        documents.push_back(documentId);
        const auto document = std::find_if(catalogue_.documents.begin(), catalogue_.documents.end(),
                                           [documentId](const auto& known) { return known.id == documentId; });
        if (document == catalogue_.documents.end() || record.items.size() < 15)
            continue;
        record.items[12] = SimValue::Int(kCeId);
        record.items[13] = SimValue::Int(kScopeId);
        record.items[14] = SimValue::Int(SectionEdition(document->section));
    }
    events_.Add("checkout user=" + login + (readOnly ? " read-only" : "") + " documents=" + InteractiveJoin(documents));
    return answer;
}

std::optional<SimAnswer> SimInteractiveServer::CheckIn(const SimRequest& request)
{
    const SimInteractiveCatalogue::User* user = RequestUser(request);
    const std::string login = user != nullptr ? user->login : "(no session)";
    if (user == nullptr || !user->mayCheckOut) {
        events_.Add("checkin user=" + login + " refused");
        return SimAnswer::Error(kErrorLockPage, L"User " + Utf8ToUtf16(login) + L" may not check in pages");
    }
    std::optional<SimAnswer> answer = store_.Answer(request);
    if (answer && !answer->error && answer->data && !answer->data->empty())
        events_.Add("checkin user=" + login + " document=" + std::to_string(InteractiveField((*answer->data)[0], 0)) +
                    " version=" + std::to_string(InteractiveField((*answer->data)[0], 1)));
    return answer;
}

SimAnswer SimInteractiveServer::LoadFilters(const SimRequest& request)
{
    const int userId = request.IntParam(0);
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<SimValue> rows;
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

SimAnswer SimInteractiveServer::SaveFilter(const SimRequest& request)
{
    const SimValue* row = InteractiveSlot(request, 0);
    if (row == nullptr || row->kind != SimValue::Kind::Array || row->items.size() < 2)
        return SimAnswer::Error(kErrorNotFound, L"No filter sent");
    const SimInteractiveCatalogue::User* user = RequestUser(request);
    std::lock_guard<std::mutex> lock(mutex_);
    SimInteractiveCatalogue::Filter filter;
    filter.id = nextFilterId_++;
    filter.name = row->items[1].text;
    filter.user = user != nullptr ? user->id : 0;
    filter.kind = InteractiveField(*row, 2);
    filters_.push_back(filter);
    SimValue saved = *row;
    saved.items[0] = SimValue::Int(filter.id);
    events_.Add("filter-saved id=" + std::to_string(filter.id));
    return SimAnswer::Data({SimValue::Array({saved})});
}

SimAnswer SimInteractiveServer::DeleteFilter(const SimRequest& request)
{
    const int id = request.IntParam(0);
    std::lock_guard<std::mutex> lock(mutex_);
    std::erase_if(filters_, [id](const auto& filter) { return filter.id == id; });
    return SimAnswer::Data({});
}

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

SimAnswer SimInteractiveServer::PreviewByName(const SimRequest& request) const
{
    const std::wstring name = request.StringParam(0);
    for (const SimInteractiveCatalogue::Image& image : catalogue_.images)
        if (name == L"preview-" + std::to_wstring(image.id) + L".png")
            return SimAnswer::Data({InteractiveFile(name, SimAdvertImage::Png(image.width, image.height, image.colour))});
    return SimAnswer::Error(kErrorNotFound, L"No preview " + name);
}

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
        if (const std::size_t dot = name.rfind(L'.'); dot != std::wstring::npos)
            name.erase(dot);
        name += L".png";
        events_.Add("interchange binary=" + std::to_string(id) + " file=" + Utf16ToUtf8Lossy(name));
        return SimAnswer::Data({InteractiveFile(name, SimAdvertImage::Png(image.width, image.height, image.colour))});
    }
    return SimAnswer::Error(kErrorNotFound, L"No image " + std::to_wstring(id));
}

SimAnswer SimInteractiveServer::ObjectVersion(const SimRequest& request) const
{
    const int id = request.IntParam(0);
    if (request.IntParam(1) == kKindDocument)
        if (const std::optional<SimStoredDocument> stored = store_.Document(id))
            return SimAnswer::Data({SimValue::Int(stored->version)});
    return SimAnswer::Data({SimValue::Int(1)});
}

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
        rows.push_back(SimServerRow::ServerObject(kKindLibrary, library.id, 9)
                           .Text(5, library.name)
                           .Int(6, library.version)
                           .Int(7, 0)
                           .ToValue());
    return SimAnswer::Data({SimValue::Array(std::move(rows))});
}
