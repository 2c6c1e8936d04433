// The words that every script may use.
//
// The natives are in the l_ files. Each unpacks and checks its arguments, refuses what it cannot
// take with a line that says what it does take, and leaves the numerical work to plain functions.
#pragma once

#include "engine/jengine.h"

void defineLibrary(jengine& engine);

// l_fftw.cpp
jarray fftMonad(jarray y);
jarray fftDyad(jarray x, jarray y);
jarray fftr2cMonad(jarray y);
jarray fftc2rDyad(jarray x, jarray y);

// l_cuba.cpp
jarray cubaMonad(jengine::operand1 u1, jengine::operand2 u2, jarray y);
jarray cubaDyad(jengine::operand1 u1, jengine::operand2 u2, jarray x, jarray y);

// l_memo.cpp
jarray memoMonad(jengine::operand1 u1, jengine::operand2 u2, jarray y);
jarray memoDyad(jengine::operand1 u1, jengine::operand2 u2, jarray x, jarray y);

// l_gnuplot.cpp
jarray gnuplotMonad(jarray y);
jarray gnuplotDyad(jarray x, jarray y);

// l_pnmplot.cpp
jarray rasterplotDyad(jarray x, jarray y);
jarray pnmplotMonad(jarray y);
jarray pnmplotDyad(jarray x, jarray y);

// l_loadtrj.cpp
jarray loadtrjMonad(jarray y);
jarray loadtrjDyad(jarray x, jarray y);

// Fails the running native: "<expected>, not a list of 3 characters".
jarray refuseValue(const jarray& value, const std::string& expected);
