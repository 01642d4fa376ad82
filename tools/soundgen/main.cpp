// bivo-soundgen: renders the game's five sound clips as 16-bit mono WAV files.
//   bivo-soundgen --out resources/Sounds
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>

#include "clips.h"
#include "wav_writer.h"

int main(int argc, char** argv) {
    CLI::App app{"Renders the game's sound clips to WAV files"};
    std::string outFolder = "resources/Sounds";
    app.add_option("-o,--out", outFolder, "folder the WAV files are written to");
    // On a bad option or --help this macro returns from main with the parser's exit code, so no
    // folder is created.
    CLI11_PARSE(app, argc, argv);

    try {
        // Makes missing parent folders too and accepts an existing one; opening a file for writing
        // would not create them.
        std::filesystem::create_directories(outFolder);
        for (const bivo::soundgen::Clip& clip : bivo::soundgen::RenderAllClips()) {
            const std::filesystem::path path =
                std::filesystem::path(outFolder) / (clip.name + ".wav");
            bivo::soundgen::WriteWav(path, clip.samples);
            std::printf("%s: %.3f s\n", path.string().c_str(),
                        static_cast<double>(clip.samples.size()) / bivo::soundgen::SAMPLE_RATE);
        }
    } catch (const std::exception& e) {
        // Clips written before the failure stay on disk; the rest are skipped.
        std::fprintf(stderr, "bivo-soundgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
