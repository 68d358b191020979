/*
 * Fills a document store from a JSON text that describes images, page documents and item contents.
 * Small readers fetch each member, apply its default and range, and throw a fault naming the place
 * in the JSON; the load catches it and turns it into an error text and a false result. Images are
 * read first and kept in a shared scratch holder, because frames of the documents may place them.
 * Each document is built page by page in a fixture and reaches the store only when complete.
 * Nothing is rolled back on a fault, so entries added before it stay in the store.
 */
#include "testing/docstore/SimDocStoreDataSet.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "common/VyTextUtils.h"
#include "commonZi/KelPageItem.h"
#include "host/base/IDFile.h"
#include "host/testing/DocBuilder.h"
#include "testing/SimJson.h"
#include "testing/docstore/SimAdvertImage.h"
#include "testing/docstore/SimDocFixture.h"
#include "testing/docstore/SimDocStore.h"

namespace {

using Json = nlohmann::json;

// Limits that keep a mistaken data set from building huge documents or images.
constexpr int kDataSetMaxPages = 200;
constexpr int kDataSetMaxImageSide = 2000;
constexpr int kDataSetMaxBoxId = 1000000;
// The message in DataSetSize spells this limit out as 10000, so the two must change together.
constexpr double kDataSetMaxPageSide = 10000;
// Elements are numbered from 0, so the last valid one is 36; the message in DataSetSetPreferences
// states that number as text.
constexpr std::size_t kDataSetPreferenceCount = 37;

// A fault of the data set at `where`.
class DataSetFault : public std::runtime_error
{
public:
    // The second part usually says what was expected, so an empty name in the first document reads
    // "documents[0].file: a file name".
    DataSetFault(const std::string& where, const std::string& what) : std::runtime_error(where + ": " + what) {}
};

/**
    The virtual-path files of a data set, for advert frames built with their file placed: each file
    is written into a scratch folder when a frame places it, and the folder goes when the load ends,
    so the documents' links name files that are no longer there, as in a page document the engine
    placed the advert into and checked in (its page folder removed).
*/
class DataSetFiles
{
public:
    DataSetFiles() = default;
    // The destructor deletes the folder, so a copy would remove it while the other object still
    // hands out paths into it.
    DataSetFiles(const DataSetFiles&) = delete;
    DataSetFiles& operator=(const DataSetFiles&) = delete;
    ~DataSetFiles()
    {
        // The error code overload keeps the removal from throwing, which matters when this runs
        // while a fault is already unwinding the load.
        std::error_code ignored;
        if (!folder_.empty())
            std::filesystem::remove_all(folder_, ignored);
    }

    // A second file with the same id replaces the first.
    void Add(int id, const std::string& name, const std::string& bytes) { files_[id] = {name, bytes}; }

