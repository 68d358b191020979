/*
 * Puts one page document and its related editor document into a store, with the title differing
 * between them: the page and the stored EI content carry kOldTitle, the editor file kNewTitle. Add
 * builds and tags the page, stores it, then adds the preset, the EI content and finally the editor
 * archive. The body text is kBody in all three.
 */
#include "testing/docstore/SimEditorPageDocument.h"

#include <cstring>
#include <string>

#include "commonZi/KelPageItem.h"
#include "testing/docstore/SimDocFixture.h"
#include "testing/docstore/SimDocStore.h"
#include "testing/docstore/SimEditorFile.h"

namespace {

constexpr int kEditorPageExtraEiId = 3;
constexpr int kEditorPageEiType = 2;
constexpr int kEditorPageTitleNode = 2;
constexpr int kEditorPageBodyNode = 3;
// Shared by BodyOverset and Add, so the overset measured is that of the frame that gets stored.
const hs::PMRect kEditorPageBodyFrame = {36, 200, 136, 216};

}  // namespace

// Measures in a throwaway fixture and touches no store, so it can be called before or after Add.
int SimEditorPageDocument::BodyOverset()
{
    SimDocFixture scratch;
    const KelPageItem frame = scratch.AddTextFrame(0, kEditorPageBodyFrame, kBody);
    return SimDocFixture::OversetCharacters(frame, static_cast<int>(std::strlen(kBody)));
}

bool SimEditorPageDocument::Add(SimDocStore& store, const std::filesystem::path& scratch)
{
    SimDocFixture page;
    const KelPageItem title = page.AddTextFrame(0, {36, 36, 400, 100}, kOldTitle, {21, false, false, kEiId});
    const KelPageItem body = page.AddTextFrame(0, kEditorPageBodyFrame, kBody, {22, false, false, kEiId});
    if (!page.TagText(title, 0, static_cast<int>(std::strlen(kOldTitle)), L"TITULO", kEditorPageTitleNode, kEiId) ||
        !page.TagText(body, 0, static_cast<int>(std::strlen(kBody)), L"CUERPO", kEditorPageBodyNode, kEiId))
        return false;
    SimStoredDocument header;
    header.documentId = kDocumentId;
    header.fileName = L"pagina-2301.indd";
    header.pages = {{kPageId}};
    header.eis = {{kEiId, kEditorPageExtraEiId, kEditorPageEiType, kPageId, false}};
    if (!page.Store(store, header))
        return false;
    store.AddPreset(kPresetId, L"Prensa", 2, L"Calidad de prensa");
    store.SetPagePresets(kPageId, kPresetId, {});
    store.SetEiContent(kEiId, Content());

    SimEditorFile editor;
    editor.editorDocumentId = kEditorDocumentId;
    editor.relatedDocumentId = kDocumentId;
    editor.spreads = {{{0, 0, 612, 792, kPageId, kEditorPageExtraEiId}}};
    SimEditorFile::Ei ei;
    ei.extraId = kEditorPageExtraEiId;
    ei.type = kEditorPageEiType;
    ei.pageId = kPageId;
    // The counter equals the highest node number in use, 3, and agrees with the lastid written in
    // Content.
    ei.lastId = kEditorPageBodyNode;
    ei.nodes = {{kEditorPageTitleNode, "TITULO", kNewTitle}, {kEditorPageBodyNode, "CUERPO", kBody}};
    editor.eis = {ei};
    const std::string bytes = editor.Bytes(scratch / "editor-2301.zele");
    // False here leaves the page, preset and content already in the store.
    return !bytes.empty() && store.SetEditorDocument(kDocumentId, kEditorDocumentId, bytes);
}

// The node numbers are literals that must match kEditorPageTitleNode and kEditorPageBodyNode. The
// texts are joined unescaped, so they must hold no XML special characters.
std::string SimEditorPageDocument::Content()
{
    return std::string(R"(<NOTICIA nodeid="1" lastid="3" nodeType="structure">)") +
           R"(<TITULO nodeid="2" nodeType="text">)" + kOldTitle + "</TITULO>" + R"(<CUERPO nodeid="3" nodeType="text">)" +
           kBody + "</CUERPO></NOTICIA>";
}

// Values are read by position, with the content second.
SimAnswer SimEditorPageDocument::ContentAnswer()
{
    return SimAnswer::Data({SimValue::Base64(""), SimValue::Base64(Content()), SimValue::Int(0),
                            SimValue::String(L"noticia.xsd"), SimValue::Empty()});
}
