// Scripts reaching a plug-in's script providers through the host: gets and sets of each value
// type, type mismatches, companion properties, the base provider, other request kinds, a provider
// that throws, and the text of a script object.

#include "host/commands/data/IIntData.h"
#include "host/scripting/CScriptProvider.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/framework/PlugIn.h"
#include "host/journal/Journal.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/UtilsBoss.h"
#include "host/plugins/PlugInResources.h"
#include "host/scripting/IScript.h"
#include "host/scripting/IScriptErrorUtils.h"
#include "host/scripting/IScriptRequestData.h"
#include "host/scripting/IScriptTextTarget.h"
#include "host/scripting/Script.h"
#include "host/streams/MemoryXferBytes.h"
#include "host/styles/StyleIDs.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"
#include "host/text/TextIDs.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>

namespace scripttest {
namespace {

using namespace hs;

// The providers choose their branch by these codes, and the journal shows them through
// ScriptIDText, for example 'Vyab' for kInt.
constexpr ScriptID kInt = FourCharCode("Vyab");
constexpr ScriptID kBool = FourCharCode("Vyai");
constexpr ScriptID kString = FourCharCode("Vyaa");
constexpr ScriptID kStream = FourCharCode("Vyat");
constexpr ScriptID kList = FourCharCode("Vytg");
constexpr ScriptID kReplace = FourCharCode("Vyaj");
constexpr ScriptID kEiId = FourCharCode("Vyag");
constexpr ScriptID kEiType = FourCharCode("Vyah");
constexpr ScriptID kUnhandled = FourCharCode("Vyao");
constexpr ScriptID kThrows = FourCharCode("Vyan");
constexpr ScriptID kTextColor = FourCharCode("Vyav");
// Deliberately absent from Resources(), so no provider lists it and a request for it has nobody to
// go to.
constexpr ScriptID kUnlisted = FourCharCode("Vyzz");

// Each provider has a boss and an implementation ID. Resources() joins the two, and the
// registrations further down tie the implementation IDs to the classes.
constexpr ClassID kItemProviderBoss{0x7E1620};
constexpr ClassID kTextProviderBoss{0x7E1621};
constexpr ImplementationID kItemProviderImpl{0x7E1622};
constexpr ImplementationID kTextProviderImpl{0x7E1623};

// What the item provider keeps, per property.
std::map<ScriptID, ScriptData> gStored;

// Answers the value-type properties from gStored (a set of the wrong type returns the reading's
// error unchanged and stores nothing), the re-placement with its companions, throws for kThrows and
// hands kUnhandled to the base.
class ItemProvider final : public CScriptProvider {
public:
  explicit ItemProvider(IPMUnknown* boss) : CScriptProvider(boss) {}

  ErrorCode AccessProperty(IScriptRequestData* request, IScript* object) override {
    const ScriptID property = request->GetPropertyID();
    // Tested before the request kind, so the base class receives this property whatever is being
    // asked.
    if (property == kUnhandled) return CScriptProvider::AccessProperty(request, object);
    if (property == kThrows) throw std::runtime_error("provider failed");
    // Create and delete requests end here with kFailure before any value is read. The test for
    // other request kinds expects exactly this answer.
    if (!request->IsPropertyGet() && !request->IsPropertyPut()) return kFailure;
    if (property == kReplace) return Replace(request);
    if (request->IsPropertyGet()) {
      // operator[] makes an empty ScriptData for a property that was never set, so such a get
      // succeeds with an empty value. The read also leaves an entry in the map, which matters to a
      // test that counts entries.
      request->AppendReturnData(gStored[property]);
      return kSuccess;
    }
    ScriptData value;
    if (ErrorCode read = request->ExtractRequestData(property, value); read != kSuccess) return read;
    // The trial read comes before the store. A value of the wrong type therefore leaves an earlier
    // stored value as it was.
    if (ErrorCode typed = ReadAs(property, value); typed != kSuccess) return typed;
    gStored[property] = value;
    return kSuccess;
  }

private:
  // Reads the value into locals that are thrown away, because just the error code is of interest.
  // The property decides which type is demanded, and whatever is not named in the four tests is
  // read as a stream.
  static ErrorCode ReadAs(ScriptID property, const ScriptData& value) {
    int32 number = 0;
    bool16 flag = kFalse;
    PMString text;
    std::vector<PMString> texts;
    if (property == kInt) return value.GetInt32(&number);
    if (property == kBool) return value.GetBoolean(&flag);
    if (property == kString) return value.GetPMString(text);
    if (property == kList) return value.GetStringList(texts);
    IXferBytes* stream = nullptr;
    const ErrorCode read = value.GetStream(&stream);
    // The stream handed out by GetStream is this method's to delete. If the read failed and left
    // the pointer null, the delete does nothing.
    delete stream;
    return read;
  }

