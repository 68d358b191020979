// The style commands. Rename (0xCA97) gives the style of its item list the name of its string
// data; the caller checks names for collisions. Load styles (0x2BE) imports the paragraph and
// character styles, with their groups, of a document file into the workspace of its item list:
// a style or group whose full name the workspace has is replaced (its attributes and based-on
// style), the others are appended where their groups are. The file is read with the document
// loader's checks but not opened as a document; a file that does not load fails the command and
// nothing is imported.

#include "host/commands/data/ISysFileData.h"
#include "host/commands/data/IIntData.h"
#include "host/commands/data/IStringData.h"
#include "host/database/DataBase.h"
#include "host/documents/IDocument.h"
#include "host/documents/file/DocumentFile.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/Command.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/objects/InterfacePtr.h"
#include "host/styles/IStyleAttributes.h"
#include "host/styles/IStyleGroupHierarchy.h"
#include "host/styles/IStyleGroupManager.h"
#include "host/styles/IStyleInfo.h"
#include "host/text/AttributeBossList.h"
#include "host/text/detail/StoryCheck.h"

#include <memory>
#include <string>
#include <vector>

namespace hs {

namespace {

class RenameStyleCommand final : public Command {
public:
  explicit RenameStyleCommand(IPMUnknown* boss) : Command(boss) {}

  void Do() override {
    InterfacePtr<IStringData> name(this, IID_ISTRINGDATA);
    const UIDList* items = GetItemList();
    if (!name || !items || items->Length() != 1) return layout::Refuse("rename style: no style or no name");
    InterfacePtr<IStyleGroupHierarchy> node(items->GetRef(0), IID_ISTYLEGROUPHIERARCHY);
    if (!node || node->GetHierarchyType() == IStyleGroupHierarchy::kRootNode)
      return layout::Refuse("rename style: UID " + std::to_string(items->At(0)) + " is not a style or group");
    node->SetName(name->Get());
  }

  PMString* CreateName() override { return new PMString("Rename Style"); }
};

// Copies one hierarchy (paragraph or character) of a source workspace into a target workspace.
class StyleImport {
public:
  StyleImport(IDataBase* source, IStyleGroupManager& from, IDataBase* target, IStyleGroupManager& to)
      : source_(source), from_(from), target_(target), to_(to) {}

  void Run() {
    InterfacePtr<IStyleGroupHierarchy> root(from_.QueryRootHierarchy());
    if (!root) return;
    const UID sourceRootStyle = from_.GetRootStyleUID();
    CopyChildren(*root, kInvalidUID, sourceRootStyle, 0);
    // Based-on styles by full name, once every style is there.
    for (const auto& [sourceStyle, targetStyle] : copied_) {
      InterfacePtr<IStyleInfo> from(UIDRef(source_, sourceStyle), IID_ISTYLEINFO);
      InterfacePtr<IStyleInfo> to(UIDRef(target_, targetStyle), IID_ISTYLEINFO);
      if (!from || !to) continue;
      to->SetBasedOn(TargetOf(from->GetBasedOn()));
    }
  }

private:
  void CopyChildren(const IStyleGroupHierarchy& group, UID targetParent, UID sourceRootStyle, int32 depth) {
    if (depth > 1000) return;
    for (int32 i = 0; i < group.GetChildCount(); ++i) {
      const UID child = group.GetChildUID(i);
      InterfacePtr<IStyleGroupHierarchy> node(group.QueryChild(i));
      if (!node || child == sourceRootStyle) continue;
      const PMString fullName = node->GetFullName();
      UID existing = to_.FindByFullName(fullName);
      if (node->GetHierarchyType() == IStyleGroupHierarchy::kStyleGroupNode) {
        if (existing == kInvalidUID) existing = to_.NewStyleGroup(targetParent, node->GetName());
        CopyChildren(*node, existing, sourceRootStyle, depth + 1);
        continue;
      }
      if (existing == kInvalidUID) existing = to_.NewStyle(targetParent, node->GetName());
      InterfacePtr<IStyleAttributes> from(UIDRef(source_, child), IID_ISTYLEATTRIBUTES);
      InterfacePtr<IStyleAttributes> to(UIDRef(target_, existing), IID_ISTYLEATTRIBUTES);
      if (from && to) to->SetAttributes(*from->GetAttributes());
      copied_.push_back({child, existing});
    }
  }

