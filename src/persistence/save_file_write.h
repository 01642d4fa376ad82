#pragma once

#include <filesystem>
#include <string>

#include "platform/storage/file_operations.h"

namespace bivo {

// The names of one save file: "<base>.txt", "<base>_temp.txt", "<base>_prev.txt".
struct BivoSaveFilePaths {
    std::filesystem::path main;
    std::filesystem::path temp;
    std::filesystem::path prev;

    static BivoSaveFilePaths InFolder(const std::filesystem::path& folder, const std::string& base);
};

// The crash-safe write every save file goes through: the text is written whole to the temporary
// file and flushed, then put in place of the main file in one step, the former main file becoming
// the backup. A failure is thrown (StorageError) after the temporary file was removed; the main
// file and the backup are then untouched.
void WriteSaveFileWithBackup(FileOperations& files, const std::filesystem::path& folder,
                             const BivoSaveFilePaths& paths, const std::string& text);

}  // namespace bivo
