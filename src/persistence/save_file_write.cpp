/*
 * Saves text by writing a temporary file in full and only then putting it in the main file's
 * place, so a failed write leaves the last good save alone. When a main file exists, it is handed
 * over to become the previous one; a first save is a plain move.
 */
#include "persistence/save_file_write.h"

#include <exception>

#include "model/util.h"
#include "platform/storage/data_folder.h"

namespace bivo {

BivoSaveFilePaths BivoSaveFilePaths::InFolder(const std::filesystem::path& folder,
                                              const std::string& base) {
    const auto path = [&](SaveFileType type) {
        return folder / (base + BivoUtil::GetFilenameSuffix(type) + ".txt");
    };
    return {path(SaveFileType::MAIN_FILE), path(SaveFileType::TEMP_WRITE),
            path(SaveFileType::PREV_FILE)};
}

void WriteSaveFileWithBackup(FileOperations& files, const std::filesystem::path& folder,
                             const BivoSaveFilePaths& paths, const std::string& text) {
    try {
        EnsureFolderExists(folder);  // the folder may have been removed meanwhile
        if (files.Exists(paths.temp)) {
            // A leftover from an interrupted save is cleared before writing.
            files.Delete(paths.temp);
        }
        files.WriteAllText(paths.temp, text);
        if (files.Exists(paths.main)) {
            files.ReplaceWithBackup(paths.temp, paths.main, paths.prev);
        } else {
            files.Move(paths.temp, paths.main);
        }
    } catch (const std::exception&) {
        // A full disk leaves the temporary file behind, empty or half written: remove it.
        try {
            if (files.Exists(paths.temp)) {
                files.Delete(paths.temp);
            }
        } catch (const std::exception&) {
        }
        // The caller gets the original error; a failure during the cleanup is swallowed so that it
        // cannot replace it.
        throw;
    }
}

}  // namespace bivo
