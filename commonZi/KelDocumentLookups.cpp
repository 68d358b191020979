#include "commonZi/KelDocument.h"

// Deleted EIs, open-document lookups and style names: placeholders until they are built.

void KelDocument::CheckDeletedEis() {}

std::set<int> KelDocument::FindServerDeletedEis(const std::set<int>& /*ids*/) const
{
    return {};
}

void KelDocument::DetachDeletedEis(const std::set<int>& /*ids*/) {}

void KelDocument::RemoveOrphanInsertionPoints() {}

void KelDocument::GetOpenDocumentsOfType(std::int32_t /*type*/, std::vector<KelDocument>& /*documents*/) {}

KelDocument KelDocument::FindOpenDocument(std::int32_t /*documentId*/, std::int32_t /*type*/)
{
    return {};
}

KelDocument KelDocument::FindOpenReadOnlyDocument(std::int32_t /*documentId*/, std::int32_t /*type*/)
{
    return {};
}

KelDocument KelDocument::FindOpenDocumentWithEi(std::int32_t /*eiId*/, std::int32_t /*type*/)
{
    return {};
}

KelDocument KelDocument::FindOpenDocumentByPath(const std::wstring& /*path*/)
{
    return {};
}

std::int32_t KelDocument::GetExtraEiIdInOpenDocuments(std::int32_t eiId, std::int32_t /*type*/)
{
    return eiId;
}

void KelDocument::FindOpenPageById(KelPage& page, std::int32_t /*pageId*/, std::int32_t /*type*/,
                                   KelDocument& /*document*/)
{
    page = KelPage();
}

void KelDocument::GetStyleNames(std::vector<StyleNamePair>& /*names*/) const {}
