#pragma once
// Editor files as the server keeps a page document's related editor document.

#include <filesystem>
#include <string>
#include <vector>

/**
    The editor file of a page document, written as the client writes one: a gzip-compressed tar
    archive holding "document.xml" (the item document: the document's numbers, its spreads and
    pages, one "EIFILE" per EI), then per EI in ascending id "LAY-n.xml" (one text box whose story
    shows the EI's text nodes) and "EI-n.xml" (the EI's content: "CONTENT", standing for the
    content's root, holds the text nodes below the root), n being the EI's extra id. Each text
    node's element holds its text.

    A test describes the page document it stands beside and changes a node's text to show what an
    editor user did; SetNodeText then Bytes gives the archive the store serves. Plain value; the
    archive is written with libarchive through ZelCompression.
*/
class SimEditorFile
{
public:
    struct Page
    {
        double x = 0;
        double y = 0;
        double width = 612;
        double height = 792;
        int pageId = 0;
        int extraEiId = 0;  // 0: the page belongs to no EI
    };

    struct Node
    {
        int nodeId = 0;
        std::string element;  // the content element's name
        std::string text;     // UTF-8
    };

    struct Ei
    {
        int extraId = 0;
        int type = 2;
        int pageId = 0;
        int contentId = 0;
        int lastId = 1;  // the node-number counter of the EI's content
        int textFlowId = 1;
        int frameUid = 0;
        double x = 36;
        double y = 36;
        double width = 300;
        double height = 200;
        std::vector<Node> nodes;
    };

    int editorDocumentId = 0;
    int lastTextFlowId = 0;
    int lastId = 0;
    int ceId = 0;
    int instPubId = 0;
    int relatedDocumentId = 0;
    int version = 1;
    std::vector<std::vector<Page>> spreads;
    std::vector<Ei> eis;

    // Replaces the text of node `nodeId` of the EI with extra id `extraId`; false when there is no
    // such node.
    bool SetNodeText(int extraId, int nodeId, const std::string& text);

    std::string DocumentXml() const;
    static std::string LayoutXml(const Ei& ei);
    static std::string ContentXml(const Ei& ei);

    // Writes the archive to `path` (missing folders are made); false when it could not be written.
    bool Write(const std::filesystem::path& path) const;
    // The archive's bytes, written through the file `scratch` (removed again); empty when it could
    // not be written.
    std::string Bytes(const std::filesystem::path& scratch) const;
};
