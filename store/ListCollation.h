#pragma once

#include <QString>

// The collations that order names and comments in the lists by a language's alphabet, with the
// numbers inside a text in numeric order ("Krowa 2" before "Krowa 10"). There is one per
// language index (0 English … 5 Russian); the database gets them at start-up (SchemaUpgrade).
namespace ListCollation {

constexpr int count = 6;

// The collation's name, for "order by FIELD collate NAME"; English for an index outside the table.
QString name(int languageIndex);
// The statement that creates it.
QString createStatement(int languageIndex);

} // namespace ListCollation
