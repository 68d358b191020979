// Style hierarchies: full names, lookups, the rename and load-styles commands, persistence and
// undo.

#include "../../TestTemporaryHome.h"

#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/commands/ErrorUtils.h"
#include "host/commands/ICommandHistory.h"
#include "host/commands/data/IBoolData.h"
#include "host/commands/data/IIntData.h"
#include "host/commands/data/IStringData.h"
#include "host/commands/data/ISysFileData.h"
#include "host/documents/IDocument.h"
#include "host/session/ISession.h"
#include "host/styles/IStyleAttributes.h"
#include "host/styles/IStyleGroupHierarchy.h"
#include "host/styles/IStyleGroupManager.h"
#include "host/styles/IStyleInfo.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/StyleBuilder.h"
#include "host/testing/TestHost.h"
#include "host/textattrs/ITextAttrValue.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace hs;

// Builds the full name the managers use. The separator goes in only once there is text, so one
// name comes back bare, and {"Main", "News"} becomes Main, the separator, News.
PMString Full(std::initializer_list<const char*> names) {
  std::u16string text;
  for (const char* name : names) {
    if (!text.empty()) text += IStyleGroupManager::kFullNameSeparator;
    text += PMString(name).GetUTF16();
  }
  return PMString::FromUTF16(text);
}

// Main/News/Body, a top-level Body, a character style Emph in the group Main; Body in News is
// based on the top-level Body, which sets the point size 11.
struct StyledDocument {
  // The order matters: a group must exist before its children and a base style before the style
  // built on it, since each call needs the UID returned by an earlier one. The DocBuilder must
  // outlive this object.
  explicit StyledDocument(DocBuilder& doc) : styles(doc), db(doc.GetDataBase()) {
    main = styles.AddGroup(false, kInvalidUID, "Main");
    news = styles.AddGroup(false, main, "News");
    topBody = styles.AddStyle(false, kInvalidUID, "Body");
    body = styles.AddStyle(false, news, "Body", topBody);
    // Only the top-level Body gets a size. Body in News has none of its own, and the load test
    // relies on that when it reads -1 for it.
    styles.SetAttribute(topBody, StyleBuilder::Attribute<ITextAttrRealNumber>(0x1B03, 11.0));
    charMain = styles.AddGroup(true, kInvalidUID, "Main");
    emph = styles.AddStyle(true, charMain, "Emph");
    styles.LinkStyle(body, emph);
  }
  StyleBuilder styles;
  IDataBase* db;
  UID main, news, body, topBody, charMain, emph;
};

// Paragraph and character styles have a manager each on the same workspace. That is why a group
// called Main can exist in both without the two meeting.
InterfacePtr<IStyleGroupManager> Manager(const UIDRef& document, bool character) {
  InterfacePtr<IDocument> doc(document, IID_IDOCUMENT);
  return InterfacePtr<IStyleGroupManager>(doc->GetDocWorkSpace(), character ? IID_ICHARSTYLEGROUPMANAGER : IID_IPARASTYLEGROUPMANAGER);
}

// A UID without style information gives "(none)", so a failed lookup shows up as a readable
// difference in the comparison.
PMString NameOf(IDataBase* db, UID style) {
  InterfacePtr<IStyleInfo> info(UIDRef(db, style), IID_ISTYLEINFO);
  return info ? info->GetName() : PMString("(none)");
}

// Reads the style's own attributes and does not follow the style it is based on. A style that
// merely inherits a size therefore gives -1, as does one without an attribute list.
PMReal PointSizeOf(IDataBase* db, UID style) {
  InterfacePtr<IStyleAttributes> attributes(UIDRef(db, style), IID_ISTYLEATTRIBUTES);
  // The query returns a general pointer, so the interface ID asked for and the type in the cast
  // must name the same interface.
  InterfacePtr<ITextAttrRealNumber> size(attributes ? static_cast<ITextAttrRealNumber*>(attributes->QueryByClassID(ClassID(0x1B03), IID_ITEXTATTRREALNUMBER)) : nullptr);
  return size ? size->Get() : -1;
}

