#pragma once

#include <filesystem>

namespace bivo {

// The app's private writable folder: $BIVO_DATA_DIR, else $XDG_DATA_HOME/bivo-tents, else
// $HOME/.local/share/bivo-tents (empty variables count as unset). With none of them set, the
// folder is "bivo-tents-data" in the working directory. Only resolves the path.
std::filesystem::path ResolveDataFolder();

// Resolves the folder and creates it (with its parents) when missing; a folder that cannot be
// created fails with a StorageError.
std::filesystem::path EnsureDataFolder();

// Creates the given folder when missing; fails with a StorageError naming it.
void EnsureFolderExists(const std::filesystem::path& folder);

}  // namespace bivo
