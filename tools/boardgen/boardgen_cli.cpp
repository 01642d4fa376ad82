/*
 * Turns a command line into one of three jobs: generating board lists into a folder, testing one
 * board line with the solver, or printing the board of a date. RunBoardgenCli lets CLI11 fill
 * plain strings, and the job functions convert and check them, so that a bad value ends as a
 * UsageError with the same one-line report as a bad option. Generate and Solve point the global
 * log sink at their own output while they run and put the former one back on the way out, even
 * after an exception. Exceptions travel up to RunBoardgenCli, which alone turns them into exit
 * codes.
 */
#include "boardgen_cli.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "board_files.h"
#include "model/board_raw.h"
#include "model/text_fields.h"
#include "model/types.h"
#include "platform/core/format.h"
#include "platform/core/game_error.h"
#include "platform/core/log.h"
#include "progress_bar.h"
#include "solver/board_gen_run.h"
#include "solver/boardgen_solver.h"
#include "solver/daily_board.h"

namespace bivo {

namespace {

// A bad command line: reported as one line, exit code 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string Trim(const std::string& text) {
    return std::string(TrimWhiteSpace(text));
}

// Accepts a value only if the whole trimmed text is one number that fits T. from_chars stops at
// the first character it can't use, hence the check of ptr: "12x" stops at the x and is refused,
// and so is "0x10", read as 0 up to the x. For a 32-bit T, 3000000000 is refused through ec. An
// unsigned T takes no minus sign.
template <typename T>
T ParseNumber(const std::string& option, const std::string& raw) {
    const std::string text = Trim(raw);
    T value{};
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) {
        throw UsageError(option + " must be a decimal integer, not '" + raw + "'");
    }
    return value;
}

// Cuts the text at its commas and sets one flag per name, so order and repeats make no difference.
// The flag's index is the name's place in enumNames, and Generate reads it by the enum's value, so
// the two orders must agree.
std::array<bool, 5> ParseDifficulties(const std::string& text) {
    std::array<bool, 5> selected = {false, false, false, false, false};
    std::size_t start = 0;
    while (start <= text.size()) {
        // Without a further comma, find gives npos and min turns it into the text's length; start
        // then becomes size + 1 and the loop ends. A comma at the end gives one more, empty name:
        // for "easy," start is 5, still equal to the size, and the empty name is looked up like
        // any other.
        const std::size_t end = std::min(text.find(',', start), text.size());
        std::string name = Trim(text.substr(start, end - start));
        // The cast to unsigned char is needed because toupper is undefined for negative values,
        // which a plain char can hold.
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        bool found = false;
        for (std::size_t i = 0; i < BivoDifficultyTypeMethods::enumNames.size(); ++i) {
            if (BivoDifficultyTypeMethods::enumNames[i] == name) {
                selected[i] = true;
                found = true;
            }
        }
        if (!found) {
            // Cuts the name out of the text again, as name is in capitals by now and the message
            // should show what was typed.
            throw UsageError("--diff: unknown difficulty '" +
                             Trim(text.substr(start, end - start)) +
                             "' (use easy, medium, hard, extreme, insane)");
        }
        start = end + 1;
    }
    return selected;
}

