"""The parts of tools/bench: cores to pin to, the peer, our runs, the
benchmark program, the melt under Wine, and the tables they print."""
