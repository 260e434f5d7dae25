#include "obj/ForeignFormat.h"

#include <cstddef>
#include <cstdint>

namespace {

// Enough of the head to tell binary from text without reading a large file twice.
constexpr std::size_t kSniffedBytes = 4096;

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// An 80-byte header, a 32-bit little-endian triangle count, 50 bytes a triangle.
bool IsBinaryStl(std::string_view text) {
    if (text.size() < 84) return false;
    std::uint64_t count = 0;
    for (int i = 3; i >= 0; --i) count = count << 8 | static_cast<unsigned char>(text[80 + i]);
    return text.size() == 84 + 50 * count;
}

// The first word of the first line that is not blank.
std::string_view FirstWord(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() &&
           (text[start] == ' ' || text[start] == '\t' || text[start] == '\r' || text[start] == '\n')) {
        ++start;
    }
    std::size_t end = start;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != '\r' && text[end] != '\n') {
        ++end;
    }
    return text.substr(start, end - start);
}

bool HasControlBytes(std::string_view head) {
    for (const char ch : head) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r' && byte != '\f' && byte != '\v') return true;
    }
    return false;
}

}  // namespace

std::optional<std::string_view> ForeignFormatName(std::string_view text) {
    if (IsBinaryStl(text)) return "binary STL";
    if (StartsWith(text, "glTF")) return "GLB (binary glTF)";
    if (StartsWith(text, "\xff\xfe") || StartsWith(text, "\xfe\xff")) return "UTF-16 text";
    const std::string_view head = text.substr(0, kSniffedBytes);
    if (head.size() >= 2 && (head[0] == '\0') != (head[1] == '\0') && HasControlBytes(head)) {
        // ASCII as UTF-16 without a byte-order mark: every other byte is NUL.
        std::size_t nuls = 0;
        for (std::size_t i = head[0] == '\0' ? 0 : 1; i < head.size(); i += 2) nuls += head[i] == '\0';
        if (nuls * 2 >= head.size() / 2) return "UTF-16 text";
    }
    if (HasControlBytes(head)) return "binary data";
    const std::string_view word = FirstWord(head);
    if (word == "solid") return "ASCII STL";
    if (word == "ply") return "PLY";
    if (word == "OFF" || word == "COFF" || word == "NOFF" || word == "CNOFF" || word == "4OFF" || word == "STOFF") {
        return "OFF";
    }
    if (StartsWith(word, "{")) return "glTF";
    return std::nullopt;
}
