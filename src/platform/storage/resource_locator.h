#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace bivo {

// Reads the game's text resources (board lists, translations, the tutorial script) by name.
class TextResourceSource {
public:
    virtual ~TextResourceSource() = default;
    // The text of the named resource ("boards_easy"), or none when there is no such resource.
    // A resource that exists but cannot be read fails with a StorageError.
    virtual std::optional<std::string> LoadTextResource(std::string_view name) const = 0;
    // Where the named text resource was looked for, for error texts; the name by default.
    virtual std::string DescribeResource(std::string_view name) const { return std::string(name); }
};

// Finds the resources folder and the files in it. A text resource named N is the file N + ".txt";
// other resources are addressed by their relative path ("Sounds/button_press.wav").
//
// The folder is, in this order: $BIVO_RESOURCES_DIR (when set and not empty); the installed
// resources folder found from the running executable's folder (../share/bivo-tents with the
// usual install folders), so a game moved with its whole prefix still finds them; the folder
// named in BUILD_FOLDER_FILE at the top of the build folder the program was built in (the source
// tree's resources/, for a program run from its build folder); else resources/ in the current
// folder.
class ResourceLocator : public TextResourceSource {
public:
    // Written by the build at the top of each build folder: the source tree's resources folder.
    static constexpr const char* BUILD_FOLDER_FILE = "bivo-source-resources.txt";

    // Uses FindResourcesFolder().
    ResourceLocator();
    explicit ResourceLocator(std::filesystem::path folder);

    static std::filesystem::path FindResourcesFolder();
    // The installed resources folder relative to the installed executable's folder, as the build
    // was configured ("../share/bivo-tents" by default).
    static std::filesystem::path InstalledFolderFromExecutable();
    // The same search with the executable's folder given (an empty path skips that step).
    static std::filesystem::path FindResourcesFolderFrom(const std::filesystem::path& exeFolder);

    const std::filesystem::path& Folder() const { return folder_; }

    // The full path of a resource given by its path relative to the folder.
    std::filesystem::path ResolvePath(std::string_view relativePath) const;

    // Whether the resource file exists.
    bool Exists(std::string_view relativePath) const;

    std::optional<std::string> LoadTextResource(std::string_view name) const override;
    // "boards_easy (looked for /path/to/resources/boards_easy.txt)".
    std::string DescribeResource(std::string_view name) const override;

private:
    std::filesystem::path folder_;
};

// Text resources held in memory: tests and benchmarks hand texts in without files.
class InMemoryTextResources : public TextResourceSource {
public:
    void Set(std::string name, std::string text) { texts_[std::move(name)] = std::move(text); }
    void Remove(const std::string& name) { texts_.erase(name); }
    std::optional<std::string> LoadTextResource(std::string_view name) const override;

private:
    std::map<std::string, std::string, std::less<>> texts_;
};

}  // namespace bivo
