#include "commonZi/ContentManager/ZelContentManagerUtil.h"

int GetNodeKind(const XMLCh*)
{
    return 0;
}

ZelContentManagerUtil::EITreeItem::~EITreeItem() = default;

ZelContentManagerUtil::EITree::~EITree() = default;

void ZelContentManagerUtil::EITree::Build(const XERCES_CPP_NAMESPACE::DOMDocument&) {}

void ZelContentManagerUtil::EITree::AddChildItems(EITreeItem&, const XERCES_CPP_NAMESPACE::DOMElement&) {}

XERCES_CPP_NAMESPACE::DOMElement* ZelContentManagerUtil::EITree::CreateElement(XERCES_CPP_NAMESPACE::DOMDocument&,
                                                                               const EITreeItem&) const
{
    return nullptr;
}

ZelContentManagerUtil::EITree* ZelContentManagerUtil::GetEiTree(int eiId)
{
    auto& tree = trees_[eiId];
    if (!tree)
        tree = std::make_unique<EITree>();
    return tree.get();
}
