#pragma once

#include "runtime/Files.h"

#include <cstdio>

// The C run-time's file calls as this host needs them. Paths are 8-bit text:
// on the handheld and POSIX hosts the low bytes of the UTF-16 program
// directory; on Windows UTF-8, opened through the run-time's wide-character
// calls so that any folder name works.

// Appends the UTF-16 directory to path from index n on as this host's path
// text and advances n; false when it (and a final zero) would not fit in
// capacity bytes.
bool hostAppendDirectory(const char16_t* directory, char* path, int& n, int capacity);

// Opens a file as std::fopen does (modes "rb" and "wb"), but never waits
// for anything while opening (a named pipe without a writer, a device), and
// only a regular file opens: a folder, a pipe or a device fails as a missing
// file does. Links are followed.
std::FILE* hostOpen(const char* path, const char* mode);
// Flushes the stream and the file's data to the disk; 0 on success.
int hostSync(std::FILE* file);
// Renames from over to, replacing it; 0 on success.
int hostRename(const char* from, const char* to);
// Makes the folder entries of the folder holding the file at path durable (a
// rename into it survives a power cut), where the system allows; 0 on success.
int hostSyncFolder(const char* path);
int hostRemove(const char* path);

// True when a new file at this path can be created (it is created and
// removed again).
bool hostCanCreate(const char* path);
// The folder where this host keeps a program's saved files when the
// program directory cannot be written (on Windows "Fernhill Golf" in the
// user's application-data folder), with a final separator; false when the
// host has none. Nothing is created.
bool hostSaveFolder(char16_t (&folder)[kPathCapacity]);
// True when the program directory (its path, with a final separator) is an
// installed copy's, which keeps its saved files in the host's save folder
// even where it could write beside the program: on Windows the installer
// marks its copy with the file "installed.txt". A copy run from where it was
// unpacked has no mark.
bool hostIsInstalledCopy(const char* directoryPath);
// Creates the folder (an existing one is fine); true when it is there.
bool hostMakeFolder(const char* path);
