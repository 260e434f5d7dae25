// Where a batch writes each input's result: its file name, in the output
// folder.
#pragma once

#include <optional>
#include <string>
#include <vector>

// The name without its folders ('/', and '\' or a drive on Windows).
std::string FileNameOf(const std::string& path);

std::string BatchOutputPath(const std::string& outputFolder, const std::string& input);

// The message for two inputs whose outputs would share a name, or none.
// Names that differ only in ASCII case clash too: they are one file on
// Windows and macOS, and a batch means the same everywhere.
std::optional<std::string> OutputNameClash(const std::vector<std::string>& inputs);
