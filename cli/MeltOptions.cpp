#include "cli/MeltOptions.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>

#include "cli/OtherFormats.h"
#include "parallel/WorkerPool.h"

namespace {

// Plain decimal integers only: no fractions, exponents or hexadecimal.
CLI::Validator IntegerIn(int min, int max, const std::string& range) {
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            int value = 0;
            const char* const last = text.data() + text.size();
            const auto [end, error] = std::from_chars(text.data(), last, value);
            if (error != std::errc() || end != last || value < min || value > max) {
                return "must be an integer " + range + ", not '" + text + "'";
            }
            return {};
        },
        "");
}

// --weld: key, exact, or a finite distance of 0 or more, in decimal.
CLI::Validator WeldRuleText() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            if (text == "key" || text == "exact") return {};
            long double distance = 0;
            const char* const last = text.data() + text.size();
            const auto [end, error] = std::from_chars(text.data(), last, distance);
            if (error == std::errc() && end == last && std::isfinite(distance) && distance >= 0) return {};
            return "must be key, exact or a distance of 0 or more, not '" + text + "'";
        },
        "");
}

// --format and --output-format: a name of the format table.
CLI::Validator FormatName() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            if (MeshFormatNamed(text)) return {};
            return "must be one of " + std::string(MeshFormatNameList()) + ", not '" + text + "'";
        },
        "");
}

WeldRule WeldRuleOf(const std::string& text) {
    if (text == "key") return WeldRule::Key();
    if (text == "exact") return WeldRule::Exact();
    long double distance = 0;
    std::from_chars(text.data(), text.data() + text.size(), distance);
    return WeldRule::Within(distance);
}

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
vertex), peak_rss_mb.
divide_ms and pass_ms time the run alone, without file input or output.

--threads spreads the work over that many threads; the output is the same
bytes for every count, and --threads 1 runs on one.

Exit status: 0 done; 1 bad input, a failed run or an output error; 2 a bad
command line; 130 interrupted (Ctrl-C cancels the run like Cancel, and no
output is written).)";

}  // namespace

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv) {
    if (argc > 1 && argv[1][0] != '-' && std::strcmp(argv[1], "melt") != 0) {
        return UsageError{std::string("unknown command '") + argv[1] + "'; the command is melt"};
    }
    CLI::App app("Vornasheen: subdivide a polygon mesh into quads and melt it into a rounded shape.", "vornsh");
    app.require_subcommand(1);
    // CLI11 takes /name for an option on Windows; here it is a path, as everywhere.
    app.allow_windows_style_options(false);
    MeltOptions options;
    CLI::App* melt = app.add_subcommand("melt", "Subdivide and smooth the mesh of an OBJ file");
    melt->footer(FormatsHelp() + kMeltFooter);
    melt->add_option("input", options.input, "The OBJ file to read; - reads standard input")
        ->required()
        ->type_name("IN.obj");
    melt->add_option("-o,--output", options.output, "The OBJ file to write; - writes standard output")
        ->required()
        ->type_name("OUT.obj");
    melt->add_option("--preview", options.preview,
                     "Also write a PNG picture of the source and the result side by side; - writes standard output")
        ->type_name("FILE.png");
    melt->add_option("--passes", options.passes, "Smoothing passes, an integer of 0 or more (default 1)")
        ->check(IntegerIn(0, INT_MAX, "of 0 or more"))
        ->type_name("N");
    melt->add_option("--tension", options.tension, "Tension in percent, an integer from 0 to 100 (default 0)")
        ->check(IntegerIn(0, 100, "from 0 to 100"))
        ->type_name("T");
    bool noSubdivide = false;
    bool noSmooth = false;
    melt->add_flag("--no-subdivide", noSubdivide, "Skip the quad subdivision");
    melt->add_flag("--no-smooth", noSmooth, "Skip the smoothing passes");
    melt->add_flag("-q,--quiet", options.quiet, "Show no progress or warnings");
    melt->add_flag("--stats", options.stats, "Print timings and counts on standard error");
    std::string weld = "key";
    melt->add_option("--weld", weld,
                     "Which points become one vertex: key (default, the extension's rule), exact, or a distance")
        ->check(WeldRuleText())
        ->type_name("RULE");
    melt->add_flag("--keep-borders", options.keepBorders, "Hold the vertices of open borders in place in every pass");
    bool noShareUVs = false;
    melt->add_flag("--no-share-uvs", noShareUVs, "Write one texture coordinate per corner, as the result holds them");

    std::string inputFormat, outputFormat;
    melt->add_option("--format", inputFormat, "The input's format (default: by its extension; - is OBJ)")
        ->check(FormatName())
        ->type_name("FMT");
    melt->add_option("--output-format", outputFormat, "The output's format (default: by its extension; - is OBJ)")
        ->check(FormatName())
        ->type_name("FMT");

    options.threads = WorkerPool::MachineThreads();
    melt->add_option("--threads", options.threads,
                     "Threads to work with, an integer of 1 or more (default: the machine's, here " +
                         std::to_string(options.threads) + "); every count gives the same result")
        ->check(IntegerIn(1, 1024, "from 1 to 1024"))
        ->type_name("N");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        return HelpRequest{melt->parsed() ? melt->help("vornsh") : app.help()};
    } catch (const CLI::ParseError& e) {
        return UsageError{e.what()};
    }
    options.subdivide = !noSubdivide;
    options.smooth = !noSmooth;
    options.weld = WeldRuleOf(weld);
    options.shareUVs = !noShareUVs;
    if (!inputFormat.empty()) options.inputFormat = MeshFormatNamed(inputFormat);
    if (!outputFormat.empty()) options.outputFormat = MeshFormatNamed(outputFormat);
    if (options.preview == "-" && options.output == "-") {
        return UsageError{"--preview - and -o - cannot both write standard output"};
    }
    return options;
}
