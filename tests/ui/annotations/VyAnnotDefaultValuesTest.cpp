// The defaults of new shapes: both forms of a colour, saving through the session's preferences and
// loading them into a new instance.

#include "AnnotTestHost.h"

#include "InDesignModel/Interfaces/IVyKelPreferences.h"
#include "host/runtime/Host.h"
#include "ui/annotations/VyAnnotDefaultValues.h"
#include "ui/annotations/VyAnnotDefaultValuesInDesignImpl.h"

#include <gmock/gmock.h>

namespace annottest
{
namespace
{

using ::testing::HasSubstr;

// Counts the journal's "command" entries that start with "begin " and contain 0xC1A44; other
// entries of the same command are left out. The tests clear the journal first, so that earlier
// commands do not add to the count.
std::size_t CommandsRun(hs::Journal& journal)
{
    std::size_t count = 0;
    // rfind from position 0 can match only at the start of the text, which makes it a prefix test.
    for (const std::string& text : journal.Texts("command"))
        if (text.rfind("begin ", 0) == 0 && text.find("0xC1A44") != std::string::npos)
            ++count;
    return count;
}

struct PackRow
{
    VyAnnotColour colour;
    std::uint32_t packed;
};

class DefaultColourPackingTest : public ::testing::TestWithParam<PackRow>
{
};

// Needs no host: without a back end, and with saving off, the values live in the object alone.
TEST_P(DefaultColourPackingTest, ComponentsTruncateToChannels)
{
    VyAnnotDefaultValues values(nullptr);
    values.SetLineColour(GetParam().colour, false);
    EXPECT_EQ(values.GetLineColourPacked(), GetParam().packed);
}

INSTANTIATE_TEST_SUITE_P(Colours, DefaultColourPackingTest,
                         ::testing::Values(PackRow{{0.999, 0, 0, 1}, 0xFFFE0000u},
                                           PackRow{{1, 1, 1, 1}, 0xFFFFFFFFu},
                                           PackRow{{0, 0.5, 0.25, 0}, 0x00007F3Fu},
                                           PackRow{{0.00392, 0.00393, 0, 1}, 0xFF000100u}));

TEST(VyAnnotDefaultValuesTest, PackedChannelsUnpackOverTwoHundredFiftyFive)
{
    VyAnnotDefaultValues values(nullptr);
    values.SetBackgroundColour(0x80FF0000u, false);
    EXPECT_DOUBLE_EQ(values.GetBackgroundColour().red, 1);
    EXPECT_DOUBLE_EQ(values.GetBackgroundColour().green, 0);
    EXPECT_DOUBLE_EQ(values.GetBackgroundColour().blue, 0);
    EXPECT_DOUBLE_EQ(values.GetBackgroundColour().alpha, 128.0 / 255);
    // The round trip must give 0x80 again, although truncation would turn a product just below 128
    // into 0x7F.
    EXPECT_EQ(values.GetBackgroundColourPacked(), 0x80FF0000u);
}

// With no back end to load from, the built-in values show: opaque black for line and text, opaque
// white for the background.
TEST(VyAnnotDefaultValuesTest, BuiltInValuesWithoutABackEnd)
{
    VyAnnotDefaultValues values(nullptr);
    EXPECT_EQ(values.GetLineWidth(), 1.0);
    EXPECT_EQ(values.GetFontSize(), 12.0);
    EXPECT_EQ(values.GetLineColourPacked(), 0xFF000000u);
    EXPECT_EQ(values.GetBackgroundColourPacked(), 0xFFFFFFFFu);
    EXPECT_EQ(values.GetTextColourPacked(), 0xFF000000u);
    EXPECT_EQ(values.GetTextColour().alpha, 1.0);
}

// Uses the model plug-in because these tests need IVyKelPreferences on the workspace, which the
// set-up with fakes does not install.
class VyAnnotDefaultValuesSessionTest : public AnnotTestHost
{
protected:
    VyAnnotDefaultValuesSessionTest() : AnnotTestHost(true) {}

