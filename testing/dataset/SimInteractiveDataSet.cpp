/*
 * Builds the built-in data set as JSON text from small constant tables, and can reset the
 * generated-article count in existing text. Json walks the document table once and fills
 * documents, articles, contents and advert files side by side, so that ids computed from one index
 * agree across the lists. Unplaced articles, snippets, users, queries, filters and presets then
 * join the same root object. The records refer to each other only by number, so a change to an id
 * or a table row must be carried through to whatever names it. Members come out in the order they
 * are added, because the JSON type is the ordered one.
 */
#include "testing/dataset/SimInteractiveDataSet.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "testing/dataset/SimInteractiveCatalogue.h"

namespace {

using InteractiveJson = nlohmann::ordered_json;

constexpr int kArticleType = 101;
// Every page has an editorial item of its own (type 1), checked out and in with the page; its id
// is the page's plus kPageEiOffset.
constexpr int kPageEiType = 1;
// Shifts page ids 3101 to 3212 to item ids 6101 to 6212. These share the "ei" key of "contents"
// with articles (from 4101) and snippets (from 4301), so the ranges must stay apart.
constexpr int kPageEiOffset = 3000;
constexpr int kSnippetType = 103;
// Sizes kDocuments and drives both document loops in Json. Raised without a new table row, it
// leaves a row of null pointers, from which a title string cannot be built.
constexpr int kDocumentCount = 12;
constexpr int kFirstArticleId = 4101;
constexpr int kFirstImageId = 5001;
constexpr int kFirstAdvertId = 601;
constexpr int kFirstAdvertPath = 71;
// Length of both the name and the colour table; image ids and advert colours wrap round at this
// number.
constexpr int kImageCount = 8;

// The publications' structure: an edition's sections and the documents' places in it.
struct InteractiveSection
{
    int id;
    // One of the edition ids that Json writes: 11, 12 or 21.
    int edition;
    const char* name;
};

// The order counts as well as the ids: the unplaced articles take their sections from the first
// three rows by index.
constexpr std::array<InteractiveSection, 7> kSections{{{201, 11, "Portada"},
                                                        {202, 11, "Local"},
                                                        {203, 11, "Deportes"},
                                                        {204, 12, "Portada"},
                                                        {205, 12, "Cultura"},
                                                        {206, 21, "Reportajes"},
                                                        {207, 21, "Agenda"}}};

// The page documents: file, section, stage, and the two articles' headlines.
struct InteractiveDocument
{
    const char* file;
    // An id from kSections; Json copies it to the document and to both its articles.
    int section;
    // A stage id from 1 to 4, as listed under "stages" in Json; the two articles get the same one.
    int stage;
    const char* first;
    const char* second;
};

// A row's position fixes its ids: row 0 is document 2101 with articles 4101 and 4102, row 11 is
// document 2112 with articles 4123 and 4124. Inserting a row in the middle renumbers all that
// follow, so new rows belong at the end.
constexpr std::array<InteractiveDocument, kDocumentCount> kDocuments{{
    {"dp-1216-portada.indd", 201, 1, "El puerto bate su record de contenedores", "Nueva terminal para cruceros"},
    {"dp-1216-local-1.indd", 202, 2, "Obras en el paseo maritimo hasta marzo", "El mercado central amplia su horario"},
    {"dp-1216-local-2.indd", 202, 3, "Vecinos piden mas autobuses nocturnos", "La biblioteca abre los domingos"},
    {"dp-1216-deportes.indd", 203, 4, "El Atletico Ribera sube a segunda", "Regata de invierno con cuarenta barcos"},
    {"dp-1217-portada.indd", 204, 1, "Presupuestos aprobados por mayoria", "Temporal en la costa norte"},
    {"dp-1217-cultura-1.indd", 205, 2, "El teatro Principal reabre sus puertas", "Festival de jazz en el muelle"},
    {"dp-1217-cultura-2.indd", 205, 2, "Exposicion de fotografia antigua", "Premio nacional para una poeta local"},
    {"dp-1217-cultura-3.indd", 205, 3, "Conciertos de Navidad en las iglesias", "Cine de verano en invierno"},
    {"rr-diciembre-1.indd", 206, 1, "Los faros de la ria", "Oficios que resisten"},
    {"rr-diciembre-2.indd", 206, 3, "Cocina de lonja", "Rutas por los acantilados"},
    {"rr-diciembre-3.indd", 207, 4, "Agenda de diciembre", "Mercadillos navidenos"},
    {"rr-diciembre-4.indd", 207, 2, "Talleres para familias", "Observacion de aves"},
}};

// ArticleXml puts these names into an attribute unescaped, so they must hold no ampersand, angle
// bracket or double quote.
constexpr std::array<const char*, kImageCount> kImageNames{
    {"grua-portico.jpg", "terminal-cruceros.jpg", "paseo-maritimo.jpg", "estadio-ribera.jpg", "regata.jpg",
     "teatro-principal.jpg", "faro-ria.jpg", "acantilados.jpg"}};
constexpr std::array<const char*, kImageCount> kImageColours{
    {"#1f4e79", "#2e75b6", "#c55a11", "#548235", "#00b0f0", "#7030a0", "#bf9000", "#808080"}};

// Works for element text and for attributes in double quotes; apostrophes stay as they are. Each
// input character is looked at once, so the ampersand of an added entity is not escaped again, but
// calling this twice on the same text would do so.
std::string InteractiveEscaped(const std::string& text)
{
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        default: escaped.push_back(c);
        }
    }
    return escaped;
}

