/*
 * Writes a batch of texts in two stages: each goes in full to a name ending in ".tmp", and the
 * renames start once the whole batch is written. Both public functions create files through
 * WriteWhole, which turns a failed open, write or close into an exception. PrepareOutputFolder is
 * meant to run first, as WriteFilesWhole does not create the folder.
 */
#include "board_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace bivo {

namespace {

std::filesystem::path TempPathOf(const std::filesystem::path& path) {
    return path.string() + ".tmp";
}

void WriteWhole(const std::filesystem::path& path, const std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        throw std::runtime_error("cannot write '" + path.string() + "': " + std::strerror(errno));
    }
    // A short count means a failed write. The close is checked too, because buffered bytes may
    // reach the disk only then.
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    const int savedErrno = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        throw std::runtime_error("cannot write '" + path.string() +
                                 "': " + std::strerror(written ? errno : savedErrno));
    }
}

}  // namespace

void PrepareOutputFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::exists(folder, ec)) {
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            throw std::runtime_error("cannot create folder '" + folder.string() +
                                     "': " + ec.message());
        }
    } else if (!std::filesystem::is_directory(folder, ec)) {
        throw std::runtime_error("'" + folder.string() + "' is not a folder");
    }
    // Creating a real file tests write access directly, instead of reading it from permission
    // bits.
    const std::filesystem::path probe = folder / ".bivo-boardgen-probe.tmp";
    WriteWhole(probe, "");
    std::filesystem::remove(probe, ec);
}

void WriteFilesWhole(const std::filesystem::path& folder, const std::vector<BivoBoardFile>& files) {
    std::vector<std::filesystem::path> written;
    try {
        for (const auto& file : files) {
            const auto temp = TempPathOf(folder / file.fileName);
            WriteWhole(temp, file.text);
            // Noted only after success, since WriteWhole removes its own partial file.
            written.push_back(temp);
        }
        for (const auto& file : files) {
            const auto target = folder / file.fileName;
            std::error_code ec;
            std::filesystem::rename(TempPathOf(target), target, ec);
            if (ec) {
                throw std::runtime_error("cannot replace '" + target.string() +
                                         "': " + ec.message());
            }
        }
    } catch (...) {
        // Names already renamed no longer exist here, and removing a missing file is no error.
        for (const auto& temp : written) {
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
        }
        throw;
    }
}

}  // namespace bivo