// Gives the name without its extension, such as boards_easy; Generate adds ".txt".
std::string BoardListFileName(BivoDifficultyType diff) {
    std::string name = "boards_" + BivoDifficultyTypeMethods::GetStringOfType(diff);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

// Ends every line with a newline, the last one too. An empty list gives an empty text, which is
// how a difficulty that was not chosen gets its empty file.
std::string JoinLines(const BivoBoardGenRunResult::BoardList& boards) {
    std::string text;
    for (const auto& board : boards) {
        text += board->BuildTextLine();
        text.push_back('\n');
    }
    return text;
}

// The numbers stay text until Generate reads them with ParseNumber. This also lets an empty string
// mean "not given" for jobs and seed, where the default is only worked out at run time.
struct GenerateOptions {
    std::string first;
    std::string last;
    std::string diff = "easy,medium,hard,extreme,insane";
    std::string out = ".";
    std::string jobs;
    std::string seed;
    std::string generator = "v1";
    bool quiet = false;
};

// Checks every option before the folder is touched, so a usage error leaves nothing on the disk.
// The boards are held in memory until the run is over and only then written.
int Generate(const GenerateOptions& options, std::ostream& out, std::ostream& err,
             bool errIsTerminal) {
    BivoBoardGenRunSettings settings;
    settings.firstBoardNum = ParseNumber<std::int32_t>("--first", options.first);
    settings.lastBoardNum = ParseNumber<std::int32_t>("--last", options.last);
    if (settings.firstBoardNum < 1) {
        throw UsageError("--first must be at least 1");
    }
    if (settings.lastBoardNum > 99999) {
        throw UsageError("--last must be at most 99999");
    }
    settings.selected = ParseDifficulties(options.diff);
    // hardware_concurrency may return 0 when the number is not known; one thread is used then.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    settings.jobs = options.jobs.empty() ? static_cast<std::int32_t>(cores)
                                         : ParseNumber<std::int32_t>("--jobs", options.jobs);
    if (settings.jobs < 1) {
        throw UsageError("--jobs must be at least 1");
    }
    // random_device gives 32 bits a call, so two calls fill the 64-bit seed. The seed is logged
    // below, so a run with a fresh seed can be repeated.
    settings.seed =
        options.seed.empty()
            ? (static_cast<std::uint64_t>(std::random_device{}()) << 32 | std::random_device{}())
            : ParseNumber<std::uint64_t>("--seed", options.seed);
    try {
        settings.version = BivoBoardgenVersionMethods::GetTypeFromString(options.generator);
    } catch (const GameError&) {
        // Turned into a UsageError so that a wrong generator name ends with exit code 2; as a
        // GameError it would count as a failed run.
        throw UsageError("--generator must be v1 or v2");
    }
    const std::filesystem::path folder = options.out;
    // Done before the run, so that a folder that can't be written to is found out before any board
    // is made.
    PrepareOutputFolder(folder);

    BivoProgressBar bar(err, errIsTerminal, !options.quiet);
    // Log lines go through the bar, which clears itself before they are printed. The sink refers
    // to bar, so it must be gone before bar is: restore is declared after bar and is therefore
    // destroyed first.
    const auto previousSink =
        Log::SetSink([&](LogLevel, const std::string& line) { bar.Print(out, line); });
    struct SinkRestore {
        Log::Sink previous;
        ~SinkRestore() { Log::SetSink(std::move(previous)); }
    } restore{previousSink};

    // Built from the flags, so the log names the difficulties in the enum's order, however --diff
    // listed them.
    std::string names;
    for (const auto diff : BivoDifficultyTypeMethods::enumTypesArray) {
        if (settings.selected[static_cast<std::size_t>(diff)]) {
            names += (names.empty() ? "" : ",") + BivoDifficultyTypeMethods::GetStringOfType(diff);
        }
    }
    Log::Info(FormatComposite("Generating boards {0}..{1} of {2} on {3} threads, seed {4}",
                              settings.firstBoardNum, settings.lastBoardNum, names, settings.jobs,
                              settings.seed) +
              (settings.version == BivoBoardgenVersion::V1 ? std::string()
                                                           : ", generator " + options.generator));

    const auto start = std::chrono::steady_clock::now();
    const auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    BivoBoardGenRun run(settings);
    BivoBoardGenRunResult result;
    try {
        result =
            run.Run([&](const BivoBoardGenProgress& progress) { bar.Update(progress, elapsed()); });
    } catch (...) {
        bar.Finish();  // the error line starts on a line of its own
        throw;
    }
    bar.Finish();
    // Read after the run, so the last log line has the final totals.
    const BivoBoardGenProgress done = run.GetProgress();

    std::vector<BivoBoardFile> files;
    // All five lists are added, chosen or not, followed by the failed boards. The loop below
    // relies on this order: indexes 0 to 4 are taken as result.boards and index 5 as failedSolver.
    for (const auto diff : BivoDifficultyTypeMethods::enumTypesArray) {
        files.push_back({BoardListFileName(diff) + ".txt",
                         JoinLines(result.boards[static_cast<std::size_t>(diff)])});
    }
    files.push_back({"failed_solver.txt", JoinLines(result.failedSolver)});
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::size_t count = i < 5 ? result.boards[i].size() : result.failedSolver.size();
        // Takes off the four characters of ".txt": boards_easy.txt has 15, which leaves the 11 of
        // boards_easy.
        const std::string name = files[i].fileName.substr(0, files[i].fileName.size() - 4);
        Log::Info(FormatComposite("Writing boards... Diff[{0}] Count[{1}] Path[{2}]", name, count,
                                  std::filesystem::absolute(folder / files[i].fileName).string()));
    }
    // One call for all six files, so that none is renamed into place before all of them are
    // written.
    WriteFilesWhole(folder, files);
    Log::Info(FormatComposite("Generated {0} boards with {1} attempts in {2}", done.boardsTotal,
                              done.attempts, BivoProgressBar::FormatDuration(elapsed())));
    return 0;
}

