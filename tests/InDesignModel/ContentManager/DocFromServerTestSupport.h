#pragma once
// Test support for the document fetcher: stand-in document files as the server sends them, the
// fetch answer's rows, and readers of the journaled requests.

#include "ContentManagerTestSupport.h"

#include "common/VySoapException.h"
#include "common/VyUserRepository.h"
#include "commonZi/KelDocument.h"
#include "host/base/IDFile.h"
#include "host/testing/DocBuilder.h"
#include "session/KelRepositorioLocal.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace doc_from_server_test {

namespace fs = std::filesystem;

constexpr int kGetDocuments = 172;
constexpr int kRegister = 52;
constexpr int kUndo = 253;

/** The bytes of a stand-in page document (record type 1): the first page, then spreads of the given
    page counts. */
inline std::string DocumentBytes(const fs::path& scratch, const std::vector<int>& spreads = {},
                                 bool facingPages = false)
{
    fs::create_directories(scratch);
    const fs::path path = scratch / "built.hsd";
    {
        hs::DocBuilder builder({612, 792, facingPages, 1});
        for (const int pages : spreads)
            builder.AddSpread(pages);
        KelDocument document(builder.GetDocument());
        document.SetDocType(1);
        document.SaveDocData();
        if (!builder.WriteFile(hs::IDFile(path)))
            return {};
        document.Close();
    }
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove(path);
    return bytes;
}

/** A document file attached under `stored` (the DIME option) and named `name` in the row. */
inline SimValue DocumentFile(const std::string& stored, const std::wstring& name, const std::string& bytes)
{
    return SimValue::File("DocumentFile", stored + ":" + std::to_string(bytes.size()), bytes, name);
}

/** A document row of the fetch: id, version, file, sync value, link, resolution, scale, fixed width. */
inline SimValue FetchRow(int documentId, SimValue file, std::vector<int> values = {1, 0, 0, 72, 1000, 0})
{
    std::vector<SimValue> fields = {SimValue::Int(documentId), SimValue::Int(values[0]), std::move(file)};
    for (std::size_t i = 1; i < values.size(); ++i)
        fields.push_back(SimValue::Int(values[i]));
    return SimValue::Array(std::move(fields));
}

/** An EI row with the fields the fetcher reads. */
struct EiRow
{
    int eiId = 0;
    bool state = false;
    bool layout = false;
    bool content = false;
    int pageId = 0;
    int documentId = 0;
    int type = 0;
    int extraId = 0;
    std::wstring text;

    SimValue ToValue() const
    {
        std::vector<SimValue> fields(21, SimValue::Empty());
        fields[0] = SimValue::Int(eiId);
        fields[1] = SimValue::Bool(state);
        fields[2] = SimValue::Bool(layout);
        fields[3] = SimValue::Bool(content);
        fields[4] = SimValue::Int(pageId);
        fields[5] = SimValue::Int(documentId);
        fields[9] = SimValue::String(text);
        fields[11] = SimValue::Int(type);
        fields[20] = SimValue::Int(extraId);
        return SimValue::Array(std::move(fields));
    }
};

/** The EI list record (one list field) of the rows. */
inline SimValue EiList(const std::vector<EiRow>& eis)
{
    std::vector<SimValue> rows;
    for (const EiRow& ei : eis)
        rows.push_back(ei.ToValue());
    return SimValue::Array({SimValue::Array(std::move(rows))});
}

inline SimAnswer FetchAnswer(std::vector<SimValue> rows, const std::vector<EiRow>& eis = {})
{
    return SimAnswer::Data({SimValue::Array(std::move(rows)), EiList(eis)});
}

/** The ints of a list parameter; empty when the slot holds no list. */
inline std::vector<int> IntList(const SimRequest& request, std::size_t slot)
{
    std::vector<int> values;
    if (request.params && slot < request.params->items.size())
        for (const SimValue& item : request.params->items[slot].items)
            values.push_back(static_cast<int>(item.number));
    return values;
}

/** The bool of a parameter slot; none when the slot holds no bool. */
inline std::optional<bool> BoolParam(const SimRequest& request, std::size_t slot)
{
    if (!request.params || slot >= request.params->items.size() ||
        request.params->items[slot].kind != SimValue::Kind::Bool)
        return std::nullopt;
    return request.params->items[slot].number != 0;
}

/** The code and text of the VySoapException the call throws; code -1 when nothing is thrown. */
inline std::pair<int, std::string> SoapFailure(const std::function<void()>& call)
{
    try {
        call();
    } catch (const VySoapException& caught) {
        return {caught.GetCode().value_or(-1), caught.GetMessage()};
    }
    return {-1, {}};
}

/** The content-manager fixture with the signed-in login's repository. */
class DocFromServerTest : public content_manager_test::ContentManagerTest
{
protected:
    KelRepositorioLocal Repository() const
    {
        return UserRepository();
    }
    fs::path PagesFolder(int id) const { return fs::path(Repository().GetPaginasPath(id)); }
    fs::path Scratch() const { return home_.Path() / "scratch"; }

    const SimRequest& LastRequest(int code)
    {
        requests_ = server_.Journal().Requests();
        for (auto request = requests_.rbegin(); request != requests_.rend(); ++request)
            if (request->commandType == code)
                return *request;
        static const SimRequest none;
        ADD_FAILURE() << "no request of code " << code;
        return none;
    }

    std::vector<SimRequest> requests_;
};

}  // namespace doc_from_server_test
