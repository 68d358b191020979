#pragma once
// The simulated content server's answers for a person browsing, checking out and checking in.

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "testing/SimAnswer.h"
#include "testing/SimRequest.h"
#include "testing/dataset/SimInteractiveCatalogue.h"
#include "testing/docstore/SimStoredDocument.h"

class SimDocStore;
class SimEventLog;

/**
    Answers the commands a client sends while a person works with the interactive data set, from
    its catalogue (SimInteractiveCatalogue) and the document store built from the same data set;
    every other command goes to the store (SimDocStore::Answer), whose answers stand as they are.

    - 58 (login): by login name and password (slots 2 and 3) of a catalogue user, or by the user id
      of slot 4 alone (a client given its session by the local client service); the session id
      answered is remembered for that user. Other credentials: error 43 "Invalid user name or
      password". Event "login user=<login> credentials=accepted|refused" (never the password).
    - 44 (user privileges): the user's set for configuration unit kCeId and the general one: a user
      who may check out holds among others 10 and 13 (check a document's pages out, read-write and
      read-only), 52 (create editorial items), 57 (check-out locks), 620 (PDF presets) and 1125
      (continue tags); another only 13 and those of the palettes.
    - 32 (users): one user row per catalogue user (flat list).
    - 6 (queries), 154 (query definition: one line of the query's kind, no parameters), 267
      (execute query: the items of the query's kind, from the row of slot 6 for slot 7 rows, or all
      of them when slot 6 is below 0; data slot 1 the total; a query "onPages" lists only the
      articles on the pages slot 5 names when slot 4 says pages).
    - 133 (pages to check out): the pages of the sent pages, articles and documents.
    - 48 (check out): refused with error 3 "Could not lock page" and the text "User <login> may
      not check out pages" for an editing check-out (slot 0 false) by a user who may not check out
      or a request of no known session; otherwise the store's answer with each document record's
      configuration unit (field 12, kCeId), privilege scope (13) and edition (14).
    - 50 (check in) and 53 (synchronise pages, which locks the document): refused likewise for a
      user who may not check out; then the store's.
    - 191, 192, 193 (load, save, delete filters): the catalogue's filters of the user, kept.
    - Workflow: 7 (configuration units: kCeId, "Diario"), 145 and 168 (its page and editorial-item
      stages: the catalogue's stages in order, the last one final), 275 and 276 (the moves allowed:
      from each stage to the next), 121 (object stage info: per page or article record, id in field
      0 and kind 5 or 6 in field 1, its id, kind, current stage and name; none for unknown objects).
      The stages that a check-in's page synchronisation (53) asks for (page rows' field 13, stage
      rows in slot 6) are taken when that document's check-in (50) is answered: event "stage
      user=<login> page|ei=<id> from=<stage> to=<stage>" each; from then on the query rows, 121 and
      the pages show the new stage. A stage that is not one of the catalogue's is not taken.
    - 173 (documents, the object properties' search): one document row per stored document whose
      name and checked-out mark meet every condition sent (slot 0: filter rows of operator, value
      and key; "t.NAME" Equal, Distinct, Contain, Starts With, Ends With without regard to case,
      "CHECKEDOUT" Equal or Distinct "1" or "0"); conditions on other keys are not applied.
    - 171 (set property): the name of a library ("Library.ItemName"), document
      ("documentos.ItemName") or editorial item ("Ei.ItemName") of the catalogue, kept for every later
      row; the answer's update group lists the changed objects as modified. Refused with error 52 and
      a text saying why: a user who may not check out ("User <login> may not change names"), an
      empty name, a name another object of that kind has, an object the data set does not hold, any
      other property. Event "property user=<login> key=<key> ids=<ids>" or "... refused".
    - 83 (binary thumbnails), 127 (preview by name "preview-<id>.png"), 213 (download an object's
      preview), 214 (object version), 30 (a document's pages), 159 (libraries), 99 (an image's
      exchange file: its picture as PNG, named as the image with ".png"; event "interchange
      binary=<id> file=<name>").

    Check-out locks are the store's (SimDocStore), which names the holders by the catalogue's user
    names; a page row names its document's holder by login (field 28).

    Events "checkout user=<login> documents=<ids>" and "checkin user=<login> document=<id>
    version=<v>" note what changed. Thread-safe. The store and events must outlive it.
*/
class SimInteractiveServer
{
public:
    static constexpr int kCeId = 1;
    static constexpr int kScopeId = 1;
    static constexpr int kFirstSessionId = 7001;

    SimInteractiveServer(SimDocStore& store, SimInteractiveCatalogue catalogue, SimEventLog& events);

