#pragma once
// A fresh temporary folder for one test, removed with everything in it.
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace test {

class TestFolder {
public:
    TestFolder();
    ~TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

    void Write(std::string_view name, std::string_view contents) const;
    std::string Read(std::string_view name) const;
    bool Holds(std::string_view name) const;

private:
    std::filesystem::path path_;
};

// Makes the folder the current directory while it lives.
class InFolder {
public:
    explicit InFolder(const std::filesystem::path& folder);
    ~InFolder();
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    std::filesystem::path previous_;
};

}  // namespace test
