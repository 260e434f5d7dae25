/*
 * Turns the arguments into one of four results: options for melt, options for inspect, a help text
 * or a usage error. CLI11 first checks each value by itself and stores it, partly in locals that
 * are converted afterwards. Rules that span several options come next, and they also settle which
 * file this process melts and where its output goes. Last come the thread share of a batch and the
 * clash over standard output. CLI11's parse errors are caught here and handed back as values, so
 * the caller has one result to look at.
 */
#include "cli/MeltOptions.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>
#include <string>

#include "cli/BatchOutputs.h"
#include "cli/InspectCommandLine.h"
#include "cli/OptionChecks.h"
#include "cli/OtherFormats.h"

namespace {

// --format and --output-format: a name of the format table.
CLI::Validator FormatName() {
    // CLI11 takes an empty string as acceptance and anything else as the error message. The empty
    // description at the end keeps the validator from adding words of its own to the help.
    return CLI::Validator(
        [](std::string& text) -> std::string {
            // The name is looked up here only to test it; the format itself is looked up again
            // after parsing.
            if (MeshFormatNamed(text)) return {};
            return "must be one of " + std::string(MeshFormatNameList()) + ", not '" + text + "'";
        },
        "");
}

// What only the parsed whole can say is wrong; sets the one file this
// process melts.
std::optional<std::string> ChooseTheFile(MeltOptions& options) {
    // Without a folder there is exactly one input and one output. The child's index is tested
    // first, so that a stray --batch-file is reported as such and not as a missing output.
    if (options.outputFolder.empty()) {
        if (options.batchFile >= 0) return std::string("--batch-file is a batch's own and needs --output-dir");
        if (options.inputs.size() > 1) return std::string("several inputs need --output-dir DIR to be written to");
        if (options.output.empty()) return std::string("-o/--output is required, or --output-dir DIR");
        // There is a first input, since the parser requires the positional argument.
        options.input = options.inputs.front();
        return std::nullopt;
    }
    // From here on a folder is given. Its rules run in the batch's parent and again in each child,
    // because a child gets the whole command line.
    if (!options.output.empty()) return std::string("-o and --output-dir cannot both say where the output goes");
    if (!options.preview.empty())
        return std::string("--preview names one picture and cannot be used with --output-dir");
    for (const std::string& input : options.inputs) {
        if (input == "-") return std::string("standard input (-) has no name to write in the output folder");
        if (FileNameOf(input).empty()) return "'" + input + "' names no file";
    }
    // Checked after the loop, so every name compared here is known to have a file name part.
    if (std::optional<std::string> clash = OutputNameClash(options.inputs)) return clash;
    if (options.batchFile >= 0) {
        // The index is not negative here, so the cast keeps its value. With three inputs, 2 picks
        // the last and 3 is refused.
        if (static_cast<std::size_t>(options.batchFile) >= options.inputs.size()) {
            return std::string("--batch-file is past the last input");
        }
        options.input = options.inputs[options.batchFile];
        options.output = BatchOutputPath(options.outputFolder, options.input);
    }
    // In the parent of a batch no file is chosen: input and output are still empty, and its work
    // is described by inputs and outputFolder.
    return std::nullopt;
}

// Shown to the user as it stands, line breaks included, after the list of formats. It repeats
// defaults, ranges and rules that the code sets elsewhere, so a change to those needs a change
// here too. A closing parenthesis directly followed by a double quote would end the literal early.
constexpr const char* kMeltFooter = R"(The run is the tool window's Melt: with subdivision on, every polygon of n
corners becomes n quads (its corners, edge midpoints and centroid, shared
points merged into one vertex); with smoothing on, each pass then moves every
vertex to the tension-weighted average of itself and its edge neighbours. A
tension of 0 takes the plain average of the neighbours; 100 gives the vertex
itself the weight of ten neighbours.

OBJ input: v, vt and f (v, v/vt, v/vt/vn and v//vn corners, an empty index
being none, negative indices counting back), usemtl, mtllib, o and g; a UTF-8
byte-order mark and backslash line continuations are accepted. Point, line
and free-form statements (p, l, curv, surf, ...) are skipped with one warning
per kind; a warning names what the output drops (normals, smoothing groups).
Other formats (STL, PLY, OFF, glTF, UTF-16 text) in a file read as OBJ are
refused as such, and a file without faces is an error. The output holds the
result's vertices, its texture coordinates when the input had any (each
distinct one once, unless --no-share-uvs), its faces grouped by usemtl in
face order, and the o and g lines before the first face made from their
faces; mtllib names are rewritten to reach the same files from the output's
folder. Numbers are written as the shortest text that reads back to the same
32-bit float.