  // The main value must be an Int32, otherwise its error goes back to the script. The companions
  // are optional: with one missing or of another type the set still succeeds, but nothing is
  // journaled. With 12 and 101 the entry reads "re-place with 12 101".
  static ErrorCode Replace(IScriptRequestData* request) {
    ScriptData value;
    int32 number = 0;
    if (ErrorCode read = request->ExtractRequestData(kReplace, value); read != kSuccess) return read;
    if (ErrorCode read = value.GetInt32(&number); read != kSuccess) return read;
    ScriptData id, type;
    int32 eiId = 0, eiType = 0;
    // Presence is checked first, so the results of the two extractions below can be ignored. The
    // type of each companion is tested afterwards by GetInt32.
    if (!request->HasRequestData(kEiId) || !request->HasRequestData(kEiType)) return kSuccess;
    request->ExtractRequestData(kEiId, id);
    request->ExtractRequestData(kEiType, type);
    if (id.GetInt32(&eiId) != kSuccess || type.GetInt32(&eiType) != kSuccess) return kSuccess;
    Journal::Write("test", "re-place with " + std::to_string(eiId) + " " + std::to_string(eiType));
    return kSuccess;
  }
};

// kTextColor on text: get reads the host colour attribute of the text (30614 without one); set
// applies one with the value (30614 without a text target, 30615 when it rejects). kList set:
// anything but a list of two strings is a wrong parameter followed by a missing one.
class TextProvider final : public CScriptProvider {
public:
  explicit TextProvider(IPMUnknown* boss) : CScriptProvider(boss) {}

