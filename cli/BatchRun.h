// `vornsh melt A.obj B.obj ... --output-dir DIR`: each file melted by a
// child vornsh of its own, since the in-process host is one per process;
// --jobs of them at a time. What a child writes on standard error is passed
// on whole when it ends, then one summary follows. Ctrl-C stops the children,
// which leave no partial output, and starts no more.
#pragma once

#include <string>
#include <vector>

#include "cli/MeltOptions.h"

enum class BatchOutcome { AllDone, SomeFailed, Interrupted };

// The command line after the program's name, which each child is given with
// --batch-file N to say which file it melts. Throws std::runtime_error,
// before any file is melted, when the output folder is none or the program
// cannot name itself.
BatchOutcome RunBatch(const MeltOptions& options, const std::vector<std::string>& commandLine);

// What a child of a batch writes on standard output after its file is done,
// for the summary.
void ReportBatchFileCounts(std::size_t facesIn, std::size_t facesOut);