// An article's content XML: head (title, subtitle), body paragraphs with their styles, a table, an
// image with its preview, and a formula. Node 3 is the title and node 6 the first paragraph.
std::string ArticleXml(const std::string& title, const std::string& lead, int imageId, const std::string& imageName)
{
    // Kept raw here and escaped once below, where the quotes round the title become entities.
    const std::string body = "Texto de la noticia \"" + title + "\": " + lead;
    // The node ids run from 1 to 20 without a gap and lastid is the highest, so an added node
    // needs both a new id and a higher lastid. Renumbering the title or the first paragraph would
    // break the frame tags that InteractivePage writes.
    return "<CONTENT nodeid=\"1\" lastid=\"20\">"
           "<HEAD nodeid=\"2\"><TITLE nodeid=\"3\" style=\"Titular\">" + InteractiveEscaped(title) + "</TITLE>"
           "<SUBTITLE nodeid=\"4\" style=\"Subtitulo\">" + InteractiveEscaped(lead) + "</SUBTITLE></HEAD>"
           "<BODY nodeid=\"5\">"
           "<PARA nodeid=\"6\" style=\"Entradilla\">" + InteractiveEscaped(body) + "</PARA>"
           "<PARA nodeid=\"7\" style=\"Cuerpo\">Segundo parrafo con <EM nodeid=\"8\">cursiva</EM> y datos.</PARA>"
           "<TABLE nodeid=\"9\"><ROW nodeid=\"10\"><CELL nodeid=\"11\">Dato</CELL><CELL nodeid=\"12\">Valor</CELL></ROW>"
           "<ROW nodeid=\"13\"><CELL nodeid=\"14\">Total</CELL><CELL nodeid=\"15\">1.250</CELL></ROW></TABLE>"
           "<IMAGE nodeid=\"16\"><GRAPHIC nodeid=\"17\" binaryId=\"" + std::to_string(imageId) + "\" src=\"" +
           imageName + "\" preview=\"preview-" + std::to_string(imageId) + ".png\"/>"
           "<CAPTION nodeid=\"18\">Foto: archivo</CAPTION></IMAGE>"
           "<FORMULA nodeid=\"19\"><math xmlns=\"http://www.w3.org/1998/Math/MathML\"><mi>x</mi><mo>=</mo>"
           "<mn>2</mn></math></FORMULA>"
           "<PARA nodeid=\"20\" style=\"Firma\">Redaccion</PARA>"
           "</BODY></CONTENT>";
}

