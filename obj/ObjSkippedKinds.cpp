/*
 * Looks a statement's keyword up in a fixed table of the kinds that are passed over and hands back
 * the matching entry, or null when there is none.
 */
#include "obj/ObjSkippedKinds.h"

namespace {

// Statements without polygons: point, line and free-form geometry, and the
// display and rendering attributes that only they or a renderer use.
constexpr ObjSkippedKind kSkippedKinds[] = {
    {"p", "point elements"},
    {"l", "line elements"},
    {"curv", "curves"},
    {"curv2", "curves on surfaces"},
    {"surf", "surfaces"},
    {"vp", "parameter-space vertices"},
    {"cstype", "free-form type statements"},
    {"deg", "free-form degree statements"},
    {"bmat", "basis matrices"},
    {"step", "step sizes"},
    {"parm", "parameter values"},
    {"trim", "trimming loops"},
    {"hole", "hole loops"},
    {"scrv", "special curves"},
    {"sp", "special points"},
    {"end", "free-form end statements"},
    {"con", "connectivity statements"},
    {"mg", "merging groups"},
    {"bevel", "bevel statements"},
    {"c_interp", "colour interpolation statements"},
    {"d_interp", "dissolve interpolation statements"},
    {"lod", "level-of-detail statements"},
    {"usemap", "texture map statements"},
    {"maplib", "texture map libraries"},
    {"shadow_obj", "shadow objects"},
    {"trace_obj", "ray-tracing objects"},
    {"ctech", "curve approximation statements"},
    {"stech", "surface approximation statements"},
    {"call", "call statements"},
    {"csh", "shell commands"},
};

}  // namespace

// The result points into a constant table with static storage, so it stays valid for the whole run
// and a keyword gives the same address on each call.
const ObjSkippedKind* FindObjSkippedKind(std::string_view keyword) {
    for (const ObjSkippedKind& kind : kSkippedKinds) {
        // Whole keywords are compared, case included: "curv2" passes over the "curv" entry and
        // matches its own, and "L" matches nothing.
        if (kind.keyword == keyword) return &kind;
    }
    return nullptr;
}
