/*
 * Writes a run's statistics as one JSON object on a single line. The names and the hash pass
 * through the string escaper, which copies well-formed UTF-8, replaces stray bytes and escapes
 * what JSON does not allow raw. The pass times are joined into one text beforehand, because their
 * number varies and the object is printed with a single format.
 */
#include "cli/StatisticsJson.h"

#include <cinttypes>
#include <cstddef>

namespace {

// The length of the well-formed UTF-8 sequence at text[at], or 0.
std::size_t Utf8SequenceAt(const std::string& text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    // The usual range of a continuation byte. Some lead bytes narrow it below, and the narrower
    // range applies to the second byte only.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // A smaller second byte would encode a character below U+10000, which has a shorter form.
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    // Comes before the bytes are read, so a sequence cut off by the end of the text is refused
    // without reading past it.
    if (at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = byte(at + i);
        // E2 82 AC passes with length 3; ED A0 80 fails at its second byte, since A0 is above the
        // 9F that ED allows.
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) return 0;
    }
    return length;
}

}  // namespace

std::string JsonString(const std::string& text) {
    std::string json = "\"";
    for (std::size_t at = 0; at < text.size();) {
        const unsigned char ch = static_cast<unsigned char>(text[at]);
        if (ch >= 0x80) {
            const std::size_t length = Utf8SequenceAt(text, at);
            json += length == 0 ? std::string("\\ufffd") : text.substr(at, length);
            at += length == 0 ? 1 : length;
            continue;
        }
        if (ch == '"' || ch == '\\') {
            json += '\\';
            // The backslash written before it makes the quote or backslash part of the string
            // instead of its end or an escape.
            json += static_cast<char>(ch);
        } else if (ch < 0x20 || ch == 0x7F) {
            char escaped[7];
            std::snprintf(escaped, sizeof(escaped), "\\u%04x", ch);
            json += escaped;
        } else {
            json += static_cast<char>(ch);
        }
        ++at;
    }
    return json + "\"";
}

void PrintStatisticsJson(std::FILE* out, const MeltStatistics& s, const std::string& input, const std::string& output) {
    const PhaseTimes times = TimesOfThePhases(s);
    std::string passes;
    for (const double milliseconds : times.passMilliseconds) {
        char number[32];
        // The comma goes before every number but the first, as JSON allows none at the end; with
        // no passes the list is [].
        std::snprintf(number, sizeof(number), "%s%.3f", passes.empty() ? "" : ",", milliseconds);
        passes += number;
    }
    // The numbers are written as the key=value form writes them; %.9g of a
    // finite distance is a JSON number too ("1e-05").
    std::fprintf(out,
                 "{\"input\":%s,\"output\":%s,\"read_ms\":%.3f,\"divide_ms\":%.3f,\"pass_ms\":[%s],"
                 "\"write_ms\":%.3f,\"vertices_in\":%zu,\"faces_in\":%zu,\"vertices_out\":%zu,\"faces_out\":%zu,"
                 "\"merged\":%" PRId64 ",\"welded\":%" PRId64 ",\"weld_max_distance\":%.9g,\"max_valence\":%" PRId32
                 ",\"peak_rss_mb\":%.1f,\"result_hash\":%s}\n",
                 JsonString(input).c_str(), JsonString(output).c_str(), s.readMilliseconds, times.divideMilliseconds,
                 passes.c_str(), s.writeMilliseconds, s.verticesIn, s.facesIn, s.verticesOut, s.facesOut, s.merged,
                 s.welds.welded, static_cast<double>(s.welds.maxDistance), s.maxValence,
                 static_cast<double>(s.peakResidentKilobytes) / 1024.0, JsonString(s.resultHash).c_str());
}
