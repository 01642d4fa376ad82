#pragma once

#include <filesystem>
#include <functional>

namespace bivo {

// The app's private writable folder, the first of: $BIVO_DATA_DIR; $XDG_DATA_HOME/bivo-tents;
// $HOME/.local/share/bivo-tents (empty variables count as unset); the platform's preferences
// folder (SetPlatformDataFolderSource: the SDL backend hands SDL's preferences path in); the home
// folder of the user's account (the password database) + /.local/share/bivo-tents. Never a folder
// relative to the working directory: with none of them known the path is empty. Only resolves
// the path.
std::filesystem::path ResolveDataFolder();

// Where the platform keeps app data (an empty path: nowhere), asked only when no variable names a
// folder (asking may create the folder). An empty function forgets the source.
void SetPlatformDataFolderSource(std::function<std::filesystem::path()> source);

// Resolves the folder and creates it (with its parents) when missing; no known folder, or one
// that cannot be created, fails with a StorageError.
std::filesystem::path EnsureDataFolder();

// Creates the given folder when missing; fails with a StorageError naming it.
void EnsureFolderExists(const std::filesystem::path& folder);

// Called after every completed change in the data folder (a file written into place or removed, a
// setting committed). On the desktop the files are lasting already and nobody listens; the browser
// build copies the folder to its lasting storage from here. One listener; empty clears it.
void SetDataFolderChangedListener(std::function<void()> listener);
void NotifyDataFolderChanged();

}  // namespace bivo
