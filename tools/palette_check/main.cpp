// bivo-palette-check: what the board's palettes look like to every player.
//
//   bivo-palette-check contrast            contrast ratio of every count and label, per palette
//   bivo-palette-check distinct            how far apart the states stay for each kind of vision
//   bivo-palette-check simulate A.png ...  writes A_protanopia.png, A_deuteranopia.png and
//                                          A_tritanopia.png beside each picture (or in --out)
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>

#include "platform/render/color_vision.h"
#include "services/board_palette.h"

namespace {

using namespace bivo;

// Lowest contrast ratio that WCAG level AA accepts for text of normal size.
constexpr float AA_TEXT = 4.5f;

// Channels are clamped to 0..1 and rounded to the nearest byte: 0.5 becomes 127.5, then 128,
// written as 80.
std::string Hex(Color c) {
    auto byte = [](float v) {
        return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    return fmt::format("#{:02x}{:02x}{:02x}", byte(c.r), byte(c.g), byte(c.b));
}

// Prints one Markdown table per palette and returns the number of rows below the limit, summed
// over all palettes. main decides whether that count is a failure.
int PrintContrast() {
    int failures = 0;
    for (BivoPaletteType type : BivoPaletteTypeMethods::enumTypesArray) {
        fmt::print(
            "\n{}\n\n| text | colour | background | ratio | AA (4.5) |\n|---|---|---|---|---|\n",
            BivoPaletteTypeMethods::GetStringOfType(type));
        for (const BivoPaletteContrast& row : ListBoardTextContrasts(GetBoardPalette(type))) {
            // Compares the unrounded ratio, so a row at 4.46 prints as 4.5 and still says "no".
            const bool pass = row.ratio >= AA_TEXT;
            failures += pass ? 0 : 1;
            fmt::print("| {} | {} | {} | {:.1f} | {} |\n", row.what, Hex(row.text),
                       Hex(row.background), row.ratio, pass ? "yes" : "no");
        }
    }
    return failures;
}

// Prints one Markdown row per palette and group, each cell holding the two states that are hardest
// to tell apart and their distance. States are compared only within their own group.
void PrintDistinct() {
    fmt::print("| palette | group | normal | protanopia | deuteranopia | tritanopia |\n");
    fmt::print("|---|---|---|---|---|---|\n");
    for (BivoPaletteType type : BivoPaletteTypeMethods::enumTypesArray) {
        const std::vector<BivoPaletteState> states = ListBoardStateColors(GetBoardPalette(type));
        std::vector<std::string_view> groups;
        for (const BivoPaletteState& s : states) {
            // The search keeps each group once, in order of first appearance, which fixes the
            // order of the rows.
            if (std::find(groups.begin(), groups.end(), s.group) == groups.end()) {
                groups.push_back(s.group);
            }
        }
        for (std::string_view group : groups) {
            // The closest pair of the group, for plain vision and each deficiency.
            auto closest = [&](auto see) {
                // Starts above any distance expected, so the first pair is taken. A group with a
                // single state has no pair and leaves its cell empty.
                float best = 1e9f;
                std::string pair;
                for (std::size_t i = 0; i < states.size(); ++i) {
                    // Starting at i + 1 visits each pair once and never compares a state with
                    // itself.
                    for (std::size_t j = i + 1; j < states.size(); ++j) {
                        if (states[i].group != group || states[j].group != group) {
                            continue;
                        }
                        // Both colours pass through the given kind of vision before the distance
                        // is measured, so the closest pair can differ from column to column.
                        const float d =
                            PerceptualDistance(see(states[i].color), see(states[j].color));
                        // On a tie the pair found first stays.
                        if (d < best) {
                            best = d;
                            pair = fmt::format("{:.0f} ({}/{})", d, states[i].what, states[j].what);
                        }
                    }
                }
                return pair;
            };
            // Plain vision uses the same search with a function that returns the colour unchanged.
            std::string line =
                fmt::format("| {} | {} | {} ", BivoPaletteTypeMethods::GetStringOfType(type), group,
                            closest([](Color c) { return c; }));
            // The header is fixed text, so this list has to run in its order: protanopia,
            // deuteranopia, tritanopia.
            for (ColorVisionDeficiency d : ALL_COLOR_VISION_DEFICIENCIES) {
                line += fmt::format("| {} ",
                                    closest([d](Color c) { return SimulateColorVision(c, d); }));
            }
            fmt::print("{}|\n", line);
        }
    }
}

// Writes one recoloured PNG per deficiency. A picture that can't be read or converted ends the
// work on it at once, while a failed save is only remembered, so the other simulations are still
// tried.
bool Simulate(const std::filesystem::path& input, const std::filesystem::path& outFolder) {
    SDL_Surface* loaded = IMG_Load(input.string().c_str());
    if (loaded == nullptr) {
        fmt::print(stderr, "Cannot read {}: {}\n", input.string(), IMG_GetError());
        return false;
    }
    // One fixed 32-bit layout, with alpha in the top byte, lets the loop below read pixels as
    // plain integers whatever the file's format was.
    SDL_Surface* source = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (source == nullptr) {
        fmt::print(stderr, "Cannot convert {}: {}\n", input.string(), SDL_GetError());
        return false;
    }
    bool ok = true;
    for (ColorVisionDeficiency d : ALL_COLOR_VISION_DEFICIENCIES) {
        // Each deficiency starts from a new copy, because the pixels are overwritten in place and
        // simulations must not add up.
        SDL_Surface* out = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_ARGB8888, 0);
        // Remembers the result for each pixel value, so a colour that fills large areas is
        // simulated once. It must be new for each deficiency, since the same colour maps
        // differently.
        std::unordered_map<std::uint32_t, std::uint32_t> seen;
        for (int y = 0; y < out->h; ++y) {
            // pitch is the row length in bytes and may include padding, so rows are found by byte
            // offset and not by width.
            auto* row =
                reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(out->pixels) +
                                                 static_cast<std::ptrdiff_t>(y) * out->pitch);
            for (int x = 0; x < out->w; ++x) {
                const std::uint32_t p = row[x];
                auto found = seen.find(p);
                if (found == seen.end()) {
                    const Color c = Color::FromBytes(static_cast<int>((p >> 16) & 0xff),
                                                     static_cast<int>((p >> 8) & 0xff),
                                                     static_cast<int>(p & 0xff));
                    const Color s = SimulateColorVision(c, d);
                    // Clamping keeps each channel within 8 bits; a larger value would spill into
                    // its neighbour when packed.
                    auto byte = [](float v) {
                        return static_cast<std::uint32_t>(
                            std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
                    };
                    // Alpha is copied unchanged: a pixel 0x80ff0000 keeps its 0x80 and only the
                    // red, green and blue bytes are replaced.
                    const std::uint32_t q =
                        (p & 0xff000000u) | (byte(s.r) << 16) | (byte(s.g) << 8) | byte(s.b);
                    found = seen.emplace(p, q).first;
                }
                row[x] = found->second;
            }
        }
        // Only the last extension is dropped, so "a.b.png" gives "a.b_protanopia.png".
        const std::filesystem::path target =
            outFolder /
            (input.stem().string() + "_" + std::string(ColorVisionDeficiencyName(d)) + ".png");
        if (IMG_SavePNG(out, target.string().c_str()) != 0) {
            fmt::print(stderr, "Cannot write {}: {}\n", target.string(), IMG_GetError());
            ok = false;
        } else {
            fmt::print("{}\n", target.string());
        }
        SDL_FreeSurface(out);
    }
    SDL_FreeSurface(source);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"The board's palettes as every player sees them."};
    app.require_subcommand(1);
    CLI::App* contrast = app.add_subcommand("contrast",
                                            "Contrast ratio of every count and label of each "
                                            "palette (with --strict, exit 1 if one is below 4.5)");
    bool strict = false;
    contrast->add_flag("--strict", strict,
                       "Fail when any palette, the standard one too, is below 4.5");
    app.add_subcommand(
        "distinct",
        "Closest pair of states of each palette for each kind of vision (CIELAB delta E)");
    CLI::App* simulate =
        app.add_subcommand("simulate", "Write colour-vision simulations of PNG pictures");
    std::vector<std::filesystem::path> pictures;
    std::filesystem::path outFolder;
    simulate->add_option("pictures", pictures, "PNG files")->required()->check(CLI::ExistingFile);
    simulate->add_option("--out", outFolder,
                         "Folder for the simulated pictures (default: beside each)");
    // On a bad command line or a help request this macro prints the message and returns from main.
    CLI11_PARSE(app, argc, argv);

    if (contrast->parsed()) {
        const int failures = PrintContrast();
        // Without --strict the table is only a report and the exit code stays 0.
        return strict && failures > 0 ? 1 : 0;
    }
    if (simulate->parsed()) {
        bool ok = true;
        for (const std::filesystem::path& picture : pictures) {
            // Simulate stands before && so that it runs for every picture, even after one has
            // failed. A bare file name has an empty parent path, which puts the results in the
            // current folder.
            ok = Simulate(picture, outFolder.empty() ? picture.parent_path() : outFolder) && ok;
        }
        return ok ? 0 : 1;
    }
    // One command is required and the other two have returned, so this is "distinct".
    PrintDistinct();
    return 0;
}
