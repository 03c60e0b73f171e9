#pragma once
// The order the program's text collation gives two texts, on every engine: SQL Server's
// case-insensitive collation the servers' databases are made with, and the embedded
// file's columns. A list the program sorts itself sorts its texts this way, so that it
// reads as a statement's ORDER BY would give it.
#include <QAnyStringView>

#include <string_view>

namespace ado {

// Negative, zero or positive as `a` sorts before, with or after `b`: letter case and
// trailing blanks ignored, accented letters beside their base letter (the accent only
// breaks a tie), Ñ after N.
int CompararTextos(QAnyStringView a, QAnyStringView b);

// The same order over texts as the engine hands them, in UTF-8.
int CompararTextosUtf8(std::string_view a, std::string_view b);
// The order of the program's date columns over two texts as the embedded engine
// stores them: dates chronologically, whatever form each is written in, before any
// text that is no date; those among themselves as texts.
int CompararFechasUtf8(std::string_view a, std::string_view b);

}  // namespace ado