// The new name travels in the command's string data and the style in its item list. Going through
// the command processor is what lets the history undo the change.
ErrorCode Rename(IDataBase* db, UID style, const char* name) {
  InterfacePtr<ICommand> rename(CmdUtils::CreateCommand(kRenameStyleCmdBoss));
  InterfacePtr<IStringData>(rename, IID_ISTRINGDATA)->Set(PMString(name));
  rename->SetItemList(UIDList(UIDRef(db, style)));
  return CmdUtils::ProcessCommand(rename);
}

// Fills in the command's data before processing it and hands back its error code, so a test can
// check for success and failure alike.
ErrorCode LoadStyles(const UIDRef& document, const IDFile& file) {
  InterfacePtr<ICommand> load(CmdUtils::CreateCommand(kLoadStylesCmdBoss));
  InterfacePtr<IBoolData>(load, IID_IBOOLDATA)->Set(kTrue);
  InterfacePtr<ISysFileData>(load, IID_ISYSFILEDATA)->Set(file);
  // This ID is read as integer data despite its name. Casting it to IBoolData, as two lines above,
  // would treat the object as the wrong type.
  InterfacePtr<IIntData>(load, IID_IBOOLDATA2)->Set(2);
  InterfacePtr<IIntData>(load, IID_ILOADSTYLESOPTIONDATA)->Set(0);
  InterfacePtr<IDocument> doc(document, IID_IDOCUMENT);
  // The command works on the document's workspace, where the style managers are, and not on the
  // document reference.
  load->SetItemList(UIDList(doc->GetDocWorkSpace()));
  return CmdUtils::ProcessCommand(load);
}

// The members are built in this order and destroyed in reverse, so the temporary home exists
// before the host starts and is still there while the host shuts down.
class StyleCommandsTest : public ::testing::Test {
protected:
  // The history is another interface of the session's command processor, so it is reached by way
  // of the processor.
  InterfacePtr<ICommandHistory> History() {
    InterfacePtr<IPMUnknown> processor(GetExecutionContextSession()->QueryCommandProcessor());
    return InterfacePtr<ICommandHistory>(processor, IID_ICOMMANDHISTORY);
  }

  TestTemporaryHome folder_;
  TestHost host_;
};

TEST_F(StyleCommandsTest, FullNamesJoinGroupsAndLookupsDiffer) {
  DocBuilder doc;
  StyledDocument s(doc);
  InterfacePtr<IStyleGroupManager> paragraphs = Manager(doc.GetDocument(), false);
  InterfacePtr<IStyleGroupHierarchy> node(UIDRef(s.db, s.body), IID_ISTYLEGROUPHIERARCHY);
  EXPECT_EQ(node->GetFullName(), Full({"Main", "News", "Body"}));
  // "Main" takes up indexes 0 to 3, so the first separator stands at index 4.
  EXPECT_EQ(node->GetFullName().GetUTF16()[4], char16_t(0xE00B));
  EXPECT_EQ(node->GetRootUID(), paragraphs->GetRootHierarchyUID());

  struct Row {
    PMString fullName;
    UID expected;
  };
  // A full name must match from the top down. Main/Body fails because that Body is one group
  // deeper, the name written with slashes fails because a slash is an ordinary character, and an
  // empty name finds nothing.
  for (const Row& row : {Row{Full({"Main", "News", "Body"}), s.body}, Row{Full({"Body"}), s.topBody},
                         Row{Full({"Main", "News"}), s.news}, Row{Full({"Main", "Body"}), kInvalidUID},
                         Row{PMString("Main/News/Body"), kInvalidUID}, Row{PMString(""), kInvalidUID}})
    EXPECT_EQ(paragraphs->FindByFullName(row.fullName), row.expected) << row.fullName.GetUTF8String();
  // Two styles are called Body, and a bare name cannot tell them apart. Use the full name where a
  // particular one is meant.
  EXPECT_EQ(paragraphs->FindStyleByName(PMString("Body")), s.body) << "depth-first: the group Main comes first";
  EXPECT_EQ(paragraphs->FindStyleByName(PMString("News")), kInvalidUID) << "groups are not styles";

  InterfacePtr<IStyleGroupManager> characters = Manager(doc.GetDocument(), true);
  EXPECT_EQ(characters->FindByFullName(Full({"Main", "Emph"})), s.emph);
  InterfacePtr<IStyleGroupHierarchy> charRoot(characters->QueryRootHierarchy());
  // The hierarchy is read before the root style is asked for by itself.
  const UID leader = charRoot->GetChildUID(0);
  EXPECT_EQ(leader, characters->GetRootStyleUID()) << "the no-style style leads the character styles";
  EXPECT_EQ(NameOf(s.db, paragraphs->GetRootStyleUID()), PMString("NormalParagraphStyle"));
  // Both start out invalid, so the checks below also show that the call fills in each of them.
  UID first = kInvalidUID, second = kInvalidUID;
  paragraphs->GetDefaultStyleUIDs(&first, &second);
  EXPECT_EQ(first, paragraphs->GetRootStyleUID());
  EXPECT_EQ(second, first);

  InterfacePtr<IStyleInfo> info(UIDRef(s.db, s.body), IID_ISTYLEINFO);
  EXPECT_EQ(info->GetBasedOn(), s.topBody);
  // The link to Emph made in StyledDocument decides this kind.
  EXPECT_EQ(info->GetStyleKind(), IStyleInfo::kLinkedStyle);
  EXPECT_EQ(info->GetLinkedStyle(), s.emph);
}

