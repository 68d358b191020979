#pragma once
// The asset-store library's tests against the simulated content server: a logged-in user, the
// privileges the test grants, the file types and stages the server answers, and image files.

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "FakeLoginData.h"
#include "InDesignModel/Interfaces/IZelPrivileges.h"
#include "WorkspaceFake.h"
#include "common/ImageLibraryTestEnvironment.h"
#include "common/gsloader.h"
#include "host/framework/CPMUnknown.h"
#include "host/testing/TestHost.h"
#include "session/ConfigCacheTestSupport.h"
#include "session/ZelLoginData.h"

namespace dam_test {

namespace fs = std::filesystem;
using config_cache_test::B;
using config_cache_test::I;
using config_cache_test::ListAnswer;
using config_cache_test::S;
using config_cache_test::ValueRow;

constexpr int kImportBinaries = 80;
constexpr int kGetFileTypes = 89;
constexpr int kGetBinaryInfo = 91;
constexpr int kGetBinaryStages = 297;
constexpr int kInfoBinariesFields = 20;

// The file types the server lists (fields 10 and 11 of SDInfoBinaries rows).
constexpr int kImages = 7;
constexpr int kVideos = 8;
// The stages of each type; the second of each is the default one.
constexpr int kImageNew = 71;
constexpr int kImageDone = 72;
constexpr int kVideoNew = 81;
constexpr int kVideoDone = 82;

// The privileges the fake grants (general ones: unit 0, scope 0).
inline std::set<int> grantedPrivileges;

class DamFakePrivileges final : public hs::CPMUnknown<IZelPrivileges>
{
public:
    explicit DamFakePrivileges(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    void LoadPrivileges() override {}
    bool HasObjectPrivilege(hs::int32, hs::int32, hs::int32, hs::int32) const override { return false; }
    bool HasPrivilege(hs::int32 privilegeId, hs::int32 configUnitId, hs::int32 scopeId) const override
    {
        return configUnitId == 0 && scopeId == 0 && grantedPrivileges.count(privilegeId) > 0;
    }
};

using DamImageLibrary = ImageLibraryTestEnvironment;

/// The server runs, user "ana" (27) is logged in with privilege 1129, and the server lists two file
/// types with two stages each. Each test case runs in its own process.
class DamServerTest : public config_cache_test::ConfigCacheTest
{
protected:
    void SetUp() override
    {
        ConfigCacheTest::SetUp();
        DamImageLibrary::Use();
        grantedPrivileges = {1129};
        ASSERT_NE(InstallWorkspaceFake<DamFakePrivileges>(), nullptr);
        FakeLoginData* login = InstallWorkspaceFake<FakeLoginData>();
        ASSERT_NE(login, nullptr);
        login->loginName = L"ana";
        login->userId = 27;
        ZelLoginData::GetInstance().Attach();
        files_ = home_.Path() / "files";
        fs::create_directories(files_);

        server_.SetAnswer(kGetFileTypes, ListAnswer({FileTypeRow(kImages, L"Images"), FileTypeRow(kVideos, L"Videos")}));
        server_.SetScript(kGetBinaryStages, [](const SimRequest& request) {
            return request.IntParam(0) == kVideos ? StagesOf(kVideoNew, kVideoDone) : StagesOf(kImageNew, kImageDone);
        });
    }

    void TearDown() override
    {
        ZelLoginData::GetInstance().Detach();
        ConfigCacheTest::TearDown();
    }

    static SimValue FileTypeRow(int id, std::wstring name)
    {
        std::vector<SimValue> row(kInfoBinariesFields, SimValue::Empty());
        row[10] = I(id);
        row[11] = S(std::move(name));
        return ValueRow(std::move(row));
    }

    static SimAnswer StagesOf(int first, int second)
    {
        return ListAnswer({ValueRow({I(first), S(L"new " + std::to_wstring(first)), I(0), I(0), I(0), B(false), B(false)}),
                           ValueRow({I(second), S(L"done " + std::to_wstring(second)), I(0), I(0), I(0), B(false), B(true)})});
    }

    /// The import's answer: data slot 1 lists the asset's row with the id.
    static SimAnswer ImportedAs(int id)
    {
        std::vector<SimValue> row(kInfoBinariesFields, SimValue::Empty());
        row[0] = I(id);
        return SimAnswer::Data({SimValue::Empty(), SimValue::Array({ValueRow(std::move(row))})});
    }

    /// A square PNG of one colour in the test's files folder.
    fs::path WritePng(const std::string& name, int size, juce::Colour colour = juce::Colours::teal)
    {
        const fs::path path = files_ / name;
        juce::Image image(juce::Image::RGB, size, size, true);
        image.clear(image.getBounds(), colour);
        juce::File file(juce::String(path.string()));
        file.deleteFile();
        juce::FileOutputStream stream(file);
        EXPECT_TRUE(stream.openedOk());
        EXPECT_TRUE(juce::PNGImageFormat().writeImageToStream(image, stream));
        return path;
    }

    fs::path WriteText(const std::string& name, const std::string& bytes)
    {
        const fs::path path = files_ / name;
        TestTemporaryHome::WriteFile(path, bytes);
        return path;
    }

    std::vector<SimRequest> Sent(int code) { return config_cache_test::RequestsFor(server_, code); }

    /// The one asset record of an import request (parameter 0's first row).
    static const SimValue& RecordOf(const SimRequest& request)
    {
        return request.params->items.at(0).items.at(0);
    }

    hs::TestHost host_;
    fs::path files_;
};

/// The component of the type and component name below the root (depth first); null when none.
template <typename T>
T* FindChildNamed(juce::Component& root, const juce::String& name)
{
    for (juce::Component* child : root.getChildren()) {
        if (T* found = dynamic_cast<T*>(child); found != nullptr && child->getName() == name)
            return found;
        if (T* found = FindChildNamed<T>(*child, name))
            return found;
    }
    return nullptr;
}

/// As FindChildNamed; a missing component throws (the test fails).
template <typename T>
T& ChildNamed(juce::Component& root, const juce::String& name)
{
    if (T* found = FindChildNamed<T>(root, name))
        return *found;
    throw std::out_of_range(("no component " + name).toStdString());
}

/// The size of a PNG held in memory; 0 x 0 when it does not decode.
inline juce::Rectangle<int> DecodedSize(const std::string& bytes)
{
    const juce::Image image = juce::ImageFileFormat::loadFrom(bytes.data(), bytes.size());
    return image.isValid() ? image.getBounds() : juce::Rectangle<int>();
}

} // namespace dam_test
