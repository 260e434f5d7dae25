/*
 * Assembles a small 32-bit DLL in memory from lists of exports, imports, bitmaps and strings.
 * build() produces the contents of three sections first, then the headers, and last copies the
 * sections to their aligned file offsets. The export, import and resource writers store RVAs while
 * they append, so a section's address must be fixed before its content is begun. Tables whose
 * targets come later are reserved as zeros and patched once those targets have an address.
 */
#include "tests/pe/synthetic/SyntheticDll.h"

#include <algorithm>
#include <span>

namespace pe::test {

namespace {

constexpr std::uint32_t kFileAlignment = 0x200;
constexpr std::uint32_t kSectionAlignment = 0x1000;
// Section data starts at this file offset. Since padTo does not truncate, the headers and the
// section table must end by here.
constexpr std::uint32_t kHeadersSize = 0x200;
constexpr std::uint32_t kTextRva = 0x1000;
// Slot n of the export address table points to kTextRva + 16 * n.
constexpr std::uint32_t kCodeStride = 16;  // bytes of code per exported function

// Rounds up to a multiple: 0x201 becomes 0x400 for an alignment of 0x200, while zero and exact
// multiples stay as they are.
std::uint32_t alignUp(std::size_t value, std::uint32_t alignment) {
    return static_cast<std::uint32_t>((value + alignment - 1) / alignment * alignment);
}

// Little-endian byte buffer that can append values and overwrite earlier ones. The At methods do
// not grow it, so their target must have been reserved, usually with padTo.
class Buffer {
public:
    std::size_t size() const { return bytes_.size(); }
    std::vector<std::uint8_t>& bytes() { return bytes_; }
    void u16(std::uint32_t v) { put(v, 2); }
    void u32(std::uint32_t v) { put(v, 4); }
    void text(const std::string& s) {
        bytes_.insert(bytes_.end(), s.begin(), s.end());
        bytes_.push_back(0);
    }
    void raw(std::span<const std::uint8_t> data) { bytes_.insert(bytes_.end(), data.begin(), data.end()); }
    // Asking for less than the current size changes nothing, so written content is not cut off.
    void padTo(std::size_t size, std::uint8_t fill = 0) { bytes_.resize(std::max(size, bytes_.size()), fill); }
    void u16At(std::size_t at, std::uint32_t v) { putAt(at, v, 2); }
    void u32At(std::size_t at, std::uint32_t v) { putAt(at, v, 4); }

private:
    void put(std::uint32_t v, int width) {
        for (int i = 0; i < width; ++i) bytes_.push_back(static_cast<std::uint8_t>(v >> 8 * i));
    }
    void putAt(std::size_t at, std::uint32_t v, int width) {
        for (int i = 0; i < width; ++i) bytes_[at + i] = static_cast<std::uint8_t>(v >> 8 * i);
    }
    std::vector<std::uint8_t> bytes_;
};

// Place of a directory: rva and size go into the optional header, offset into the file positions
// build() returns. The all-zero default stands for an absent directory.
struct Extent {
    std::uint32_t rva = 0;
    std::uint32_t size = 0;
    std::size_t offset = 0;  // within its section
};

// A section's content, addressed by RVA while it is written.
struct SectionWriter {
    // Must be final before the first write, because results of here() are stored in the content.
    std::uint32_t rva;
    Buffer out;
    // Address that the next appended byte will get.
    std::uint32_t here() const { return rva + static_cast<std::uint32_t>(out.size()); }
};

// Export directory, address table, name and ordinal tables, then the texts,
// all inside the directory's extent so that forwarders are recognisable.
Extent writeExports(SectionWriter& s, const std::vector<SyntheticDll::Export>& exports) {
    // Without exports, base would stay at UINT32_MAX and the slot count would be meaningless.
    if (exports.empty()) return {};
    Buffer& out = s.out;
    const Extent dir{s.here(), 0, out.size()};
    std::uint32_t base = UINT32_MAX, last = 0;
    std::vector<const SyntheticDll::Export*> named;
    for (const auto& e : exports) {
        base = std::min(base, e.ordinal);
        last = std::max(last, e.ordinal);
        if (!e.name.empty()) named.push_back(&e);
    }
    // The Windows loader finds names by binary search, so the name table must be sorted.
    std::sort(named.begin(), named.end(), [](auto* a, auto* b) { return a->name < b->name; });
    // Slots cover the whole ordinal range: ordinals 3 and 7 give 7 - 3 + 1 = 5 slots, of which the
    // three unassigned ones stay zero.
    const std::uint32_t count = last - base + 1;

    // Reserves the directory itself; its fields are set at the end, when the table addresses are
    // known.
    out.padTo(dir.offset + 40);
    const std::uint32_t functions = s.here();
    out.padTo(out.size() + 4 * count);
    const std::uint32_t names = s.here();
    out.padTo(out.size() + 4 * named.size());
    const std::uint32_t ordinals = s.here();
    // Entries are slot indexes in the order of the sorted names, so entry i belongs to name i.
    for (const auto* e : named) out.u16(e->ordinal - base);
    const std::uint32_t dllName = s.here();
    out.text("synthetic.dll");
    const auto offsetOf = [&](std::uint32_t rva) { return rva - s.rva; };
    for (std::size_t i = 0; i < named.size(); ++i) {
        // here() has to be taken before the text is appended, while it still gives the start of
        // the name.
        out.u32At(offsetOf(names) + 4 * i, s.here());
        out.text(named[i]->name);
    }
    for (const auto& e : exports) {
        const std::size_t slot = offsetOf(functions) + 4 * (e.ordinal - base);
        if (e.forwarder.empty()) {
            // build() reserves code for the same ordinal range, so this address falls inside
            // .text.
            out.u32At(slot, kTextRva + kCodeStride * (e.ordinal - base));
        } else {
            out.u32At(slot, s.here());
            out.text(e.forwarder);
        }
    }
    out.u32At(dir.offset + 12, dllName);
    out.u32At(dir.offset + 16, base);
    out.u32At(dir.offset + 20, count);
    out.u32At(dir.offset + 24, static_cast<std::uint32_t>(named.size()));
    out.u32At(dir.offset + 28, functions);
    out.u32At(dir.offset + 32, names);
    out.u32At(dir.offset + 36, ordinals);
    return {dir.rva, s.here() - dir.rva, dir.offset};
}

// Descriptors first, then per DLL a one-entry lookup table, address table,
// hint/name and the DLL's name.
Extent writeImports(SectionWriter& s, const std::vector<std::string>& dlls) {
    if (dlls.empty()) return {};
    Buffer& out = s.out;
    // The export texts before this can end at any byte, and descriptors are 32-bit fields.
    out.padTo(alignUp(out.size(), 4));
    // One extra descriptor remains zero and ends the list: two DLLs take 20 * 3 = 60 bytes. The
    // size excludes the tables and names that follow.
    const Extent dir{s.here(), static_cast<std::uint32_t>(20 * (dlls.size() + 1)), out.size()};
    out.padTo(dir.offset + dir.size);
    for (std::size_t i = 0; i < dlls.size(); ++i) {
        const std::uint32_t lookup = s.here();
        // The lookup and address tables take 8 bytes each, an entry and a zero terminator, so the
        // hint/name that both refer to starts 16 bytes on.
        const std::uint32_t hintName = lookup + 16;
        out.u32(hintName);
        out.u32(0);
        out.u32(hintName);
        out.u32(0);
        out.u16(0);
        out.text("f");
        const std::uint32_t name = s.here();
        out.text(dlls[i]);
        const std::size_t descriptor = dir.offset + 20 * i;
        out.u32At(descriptor, lookup);
        out.u32At(descriptor + 12, name);
        out.u32At(descriptor + 16, lookup + 8);
    }
    return dir;
}

// Type, id and language levels; one neutral language per resource.
Extent writeResources(SectionWriter& s,
                      const std::map<std::uint16_t, std::map<std::uint16_t, std::vector<std::uint8_t>>>& tree) {
    if (tree.empty()) return {};
    Buffer& out = s.out;
    // Reserves a 16-byte directory header and its entries. The count goes to the field for
    // numbered entries; the one for named entries stays zero.
    const auto directory = [&](std::size_t entries) {
        const std::size_t at = out.size();
        out.padTo(at + 16 + 8 * entries);
        out.u16At(at + 14, static_cast<std::uint32_t>(entries));
        return at;
    };
    const auto entry = [&](std::size_t dir, std::size_t i, std::uint32_t id, std::uint32_t target) {
        out.u32At(dir + 16 + 8 * i, id);
        out.u32At(dir + 20 + 8 * i, target);
    };
    constexpr std::uint32_t kSubdirectory = 0x80000000;

    // A resource whose data is still to be placed. The data pointer refers into tree, which must
    // stay unchanged until the last loop is done.
    struct Leaf {
        std::size_t idDirectory;
        std::size_t dataEntry;
        const std::vector<std::uint8_t>* data;
    };
    const std::size_t root = directory(tree.size());
    std::vector<Leaf> leaves;
    std::size_t t = 0;
    // std::map iterates in ascending order, which the format requires of numbered entries.
    for (const auto& [type, ids] : tree) {
        const std::size_t typeDir = directory(ids.size());
        // Directory offsets count from the root, not from the section or the image.
        entry(root, t++, type, kSubdirectory | static_cast<std::uint32_t>(typeDir - root));
        std::size_t i = 0;
        for (const auto& [id, data] : ids) {
            const std::size_t idDir = directory(1);
            entry(typeDir, i++, id, kSubdirectory | static_cast<std::uint32_t>(idDir - root));
            leaves.push_back({idDir, 0, &data});
        }
    }
    // Data entries follow once all directories exist. Their size is known now, their address only
    // when the bytes are placed.
    for (Leaf& leaf : leaves) {
        leaf.dataEntry = out.size();
        entry(leaf.idDirectory, 0, 0, static_cast<std::uint32_t>(leaf.dataEntry - root));
        out.padTo(leaf.dataEntry + 16);
        out.u32At(leaf.dataEntry + 4, static_cast<std::uint32_t>(leaf.data->size()));
    }
    for (const Leaf& leaf : leaves) {
        out.padTo(alignUp(out.size(), 4));
        // Unlike the offsets in the tree, the address in a data entry is an RVA.
        out.u32At(leaf.dataEntry, s.here());
        out.raw(*leaf.data);
    }
    return {s.rva + static_cast<std::uint32_t>(root), static_cast<std::uint32_t>(out.size() - root), root};
}

// Encodes one block, numbered from 1: block 2 holds ids 16 to 31. Ids missing from the map get a
// zero length, as a reader reaches an entry only by skipping those before it.
std::vector<std::uint8_t> stringBlock(const std::map<std::uint16_t, std::u16string>& strings, std::uint16_t block) {
    Buffer out;
    for (std::uint16_t index = 0; index < 16; ++index) {
        const auto found = strings.find(static_cast<std::uint16_t>((block - 1) * 16 + index));
        const std::u16string text = found == strings.end() ? std::u16string() : found->second;
        out.u16(static_cast<std::uint32_t>(text.size()));
        for (char16_t c : text) out.u16(c);
    }
    return out.bytes();
}

struct SectionHeader {
    const char* name;
    std::uint32_t rva;
    std::size_t contentSize;
    std::uint32_t characteristics;
};

}  // namespace

SyntheticDll::Image SyntheticDll::build() const {
    std::uint32_t first = UINT32_MAX, last = 0;
    for (const auto& e : exports) {
        first = std::min(first, e.ordinal);
        last = std::max(last, e.ordinal);
    }
    SectionWriter text{kTextRva, {}};
    // Without exports one stride is still written, so the section is not empty.
    text.out.padTo(kCodeStride * (exports.empty() ? 1 : last - first + 1), 0xc3);  // ret

    // Sections follow each other in memory at section alignment: 48 bytes of code at 0x1000 put
    // this one at 0x2000.
    SectionWriter rdata{kTextRva + alignUp(text.out.size(), kSectionAlignment), {}};
    const Extent exportDir = writeExports(rdata, exports);
    const Extent importDir = writeImports(rdata, imports);
    // Gives the section content even when there are neither exports nor imports.
    rdata.out.padTo(4);

    std::map<std::uint16_t, std::map<std::uint16_t, std::vector<std::uint8_t>>> tree;
    for (const auto& [id, data] : bitmaps) tree[2][id] = data;
    for (const auto& entry : strings) {
        const auto block = static_cast<std::uint16_t>(entry.first / 16 + 1);
        // Strings of the same block rebuild it with identical content, so the repeated assignment
        // does no harm.
        tree[6][block] = stringBlock(strings, block);
    }
    SectionWriter rsrc{rdata.rva + alignUp(rdata.out.size(), kSectionAlignment), {}};
    const Extent resourceDir = writeResources(rsrc, tree);
    rsrc.out.padTo(4);

    const SectionHeader sections[] = {{".text", text.rva, text.out.size(), 0x60000020},
                                      {".rdata", rdata.rva, rdata.out.size(), 0x40000040},
                                      {".rsrc", rsrc.rva, rsrc.out.size(), 0x40000040}};
    Buffer file;
    file.u16(0x5a4d);
    file.padTo(0x3c);
    file.u32(kPeHeaderOffset);
    file.padTo(kPeHeaderOffset);
    file.u32(0x4550);
    file.u16(0x14c);
    file.u16(3);
    file.padTo(kCoffHeaderOffset + 16);
    file.u16(224);
    file.u16(0x2102);  // executable, 32-bit, DLL

    const std::size_t opt = kOptionalHeaderOffset;
    // Reserves the optional header as zeros, so fields not set below read as zero.
    file.padTo(opt + 224);
    file.u16At(opt, 0x10b);
    file.u32At(opt + 28, 0x10000000);  // image base
    file.u32At(opt + 32, kSectionAlignment);
    file.u32At(opt + 36, kFileAlignment);
    file.u32At(opt + 56, rsrc.rva + alignUp(rsrc.out.size(), kSectionAlignment));
    file.u32At(opt + 60, kHeadersSize);
    file.u16At(opt + 68, 2);  // GUI subsystem
    file.u32At(opt + 92, 16);
    const Extent directories[] = {exportDir, importDir, resourceDir};
    // The other thirteen of the sixteen directories stay zero, which marks them absent.
    for (std::size_t i = 0; i < 3; ++i) {
        file.u32At(opt + 96 + 8 * i, directories[i].rva);
        file.u32At(opt + 100 + 8 * i, directories[i].size);
    }

    // File offset of the next section. It advances by the aligned sizes that rdataOffset and
    // rsrcOffset are computed from below; the two calculations must agree.
    std::uint32_t raw = kHeadersSize;
    std::size_t header = opt + 224;
    for (const SectionHeader& s : sections) {
        file.padTo(header + 40);
        std::copy_n(s.name, std::char_traits<char>::length(s.name), file.bytes().begin() + header);
        // The exact size is the virtual size and the rounded one the file size: 48 bytes of
        // content give 0x30 and 0x200.
        file.u32At(header + 8, static_cast<std::uint32_t>(s.contentSize));
        file.u32At(header + 12, s.rva);
        file.u32At(header + 16, alignUp(s.contentSize, kFileAlignment));
        file.u32At(header + 20, raw);
        file.u32At(header + 36, s.characteristics);
        raw += alignUp(s.contentSize, kFileAlignment);
        header += 40;
    }

    const std::size_t rdataOffset = kHeadersSize + alignUp(text.out.size(), kFileAlignment);
    const std::size_t rsrcOffset = rdataOffset + alignUp(rdata.out.size(), kFileAlignment);
    file.padTo(kHeadersSize);
    file.raw(text.out.bytes());
    file.padTo(rdataOffset);
    file.raw(rdata.out.bytes());
    file.padTo(rsrcOffset);
    file.raw(rsrc.out.bytes());
    file.padTo(raw);
    // Extent offsets are relative to their section, so its file offset is added. For an absent
    // directory the result is merely the section's start.
    return {std::move(file.bytes()), rdataOffset + exportDir.offset, rdataOffset + importDir.offset,
            rsrcOffset + resourceDir.offset};
}

// Builds an uncompressed bitmap without a file header, its palette and pixels all zero. For 2 x -2
// pixels at 24 bits a row takes (48 + 31) / 32 * 4 = 8 bytes, so the result has 40 + 2 * 8 = 56.
std::vector<std::uint8_t> dib(std::int32_t width, std::int32_t height, std::uint16_t bitsPerPixel) {
    Buffer out;
    const std::uint32_t palette = bitsPerPixel <= 8 ? 1u << bitsPerPixel : 0;
    const std::uint32_t stride = (bitsPerPixel * static_cast<std::uint32_t>(width) + 31) / 32 * 4;
    // A negative height marks a top-down bitmap; only its magnitude counts for the size.
    const std::uint32_t pixels = stride * static_cast<std::uint32_t>(height < 0 ? -height : height);
    out.u32(40);
    out.u32(static_cast<std::uint32_t>(width));
    out.u32(static_cast<std::uint32_t>(height));
    out.u16(1);
    out.u16(bitsPerPixel);
    out.u32(0);  // BI_RGB
    out.u32(pixels);
    out.u32(2835);
    out.u32(2835);
    out.u32(palette);
    out.u32(0);
    out.padTo(out.size() + 4 * palette + pixels);
    return out.bytes();
}

}  // namespace pe::test