InteractiveJson InteractiveFrame(std::array<double, 4> bounds)
{
    return InteractiveJson{{"bounds", InteractiveJson::array({bounds[0], bounds[1], bounds[2], bounds[3]})}};
}

// One page of a document: headline and body of an article, an empty image frame and an advert
// with its file placed.
InteractiveJson InteractivePage(int pageId, int pageIndex, int articleId, const std::string& title, int advertIndex)
{
    // push_back stores a copy, so each frame must have all its members set before it is pushed; a
    // later change to the local variable would not reach the page.
    InteractiveJson frames = InteractiveJson::array();
    InteractiveJson headline = InteractiveFrame({36, 36, 576, 120});
    headline["text"] = title;
    headline["boxId"] = 1;
    // Ties the frame to node 3 of the article's XML, the title; the body frame below points to
    // node 6 in the same way.
    headline["tag"] = InteractiveJson{{"name", "TITLE"}, {"node", 3}, {"ei", articleId}};
    frames.push_back(headline);
    InteractiveJson body = InteractiveFrame({36, 132, 300, 560});
    // Shorter than paragraph node 6 in ArticleXml, which carries on with the lead after the title.
    // The quotes need no escaping here, since dump does that for JSON.
    body["text"] = "Texto de la noticia \"" + title + "\".";
    body["boxId"] = 2;
    body["tag"] = InteractiveJson{{"name", "PARA"}, {"node", 6}, {"ei", articleId}};
    frames.push_back(body);
    InteractiveJson image = InteractiveFrame({312, 132, 576, 360});
    image["boxId"] = 3;
    frames.push_back(image);
    InteractiveJson advert = InteractiveFrame({36, 600, 576, 756});
    advert["boxId"] = 4;
    // The advert id and its path id come from the same index, which differs for each page: index 9
    // gives advert 610 and path 80. Json must add the virtualPaths entry with that same index.
    advert["advert"] = kFirstAdvertId + advertIndex;
    advert["virtualPath"] = kFirstAdvertPath + advertIndex;
    advert["registration"] = "Anuncio " + std::to_string(kFirstAdvertId + advertIndex);
    // Placed, as the engine's page command left it (PlaceAds): the advert's file is linked where the
    // engine downloaded it, which is not on the client's machine.
    advert["placed"] = true;
    frames.push_back(advert);
    InteractiveJson page{{"id", pageId}, {"ei", pageId + kPageEiOffset}, {"order", pageIndex + 1}, {"frames", frames}};
    // kAnnotatedPageId equals kFirstPageId, so the notes land on the first page of the first
    // document. Other pages get no "notes" member at all. The first note lies within the image
    // frame's bounds, the second within the headline's.
    if (pageId == SimInteractiveDataSet::kAnnotatedPageId) {
        InteractiveJson photoNote = InteractiveFrame({320, 140, 560, 200});
        photoNote["author"] = "Elena Editora";
        photoNote["authorId"] = SimInteractiveDataSet::kEditorUserId;
        photoNote["text"] = "Cambiar la foto de portada";
        InteractiveJson headlineNote = InteractiveFrame({40, 40, 300, 90});
        headlineNote["author"] = "Luis Lector";
        headlineNote["authorId"] = SimInteractiveDataSet::kReaderUserId;
        headlineNote["text"] = "Revisar la cifra del titular";
        page["notes"] = InteractiveJson::array({photoNote, headlineNote});
    }
    return page;
}

}  // namespace

