#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace bivo {

// The file operations the game performs in its data folder. Every failure is thrown as a
// StorageError whose text names the operation, the path and the system's reason; callers catch it
// and report it. The interface exists so that tests can make any single operation fail.
class FileOperations {
public:
    virtual ~FileOperations() = default;

    virtual bool Exists(const std::filesystem::path& path) = 0;

    // The whole file as bytes.
    virtual std::string ReadAllText(const std::filesystem::path& path) = 0;

    // The file split into lines on "\n"; a "\r" before it is dropped (CR LF and LF files read the
    // same), a lone "\r" also ends a line, and a final line ending adds no empty line.
    virtual std::vector<std::string> ReadAllLines(const std::filesystem::path& path) = 0;

    // Creates or truncates the file, writes the text and flushes it to the disk (fsync) before
    // returning, so that a later rename publishes complete contents.
    virtual void WriteAllText(const std::filesystem::path& path, std::string_view text) = 0;

    // Removes the file; a file that does not exist is not an error.
    virtual void Delete(const std::filesystem::path& path) = 0;

    // Renames the file in one step (an existing destination is replaced) and flushes the folder.
    virtual void Move(const std::filesystem::path& from, const std::filesystem::path& to) = 0;

    // Puts `source` in the place of `destination` and keeps the former destination as `backup`
    // (an older backup is replaced). At no moment is there no `destination`: it is either the old
    // or the new complete file. When `destination` does not exist this is a plain move.
    virtual void ReplaceWithBackup(const std::filesystem::path& source,
                                   const std::filesystem::path& destination,
                                   const std::filesystem::path& backup) = 0;
};

// Splits a text into lines exactly as ReadAllLines does.
std::vector<std::string> SplitTextLines(std::string_view text);

}  // namespace bivo
