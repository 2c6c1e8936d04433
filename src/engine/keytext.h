// The text that identifies a verb's definition, for keying stored results on it.
//
// It is J's linear representation (5!:5) of the fixed verb (f.), with the name of every native word
// in place of its definition, so that it does not change with durvo's own texts. J writes a
// definition of several lines as `3 : 0`, and its body after the line that uses it. The bodies of
// one line go from right to left, but within a gerund from left to right:
//
//   3 : 0 + 3&(4 : 0)        becomes        fft + 3&(fftc2r)
//   <body of fftc2r>
//   )
//   <body of fft>
//   )
#pragma once

#include <map>
#include <string>

// The linear representations of words, by name.
using linearTexts = std::map<std::string, std::string>;

std::string keyText(const std::string& linear, const linearTexts& nativeTexts);
