#pragma once
// What the interactive data set holds beside its documents: the items a client browses.

#include <array>
#include <string>
#include <vector>

/**
    Reads the members of a data set (JSON, see SimInteractiveDataSet) that the document store does
    not: publications, editions, sections, stages, the documents' sections and stages, articles,
    images, libraries, snippets, users, queries, filters, presets and page presets, and
    "generatedItems" (that many articles made on load: ids from kFirstGeneratedId, named
    "Nota generada NNNNN", spread over the sections and stages). Every member may be missing; a
    data set without "users" is not an interactive one (IsInteractive false).

    A user: { "id", "login", "name", "password" or "passwordSha256" (hex of SHA-256 of "salt"
    followed by the password), "salt", "mayCheckOut" }. Passwords are kept only as salted hashes;
    ToJson writes them so. A query: { "id", "name", "kind" (the item kind it lists), "stage"
    (only items at that stage), "snippets" (only snippets), "onPages" (only the items on the pages
    the client names: its front document's checked-out pages) }.

    Load stops at the first fault with false and ErrorText naming where ("users[1].id: a whole
    number from 1"). Not thread-safe to change; read-only after Load.
*/
class SimInteractiveCatalogue
{
public:
    static constexpr int kFirstGeneratedId = 100001;
    static constexpr int kMaxGeneratedItems = 1000000;

    struct Named
    {
        int id = 0;
        std::wstring name;
        int parent = 0;  // edition: publication; section: edition; snippet: library
    };
    struct Document
    {
        int id = 0;
        int section = 0;
        int stage = 0;
    };
    struct Article
    {
        int id = 0;
        std::wstring name;
        int type = 0;
        int stage = 0;
        int section = 0;
        int document = 0;
        int page = 0;
        bool snippet = false;
    };
    struct Image
    {
        int id = 0;
        std::wstring name;
        int width = 0;
        int height = 0;
        std::string colour;
        int stage = 0;
    };
    struct Library
    {
        int id = 0;
        std::wstring name;
        int version = 0;
    };
    struct User
    {
        int id = 0;
        std::string login;
        std::wstring name;
        std::string salt;
        std::string passwordSha256;  // lower-case hex
        bool mayCheckOut = false;
    };
    struct Query
    {
        int id = 0;
        std::wstring name;
        int kind = 0;
        int stage = 0;
        bool snippets = false;
        bool onPages = false;
    };
    struct Filter
    {
        int id = 0;
        std::wstring name;
        int user = 0;
        int kind = 0;
        std::wstring text;
    };
    struct Preset
    {
        int id = 0;
        std::wstring name;
        int version = 1;
        std::wstring description;
    };
    struct PagePreset
    {
        int page = 0;
        int preset = 0;
    };

    bool Load(const std::string& json);
    const std::string& ErrorText() const { return errorText_; }
    bool IsInteractive() const { return !users.empty(); }

    // The user with this login and password; null when there is none.
    const User* CheckPassword(const std::string& login, const std::string& password) const;
    const User* FindUser(int userId) const;
    const Article* FindArticle(int id) const;
    // The SHA-256 of salt and password, lower-case hex.
    static std::string PasswordHash(const std::string& salt, const std::string& password);
    // A fresh random salt (16 bytes as hex); throws std::runtime_error without random bytes.
    static std::string NewSalt();

    std::vector<Named> publications;
    std::vector<Named> editions;
    std::vector<Named> sections;
    std::vector<Named> stages;
    std::vector<Document> documents;
    std::vector<Article> articles;  // snippets and generated articles included, generated last
    std::vector<Image> images;
    std::vector<Library> libraries;
    std::vector<User> users;
    std::vector<Query> queries;
    std::vector<Filter> filters;
    std::vector<Preset> presets;
    std::vector<PagePreset> pagePresets;
    int generatedItems = 0;

private:
    std::string errorText_;
};