  ErrorCode AccessProperty(IScriptRequestData* request, IScript* object) override {
    InterfacePtr<IScriptTextTarget> target(object, IID_ISCRIPTTEXTTARGET);
    // Handled before the target is looked at, because checking the list needs no text.
    if (request->GetPropertyID() == kList) return CheckList(request);
    // Two different answers: the object offers no text target at all, or it has one that does not
    // describe valid text, such as a range past the end of the story.
    if (!target) return kScriptNoTargetError;
    if (!target->IsValid()) return kScriptTargetRejectsError;
    if (request->IsPropertyGet()) {
      // A null result means that the text carries no colour attribute. The script then gets an
      // error rather than a made-up default number.
      InterfacePtr<IIntData> color(static_cast<IIntData*>(target->QueryAttribute(kTextAttrColorBoss, IID_ITEXTATTRINT)));
      if (!color) return kScriptNoTargetError;
      request->AppendReturnData(ScriptData::Int32(color->Get()));
      return kSuccess;
    }
    ScriptData value;
    int32 number = 0;
    if (request->ExtractRequestData(kTextColor, value) != kSuccess || value.GetInt32(&number) != kSuccess) return kFailure;
    // The temporary that owns the new attribute lives until the end of this full expression, so
    // the raw pointer is valid during the call.
    return target->ApplyAttribute(TextBuilder::IntAttribute(kTextAttrColorBoss, number).get());
  }

private:
  // Without a value there is one report, of the missing parameter. A value that is no list of two
  // strings causes two reports, wrong and then missing, and the code of the second is returned.
  // The error test reads the journal by index, so this order counts.
  static ErrorCode CheckList(IScriptRequestData* request) {
    InterfacePtr<IScriptErrorUtils> errors(UtilsBoss::QueryUtils<IScriptErrorUtils>());
    ScriptData value;
    std::vector<PMString> items;
    if (request->ExtractRequestData(kList, value) != kSuccess) return errors->ReportMissingParameter(request, kList);
    if (value.GetStringList(items) != kSuccess || items.size() != 2) {
      errors->ReportWrongParameter(request, kList);
      return errors->ReportMissingParameter(request, kList);
    }
    return kSuccess;
  }
};

HS_REGISTER_IMPLEMENTATION(ItemProvider, kItemProviderImpl);
HS_REGISTER_IMPLEMENTATION(TextProvider, kTextProviderImpl);

// Describes the plug-in to the host: two provider bosses, one script element per property code,
// and which kinds of object each provider serves with which elements.
PlugInResources Resources() {
  PlugInResources r;
  r.id = PluginID(0x7E1610);
  r.name = "script test";
  r.bosses = {{kItemProviderBoss, {{IID_ISCRIPTPROVIDER, kItemProviderImpl}}},
              {kTextProviderBoss, {{IID_ISCRIPTPROVIDER, kTextProviderImpl}}}};
  // Element IDs are handed out in sequence. The ten codes of the loop take 0x7E1630 to 0x7E1639,
  // which leaves 0x7E163A for the text colour.
  uint32 next = 0x7E1630;
  std::vector<ScriptElementID> itemElements;
  // The order matters beyond the numbering: itemElements[4], given to the text provider below, is
  // kList because kList is fifth here.
  for (ScriptID code : {kInt, kBool, kString, kStream, kList, kReplace, kEiId, kEiType, kUnhandled, kThrows}) {
    r.scriptElements.push_back({ScriptElementID(next), ScriptIDText(code), code});
    itemElements.push_back(ScriptElementID(next++));
  }
  // next is not advanced after this entry, so ScriptElementID(next) in the provider list still
  // names the text colour.
  r.scriptElements.push_back({ScriptElementID(next), "text colour", kTextColor});
  r.scriptProviders = {
      {kItemProviderBoss, {ScriptObjectKind::kPageItem, ScriptObjectKind::kDocument}, itemElements},
      {kTextProviderBoss, {ScriptObjectKind::kText}, {ScriptElementID(next), itemElements[4]}},
  };
  return r;
}

// Hosts the test plug-in with a document holding one frame. Destruction runs document, host,
// plug-in, resources, so nothing is taken away while a later-declared member still uses it.
class ScriptFixture : public ::testing::Test {
protected:
  ScriptFixture() : resources_(Resources()), plugin_(&resources_) {
    // The map is global and outlives a test, so it is emptied here and again in the destructor.
    // Otherwise a mismatch test could find a value stored by a round trip.
    gStored.clear();
    host_.LoadPlugIn(&plugin_);
    doc_ = std::make_unique<DocBuilder>();
    frame_ = doc_->AddFrame(doc_->GetSpreads().front(), {0, 0, 100, 100});
  }
  ~ScriptFixture() override { gStored.clear(); }

  ScriptObjectRef Item() const { return ScriptObjectRef::Of(ScriptObjectKind::kPageItem, UIDRef(doc_->GetDataBase(), frame_)); }
  std::vector<std::string> Journaled(const char* kind) { return host_.GetJournal().Texts(kind); }

