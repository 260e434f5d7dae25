// Files and standard streams by descriptor, alike on every platform: opened
// in binary mode, not inherited by child processes, failures in errno.
#pragma once

#include <cstddef>
#include <string>

constexpr int kStandardInput = 0;
constexpr int kStandardOutput = 1;
constexpr int kStandardError = 2;

// -1 with errno set when the file cannot be opened.
int OpenForReading(const std::string& path);
// As read(2) and write(2): the count moved, or -1 with errno (EINTR included).
long ReadSome(int fd, char* buffer, std::size_t size);
long WriteSome(int fd, const char* text, std::size_t size);
void CloseFile(int fd);
// The size of a regular file; -1 for anything else (a pipe, a terminal, a device).
long long RegularFileSize(int fd);

// Where fd is a pipe and the system lets its buffer grow, a buffer of about a
// megabyte: the writers hand over blocks of that size, which a small buffer
// splits into many wake-ups of both ends. Nothing happens elsewhere.
void WidenPipe(int fd);

// The standard streams carry their bytes unchanged, with LF line ends.
void UseBinaryStandardStreams();

// Standard error is a terminal that shows the progress line's control codes.
bool StandardErrorIsTerminal();
