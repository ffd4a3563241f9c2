#pragma once

#include <QByteArrayList>

// Libraries the application library does not list among its dependencies,
// so that starting it does not load them: the media framework and Qt
// Multimedia. Its calls into them are bound lazily, on their first call, so
// a feature loads its libraries here before it makes that call. Programs
// that link the libraries (tests, benchmarks) find them loaded already.
namespace ondemand {

// Loads `libraries` (file names as the dynamic linker finds them) into the
// global scope of symbols, once per process; later calls return at once.
// A library that cannot be loaded ends the program with the loader's
// message: the call that follows would end it less clearly.
void load(const char *feature, const QByteArrayList &libraries);

// The file names of a list given at build time as "a,b,c".
QByteArrayList libraryList(const char *commaSeparated);

} // namespace ondemand