// The answer is in the printed line, not in the exit code: 0 is returned for an unsolvable board
// too.
int Solve(const std::string& line, std::ostream& out) {
    const auto previousSink =
        Log::SetSink([&](LogLevel, const std::string& text) { out << text << '\n'
                                                                  << std::flush; });
    // The sink writes to this call's stream, so it has to be taken away on every way out, also
    // when reading the line or solving it throws.
    struct SinkRestore {
        Log::Sink previous;
        ~SinkRestore() { Log::SetSink(std::move(previous)); }
    } restore{previousSink};
    const auto board = BivoStaticBoardRaw::BuildFromTextLine(line, true);
    const bool solvable = BivoBoardgenSolver::RunSolver(*board);
    Log::Info(std::string("Match solvable? ") + (solvable ? "True" : "False"));
    return 0;
}

// Text that is no date and a date without a daily board are both usage errors, with a message
// each. The board line is written straight to out, not through the log.
int Daily(const std::string& dateText, std::ostream& out) {
    const auto date = BivoCalendarDate::Parse(Trim(dateText));
    if (!date) {
        throw UsageError("the date must be YYYY-MM-DD, not '" + dateText + "'");
    }
    if (!BivoDailyBoard::GetSpec(*date)) {
        throw UsageError("daily boards exist from " + BivoDailyBoard::FIRST_DATE.ToText() + " to " +
                         BivoDailyBoard::LAST_DATE.ToText());
    }
    out << BivoDailyBoard::Generate(*date)->BuildTextLine() << '\n';
    return 0;
}

}  // namespace

int RunBoardgenCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                   bool errIsTerminal) {
    CLI::App app{
        "Makes the board lists of Bivo Tents and tests single boards with the deduction solver."};
    app.name("bivo-boardgen");
    // Exactly one command must be given. The dispatch at the end depends on this: when neither
    // generate nor daily was parsed, it has to be solve.
    app.require_subcommand(1);
    app.set_version_flag("--version", std::string("bivo-boardgen ") + BIVO_VERSION,
                         "Print the version and exit");

    // CLI11 keeps references to these fields and to line and dailyDate below, and fills them
    // during parse, so they have to live until then.
    GenerateOptions generate;
    auto* generateCommand = app.add_subcommand("generate", "Generate board lists into a folder");
    generateCommand->footer(
        "Writes boards_easy.txt ... boards_insane.txt (one board line per line, in board-number "
        "order; a difficulty not chosen gets an empty file) and failed_solver.txt (up to 5000 "
        "boards the solver rejected). Each file is written whole and then renamed into place.\n"
        "Example: bivo-boardgen generate --first 1 --last 400 --seed 1 --out boards");
    generateCommand->add_option("--first", generate.first, "First board number (from 1)")
        ->required()
        ->type_name("N");
    generateCommand->add_option("--last", generate.last, "Last board number (inclusive)")
        ->required()
        ->type_name("M");
    generateCommand
        ->add_option("--diff", generate.diff,
                     "Comma-separated difficulties: easy,medium,hard,extreme,insane")
        ->type_name("LIST")
        ->default_str(generate.diff);
    generateCommand->add_option("--out", generate.out, "Output folder (made if missing)")
        ->type_name("DIR")
        ->default_str(".");
    generateCommand
        ->add_option("--jobs", generate.jobs,
                     "Worker threads (default: all cores); the boards do not depend on it")
        ->type_name("J");
    generateCommand
        ->add_option("--seed", generate.seed,
                     "Random seed (default: a fresh one, printed); the same seed gives the same "
                     "files")
        ->type_name("S");
    // default_str only sets what the help shows. The value used when the option is missing comes
    // from GenerateOptions, so the two have to be changed together.
    generateCommand
        ->add_option("--generator", generate.generator,
                     "Fill version: v1 (the shipped, daily and endless boards) or v2 (faster at "
                     "the largest sizes, other boards for the same seed)")
        ->type_name("V")
        ->default_str("v1");
    generateCommand->add_flag("--quiet", generate.quiet, "No progress bar");

    std::string line;
    auto* solveCommand = app.add_subcommand(
        "solve", "Run the deduction solver on one board line: \"Match solvable? True\" or False");
    solveCommand
        ->add_option(
            "line", line,
            "The board line, e.g. \"1;1;5;5;5;3,2,5,10,16;2,1,0,2,0;2,0,2,0,1;4,7,0,15,17;;;\"")
        ->required()
        ->type_name("LINE");

    std::string dailyDate;
    auto* dailyCommand = app.add_subcommand(
        "daily",
        "Print the daily board line of a date (UTC), the board every player gets that day");
    dailyCommand->add_option("date", dailyDate, "The date, e.g. 2027-01-04")
        ->required()
        ->type_name("YYYY-MM-DD");

    try {
        // Looks at the first word before CLI11 does, to name the three commands in the message. A
        // new command has to be added here too, or it is refused before parsing. Options and an
        // empty command line go on to parse.
        if (argc > 1 && argv[1][0] != '-' && std::string(argv[1]) != "generate" &&
            std::string(argv[1]) != "solve" && std::string(argv[1]) != "daily") {
            throw UsageError(std::string("unknown command '") + argv[1] +
                             "' (use generate, solve or daily)");
        }
        // CLI11 reports help and version requests as exceptions that derive from ParseError. Their
        // handlers must come before it, or --help would end as a usage error with code 2.
        try {
            app.parse(argc, argv);
        } catch (const CLI::CallForHelp&) {
            out << app.help();
            return 0;
        } catch (const CLI::CallForAllHelp&) {
            out << app.help("", CLI::AppFormatMode::All);
            return 0;
        } catch (const CLI::CallForVersion& e) {
            out << e.what() << '\n';
            return 0;
        } catch (const CLI::ParseError& e) {
            throw UsageError(e.what());
        }
        if (generateCommand->parsed()) {
            return Generate(generate, out, err, errIsTerminal);
        }
        if (dailyCommand->parsed()) {
            return Daily(dailyDate, out);
        }
        return Solve(line, out);
    } catch (const UsageError& e) {
        // UsageError is a std::exception too, so this handler has to stay first for a bad command
        // line to return 2 and not 1.
        err << "bivo-boardgen: " << e.what() << " (see bivo-boardgen --help)\n";
        return 2;
    } catch (const std::exception& e) {
        err << "bivo-boardgen: error: " << e.what() << '\n';
        return 1;
    }
}

}  // namespace bivo