The output file appears only complete: it is written beside the target under
a temporary name, synced and renamed. On a terminal, standard error shows the
run's progress ("Dividing", "Pass 2/5" and a percentage) unless --quiet.

--weld says which points of the subdivision (corners, edge midpoints,
centroids) become one vertex. key, the default and the extension's rule,
merges points whose vertex keys (x * 1000000 + y * 1000 + z, to 40 bits) are
equal and whose coordinates differ by at most the key's resolution; that
resolution grows with the distance from the origin (about 0.016 at
x = 10000). exact merges only equal positions, wherever the model sits. A
distance D merges a point into the lowest-numbered vertex whose every
coordinate lies within D of the point's; the vertex keeps the position of the
point that made it, the first in face order, so the outcome is the same on
every run. Points a chain of such steps apart, but farther than D from the
vertex, stay apart. When the key rule merges points that differ, a warning
says how many and how far apart, unless --quiet.

--keep-borders holds border vertices in place in every pass: the ends of
every edge that only one face uses (an edge of three faces is no border).

--preview draws both meshes with the replacement host's renderer from the
same camera: flat-shaded, edges drawn, materials told apart by colour. It is
written after the output; --preview - writes it to standard output, which
the mesh then cannot use.

--stats prints on standard error, one key=value a line: read_ms, divide_ms,
pass_ms (one line per pass, in order), write_ms, vertices_in, faces_in,
vertices_out, faces_out, merged (subdivision points that joined an existing
vertex), welded (distinct points that joined a vertex at another position),
weld_max_distance (the largest difference in one coordinate between such a
point and its vertex), max_valence (most edge neighbours of a result
vertex), peak_rss_mb, result_hash.
divide_ms and pass_ms time the run alone, without file input or output.
--stats-format json writes them instead as one JSON object per file on a
line of its own, pass_ms an array, with the input and output names (bytes
of a name that are no UTF-8 become U+FFFD).

result_hash is XXH3-128 of the result's arrays as the host holds them, the
same on every build and thread count. Its input is 4-byte little-endian
fields: the vertex, uv and face counts; x, y, z of each vertex and u, v of
each uv (the float bits); then per face its corner count and material, and
per corner its vertex and uv index (0xFFFFFFFF when there are no uvs). It is
written as xxh128sum writes it: 32 hex digits, the high half first.

With --output-dir, each input is written into that folder under its file
name, with every other option applied to each; two inputs of the same name
(in any case), -, -o and --preview are refused. --jobs N melts N files at
once, each in a vornsh process of its own, and shares the machine's threads
among them unless --threads is given. Each file's messages are shown
together when it ends, a file that fails is named, and one summary ends the
run: files done and failed, the faces in and out of those done, the time.

--threads spreads the work over that many threads; the output is the same
bytes for every count, and --threads 1 runs on one.

Exit status: 0 done; 1 bad input, a failed run or an output error (in a
batch: any file failed, the others still written); 2 a bad command line;
130 interrupted (Ctrl-C cancels the run like Cancel, and no output is
written; in a batch, no file under way or not yet begun).)";

}  // namespace

