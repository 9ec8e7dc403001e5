#pragma once

#include <QString>

// The benchmarks' herd: `objects` animals of kind 5 with `resultsPerObject` results each, every
// one marked, generated once inside the engine (one EXECUTE BLOCK) into a file kept in the build
// folder and reused (the program adds what a later schema needs when it opens the file).
//   names "Krowa N", descriptions "Stado północne, zagroda N % 17" (ties), one result every three
//   days from 1 March 2024, four in five with a comment.
namespace HerdDatabase {

// The file holding that herd, made from the empty database when missing.
QString cached(const QString &folder, int objects, int resultsPerObject);

} // namespace HerdDatabase
