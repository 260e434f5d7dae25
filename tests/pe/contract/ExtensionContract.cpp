/*
 * Compares a DLL's exports with the four entry points in kEntryPoints and its imports with a fixed
 * list of Windows DLLs. exportProblems() goes through the wanted entry points first and then
 * through the exports found, so both missing and surplus names turn up. The functions keep no
 * state and report by return value.
 */
#include "tests/pe/contract/ExtensionContract.h"

#include <algorithm>
#include <cctype>

namespace pe {

namespace {

// What a cdecl or stdcall name looks like once its decoration is removed:
// "_tsxGetData" and "_tsxGetData@8" both give "tsxGetData".
std::string_view undecorated(std::string_view name) {
    if (name.starts_with('_')) name.remove_prefix(1);
    // Only an @ followed by nothing but digits counts as a size suffix, so a name such as "a@b" or
    // "a@" keeps its end.
    if (const auto at = name.rfind('@');
        at != std::string_view::npos && at + 1 < name.size() &&
        std::all_of(name.begin() + at + 1, name.end(), [](unsigned char c) { return std::isdigit(c); }))
        name = name.substr(0, at);
    return name;
}

// The pointer leads into the constant table and stays valid for the whole run. Null means that no
// entry point has exactly this name, case included.
const EntryPoint* entryPointNamed(std::string_view name) {
    for (const EntryPoint& e : kEntryPoints)
        if (e.name == name) return &e;
    return nullptr;
}

std::string describe(const Export& e) {
    return (e.name.empty() ? std::string("(no name)") : e.name) + " @" + std::to_string(e.ordinal);
}

std::string lowered(std::string_view text) {
    std::string result(text);
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF.
    for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

}  // namespace

std::vector<std::string> exportProblems(const std::vector<Export>& exports) {
    std::vector<std::string> problems;
    // Gives at most one line per entry point: a wrong ordinal is reported ahead of forwarding,
    // which is then not mentioned.
    for (const EntryPoint& wanted : kEntryPoints) {
        const auto found =
            std::find_if(exports.begin(), exports.end(), [&](const Export& e) { return e.name == wanted.name; });
        const std::string expected = std::string(wanted.name) + " @" + std::to_string(wanted.ordinal);
        if (found == exports.end())
            problems.push_back("missing export " + expected);
        else if (found->ordinal != wanted.ordinal)
            problems.push_back("export " + describe(*found) + ", expected " + expected);
        else if (found->forwarded)
            problems.push_back("export " + expected + " is forwarded to another DLL");
    }
    for (const Export& e : exports) {
        // Matches by name alone, since a wrong ordinal was already reported in the first loop.
        if (entryPointNamed(e.name)) continue;
        std::string problem = "unexpected export " + describe(e);
        if (const EntryPoint* meant = entryPointNamed(undecorated(e.name)))
            problem += " (a decorated " + std::string(meant->name) + ")";
        problems.push_back(problem);
    }
    return problems;
}

bool isSystemDll(std::string_view name) {
    static constexpr std::array<std::string_view, 14> kSystem{
        "kernel32.dll", "user32.dll", "gdi32.dll",    "msvcrt.dll",  "advapi32.dll", "comctl32.dll", "comdlg32.dll",
        "shell32.dll",  "ole32.dll",  "oleaut32.dll", "uxtheme.dll", "version.dll",  "winmm.dll",    "msimg32.dll"};
    const std::string key = lowered(name);
    return std::find(kSystem.begin(), kSystem.end(), key) != kSystem.end();
}

}  // namespace pe
