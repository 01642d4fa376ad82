// Damaged language files and tutorial scripts, through the game's real start-up (the command
// line, the game manager, the first screen): the game plays, and says once what it passed over.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "platform/core/log_capture.h"
#include "sdl_fixture.h"

namespace bivo {
namespace {

using testing::ResourcesFolder;

// Sets an environment variable for the life of the object, then puts the old value back.
class ScopedEnv {
public:
    // The old value is copied before setenv, since the pointer from getenv may not survive a
    // change to the environment. The name is kept only as a pointer, so it must outlive the
    // object; the callers pass string literals.
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        const char* old = std::getenv(name);
        old_ = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        // A variable that was not set is removed again rather than left empty, as getenv tells the
        // two apart.
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    // A copy would put the old value back a second time, perhaps over a newer one.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

std::string ReadShipped(const std::string& name) {
    std::ifstream in(ResourcesFolder() / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The first line loses its separator; the first line is repeated; random bytes.
std::string WithoutFirstSeparator(const std::string& text) {
    // KEY;;;text becomes KEY text. The input must contain the separator, because the rest is taken
    // from three characters past the place found.
    const std::size_t at = text.find(";;;");
    return text.substr(0, at) + " " + text.substr(at + 3);
}
std::string WithRepeatedKey(const std::string& text) {
    // The newline is taken along, so the repeated line stands on its own: lines a, b become a, a,
    // b.
    const std::size_t end = text.find('\n');
    return text.substr(0, end + 1) + text;
}
std::string RandomBytes(std::size_t size) {
    std::string bytes;
    // A xorshift generator with a fixed seed, so each call gives the same sequence and a failure
    // can be repeated; 500 bytes are simply the start of the 3000. The seed must not be zero,
    // because shifts and xors would keep it zero.
    std::uint32_t x = 2463534242u;
    for (std::size_t i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        bytes += static_cast<char>(x & 0xff);
    }
    return bytes;
}

// One start of the game with one resource damaged. The args decide whether the run uses the
// default screen or a board, and logged must be found in exactly one log line.
struct DamagedText {
    const char* name;
    const char* file;      // the resource replaced
    std::string text;      // its damaged content
    const char* language;  // LANGUAGE of the player
    std::vector<std::string> args;
    const char* logged;  // the one line that says what was passed over
};

int RunGame(std::vector<std::string> args) {
    // The program name goes first, as in a real argv. Pointers are taken only after this insert,
    // which may move the strings, and they hold until the call returns because args is not changed
    // again.
    args.insert(args.begin(), "bivo-tents");
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    return RunBivoTents(static_cast<int>(argv.size()), argv.data());
}

TEST(DamagedTextsAtStart, TheGamePlaysWithADamagedLanguageFileOrTutorialScript) {
    // The last argument, 0, keeps a driver already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::string pt = ReadShipped("lang_PT.txt");
    const std::string en = ReadShipped("lang_EN.txt");
    const std::string tutorial = ReadShipped("tutorial_steps.txt");
    const std::vector<std::string> menu = {"--headless", "--frames", "30"};
    const std::vector<std::string> tutorialBoard = {"--headless", "--board", "EASY:1", "--frames",
                                                    "60"};
    const DamagedText cases[] = {
        {"PT: a line without its separator", "lang_PT.txt", WithoutFirstSeparator(pt), "pt", menu,
         "does not read"},
        {"PT: a repeated key", "lang_PT.txt", WithRepeatedKey(pt), "pt", menu, "does not read"},
        {"PT: cut short", "lang_PT.txt", pt.substr(0, pt.size() / 3), "pt", menu,
         "the English texts stand in"},
        {"PT: random bytes", "lang_PT.txt", RandomBytes(3000), "pt", menu, "does not read"},
        {"EN: a line without its separator", "lang_EN.txt", WithoutFirstSeparator(en), "en", menu,
         "does not read"},
        {"EN: random bytes", "lang_EN.txt", RandomBytes(3000), "en", menu, "does not read"},
        {"PT on the tutorial board", "lang_PT.txt", RandomBytes(500), "pt", tutorialBoard,
         "does not read"},
        {"tutorial cut at 700 bytes", "tutorial_steps.txt", tutorial.substr(0, 700), "en",
         tutorialBoard, "Tutorial - script does not read"},
        {"tutorial of random bytes", "tutorial_steps.txt", RandomBytes(1100), "en", tutorialBoard,
         "Tutorial - script does not read"},
    };
    // The process id keeps test processes running side by side out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("bivo_damaged_texts_" + std::to_string(getpid()));
    for (const DamagedText& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from nothing. A link left by the case before would make create_symlink
        // throw, or lead the write of the damaged text into the shipped file.
        std::filesystem::remove_all(folder);
        const std::filesystem::path resources = folder / "resources";
        std::filesystem::create_directories(resources);
        // Every shipped resource as it is (linked), the damaged one written in its place.
        for (const auto& entry : std::filesystem::directory_iterator(ResourcesFolder())) {
            // The damaged file must not be linked, because the stream below would follow the link
            // and overwrite the shipped resource.
            if (entry.path().filename() != c.file) {
                std::filesystem::create_symlink(entry.path(), resources / entry.path().filename());
            }
        }
        // The unnamed stream closes at the end of this statement, so the whole text is written
        // before the game reads it.
        std::ofstream(resources / c.file, std::ios::binary) << c.text;
        ScopedEnv resourcesDir("BIVO_RESOURCES_DIR", resources.string());
        ScopedEnv dataDir("BIVO_DATA_DIR", (folder / "data").string());
        ScopedEnv language("LANGUAGE", c.language);
        // A new capture for each case, so the count below covers this run alone.
        LogCapture log;
        EXPECT_EQ(RunGame(c.args), 0);
        EXPECT_FALSE(log.ContainsSubstring("The game stopped"));
        EXPECT_TRUE(log.ContainsSubstring("without a window"));  // every frame ran
        // Exactly one line: none would mean the damage went unreported, and two that the message
        // was repeated.
        EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(),
                                [&](const std::string& line) {
                                    return line.find(c.logged) != std::string::npos;
                                }),
                  1);
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace bivo