  UID TargetOf(UID sourceStyle) const {
    if (sourceStyle == kInvalidUID) return kInvalidUID;
    if (sourceStyle == from_.GetRootStyleUID()) return to_.GetRootStyleUID();
    InterfacePtr<IStyleGroupHierarchy> node(UIDRef(source_, sourceStyle), IID_ISTYLEGROUPHIERARCHY);
    return node ? to_.FindByFullName(node->GetFullName()) : kInvalidUID;
  }

  IDataBase* source_;
  IStyleGroupManager& from_;
  IDataBase* target_;
  IStyleGroupManager& to_;
  std::vector<std::pair<UID, UID>> copied_;
};

class LoadStylesCommand final : public Command {
public:
  explicit LoadStylesCommand(IPMUnknown* boss) : Command(boss) {}

  void Do() override {
    InterfacePtr<ISysFileData> file(this, IID_ISYSFILEDATA);
    const UIDList* items = GetItemList();
    if (!file || !items || items->Length() != 1) return layout::Refuse("load styles: no file or no workspace");
    const UIDRef workspace = items->GetRef(0);
    const std::string cannot = "load styles: cannot read " + file->GetSysFile().GetPath().string() + ": ";
    std::vector<uchar> bytes;
    std::string error;
    DocumentFile::Contents contents;
    if (!DocumentFile::ReadFromFile(file->GetSysFile(), bytes, error) || !DocumentFile::Read(bytes, contents, error))
      return layout::Refuse(cannot + "the file " + error);
    if (contents.kind != DocumentFile::Kind::kDocument) return layout::Refuse(cannot + "the file is not a document");
    if (!text::CheckStories(contents.objects, error)) return layout::Refuse(cannot + "the file is damaged: " + error);
    auto source = std::make_unique<DataBase>(IDataBase::Kind::kDocument);
    // The source stays in building mode: it is only read, and a root its managers make on first
    // use is neither recorded for undo nor announced.
    source->SetBuilding(true);
    source->Populate(contents.root, contents.nextUID, std::move(contents.objects));
    InterfacePtr<IDocument> document(UIDRef(source.get(), source->GetRootUID()), IID_IDOCUMENT);
    if (!document) return layout::Refuse(cannot + "its root object is not a document");
    for (PMIID manager : {IID_IPARASTYLEGROUPMANAGER, IID_ICHARSTYLEGROUPMANAGER}) {
      InterfacePtr<IStyleGroupManager> from(document->GetDocWorkSpace(), manager);
      InterfacePtr<IStyleGroupManager> to(workspace, manager);
      if (from && to) StyleImport(source.get(), *from, workspace.GetDataBase(), *to).Run();
    }
  }

  PMString* CreateName() override { return new PMString("Load Styles"); }
};

// The load-styles command's option value: an implementation of its own, since a boss holds one
// instance per implementation and the command's 0x1002 is the generic integer.
class LoadStylesOptionData final : public CPMUnknown<IIntData> {
public:
  explicit LoadStylesOptionData(IPMUnknown* boss) : CPMUnknown(boss) {}
  void Set(int32 value) override { value_ = value; }
  int32 Get() const override { return value_; }

private:
  int32 value_{};
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(LoadStylesOptionData, kLoadStylesOptionDataImpl);
HS_REGISTER_IMPLEMENTATION(RenameStyleCommand, kRenameStyleCmdImpl);
HS_REGISTER_IMPLEMENTATION(LoadStylesCommand, kLoadStylesCmdImpl);

}  // namespace hs