  PlugInResources resources_;
  PlugIn plugin_;
  TestHost host_;
  std::unique_ptr<DocBuilder> doc_;
  UID frame_ = kInvalidUID;
};

// A property and a value of a row.
struct PropertyValue {
  const char* name;
  ScriptID property;
  ScriptData value;
};

// The name becomes part of the test's name, so it has to be unique within its suite and free of
// spaces and punctuation.
std::string RowName(const ::testing::TestParamInfo<PropertyValue>& info) { return info.param.name; }

class ScriptRoundTrip : public ScriptFixture, public ::testing::WithParamInterface<PropertyValue> {};

TEST_P(ScriptRoundTrip, ASetValueIsGotBackUnchanged) {
  const PropertyValue& row = GetParam();
  ASSERT_EQ(Script::Set(Item(), {{row.property, row.value}}).code, kSuccess);
  const ScriptAnswer got = Script::Get(Item(), row.property);
  EXPECT_EQ(got.code, kSuccess);
  EXPECT_EQ(got.value, row.value);
  const std::string object = "page item " + std::to_string(frame_) + " ";
  // The complete list is compared, so one set and one get must leave exactly two entries, each
  // with the type of the value that travelled.
  EXPECT_EQ(Journaled("script"),
            (std::vector<std::string>{object + "set " + ScriptIDText(row.property) + " " + row.value.TypeName() + " result 0",
                                      object + "get " + ScriptIDText(row.property) + " " + row.value.TypeName() + " result 0"}));
}

// The values are chosen to show losses: a negative number, a string with a non-ASCII letter, and
// bytes with zeros at both ends, which would be cut short if they were treated as text.
INSTANTIATE_TEST_SUITE_P(
    Types, ScriptRoundTrip,
    ::testing::Values(PropertyValue{"Int32", kInt, ScriptData::Int32(-42)}, PropertyValue{"Boolean", kBool, ScriptData::Boolean(true)},
                      PropertyValue{"String", kString, ScriptData::String(PMString("Überschrift"))},
                      PropertyValue{"Stream", kStream, ScriptData::Stream(std::vector<uchar>{0, 1, 0xFF, 0x80, 0})},
                      PropertyValue{"ListOfStrings", kList,
                                ScriptData::List({ScriptData::String(PMString("tag")), ScriptData::String(PMString("7"))})}),
    RowName);

class ScriptTypeMismatch : public ScriptFixture, public ::testing::WithParamInterface<PropertyValue> {};

TEST_P(ScriptTypeMismatch, ReturnsTheDataAccessErrorUnchangedAndStoresNothing) {
  EXPECT_EQ(Script::Set(Item(), {{GetParam().property, GetParam().value}}).code, kScriptDataAccessError);
  // count() does not insert, unlike the operator[] used by the provider, so looking does not
  // create the entry whose absence is being tested.
  EXPECT_EQ(gStored.count(GetParam().property), 0u);
}

// No conversion takes place: the string "7" is no Int32, and the Int32 1 is no Boolean. The list
// row is a real list that fails because of its element, and the last row carries an empty value.
INSTANTIATE_TEST_SUITE_P(Types, ScriptTypeMismatch,
                         ::testing::Values(PropertyValue{"StringForInt32", kInt, ScriptData::String(PMString("7"))},
                                           PropertyValue{"Int32ForBoolean", kBool, ScriptData::Int32(1)},
                                           PropertyValue{"BooleanForString", kString, ScriptData::Boolean(false)},
                                           PropertyValue{"StringForStream", kStream, ScriptData::String(PMString("bytes"))},
                                           PropertyValue{"ListWithANumber", kList, ScriptData::List({ScriptData::Int32(1)})},
                                           PropertyValue{"NoValue", kInt, ScriptData()}),
                         RowName);

TEST_F(ScriptFixture, ASetAsksForItsCompanionProperties) {
  // Of the three sets, the first has both companions and is journaled. The second lacks kEiType
  // and succeeds silently. The third has both but a string as main value, so it fails before the
  // companions are looked at.
  EXPECT_EQ(Script::Set(Item(), {{kReplace, ScriptData::Int32(0)}, {kEiId, ScriptData::Int32(12)}, {kEiType, ScriptData::Int32(101)}}).code,
            kSuccess);
  EXPECT_EQ(Script::Set(Item(), {{kReplace, ScriptData::Int32(0)}, {kEiId, ScriptData::Int32(13)}}).code, kSuccess);
  EXPECT_EQ(Script::Set(Item(), {{kReplace, ScriptData::String(PMString("0"))}, {kEiId, ScriptData::Int32(1)}, {kEiType, ScriptData::Int32(1)}}).code,
            kScriptDataAccessError);
  EXPECT_EQ(Journaled("test"), std::vector<std::string>{"re-place with 12 101"}) << "only the request carrying both companions";
}

TEST_F(ScriptFixture, AnUnhandledPropertyFallsBackToTheBaseProvider) {
  EXPECT_EQ(Script::Get(Item(), kUnhandled).code, kFailure);
  EXPECT_TRUE(host_.GetJournal().Contains("script", "base provider answers 'Vyao'"));
}

TEST_F(ScriptFixture, ARequestOfAnotherKindReachesTheProviderAndIsAnsweredOne) {
  // kInt is listed for page items, so the requests do reach ItemProvider and are turned down
  // there. Send passes no value, hence "empty" in the journal.
  for (auto kind : {IScriptRequestData::kCreate, IScriptRequestData::kDelete})
    EXPECT_EQ(Script::Send(Item(), kind, kInt).code, kFailure);
  EXPECT_EQ(Journaled("script"), (std::vector<std::string>{"page item " + std::to_string(frame_) + " create 'Vyab' empty result 1",
                                                           "page item " + std::to_string(frame_) + " delete 'Vyab' empty result 1"}));
}

TEST_F(ScriptFixture, AThrowingProviderIsJournaledAnswersOneAndTheHostGoesOn) {
  EXPECT_EQ(Script::Get(Item(), kThrows).code, kFailure);
  EXPECT_TRUE(host_.GetJournal().Contains("exception", "provider failed"));
  // The same provider is used again after the exception. The set and the get must work as if
  // nothing had happened.
  EXPECT_EQ(Script::Set(Item(), {{kInt, ScriptData::Int32(5)}}).code, kSuccess);
  EXPECT_EQ(Script::Get(Item(), kInt).value, ScriptData::Int32(5));
}

TEST_F(ScriptFixture, APropertyNoProviderListsForTheObjectIsAnsweredOne) {
  EXPECT_EQ(Script::Get(Item(), kUnlisted).code, kFailure);
  // Here the property is listed but the kind of object is not, the reverse of the case above.
  EXPECT_EQ(Script::Get(ScriptObjectRef::Of(ScriptObjectKind::kPage, UIDRef(doc_->GetDataBase(), doc_->GetPages().front())), kInt).code,
            kFailure)
      << "the provider serves page items and documents, not pages";
  // kInt was never set in this test. The get succeeds all the same, because the provider answers
  // with an empty value.
  EXPECT_EQ(Script::Get(ScriptObjectRef::Of(ScriptObjectKind::kDocument, doc_->GetDocument()), kInt).code, kSuccess);
}

TEST_F(ScriptFixture, TheTextOfAScriptObjectAppliesAndReportsAnAttribute) {
  TextBuilder text(*doc_);
  const UID story = text.AddStory("Colour");
  const UIDRef storyRef(doc_->GetDataBase(), story);

  EXPECT_EQ(Script::Get(ScriptObjectRef::Text(storyRef, 1, 3), kTextColor).code, kScriptNoTargetError) << "no colour yet";
  EXPECT_EQ(Script::Set(ScriptObjectRef::Text(storyRef, 1, 3), {{kTextColor, ScriptData::Int32(9)}}).code, kSuccess);
  EXPECT_EQ(Script::Get(ScriptObjectRef::Text(storyRef, 1, 3), kTextColor).value, ScriptData::Int32(9));
  // The caret at 3 takes its attributes from the character at 2, which lies in the range from 1 to
  // 3 coloured above.
  EXPECT_EQ(Script::Get(ScriptObjectRef::Text(storyRef, 3, 3), kTextColor).value, ScriptData::Int32(9))
      << "a caret reads the character before it";
  // "Colour" has 6 characters, so a range ending at 99 is rejected and no attribute is applied.
  EXPECT_EQ(Script::Set(ScriptObjectRef::Text(storyRef, 2, 99), {{kTextColor, ScriptData::Int32(1)}}).code, kScriptTargetRejectsError);
  EXPECT_EQ(Script::Get(ScriptObjectRef::Text(UIDRef(doc_->GetDataBase(), frame_), 0, 0), kTextColor).code, kScriptTargetRejectsError)
      << "a frame is no story";
}

TEST_F(ScriptFixture, TheScriptErrorUtilitiesReportMissingAndWrongParameters) {
  TextBuilder text(*doc_);
  const ScriptObjectRef target = ScriptObjectRef::Text(UIDRef(doc_->GetDataBase(), text.AddStory("x")), 0, 1);
  // A list with one string: the provider reports a wrong parameter first and then a missing one,
  // and the script receives the code of the latter.
  EXPECT_EQ(Script::Set(target, {{kList, ScriptData::List({ScriptData::String(PMString("a"))})}}).code, kScriptMissingParameterError);
  // Sent without a value, so the provider stops at the extraction and makes a single report.
  EXPECT_EQ(Script::Send(target, IScriptRequestData::kSet, kList).code, kScriptMissingParameterError);
  // Entries 0 and 1 come from the first request and entry 3 from the second. Entry 2 is passed
  // over because it is the host's own line on the outcome of the first request.
  EXPECT_EQ(Journaled("script")[0], "error: wrong parameter 'Vytg'");
  EXPECT_EQ(Journaled("script")[1], "error: missing parameter 'Vytg'");
  EXPECT_EQ(Journaled("script")[3], "error: missing parameter 'Vytg'");
}

}  // namespace
}  // namespace scripttest
