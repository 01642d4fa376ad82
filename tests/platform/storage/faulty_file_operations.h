#pragma once

#include <map>
#include <string>

#include "platform/storage/posix_file_operations.h"
#include "platform/storage/storage_error.h"

namespace bivo::testing {

// Real file operations, except that a chosen operation fails with a StorageError (as a full disk
// or a lost permission would) before touching anything. Operations are named as in the
// interface: "WriteAllText", "ReplaceWithBackup", "Move", "Delete", "ReadAllLines", ...
class FaultyFileOperations : public FileOperations {
public:
    // The operation fails on every call from its `fromCall`-th on (1 = the next call).
    void FailFrom(const std::string& operation, int fromCall = 1,
                  std::string text = "No space left on device") {
        failures_[operation] = Failure{calls_[operation] + fromCall, std::move(text)};
    }
    // Only the `call`-th call from now fails (1 = the next call).
    void FailOnce(const std::string& operation, int call = 1,
                  std::string text = "Input/output error") {
        const int at = calls_[operation] + call;
        failures_[operation] = Failure{at, std::move(text), at};
    }
    // WriteAllText fails as on a full disk: the file is created (empty) before the failure.
    void FailWritesAsFullDisk() {
        FailFrom("WriteAllText");
        fullDisk_ = true;
    }
    // From now on only operations on paths whose file name starts with `prefix` fail
    // ("save_finished" fails the finished file and its companions, nothing else).
    void OnlyFilesStartingWith(std::string prefix) { pathPrefix_ = std::move(prefix); }
    void Heal() {
        failures_.clear();
        pathPrefix_.clear();
        fullDisk_ = false;
    }
    int Calls(const std::string& operation) const {
        const auto it = calls_.find(operation);
        return it == calls_.end() ? 0 : it->second;
    }

    bool Exists(const std::filesystem::path& path) override {
        Check("Exists", path);
        return real_.Exists(path);
    }
    std::string ReadAllText(const std::filesystem::path& path) override {
        Check("ReadAllText", path);
        return real_.ReadAllText(path);
    }
    std::vector<std::string> ReadAllLines(const std::filesystem::path& path) override {
        Check("ReadAllLines", path);
        return real_.ReadAllLines(path);
    }
    void WriteAllText(const std::filesystem::path& path, std::string_view text) override {
        if (fullDisk_) {
            real_.WriteAllText(path, "");
        }
        Check("WriteAllText", path);
        real_.WriteAllText(path, text);
    }
    void Delete(const std::filesystem::path& path) override {
        Check("Delete", path);
        real_.Delete(path);
    }
    void Move(const std::filesystem::path& from, const std::filesystem::path& to) override {
        Check("Move", from);
        real_.Move(from, to);
    }
    void ReplaceWithBackup(const std::filesystem::path& source,
                           const std::filesystem::path& destination,
                           const std::filesystem::path& backup) override {
        Check("ReplaceWithBackup", source);
        real_.ReplaceWithBackup(source, destination, backup);
    }

private:
    struct Failure {
        int fromCall;
        std::string text;
        int untilCall = 0;  // 0: every later call fails too
    };
    void Check(const std::string& operation, const std::filesystem::path& path) {
        const int call = ++calls_[operation];
        const auto it = failures_.find(operation);
        if (!pathPrefix_.empty() && path.filename().string().rfind(pathPrefix_, 0) != 0) {
            return;
        }
        if (it != failures_.end() && call >= it->second.fromCall &&
            (it->second.untilCall == 0 || call <= it->second.untilCall)) {
            throw StorageError(it->second.text + " (" + operation + " " + path.string() + ")");
        }
    }

    PosixFileOperations real_;
    std::map<std::string, int> calls_;
    std::map<std::string, Failure> failures_;
    bool fullDisk_ = false;
    std::string pathPrefix_;
};

}  // namespace bivo::testing
