// Records the host calls a run makes, with their arguments, by putting a
// recording wrapper into every API slot; each wrapper passes the call on to
// the in-process host.
#pragma once

#include <string>
#include <vector>

// Binds the in-process host with the wrappers in the slots; every call from
// then on is appended to calls as "name(arg, arg)": integers in decimal,
// pointers as "&" or "null".
void RecordHostCalls(std::vector<std::string>& calls);
// Binds the in-process host without the wrappers.
void StopRecordingHostCalls();

// The entries of calls whose name is one of names, in order.
std::vector<std::string> CallsNamed(const std::vector<std::string>& calls, const std::vector<std::string>& names);
