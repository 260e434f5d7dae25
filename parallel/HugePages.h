// Asks the system to back a large array of fresh memory with huge pages:
// one fault, and one zeroing, per 2 MB instead of per 4 KB, and far fewer
// TLB misses for the random lookups into it.
#pragma once

#include <cstddef>

// Only advice, for the whole 2 MB pages inside [begin, begin + bytes); on
// systems without transparent huge pages it does nothing. To be given before
// the memory is first written.
void AdviseHugePages(void* begin, std::size_t bytes) noexcept;
