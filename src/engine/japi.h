// The published entry points of J 9.7 that durvo uses. J ships no header.
#pragma once

#include <cstdint>
#include <string>

extern "C" {

// `folder` is where J looks for libgmp.so.
void* JInit2(const char* folder);
int JFree(void* instance);

// Installs the front end: routines for output, for 11!:n, for input and for polling, and a mode.
void JSM(void* instance, void* callbacks[]);

// These three return 0 or the number of a J error. What JGetM points at remains J's.
int JDo(void* instance, const char* sentence);
int JGetM(void* instance, const char* name, int64_t* type, int64_t* rank, const int64_t** shape,
          const void** atoms);
int JSetM(void* instance, const char* name, int64_t* type, int64_t* rank, const int64_t** shape,
          const void** atoms);

int JErrorTextM(void* instance, int64_t error, const char** text);

// A temporary array of J's, whose first word is the byte offset of its atoms.
int64_t* Jga(void* instance, int64_t type, int64_t natoms, int64_t rank, const int64_t* shape);
}

// The folder of the J library that this process has loaded.
std::string jLibraryFolder();
