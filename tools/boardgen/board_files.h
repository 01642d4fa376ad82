#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace bivo {

// Makes the folder if needed and checks that a file can be created in it; fails with a
// std::runtime_error naming the folder and the reason.
void PrepareOutputFolder(const std::filesystem::path& folder);

// One board list to write: file name and its whole text.
struct BivoBoardFile {
    std::string fileName;
    std::string text;
};

// Writes every file whole under a temporary name beside it and, once all of them are written,
// renames them into place: a failure leaves no half-written list behind (and removes the
// temporary files). Fails with a std::runtime_error naming the file.
void WriteFilesWhole(const std::filesystem::path& folder, const std::vector<BivoBoardFile>& files);

}  // namespace bivo
