/*
 * The inspect subcommand is declared on the CLI11 app, with its options bound to the caller's
 * InspectOptions directly or through callbacks. CLI11 runs an option's checks before it stores the
 * value or calls back, so the callbacks see accepted text only. The bindings refer to options
 * itself, which must outlive the parsing.
 */
#include "cli/InspectCommandLine.h"

#include <climits>
#include <string>

#include "cli/OptionChecks.h"

namespace {

// The byte sizes can be followed by hand. For a result of 26 vertices and 24 quads after a pass,
// the arrays take 312, 768, 96, 672 and 1536 bytes, 3384 together. Without a pass there is room
// for 27 vertices and 120 corners, so the first becomes 324 and the last 1920.
constexpr const char* kInspectFooter = R"(The report describes the input and predicts the melt with the same options,
by running the subdivision itself in the in-process host (no passes, nothing
written), so its counts are those the melt makes.

The input: its faces by corner count, its vertices, its edges (two different
vertices that follow each other in a face), open-border edges (of one face),
non-manifold edges (of three faces or more), isolated vertices (in no face),
the valence range (fewest and most edge neighbours of a vertex in a face) and
the bounding box of all its vertices. The default weld: the subdivision
points that the vertex key merges into a vertex at another position and the
largest difference in one coordinate, as melt's --stats counts them in
welded and weld_max_distance.

The result, for --no-subdivide and --weld as given (the passes move vertices
but change no count): its vertices, faces, texture coordinates (none when the
input has none) and those written once each (the vt lines of the output
unless --no-share-uvs), and the bytes of its arrays in the 32-bit host:
vertex array (12 bytes a vertex), texture-coordinate array (8 a pair), face
pointer array (4 a face), face records (28 each) and corner arrays (16 a
corner). The subdivision allocates one vertex more than it uses and room for
five corners a quad; a pass's copy (with --passes 1 or more) holds exactly
its records. The allocator's overhead and the materials are not counted.

--format json prints the same as one JSON object. Exit status as melt's.)";

}  // namespace

CLI::App* AddInspectCommand(CLI::App& app, InspectOptions& options) {
    CLI::App* inspect = app.add_subcommand("inspect", "Report on a mesh and predict what melt makes of it");
    inspect->footer(kInspectFooter);
    inspect->add_option("input", options.input, "The mesh file to read; - reads standard input")
        ->required()
        ->type_name("IN.obj");
    // The check admits two words, so comparing with "json" is enough, and "text" sets the field to
    // false.
    inspect
        ->add_option_function<std::string>(
            "--format", [&options](const std::string& format) { options.json = format == "json"; },
            "The report's form: text (default) or json")
        ->check(CLI::IsMember({"text", "json"}))
        ->type_name("FORM");
    inspect->add_flag("-q,--quiet", options.quiet, "Show no progress or warnings");
    // The field starts as true and the flag turns it off; a flag bound directly would set it to
    // true.
    inspect->add_flag_callback(
        "--no-subdivide", [&options] { options.subdivide = false; }, "Predict a melt that skips the quad subdivision");
    inspect->add_flag_callback(
        "--no-smooth", [&options] { options.smooth = false; }, "Predict a melt that skips the smoothing passes");
    // Zero is allowed and predicts the same result as --no-smooth.
    inspect->add_option("--passes", options.passes, "Smoothing passes of the melt to predict (default 1)")
        ->check(IntegerIn(0, INT_MAX, "of 0 or more"))
        ->type_name("N");
    inspect
        ->add_option_function<std::string>(
            "--weld",
            [&options](const std::string& text) {
                // Both fields change together: the prediction runs by the rule, and the text is
                // kept as typed for the report.
                options.weld = WeldRuleOf(text);
                options.weldText = text;
            },
            "The melt's weld rule: key (default), exact, or a distance")
        ->check(WeldRuleText())
        ->type_name("RULE");
    // Set before parsing, so this count stands when --threads is not given.
    options.threads = DefaultThreadCount();
    inspect
        ->add_option("--threads", options.threads,
                     "Threads for the subdivision (default: the machine's in a 64-bit build, else 1)")
        ->check(IntegerIn(1, 1024, "from 1 to 1024"))
        ->type_name("N");
    return inspect;
}