    hs::InterfacePtr<IVyKelPreferences> Session()
    {
        return hs::InterfacePtr<IVyKelPreferences>(hs::Host::Get()->GetWorkspaceRef(), IVyKelPreferences::kDefaultIID);
    }
};

TEST_F(VyAnnotDefaultValuesSessionTest, SettersSaveOnlyWhenAskedAndANewInstanceLoadsTheSavedValues)
{
    VyAnnotDefaultValues values(std::make_unique<VyAnnotDefaultValuesInDesignImpl>());
    Journal().Clear();
    values.SetLineWidth(3, false);
    values.SetFontSize(20, false);
    values.SetLineColour(0xFF102030u, false);
    values.SetBackgroundColour(VyAnnotColour{0.5, 0.25, 1, 1}, false);
    EXPECT_EQ(CommandsRun(Journal()), 0u);
    EXPECT_EQ(Session()->GetAnnotDefaultValue1(), 1.0) << "nothing saved yet";

    // The one save also carries the four values held back above, in a single command rather than
    // one for each setter.
    values.SetTextColour(0x80FF0000u, true);
    EXPECT_EQ(CommandsRun(Journal()), 1u);
    const hs::InterfacePtr<IVyKelPreferences> session = Session();
    EXPECT_EQ(session->GetAnnotDefaultValue1(), 3);
    EXPECT_EQ(session->GetAnnotDefaultValue2(), 20);
    VyAnnotColour colour;
    session->GetAnnotDefaultColour1(colour.red, colour.green, colour.blue, colour.alpha);
    // Compared in packed form, as the channels were set from bytes and are fractions such as
    // 16/255.
    EXPECT_EQ(VyAnnotDefaultValues::Pack(colour), 0xFF102030u);
    session->GetAnnotDefaultColour2(colour.red, colour.green, colour.blue, colour.alpha);
    // Components are saved as given. Had they passed through the packed form, 0.5 would come back
    // as 127/255, about 0.498.
    EXPECT_EQ(colour.red, 0.5);
    EXPECT_EQ(colour.green, 0.25);
    session->GetAnnotDefaultColour3(colour.red, colour.green, colour.blue, colour.alpha);
    EXPECT_DOUBLE_EQ(colour.alpha, 128.0 / 255);

    const VyAnnotDefaultValues loaded(std::make_unique<VyAnnotDefaultValuesInDesignImpl>());
    EXPECT_EQ(loaded.GetLineWidth(), 3);
    EXPECT_EQ(loaded.GetFontSize(), 20);
    EXPECT_EQ(loaded.GetLineColourPacked(), 0xFF102030u);
    // Both sides truncate the same components: 0.5, 0.25, 1 and alpha 1 pack to 0xFF7F3FFF.
    EXPECT_EQ(loaded.GetBackgroundColourPacked(), values.GetBackgroundColourPacked());
    EXPECT_EQ(loaded.GetTextColourPacked(), 0x80FF0000u);
}

class VyAnnotDefaultValuesWithoutModelTest : public AnnotTestHost
{
protected:
    VyAnnotDefaultValuesWithoutModelTest() : AnnotTestHost(false) {}
};

TEST_F(VyAnnotDefaultValuesWithoutModelTest, WithoutPreferencesNothingLoadsAndSavingStoresNothing)
{
    VyAnnotDefaultValues values(std::make_unique<VyAnnotDefaultValuesInDesignImpl>());
    EXPECT_EQ(values.GetLineWidth(), 1.0);
    EXPECT_EQ(values.GetFontSize(), 12.0);
    Journal().Clear();
    // A save without preferences must neither fail nor run a command, while the new width still
    // holds in this instance.
    values.SetLineWidth(4, true);
    EXPECT_EQ(values.GetLineWidth(), 4);
    EXPECT_EQ(CommandsRun(Journal()), 0u);
}

} // namespace
} // namespace annottest