    // Gives the store the catalogue's PDF presets and the pages' presets.
    void PrepareStore();
    std::optional<SimAnswer> Answer(const SimRequest& request);

    const SimInteractiveCatalogue& Catalogue() const { return catalogue_; }

private:
    SimAnswer Login(const SimRequest& request);
    SimAnswer Privileges(const SimRequest& request) const;
    SimAnswer Users() const;
    SimAnswer Queries(const SimRequest& request) const;
    SimAnswer ImageQueries() const;
    static SimAnswer EiTypes();
    SimAnswer QueryDefinition(const SimRequest& request) const;
    SimAnswer ExecuteQuery(const SimRequest& request) const;
    SimAnswer PagesToCheckOut(const SimRequest& request) const;
    std::optional<SimAnswer> CheckOut(const SimRequest& request);
    std::optional<SimAnswer> CheckIn(const SimRequest& request);
    SimAnswer LoadFilters(const SimRequest& request);
    SimAnswer SaveFilter(const SimRequest& request);
    SimAnswer DeleteFilter(const SimRequest& request);
    SimAnswer Thumbnail(const SimRequest& request) const;
    SimAnswer PreviewByName(const SimRequest& request) const;
    SimAnswer DownloadPreview(const SimRequest& request) const;
    SimAnswer BinaryInterchange(const SimRequest& request) const;
    SimAnswer ObjectVersion(const SimRequest& request) const;
    SimAnswer ObjectPages(const SimRequest& request) const;
    SimAnswer Libraries() const;
    SimAnswer Documents(const SimRequest& request) const;
    SimAnswer SetProperty(const SimRequest& request);
    SimValue LibraryRow(const SimInteractiveCatalogue::Library& library) const;
    SimValue DocumentRow(int documentId) const;
    // The login of the user who holds the stored document; empty while nobody does.
    std::wstring HolderLogin(const std::optional<SimStoredDocument>& stored) const;
    // An article's row; its content is editable (element 34) for the user who may check out, once
    // its page's document is checked out.
    SimValue ArticleRow(const SimInteractiveCatalogue::Article& article, const SimInteractiveCatalogue::User* user) const;
    // The object's name as a set-property changed it; none when it keeps the catalogue's.
    std::optional<std::wstring> Renamed(int kind, int id) const;
    SimAnswer ConfigurationUnits() const;
    SimAnswer Stages(bool pages) const;
    SimAnswer ValidNextStages() const;
    SimAnswer ObjectStageInfo(const SimRequest& request) const;
    std::optional<SimAnswer> SyncDocPages(const SimRequest& request);
    // Takes the stage changes the document's page synchronisation asked for.
    void TakeStageChanges(int documentId, const std::string& login);

    // The user of the request's session (or user id); null when none is known.
    const SimInteractiveCatalogue::User* RequestUser(const SimRequest& request) const;
    // The rows of the items of a query, in catalogue order.
    std::vector<SimValue> ItemRows(const SimInteractiveCatalogue::Query& query, int first, int count, int& total,
                                   const SimInteractiveCatalogue::User* user, const std::set<int>& pages) const;
    SimValue PageRow(int documentId, int pageId, int number) const;
    std::wstring StageName(int stage) const;
    bool IsStage(int stage) const;
    // The current stage of a page (its document's, unless a check-in moved it) and of an article.
    int PageStage(int documentStage, int pageId) const;
    int ArticleStage(const SimInteractiveCatalogue::Article& article) const;
    // The document that holds the page; 0 when none does.
    int DocumentOfPage(int pageId) const;
    static int StageColour(int stage);
    std::wstring SectionName(int section) const;
    int SectionEdition(int section) const;

    SimDocStore& store_;
    const SimInteractiveCatalogue catalogue_;
    SimEventLog& events_;
    mutable std::mutex mutex_;
    std::map<int, int> sessionUsers_;  // session id -> user id
    int logins_ = 0;
    std::vector<SimInteractiveCatalogue::Filter> filters_;
    std::vector<SimValue> savedFilterLines_;
    int nextFilterId_ = 1000;
    // Stages moved by check-ins: page id -> stage, article id -> stage.
    mutable std::mutex stageMutex_;
    std::map<int, int> pageStages_;
    std::map<int, int> articleStages_;
    // Asked for by a page synchronisation, taken at the document's check-in: document id -> (page
    // or article id -> stage).
    std::map<int, std::map<int, int>> pendingPageStages_;
    std::map<int, std::map<int, int>> pendingArticleStages_;
    // Names changed by set-property commands: (kind, id) -> name.
    mutable std::mutex namesMutex_;
    std::map<std::pair<int, int>, std::wstring> names_;
};
