// The game's command line: the input is the list of arguments, one per line, given to the game
// after "--headless" (no window), with the shipped resources and an empty data folder. Whatever
// the arguments, the game either refuses them (exit code 2 with its message) or runs its frames
// (0); exit code 1 is "The game stopped" with an error the game did not catch, a finding.
// Runs of more than 48 frames are left out so that every input stays quick.
#include <unistd.h>

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_main.h"
#include "fuzz_support.h"

using namespace bivo;

namespace {

// The number of frames an argument list asks for; 0 when it names none or not a number.
long FramesAskedFor(const std::vector<std::string>& args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view value;
        if (args[i] == "--frames" && i + 1 < args.size()) {
            value = args[i + 1];
        } else if (args[i].rfind("--frames=", 0) == 0) {
            value = std::string_view(args[i]).substr(9);
        } else {
            continue;
        }
        long frames = 0;
        std::from_chars(value.data(), value.data() + value.size(), frames);
        if (frames > 0) {
            return frames;
        }
    }
    return 0;
}

const std::filesystem::path& DataFolder() {
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() /
                    ("bivo-fuzz-command-line-" + std::to_string(::getpid()));
        setenv("BIVO_DATA_DIR", path.c_str(), 1);
        setenv("BIVO_RESOURCES_DIR", fuzz::ShippedResources().Folder().c_str(), 1);
        // The command line's own help and error texts would fill the fuzzer's output.
        static std::stringstream sink;
        std::cout.rdbuf(sink.rdbuf());
        std::cerr.rdbuf(sink.rdbuf());
        return path;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLogs();
    const std::filesystem::path& folder = DataFolder();
    std::vector<std::string> args = {"bivo-tents", "--headless"};
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    while (!rest.empty() && args.size() < 16) {
        const std::size_t end = rest.find('\n');
        args.emplace_back(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    if (FramesAskedFor(args) > 48) {
        return 0;
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder, ignored);

    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    fuzz::LastLoggedError().clear();
    const int code = RunBivoTents(static_cast<int>(args.size()), argv.data());
    if (code == 1) {
        fuzz::Finding("the command line", fuzz::LastLoggedError());
    }
    return 0;
}
