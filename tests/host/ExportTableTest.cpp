// The in-process exports: every listed name resolves; the offered set is the one
// the extension relies on; every other function does nothing and returns zero.
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "host/exports/OfferedApi.h"
#include "host/scene/HostAllocator.h"
#include "tests/host/HostTestSupport.h"

namespace hosttest {
namespace {

// For each listed name, makes a concept that is true when T has an accessible member of that name.
// Being a template matters: a missing member makes it false instead of stopping the build. The
// list is included again further down under another TSX_API, so it must undefine the macro itself
// and carry no include guard.
#define TSX_API(tier, result, name, params, args) \
    template <class T>                            \
    concept Offers_##name = requires {            \
        &T::name;                                 \
    };
#include "tsxapi/TsxApiList.h"

// Calls the function with every argument zero (null pointers included).
template <class R, class... Args>
bool ReturnsZeroForZeroArguments(R (*function)(Args...)) {
    // A void result cannot be compared, so for such a function returning at all counts as success.
    if constexpr (std::is_void_v<R>) {
        function(Args{}...);
        return true;
    } else {
        return function(Args{}...) == R{};
    }
}

struct ListedFunction {
    std::string name;
    bool offered;
    // A lambda without captures converts to this plain pointer, so functions of differing
    // signatures fit one list. Building the list calls none of them.
    bool (*returnsZero)();
};

std::vector<ListedFunction> ListedFunctions() {
    return {
#define TSX_API(tier, result, name, params, args) \
    {#name, Offers_##name<OfferedApi>, [] { return ReturnsZeroForZeroArguments(&::name); }},
#include "tsxapi/TsxApiList.h"
    };
}

using ExportTableTest = HostTest;

TEST_F(ExportTableTest, EveryListedNameResolvesToItsOwnFunction) {
    std::set<void*> addresses;
    for (const ListedFunction& function : ListedFunctions()) {
        void* address = vornhost::FindHostExport(function.name.c_str());
        EXPECT_NE(address, nullptr) << function.name;
        addresses.insert(address);
    }
    // Two names that share one address would leave the set smaller than the list.
    EXPECT_EQ(addresses.size(), ListedFunctions().size());
    EXPECT_EQ(vornhost::FindHostExport("tsxNoSuchFunction"), nullptr);
    EXPECT_EQ(vornhost::FindHostExport("tsxgettsversionnbrs"), nullptr) << "names are case-sensitive";
}

TEST_F(ExportTableTest, OffersWhatTheExtensionCalls) {
    // clang-format off
    const std::set<std::string> expected{
        "tsxGetTsVersionNbrs", "tsxGetMainViewHwnd", "tsxMalloc", "tsxCalloc", "tsxRealloc", "tsxFree",
        "tsxSceneAddObject", "tsxSceneDraw", "tsxSobjGetType", "tsxSobjDelete", "tsxMNodeSetAxesPosition",
        "tsxGNodeCopy", "tsxGNodeGetAxesPosition", "tsxGetCurrentSelection", "tsxMaterialCreate",
        "tsxPolyhCreate", "tsxPolyhClear", "tsxPolyhMarkGeomChange", "tsxPolyhMarkTopologyChange",
        "tsxPolyhMarkMaterialChange", "tsxPolyhGetNbrVxs", "tsxPolyhGetVxArray", "tsxPolyhGetVxTxmx",
        "tsxPolyhSetVxs", "tsxPolyhSetVxTxmx", "tsxFaceAlloc", "tsxPolyhGetNbrFaces", "tsxPolyhGetFaceptrArray",
        "tsxPolyhSetFaces", "tsxPolyhComputeFaceAdjacency", "tsxPolyhGetNbrUV", "tsxPolyhGetUVArray",
        "tsxPolyhSetUVArray", "tsxPolyhInitializeMaterials", "tsxPolyhPaintFace", "tsxPolyhGetMaterial",
        "tsxGNodeGetName",  // and what host programs call to list the scene
    };
    // clang-format on
    std::set<std::string> offered;
    for (const ListedFunction& function : ListedFunctions()) {
        if (function.offered) offered.insert(function.name);
    }
    // Equality works both ways: a listed function added to OfferedApi fails here just as a removed
    // one does, until the expected names follow.
    EXPECT_EQ(offered, expected);
}

TEST_F(ExportTableTest, LookedUpFunctionsServeTheScene) {
    using GetVersion = void TSXAPI_CC(short*, short*);
    // The lookup yields an untyped address, so the cast must repeat the parameters and the calling
    // convention exactly.
    auto* getVersion = reinterpret_cast<GetVersion*>(vornhost::FindHostExport("tsxGetTsVersionNbrs"));
    host().SetVersion(310, 0);
    short version = 0;
    short revision = 0;
    getVersion(&version, &revision);
    EXPECT_EQ(version, 310);
}

TEST_F(ExportTableTest, FunctionsNotOfferedDoNothingAndReturnZero) {
    const tsxHandle polyh = HandOverPolyhedron(CubeVertices(), CubeFaces());
    tsxSceneAddObject(polyh, 1);
    // Counted after the polyhedron is made and added, so that only the calls in the loop can
    // change it.
    const size_t blocks = vornhost::LiveBlockCount();
    for (const ListedFunction& function : ListedFunctions()) {
        // Offered functions are left out, so the checks after the loop show that the others left
        // the selection, the single object, its six faces, the draw count and the live blocks
        // alone.
        if (!function.offered) {
            EXPECT_TRUE(function.returnsZero()) << function.name;
        }
    }
    EXPECT_EQ(tsxGetCurrentSelection(), polyh);
    EXPECT_EQ(host().ListObjects().size(), 1u);
    EXPECT_EQ(tsxPolyhGetNbrFaces(polyh), 6);
    EXPECT_EQ(host().drawCount(), 0);
    EXPECT_EQ(vornhost::LiveBlockCount(), blocks);
}

}  // namespace
}  // namespace hosttest