TEST_F(StyleCommandsTest, RenameIsUndoneAndStylesSurviveSaveAndReopen) {
  DocBuilder doc;
  StyledDocument s(doc);
  ASSERT_EQ(Rename(s.db, s.topBody, "Text"), kSuccess);
  EXPECT_EQ(NameOf(s.db, s.topBody), PMString("Text"));
  // Undo is asked for per database, and the rename is the command it takes back.
  ASSERT_TRUE(History()->Undo(s.db));
  EXPECT_EQ(NameOf(s.db, s.topBody), PMString("Body"));
  EXPECT_NE(Rename(s.db, Manager(doc.GetDocument(), false)->GetRootHierarchyUID(), "Root"), kSuccess) << "the root is not renamed";
  // The refused rename was expected, so the global error code is put back before saving begins.
  ErrorUtils::PMSetGlobalErrorCode(kSuccess);

  const IDFile file(folder_.Path() / "styles.hsd");
  DocumentManager& documents = host_->GetDocuments();
  ASSERT_EQ(documents.SaveAs(doc.GetDocument(), file), kSuccess);
  // Closing first makes sure that what is read below comes from the file and not from the document
  // still in memory.
  ASSERT_EQ(documents.Close(doc.GetDocument()), kSuccess);
  UIDRef reopened;
  ASSERT_EQ(documents.Open(file, false, &reopened), kSuccess);
  // The old database pointer went with the closed document, so every read from here on uses this
  // one. The UIDs in s are plain numbers that the file preserves, so they can still be compared.
  IDataBase* db = reopened.GetDataBase();
  InterfacePtr<IStyleGroupManager> paragraphs = Manager(reopened, false);
  EXPECT_EQ(paragraphs->FindByFullName(Full({"Main", "News", "Body"})), s.body);
  EXPECT_EQ(InterfacePtr<IStyleInfo>(UIDRef(db, s.body), IID_ISTYLEINFO)->GetBasedOn(), s.topBody);
  EXPECT_EQ(PointSizeOf(db, s.topBody), 11.0);
  EXPECT_EQ(Manager(reopened, true)->FindByFullName(Full({"Main", "Emph"})), s.emph);
}