// Two calls with the same count give different text, because each user gets a fresh salt. An
// exception from NewSalt, when there are no random bytes, passes through to the caller.
std::string SimInteractiveDataSet::Json(int generatedItems)
{
    InteractiveJson root;
    root["title"] = "Interactive data set of the simulated content server";
    // A negative count becomes 0; there is no upper limit here. Only the number is written, not
    // the articles themselves.
    root["generatedItems"] = generatedItems < 0 ? 0 : generatedItems;
    root["publications"] = InteractiveJson::array({{{"id", 1}, {"name", "Diario del Puerto"}, {"shortName", "DP"}},
                                          {{"id", 2}, {"name", "Revista Ribera"}, {"shortName", "RR"}}});
    root["editions"] = InteractiveJson::array({{{"id", 11}, {"publication", 1}, {"name", "DP 16/12/2026"}, {"date", "2026-12-16"}},
                                      {{"id", 12}, {"publication", 1}, {"name", "DP 17/12/2026"}, {"date", "2026-12-17"}},
                                      {{"id", 21}, {"publication", 2}, {"name", "RR Diciembre 2026"}, {"date", "2026-12-01"}}});
    InteractiveJson sections = InteractiveJson::array();
    for (const InteractiveSection& section : kSections)
        sections.push_back({{"id", section.id}, {"edition", section.edition}, {"name", section.name}});
    root["sections"] = sections;
    root["stages"] = InteractiveJson::array({{{"id", 1}, {"name", "Maquetacion"}},
                                    {{"id", 2}, {"name", "Redaccion"}},
                                    {{"id", 3}, {"name", "Correccion"}},
                                    {{"id", 4}, {"name", "Cerrada"}}});

    InteractiveJson documents = InteractiveJson::array();
    InteractiveJson articles = InteractiveJson::array();
    InteractiveJson contents = InteractiveJson::array();
    InteractiveJson virtualPaths = InteractiveJson::array();
    // For d = 4 and p = 1 the ids are document 2105, page 3142, page item 6142, article 4110,
    // image 5002, advert 610 and path 80.
    for (int d = 0; d < kDocumentCount; ++d) {
        const InteractiveDocument& source = kDocuments[static_cast<std::size_t>(d)];
        const int documentId = kFirstDocumentId + d;
        // Ten page ids are set aside for each document and two are used: 3101 and 3102, then 3111
        // and 3112. The pagePresets loop further down repeats this sum and must change with it.
        const int firstPage = kFirstPageId + d * 10;
        InteractiveJson pages = InteractiveJson::array();
        InteractiveJson eis = InteractiveJson::array();
        for (int p = 0; p < 2; ++p) {
            const int articleId = kFirstArticleId + d * 2 + p;
            // 24 articles share 8 images: the eighth article gets 5008 and the ninth starts again
            // at 5001.
            const int imageId = kFirstImageId + (d * 2 + p) % kImageCount;
            const std::string title = p == 0 ? source.first : source.second;
            const int advertIndex = d * 2 + p;
            pages.push_back(InteractivePage(firstPage + p, p, articleId, title, advertIndex));
            // Both items of a page go into "eis" and "contents", but only the article also goes
            // into "articles".
            eis.push_back({{"id", firstPage + p + kPageEiOffset}, {"extraId", firstPage + p + kPageEiOffset + 10000},
                           {"type", kPageEiType}, {"page", firstPage + p}});
            eis.push_back({{"id", articleId}, {"extraId", articleId + 10000}, {"type", kArticleType},
                           {"page", firstPage + p}});
            // The page's own item holds no text.
            contents.push_back({{"ei", firstPage + p + kPageEiOffset}, {"xml", "<CONTENT nodeid=\"1\" lastid=\"1\"/>"}});
            articles.push_back({{"id", articleId}, {"name", title}, {"type", kArticleType}, {"stage", source.stage},
                                {"section", source.section}, {"document", documentId}, {"page", firstPage + p}});
            contents.push_back({{"ei", articleId},
                                {"xml", ArticleXml(title, "Resumen de la informacion del dia.", imageId,
                                                   kImageNames[static_cast<std::size_t>(imageId - kFirstImageId)])}});
            // The file name carries the advert id and the entry the path id, both matching the
            // page's advert frame.
            virtualPaths.push_back({{"id", kFirstAdvertPath + advertIndex},
                                    {"name", "anuncio-" + std::to_string(kFirstAdvertId + advertIndex) + ".png"},
                                    {"width", 120}, {"height", 36},
                                    {"colour", kImageColours[static_cast<std::size_t>(advertIndex % kImageCount)]}});
        }
        // Added after the page loop, since pages and eis are copied into the document as they
        // stand.
        documents.push_back({{"id", documentId}, {"type", 1}, {"file", source.file}, {"version", 1},
                             {"facingPages", true}, {"section", source.section}, {"stage", source.stage},
                             {"pages", pages}, {"eis", eis}});
    }
    // Articles not placed on any page yet, for placing.
    for (int i = 0; i < 4; ++i) {
        // Gives 4201 to 4204. The gap of 100 leaves room for 50 documents with two articles each
        // before the ids would meet.
        const int articleId = kFirstArticleId + 100 + i;
        const std::string title = "Articulo sin maquetar " + std::to_string(i + 1);
        // Document 0 and page 0 stand for "not placed". The sections run 201, 202, 203 and then
        // 201 again.
        articles.push_back({{"id", articleId}, {"name", title}, {"type", kArticleType}, {"stage", 2},
                            {"section", kSections[static_cast<std::size_t>(i % 3)].id}, {"document", 0}, {"page", 0}});
        contents.push_back({{"ei", articleId},
                            {"xml", ArticleXml(title, "Pendiente de maquetar.", kFirstImageId + i, kImageNames[static_cast<std::size_t>(i)])}});
    }
    root["documents"] = documents;
    root["articles"] = articles;

    InteractiveJson images = InteractiveJson::array();
    for (int i = 0; i < kImageCount; ++i)
        images.push_back({{"id", kFirstImageId + i}, {"name", kImageNames[static_cast<std::size_t>(i)]},
                          {"width", 160}, {"height", 120}, {"colour", kImageColours[static_cast<std::size_t>(i)]},
                          {"stage", 1 + i % 4}});
    root["images"] = images;
    root["libraries"] = InteractiveJson::array({{{"id", 6001}, {"name", "Recursos de portada"}, {"version", 3}},
                                       {{"id", 6002}, {"name", "Recursos de agenda"}, {"version", 1}}});
    InteractiveJson snippets = InteractiveJson::array();
    const std::array<const char*, 4> snippetNames{{"Firma de agencia", "Aviso de correccion", "Ficha de partido",
                                                   "Horario de farmacias"}};
    for (int i = 0; i < 4; ++i) {
        // Gives 4301 to 4304, clear of the article ids, since snippets also key their XML by "ei".
        const int id = 4301 + i;
        snippets.push_back({{"id", id}, {"name", snippetNames[static_cast<std::size_t>(i)]}, {"type", kSnippetType},
                            {"library", i < 2 ? 6001 : 6002}});
        // The leading std::string makes the additions string joins; two character pointers cannot
        // be added. The name goes in unescaped, so it must hold no markup characters.
        contents.push_back({{"ei", id},
                            {"xml", std::string("<CONTENT nodeid=\"1\" lastid=\"2\"><PARA nodeid=\"2\" style=\"Cuerpo\">") +
                                        snippetNames[static_cast<std::size_t>(i)] + "</PARA></CONTENT>"}});
    }
    root["snippets"] = snippets;
    // Assignment copies the list, so this has to come after the placed articles, the unplaced ones
    // and the snippets have all added their XML.
    root["contents"] = contents;
    root["virtualPaths"] = virtualPaths;

    // Passwords travel only as salted hashes; an edited file may give "password" in clear instead.
    const auto user = [](int id, const char* login, const char* name, const char* password, bool mayCheckOut) {
        // The salt written out must be the very one that was hashed, or the password could not be
        // checked later; hence one variable for both.
        const std::string salt = SimInteractiveCatalogue::NewSalt();
        return InteractiveJson{{"id", id}, {"login", login}, {"name", name}, {"salt", salt},
                      {"passwordSha256", SimInteractiveCatalogue::PasswordHash(salt, password)},
                      {"mayCheckOut", mayCheckOut}};
    };
    root["users"] = InteractiveJson::array({user(kEditorUserId, kEditorLogin, "Elena Editora", kEditorPassword, true),
                                   user(kReaderUserId, kReaderLogin, "Luis Lector", kReaderPassword, false),
                                   user(kLayoutUserId, kLayoutLogin, "Marta Maquetista", kLayoutPassword, true)});
    // Ids 32 and 38 come from the header's constants, so a new literal id must avoid them. Query
    // 37 asks for stage 3, which documents 2103, 2108 and 2110 have.
    root["queries"] = InteractiveJson::array({{{"id", 30}, {"name", "Publicaciones"}, {"kind", 1}},
                                     {{"id", 31}, {"name", "Paginas"}, {"kind", 5}},
                                     {{"id", kArticlesQueryId}, {"name", "Articulos"}, {"kind", 6}},
                                     {{"id", 33}, {"name", "Imagenes"}, {"kind", 16}},
                                     {{"id", 34}, {"name", "Bibliotecas"}, {"kind", 8}},
                                     {{"id", 35}, {"name", "Fragmentos"}, {"kind", 6}, {"snippets", true}},
                                     {{"id", 36}, {"name", "Documentos"}, {"kind", 7}},
                                     {{"id", 37}, {"name", "Paginas en correccion"}, {"kind", 5}, {"stage", 3}},
                                     {{"id", kPageArticlesQueryId}, {"name", "Articulos de mis paginas"}, {"kind", 6},
                                      {"onPages", true}}});
    // The filter texts name sections and stages by name, not id, so renaming one means changing
    // the text too. "Portada" is the name of two sections, 201 and 204.
    root["filters"] = InteractiveJson::array({{{"id", 1}, {"name", "Mis paginas de portada"}, {"user", kEditorUserId},
                                      {"kind", 5}, {"text", "Section=Portada"}},
                                     {{"id", 2}, {"name", "Articulos en redaccion"}, {"user", kEditorUserId},
                                      {"kind", 6}, {"text", "Stage=Redaccion"}}});
    // All 24 pages get preset 7; preset 9 is defined but given to no page.
    InteractiveJson pagePresets = InteractiveJson::array();
    for (int d = 0; d < kDocumentCount; ++d)
        for (int p = 0; p < 2; ++p)
            pagePresets.push_back({{"page", kFirstPageId + d * 10 + p}, {"preset", 7}});
    root["presets"] = InteractiveJson::array({{{"id", 7}, {"name", "Prensa"}, {"version", 1}, {"description", "Alta resolucion"}},
                                     {{"id", 9}, {"name", "Web"}, {"version", 1}, {"description", "Ficheros ligeros"}}});
    root["pagePresets"] = pagePresets;
    return root.dump(2);
}

std::string SimInteractiveDataSet::WithGeneratedItems(const std::string& json, int generatedItems)
{
    // The last argument turns parse exceptions off: malformed text gives a discarded value, which
    // the next test catches.
    InteractiveJson root = InteractiveJson::parse(json, nullptr, false);
    if (root.is_discarded() || !root.is_object())
        return json;
    // An existing member is replaced where it stands, a missing one is added at the end. Users
    // keep their salts and hashes, unlike with a new call of Json, though the text is laid out
    // afresh with an indent of two.
    root["generatedItems"] = generatedItems < 0 ? 0 : generatedItems;
    return root.dump(2);
}
