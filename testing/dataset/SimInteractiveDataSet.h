#pragma once
// The simulated content server's built-in data set for people using the client.

#include <string>

/**
    The interactive data set as JSON, in the form SimDocStoreDataSet reads (documents, virtual-path
    files, EI contents) with the members SimInteractiveCatalogue reads beside them (publications,
    editions, sections, articles, images, libraries, snippets, users, queries, filters, presets,
    generated items). zel_simserver builds it for "--data-set interactive" and writes it
    for "--write-data-set FILE"; reading the written file back builds the same server.

    Contents: two publications ("Diario del Puerto" with two editions, "Revista Ribera" with one),
    each edition with sections; twelve page documents of two pages at the four page stages, each
    page with a headline and a body frame tagged as the nodes of an article, an image frame, an
    advert with its file placed (linked to where the engine downloaded it) and an editorial item of
    its own (type 1, id the page's plus 3000); the articles' content XML (heads, body paragraphs with
    styles, a table, an image and a formula); images with previews and thumbnails; two libraries
    with snippets; the users of
    kEditorLogin and kLayoutLogin (who may check out) and kReaderLogin (read-only); saved queries and filters; text notes
    on page kAnnotatedPageId (in its spread's annotation layer); PDF presets for the pages.
*/
class SimInteractiveDataSet
{
public:
    static constexpr int kEditorUserId = 101;
    static constexpr int kReaderUserId = 102;
    static constexpr const char* kEditorLogin = "editor";
    static constexpr const char* kEditorPassword = "redaccion";
    static constexpr const char* kReaderLogin = "lector";
    static constexpr const char* kReaderPassword = "lectura";
    // A second user who may check out, for two editors at work on one server.
    static constexpr int kLayoutUserId = 103;
    static constexpr const char* kLayoutLogin = "maqueta";
    static constexpr const char* kLayoutPassword = "maquetacion";
    // The first page document and its first page (the check-out of the examples and tests).
    static constexpr int kFirstDocumentId = 2101;
    static constexpr int kFirstPageId = 3101;
    static constexpr int kAnnotatedPageId = 3101;
    // The query that lists every article, generated items included.
    static constexpr int kArticlesQueryId = 32;
    // The query that lists the articles on the pages the client names (its checked-out pages).
    static constexpr int kPageArticlesQueryId = 38;

    // The data set's JSON text, with `generatedItems` generated articles (kept as a count).
    static std::string Json(int generatedItems = 0);
    // A data set's JSON with its count of generated articles set; the text unchanged when it is
    // not a JSON object.
    static std::string WithGeneratedItems(const std::string& json, int generatedItems);
};