// The options are declared first, each bound to a variable, then parsed, then completed. The order
// matters: the flags, the weld rule and the formats are not in MeltOptions until the conversions
// after the parse.
ParsedCommandLine ParseCommandLine(int argc, const char* const* argv) {
    // Catches a mistyped or forgotten command before CLI11 sees it, so that "vornsh model.obj"
    // gets a message naming both commands. Arguments that begin with a dash, such as --help, go on
    // to the parser.
    if (argc > 1 && argv[1][0] != '-' && std::strcmp(argv[1], "melt") != 0 && std::strcmp(argv[1], "inspect") != 0) {
        return UsageError{std::string("unknown command '") + argv[1] + "'; the commands are melt and inspect"};
    }
    CLI::App app("Vornasheen: subdivide a polygon mesh into quads and melt it into a rounded shape.", "vornsh");
    // Exactly one command must be given; none at all is a parse error.
    app.require_subcommand(1);
    // CLI11 takes /name for an option on Windows; here it is a path, as everywhere.
    app.allow_windows_style_options(false);
    // CLI11 keeps references to these fields and to the locals below and writes through them
    // during the parse, so they must all outlive it. An option that is not given leaves its field
    // at the value set in MeltOptions.
    MeltOptions options;
    CLI::App* melt = app.add_subcommand("melt", "Subdivide and smooth the mesh of an OBJ file");
    melt->footer(FormatsHelp() + kMeltFooter);
    melt->add_option("input", options.inputs,
                     "The mesh file to read; - reads standard input. Several files need --output-dir")
        ->required()
        ->type_name("IN.obj");
    melt->add_option("-o,--output", options.output, "The OBJ file to write; - writes standard output")
        ->type_name("OUT.obj");
    melt->add_option("--output-dir", options.outputFolder,
                     "Write each input's result under its file name into this existing folder")
        ->type_name("DIR");
    melt->add_option("--jobs", options.jobs,
                     "With --output-dir: files melted at once, each by a process of its own (default 1)")
        ->check(IntegerIn(1, 1024, "from 1 to 1024"))
        ->type_name("N");
    // The empty group hides the option from the help. The check runs only on a value that was
    // given, so the default of -1 stands for a process that is no child.
    melt->add_option("--batch-file", options.batchFile)->group("")->check(IntegerIn(0, INT_MAX, "of 0 or more"));
    melt->add_option("--preview", options.preview,
                     "Also write a PNG picture of the source and the result side by side; - writes standard output")
        ->type_name("FILE.png");
    melt->add_option("--passes", options.passes, "Smoothing passes, an integer of 0 or more (default 1)")
        ->check(IntegerIn(0, INT_MAX, "of 0 or more"))
        ->type_name("N");
    melt->add_option("--tension", options.tension, "Tension in percent, an integer from 0 to 100 (default 0)")
        ->check(IntegerIn(0, 100, "from 0 to 100"))
        ->type_name("T");
    // The command line has the negative flags while MeltOptions holds the positive ones; they are
    // turned round after the parse.
    bool noSubdivide = false;
    bool noSmooth = false;
    melt->add_flag("--no-subdivide", noSubdivide, "Skip the quad subdivision");
    melt->add_flag("--no-smooth", noSmooth, "Skip the smoothing passes");
    melt->add_flag("-q,--quiet", options.quiet, "Show no progress or warnings");
    // Kept because --stats-format needs it: giving the format without --stats is a parse error.
    CLI::Option* stats = melt->add_flag("--stats", options.stats, "Print timings and counts on standard error");
    std::string statisticsFormat = "text";
    melt->add_option("--stats-format", statisticsFormat,
                     "text (default): one key=value a line; json: one object a file, on one line")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                // The comparison is exact, so "JSON" in capitals is refused.
                return text == "text" || text == "json" ? "" : "must be text or json, not '" + text + "'";
            },
            ""))
        ->needs(stats)
        ->type_name("FORMAT");
    // The rule stays text until the parse is over. The default takes the same way through the
    // conversion as a given value, so it must be a text that conversion accepts.
    std::string weld = "key";
    melt->add_option("--weld", weld,
                     "Which points become one vertex: key (default, the extension's rule), exact, or a distance")
        ->check(WeldRuleText())
        ->type_name("RULE");
    melt->add_flag("--keep-borders", options.keepBorders, "Hold the vertices of open borders in place in every pass");
    bool noShareUVs = false;
    melt->add_flag("--no-share-uvs", noShareUVs, "Write one texture coordinate per corner, as the result holds them");

    // Empty means the option was not given; the field in MeltOptions then stays unset and the
    // file's extension decides.
    std::string inputFormat, outputFormat;
    melt->add_option("--format", inputFormat, "The input's format (default: by its extension; - is OBJ)")
        ->check(FormatName())
        ->type_name("FMT");
    melt->add_option("--output-format", outputFormat, "The output's format (default: by its extension; - is OBJ)")
        ->check(FormatName())
        ->type_name("FMT");

    // Set before the option is declared, because the help text below quotes the number and the
    // field keeps it when --threads is absent.
    options.threads = DefaultThreadCount();
    // Kept to ask after the parse whether the user gave a count, which the value alone cannot
    // tell.
    CLI::Option* threads =
        melt->add_option(
                "--threads", options.threads,
                "Threads to work with, an integer of 1 or more (default: the machine's in a 64-bit build, here " +
                    std::to_string(options.threads) + ", shared out among --jobs); every count gives the same result")
            ->check(IntegerIn(1, 1024, "from 1 to 1024"))
            ->type_name("N");

    InspectOptions inspectOptions;
    CLI::App* inspect = AddInspectCommand(app, inspectOptions);

    try {
        // CLI11 reports both a request for help and an error by throwing. Its help exception
        // derives from ParseError, so it must be caught first, or --help would come back as a
        // usage error.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // Shows the help of the command that was named, so "vornsh melt --help" prints melt's
        // options and "vornsh --help" the general text. The name passed in goes before the
        // command's in the usage line.
        if (inspect->parsed()) return HelpRequest{inspect->help("vornsh")};
        return HelpRequest{melt->parsed() ? melt->help("vornsh") : app.help()};
    } catch (const CLI::ParseError& e) {
        return UsageError{e.what()};
    }
    // Returns before melt's rules, which would otherwise complain of a missing output.
    if (inspect->parsed()) return inspectOptions;
    options.subdivide = !noSubdivide;
    options.smooth = !noSmooth;
    options.weld = WeldRuleOf(weld);
    options.shareUVs = !noShareUVs;
    options.statisticsFormat = statisticsFormat == "json" ? StatisticsFormat::Json : StatisticsFormat::KeyValue;
    // The validator has already found this name in the table, so the lookup gives a format.
    if (!inputFormat.empty()) options.inputFormat = MeshFormatNamed(inputFormat);
    if (!outputFormat.empty()) options.outputFormat = MeshFormatNamed(outputFormat);
    // Needs the finished parse, since it compares options with each other, and it fills in input
    // and output, which the test for two uses of standard output reads below.
    if (std::optional<std::string> error = ChooseTheFile(options)) return UsageError{std::move(*error)};
    // A count given with --threads is left alone and holds for each process. Otherwise the
    // machine's threads are divided among the files melted at once.
    if (!options.outputFolder.empty() && threads->count() == 0) {
        // No more processes run than there are files: 16 threads, --jobs 4 and two inputs give 2
        // running with 8 threads each. Jobs is at least 1 and there is at least one input, so the
        // division below never meets a zero.
        const int running = std::min<int>(options.jobs, static_cast<int>(options.inputs.size()));
        // With more processes than threads the quotient is 0, as for 4 threads and 8 files at
        // once; each process still gets one.
        options.threads = std::max(1, DefaultThreadCount() / running);
    }
    // Only a single file can get this far with a preview, because a preview with an output folder
    // has been refused above.
    if (options.preview == "-" && options.output == "-") {
        return UsageError{"--preview - and -o - cannot both write standard output"};
    }
    return options;
}