    // The file of virtual path `id` written into the scratch folder; empty when the data set has
    // no such file or it cannot be written.
    std::filesystem::path Write(int id)
    {
        const auto found = files_.find(id);
        if (found == files_.end())
            return {};
        // The folder is made when the first known file is written and reused after that, so a data
        // set that places nothing creates none. mkdtemp replaces the X characters in the buffer
        // itself, which is why the pattern is a modifiable string and is the real path afterwards.
        if (folder_.empty()) {
            std::string pattern = (std::filesystem::temp_directory_path() / "zel-dataset-XXXXXX").string();
            if (::mkdtemp(pattern.data()) == nullptr)
                return {};
            folder_ = pattern;
        }
        // DataSetAddVirtualPath accepts only plain file names, which keeps this path inside the
        // scratch folder.
        const std::filesystem::path file = folder_ / found->second.first;
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(found->second.second.data(), static_cast<std::streamsize>(found->second.second.size()));
        return out.good() ? file : std::filesystem::path();
    }

private:
    std::filesystem::path folder_;
    std::map<int, std::pair<std::string, std::string>> files_;
};

// An explicit null counts as absent, so it gets the default like a member left out. The pointer
// refers into the given object and is valid only as long as that is.
const Json* DataSetMember(const Json& object, const char* name)
{
    const auto found = object.find(name);
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

const Json& DataSetArray(const Json& object, const char* name, const std::string& where)
{
    // Static, because the function returns a reference and needs an array that outlives the call
    // when the member is absent.
    static const Json empty = Json::array();
    const Json* member = DataSetMember(object, name);
    if (member == nullptr)
        return empty;
    if (!member->is_array())
        throw DataSetFault(where + "." + name, "an array");
    return *member;
}

// The fallback is returned without a range check. Callers use this to pass 0 with a lowest value
// of 1: a missing member gives 0, while a written 0 is a fault.
int DataSetInt(const Json& object, const char* name, const std::string& where, int fallback, int low, int high)
{
    const Json* member = DataSetMember(object, name);
    if (member == nullptr)
        return fallback;
    if (!member->is_number_integer())
        throw DataSetFault(where + "." + name, "a whole number");
    // Compared in 64 bits before narrowing, so 3000000000 is refused rather than wrapped into an
    // int. A number written as 5.0 never gets here, as the parser holds it as a floating-point
    // value.
    const std::int64_t value = member->get<std::int64_t>();
    if (value < low || value > high)
        throw DataSetFault(where + "." + name, "from " + std::to_string(low) + " to " + std::to_string(high));
    return static_cast<int>(value);
}

// A missing id and a written 0 give the same result; callers that must tell them apart look for
// the member themselves.
int DataSetId(const Json& object, const char* name, const std::string& where)
{
    return DataSetInt(object, name, where, 0, 0, INT32_MAX);
}

// Only a missing or null member gets the fallback; 0, 1 or "true" in its place is a fault.
bool DataSetBool(const Json& object, const char* name, const std::string& where, bool fallback)
{
    const Json* member = DataSetMember(object, name);
    if (member == nullptr)
        return fallback;
    if (!member->is_boolean())
        throw DataSetFault(where + "." + name, "true or false");
    return member->get<bool>();
}

std::string DataSetText(const Json& object, const char* name, const std::string& where, const std::string& fallback)
{
    const Json* member = DataSetMember(object, name);
    if (member == nullptr)
        return fallback;
    if (!member->is_string())
        throw DataSetFault(where + "." + name, "a text");
    return member->get<std::string>();
}

double DataSetSize(const Json& object, const char* name, const std::string& where, double fallback)
{
    const Json* member = DataSetMember(object, name);
    if (member == nullptr)
        return fallback;
    // The type is tested first, as get would throw its own error, without the place, on a text.
    // Zero is refused and 10000 itself is accepted.
    if (!member->is_number() || member->get<double>() <= 0 || member->get<double>() > kDataSetMaxPageSide)
        throw DataSetFault(where + "." + name, "a number above 0 and at most 10000");
    return member->get<double>();
}

// The order is left, top, right, bottom: [36, 36, 300, 100] is 264 wide and 64 high. A missing
// member, a wrong count, a value that is no number and an empty or inverted rectangle all end in
// the one fault at the end.
hs::PMRect DataSetBounds(const Json& frame, const std::string& where)
{
    const Json* bounds = DataSetMember(frame, "bounds");
    const bool numbers = bounds != nullptr && bounds->is_array() && bounds->size() == 4 &&
                         std::all_of(bounds->begin(), bounds->end(), [](const Json& value) { return value.is_number(); });
    if (numbers) {
        const double left = (*bounds)[0].get<double>();
        const double top = (*bounds)[1].get<double>();
        const double right = (*bounds)[2].get<double>();
        const double bottom = (*bounds)[3].get<double>();
        if (left < right && top < bottom)
            return {left, top, right, bottom};
    }
    throw DataSetFault(where + ".bounds", "four numbers, left < right, top < bottom");
}

// A master frame: { "bounds", "text" (a text frame; U+0018 shows the page's folio), "fill" (three
// numbers from 0 to 1, an RGB fill) }.
void DataSetAddMasterFrame(SimDocFixture& fixture, const Json& frame, const std::string& where)
{
    if (!frame.is_object())
        throw DataSetFault(where, "an object");
    const hs::PMRect bounds = DataSetBounds(frame, where);
    // Stays empty when no fill is given, and is passed on that way.
    std::vector<double> fill;
    if (const Json* rgb = DataSetMember(frame, "fill")) {
        if (!rgb->is_array() || rgb->size() != 3)
            throw DataSetFault(where + ".fill", "three numbers from 0 to 1");
        for (const Json& value : *rgb) {
            if (!value.is_number() || value.get<double>() < 0 || value.get<double>() > 1)
                throw DataSetFault(where + ".fill", "three numbers from 0 to 1");
            fill.push_back(value.get<double>());
        }
    }
    if (!fixture.AddMasterFrame(bounds, DataSetText(frame, "text", where, {}), fill))
        throw DataSetFault(where, "the document has no master spread");
}

void DataSetAddFrame(SimDocFixture& fixture, int page, const Json& frame, const std::string& where,
                     DataSetFiles& files)
{
    if (!frame.is_object())
        throw DataSetFault(where, "an object");
    const hs::PMRect bounds = DataSetBounds(frame, where);
    SimFrameMarks marks;
    // These marks are read before the kind of frame is chosen, so they apply to adverts, text
    // frames and plain frames alike.
    marks.boxId = DataSetInt(frame, "boxId", where, 0, 0, kDataSetMaxBoxId);
    marks.templateBox = DataSetBool(frame, "template", where, false);
    marks.replaceTags = DataSetBool(frame, "replaceTags", where, false);
    KelPageItem item;
    // The members present decide the kind: "advert" wins over "text", and a frame with neither
    // becomes a plain one. A member set to null does not count.
    if (DataSetMember(frame, "advert") != nullptr) {
        item = fixture.AddAdvert(page, bounds, DataSetId(frame, "advert", where), DataSetId(frame, "virtualPath", where),
                                 Utf8ToUtf16(DataSetText(frame, "registration", where, {})), marks);
        // Placing needs the file on disk, so it is written to the scratch folder first; an id that
        // is not among the data set's virtual paths is a fault. An invalid item skips this and is
        // reported below.
        if (item.IsValid() && DataSetBool(frame, "placed", where, false)) {
            const std::filesystem::path file = files.Write(DataSetId(frame, "virtualPath", where));
            if (file.empty())
                throw DataSetFault(where + ".virtualPath", "no virtual-path file of the data set to place");
            if (fixture.Builder().AddPlacedFile(item.GetUIDRef().GetUID(), hs::IDFile(file)) == hs::kInvalidUID)
                throw DataSetFault(where + ".placed", "the virtual path's file could not be placed");
        }
    } else if (DataSetMember(frame, "text") != nullptr) {
        item = fixture.AddTextFrame(page, bounds, DataSetText(frame, "text", where, {}), marks,
                                    DataSetText(frame, "font", where, {}));
    } else {
        item = fixture.AddFrame(page, bounds, marks);
    }
    if (!item.IsValid())
        throw DataSetFault(where, "the frame could not be made");
    // Set only when given, so that a frame without the member keeps what the fixture gave it.
    if (DataSetMember(frame, "ei") != nullptr)
        item.SetEiId(DataSetId(frame, "ei", where));
    if (DataSetMember(frame, "eiType") != nullptr)
        item.SetEiType(DataSetId(frame, "eiType", where));
    if (const Json* tag = DataSetMember(frame, "tag"); tag != nullptr) {
        if (!tag->is_object())
            throw DataSetFault(where + ".tag", "an object");
        const std::wstring name = Utf8ToUtf16(DataSetText(*tag, "name", where + ".tag", "P"));
        const int eiId = DataSetInt(*tag, "ei", where + ".tag", 0, 1, INT32_MAX);
        // The tag spans the whole text, measured after conversion: "año" counts 3 characters, not
        // its 4 bytes of UTF-8. An empty text cannot be tagged and is a fault.
        const int length = static_cast<int>(Utf8ToUtf16(DataSetText(frame, "text", where, {})).size());
        if (length == 0 ||
            !fixture.TagText(item, 0, length, name, DataSetInt(*tag, "node", where + ".tag", 0, 1, INT32_MAX), eiId))
            throw DataSetFault(where + ".tag", "the frame's text could not be tagged");
        // Comes after the frame's own "ei" and replaces it: with "ei" 5 on the frame and 9 in the
        // tag, the item ends with 9.
        item.SetEiId(eiId);
    }
}

void DataSetAddContent(SimDocStore& store, const Json& content, const std::string& where)
{
    if (!content.is_object())
        throw DataSetFault(where, "an object");
    const Json* xml = DataSetMember(content, "xml");
    if (xml == nullptr || !xml->is_string())
        throw DataSetFault(where + ".xml", "a string");
    store.SetEiContent(DataSetInt(content, "ei", where, 0, 1, INT32_MAX), xml->get<std::string>());
}

void DataSetAddDocument(SimDocStore& store, const Json& document, const std::string& where, std::set<int>& ids,
                        DataSetFiles& files)
{
    if (!document.is_object())
        throw DataSetFault(where, "an object");
    SimStoredDocument header;
    header.documentId = DataSetInt(document, "id", where, 0, 1, INT32_MAX);
    // The reader above gives 0 for a missing id, so absence is tested separately to get a message
    // of its own.
    if (DataSetMember(document, "id") == nullptr)
        throw DataSetFault(where + ".id", "missing");
    // The set is shared by all documents of one load, and insert reports false for an id already
    // in it.
    if (!ids.insert(header.documentId).second)
        throw DataSetFault(where + ".id", "document " + std::to_string(header.documentId) + " given twice");
    header.type = DataSetInt(document, "type", where, 1, 1, 2);
    header.version = DataSetInt(document, "version", where, 1, 1, 100);
    header.fileName = Utf8ToUtf16(DataSetText(document, "file", where, {}));
    if (header.fileName.empty())
        throw DataSetFault(where + ".file", "a file name");
    const Json& pages = DataSetArray(document, "pages", where);
    // At least one page is required because the fixture below starts with one.
    if (pages.empty() || pages.size() > static_cast<std::size_t>(kDataSetMaxPages))
        throw DataSetFault(where + ".pages", "1 to " + std::to_string(kDataSetMaxPages) + " pages");

    hs::DocumentSetup setup;
    setup.pageWidth = DataSetSize(document, "pageWidth", where, 612);
    setup.pageHeight = DataSetSize(document, "pageHeight", where, 792);
    setup.facingPages = DataSetBool(document, "facingPages", where, true);
    setup.pageCount = 1;
    SimDocFixture fixture(setup);
    const int pageCount = static_cast<int>(pages.size());
    // Facing pages start with a single page and go on in pairs, with a single one at the end if
    // one is left: 4 pages are built as 1, 2, 1 and 5 pages as 1, 2, 2. Asking for 2 only when
    // more than one is missing keeps the count from overshooting.
    while (fixture.PageCount() < pageCount)
        fixture.AddSpread(setup.facingPages && pageCount - fixture.PageCount() > 1 ? 2 : 1);

    // The master: frames on each of its pages, a band or a folio.
    if (const Json* master = DataSetMember(document, "master")) {
        const std::string masterWhere = where + ".master";
        if (!master->is_object())
            throw DataSetFault(masterWhere, "an object");
        const Json& frames = DataSetArray(*master, "frames", masterWhere);
        for (std::size_t f = 0; f < frames.size(); ++f)
            DataSetAddMasterFrame(fixture, frames[f], masterWhere + ".frames[" + std::to_string(f) + "]");
    }

    for (int i = 0; i < pageCount; ++i) {
        const std::string pageWhere = where + ".pages[" + std::to_string(i) + "]";
        const Json& page = pages[static_cast<std::size_t>(i)];
        if (!page.is_object())
            throw DataSetFault(pageWhere, "an object");
        SimStoredDocument::Page stored;
        stored.pageId = DataSetId(page, "id", pageWhere);
        stored.eiId = DataSetId(page, "ei", pageWhere);
        // Stored pages are added in JSON order, the same order as the fixture's page indexes. Only
        // the two ids are set here; the order goes to the fixture.
        header.pages.push_back(stored);
        // Without a given order the third page, index 2, gets 3.
        fixture.SetPageOrder(i, DataSetInt(page, "order", pageWhere, i + 1, 0, INT32_MAX));
        const Json& frames = DataSetArray(page, "frames", pageWhere);
        for (std::size_t f = 0; f < frames.size(); ++f)
            DataSetAddFrame(fixture, i, frames[f], pageWhere + ".frames[" + std::to_string(f) + "]", files);
        const Json& notes = DataSetArray(page, "notes", pageWhere);
        for (std::size_t n = 0; n < notes.size(); ++n) {
            const std::string noteWhere = pageWhere + ".notes[" + std::to_string(n) + "]";
            if (!notes[n].is_object())
                throw DataSetFault(noteWhere, "an object");
            if (!fixture.AddNote(i, DataSetBounds(notes[n], noteWhere), DataSetId(notes[n], "authorId", noteWhere),
                                 Utf8ToUtf16(DataSetText(notes[n], "author", noteWhere, {})),
                                 Utf8ToUtf16(DataSetText(notes[n], "text", noteWhere, {}))))
                throw DataSetFault(noteWhere, "the note could not be made (no annotation layer)");
        }
    }
    const Json& eis = DataSetArray(document, "eis", where);
    for (std::size_t e = 0; e < eis.size(); ++e) {
        const std::string eiWhere = where + ".eis[" + std::to_string(e) + "]";
        if (!eis[e].is_object())
            throw DataSetFault(eiWhere, "an object");
        // The values are matched to the members of Ei by position, so this order must follow its
        // declaration. An item counts as checked out unless the data set says otherwise.
        header.eis.push_back({DataSetInt(eis[e], "id", eiWhere, 0, 1, INT32_MAX), DataSetId(eis[e], "extraId", eiWhere),
                              DataSetId(eis[e], "type", eiWhere), DataSetId(eis[e], "page", eiWhere),
                              DataSetBool(eis[e], "checkedOut", eiWhere, true)});
    }
    // Comes last, so a fault anywhere in the document's description keeps that document out of the
    // store.
    if (!fixture.Store(store, header))
        throw DataSetFault(where, "the document file could not be written");
}

void DataSetAddVirtualPath(SimDocStore& store, const Json& file, const std::string& where, DataSetFiles& files)
{
    if (!file.is_object())
        throw DataSetFault(where, "an object");
    const int id = DataSetInt(file, "id", where, 0, 1, INT32_MAX);
    const std::string name = DataSetText(file, "name", where, {});
    // Compares the name with its own last path part: "a/b.png" has the last part "b.png" and is
    // refused. The two dot names pass that comparison and need their own tests.
    if (name.empty() || name == "." || name == ".." || std::filesystem::path(name).filename().string() != name)
        throw DataSetFault(where + ".name", "a file name");
    const int width = DataSetInt(file, "width", where, 40, 1, kDataSetMaxImageSide);
    const int height = DataSetInt(file, "height", where, 20, 1, kDataSetMaxImageSide);
    std::string png;
    // A photo takes its format from the name, JPEG for .jpg and .jpeg and PNG otherwise, and
    // ignores "colour". The plain image is made as PNG whatever the extension.
    if (DataSetBool(file, "photo", where, false)) {
        const std::string extension = std::filesystem::path(name).extension().string();
        png = SimAdvertImage::Photo(width, height, static_cast<unsigned>(id),
                                    extension == ".jpg" || extension == ".jpeg" ? "JPEG" : "PNG");
        if (png.empty())
            throw DataSetFault(where, "the photo could not be made");
    } else {
        const std::string colour = DataSetText(file, "colour", where, "red");
        png = SimAdvertImage::Png(width, height, colour);
        if (png.empty())
            throw DataSetFault(where + ".colour", "no image of colour \"" + colour + "\"");
    }
    // The scratch holder takes its copy first; after the move into the store the bytes are no
    // longer here to copy.
    files.Add(id, name, png);
    store.AddVirtualPathFile(id, Utf8ToUtf16(name), std::move(png));
}

void DataSetSetPreferences(SimDocStore& store, const Json& root)
{
    const Json* preferences = DataSetMember(root, "preferences");
    if (preferences == nullptr)
        return;
    if (!preferences->is_object())
        throw DataSetFault("preferences", "an object");
    for (const auto& [key, value] : preferences->items()) {
        const std::string where = "preferences." + key;
        std::size_t element = 0;
        std::size_t used = 0;
        try {
            element = std::stoul(key, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        // The whole key must be the number: "12x" converts to 12 but uses 2 of its 3 characters,
        // and "abc" makes stoul throw and leaves 0 used. "-1" wraps to a huge value and fails the
        // upper limit.
        if (used != key.size() || element >= kDataSetPreferenceCount)
            throw DataSetFault(where, "the element's number, 0 to 36");
        // Conversion errors carry no place of their own, so they are thrown again with the
        // preference's key in front.
        try {
            store.SetPreference(element, SimValueFromJson(value));
        } catch (const std::exception& error) {
            throw DataSetFault(where, error.what());
        }
    }
}

}  // namespace

bool SimDocStoreDataSet::Load(const std::string& json, SimDocStore& store)
{
    errorText_.clear();
    // Parsing with exceptions turned off gives a discarded value for malformed text, which the
    // next test reports together with a root that is no object.
    const Json root = Json::parse(json, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        errorText_ = "data set: not a JSON object";
        return false;
    }
    // The scratch files live inside this block, so their folder is gone before the function
    // returns, after a fault as well as after success. The handler takes any standard exception,
    // not only the data set's own faults.
    try {
        std::set<int> ids;
        // The virtual-path files first: advert frames may be built with theirs placed.
        DataSetFiles placeable;
        const Json& files = DataSetArray(root, "virtualPaths", "data set");
        for (std::size_t i = 0; i < files.size(); ++i)
            DataSetAddVirtualPath(store, files[i], "virtualPaths[" + std::to_string(i) + "]", placeable);
        const Json& documents = DataSetArray(root, "documents", "data set");
        for (std::size_t i = 0; i < documents.size(); ++i)
            DataSetAddDocument(store, documents[i], "documents[" + std::to_string(i) + "]", ids, placeable);
        const Json& contents = DataSetArray(root, "contents", "data set");
        for (std::size_t i = 0; i < contents.size(); ++i)
            DataSetAddContent(store, contents[i], "contents[" + std::to_string(i) + "]");
        // Set on each load that gets this far, so leaving the member out turns the checks off.
        // Preferences differ: only the elements named in the data set are touched.
        store.SetCloseOffChecks(DataSetBool(root, "closeOffChecks", "data set", false));
        DataSetSetPreferences(store, root);
    } catch (const std::exception& error) {
        errorText_ = error.what();
        return false;
    }
    return true;
}
