#pragma once
// A temporary folder for one test, optionally made the user's profile folder ($HOME).

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

/**
    Creates a fresh folder under the system's temporary folder and removes it with everything inside
    on destruction. UseAsHome points $HOME at it; the client configuration is read from $HOME at its
    first use in a case (it is forgotten after every case), so a test does this before that use:
    made with kAsHome, the folder is $HOME from its construction on, before the fixture's members
    that come after it are made. Not copyable.
*/
class TestTemporaryHome
{
public:
    struct AsHome
    {
    };
    static constexpr AsHome kAsHome{};

    explicit TestTemporaryHome(AsHome) : TestTemporaryHome() { UseAsHome(); }

    TestTemporaryHome()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zel-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a temporary folder");
        path_ = pattern;
    }

    ~TestTemporaryHome()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    TestTemporaryHome(const TestTemporaryHome&) = delete;
    TestTemporaryHome& operator=(const TestTemporaryHome&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    void UseAsHome() const { ::setenv("HOME", path_.c_str(), 1); }

    static void WriteFile(const std::filesystem::path& path, const std::string& bytes)
    {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    static std::string ReadFile(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path path_;
};
