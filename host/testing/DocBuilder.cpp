#include "host/testing/DocBuilder.h"

#include "host/blackbox/IBlackBoxData.h"
#include "host/database/DataBase.h"
#include "host/documents/IPageStructure.h"
#include "host/documents/IUsedFontList.h"
#include "host/objects/InterfacePtr.h"
#include "host/runtime/Host.h"

#include <string>

namespace hs {

DocBuilder::DocBuilder(const DocumentSetup& setup) : document_(Host::Get()->GetDocuments().NewDocument(setup)) {}

std::vector<UID> DocBuilder::GetSpreads() const {
  InterfacePtr<IPageStructure> structure(document_, IID_IPAGESTRUCTURE);
  std::vector<UID> spreads;
  for (int32 i = 0; structure && i < structure->GetSpreadCount(); ++i) spreads.push_back(structure->GetSpreadUID(i));
  return spreads;
}

std::vector<UID> DocBuilder::GetPages() const {
  InterfacePtr<IPageStructure> structure(document_, IID_IPAGESTRUCTURE);
  return structure ? structure->GetPages() : std::vector<UID>();
}

UID DocBuilder::AddObject(ClassID boss) { return GetDataBase()->NewUID(boss); }

void DocBuilder::SetBlackBox(UID uid, BlackBoxKey key, const std::vector<uchar>& bytes) {
  InterfacePtr<IBlackBoxData> data(UIDRef(GetDataBase(), uid), IID_IBLACKBOXDATA);
  if (data) data->Write(key, bytes.data(), static_cast<int32>(bytes.size()));
}

void DocBuilder::AddFont(const std::string& name, bool missing) {
  InterfacePtr<IUsedFontList> fonts(document_, IID_IUSEDFONTLIST);
  if (fonts) fonts->AddFont(PMString(name), missing ? kTrue : kFalse);
}

void DocBuilder::MarkSaved() { GetDataBase()->SetModified(kFalse); }

bool DocBuilder::WriteFile(const IDFile& file, DocumentFile::Version version) const {
  DocumentFile::Contents contents =
      DocumentFile::Capture(*static_cast<DataBase*>(GetDataBase()), DocumentFile::Kind::kDocument);
  contents.version = version;
  std::string error;
  return DocumentFile::WriteToFile(file, DocumentFile::Write(contents), error);
}

}  // namespace hs