TEST_F(StyleCommandsTest, LoadingStylesReplacesByFullNameAndAFileThatDoesNotLoadChangesNothing) {
  // The second document: Body (size 14) at the top, a new group Extra with Note based on Body,
  // and a character style Emph in Main.
  const IDFile file(folder_.Path() / "other.hsd");
  {
    // The block ends the builders of the second document before the first one is made. Its UIDs
    // mean nothing in the other document, so only the names can connect the two.
    DocBuilder other;
    StyleBuilder styles(other);
    const UID body = styles.AddStyle(false, kInvalidUID, "Body");
    styles.SetAttribute(body, StyleBuilder::Attribute<ITextAttrRealNumber>(0x1B03, 14.0));
    const UID extra = styles.AddGroup(false, kInvalidUID, "Extra");
    // Note is based on the Body of this document. After loading, that base has to be translated to
    // the Body of the receiving document.
    styles.AddStyle(false, extra, "Note", body);
    styles.AddStyle(true, styles.AddGroup(true, kInvalidUID, "Main"), "Emph");
    ASSERT_EQ(host_->GetDocuments().SaveAs(other.GetDocument(), file), kSuccess);
    ASSERT_EQ(host_->GetDocuments().Close(other.GetDocument()), kSuccess);
  }
  DocBuilder doc;
  StyledDocument s(doc);
  InterfacePtr<IStyleGroupManager> paragraphs = Manager(doc.GetDocument(), false);
  InterfacePtr<IStyleGroupHierarchy> root(paragraphs->QueryRootHierarchy());
  // Counted before any load, as the measure for both outcomes: unchanged after the failures and
  // one more after the success.
  const int32 topLevel = root->GetChildCount();

  // A damaged file and a missing one fail and import nothing.
  const IDFile damaged(folder_.Path() / "damaged.hsd");
  {
    std::ifstream in(file.GetPath(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // An exclusive or with a mask that is not zero changes the byte whatever it was, and the
    // length stays the same, so the file is damaged but not cut short.
    bytes[bytes.size() / 2] ^= 0x5A;
    // The stream is a temporary that closes at the end of the statement, so the whole file is
    // written before it is loaded.
    std::ofstream(damaged.GetPath(), std::ios::binary) << bytes;
  }
  EXPECT_NE(LoadStyles(doc.GetDocument(), damaged), kSuccess);
  EXPECT_NE(LoadStyles(doc.GetDocument(), IDFile(folder_.Path() / "none.hsd")), kSuccess);
  // Both failures were meant to happen. The error code is cleared so that the good load below
  // starts from kSuccess.
  ErrorUtils::PMSetGlobalErrorCode(kSuccess);
  EXPECT_EQ(root->GetChildCount(), topLevel);
  EXPECT_EQ(PointSizeOf(s.db, s.topBody), 11.0);

  ASSERT_EQ(LoadStyles(doc.GetDocument(), file), kSuccess);
  EXPECT_EQ(paragraphs->FindByFullName(Full({"Body"})), s.topBody) << "replaced in place";
  // The size went from 11 to 14 while the UID stayed, so styles based on this one keep their base.
  EXPECT_EQ(PointSizeOf(s.db, s.topBody), 14.0);
  EXPECT_EQ(paragraphs->FindByFullName(Full({"Main", "News", "Body"})), s.body) << "others are kept";
  // Body in News still has no size of its own: loading the other Body does not write into it.
  EXPECT_EQ(PointSizeOf(s.db, s.body), -1);
  const UID note = paragraphs->FindByFullName(Full({"Extra", "Note"}));
  ASSERT_NE(note, kInvalidUID);
  EXPECT_EQ(root->GetChildCount(), topLevel + 1) << "the new group is appended";
  // The base is the Body of this document, found by its name, and not the UID it had in the file.
  EXPECT_EQ(InterfacePtr<IStyleInfo>(UIDRef(s.db, note), IID_ISTYLEINFO)->GetBasedOn(), s.topBody);
  // Emph exists in both documents under the same full name, so it keeps its UID and is not added
  // twice.
  EXPECT_EQ(Manager(doc.GetDocument(), true)->FindByFullName(Full({"Main", "Emph"})), s.emph);
}

}  // namespace
