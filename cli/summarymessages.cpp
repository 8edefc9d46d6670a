// SPDX-License-Identifier: GPL-3.0-or-later
// The two text tables of `tessaly summary`: German is the system's own language, every
// other locale gets English, as in the summary window.
#include "cli/summarymessages.h"

#include <cstring>

#include "cli/terminaltext.h"

namespace tessaly::cli {
namespace {

// Holds the wording of the summary command in two parallel tables, picks one by the user's message
// locale and fills in its placeholders. A caller takes a text from the table that
// summaryCommandTexts returns and passes it with name and value pairs to fillMessage, which yields
// bytes ready to print. The table texts stay ISO-8859-1 until that step, so printing one directly
// would give wrong umlauts under a UTF-8 locale. Entries are matched to the struct's fields by
// position alone: as all are const char*, two swapped texts still compile.
const SummaryCommandTexts kEnglish = {
    "usage: tessaly summary FILE [-n N | -p P] [--order] [--json]\n"
    "\n"
    "Prints the sentences that represent FILE best, the best first, each after a line\n"
    "with its similarity to the document in per cent (the best sentence has 100 %).\n"
    "Text is written in the encoding of the locale. Documents of the types .htm .html\n"
    ".xml .txt are read directly, .pdf, .doc and the later office, e-book, RTF,\n"
    "Markdown and mail formats through the converter programs of the install root;\n"
    "a file whose content clearly shows another type is read as that type.\n"
    "\n"
    "  -n N     N sentences (default 3)\n"
    "  -p P     P per cent of the document's sentences, 1 to 100\n"
    "           (-n and -p replace each other: the last one counts)\n"
    "  --order  the same sentences in their order in the document, without percentages\n"
    "  --json   one JSON object in UTF-8 instead of text:\n"
    "           {\"file\": FILE, \"sentences\": [{\"percentage\": 100, \"text\": \"...\"}, ...]}\n"
    "  --help   show this text\n"
    "\n"
    "Exit status: 0 with a summary, 1 when FILE gives none, 2 for a wrong command line.\n",
    "{path}: no such file",
    "{path}: is a folder, not a document",
    "{path}: cannot be read",
    "{path}: documents of the type {type} are not read (Tessaly reads {types})",
    "{path}: the name has no extension that tells the document's type (Tessaly reads {types})",
    "{path}: gives no summary: no text that can be cut into sentences was found in it",
    "{path}: at this length no sentence is left; choose a greater length",
    "{path}: no scratch file for the converter beside {pattern}: {reason}",
    "unknown option '{option}'",
    "{option} needs a value",
    "-n takes a number of sentences from 1 on, not '{value}'",
    "-p takes a percentage from 1 to 100, not '{value}'",
    "FILE is missing",
    "only one FILE, got '{first}' and '{second}'",
};

// Needs the same order and the same {names} as the English table, since callers pass one set of
// values for both. A hex escape takes in every hex digit that follows, so a literal is split where
// the next letter is one of a to f: "\xFC" "ber" keeps the b out of the escape.
const SummaryCommandTexts kGerman = {
    "Aufruf: tessaly summary DATEI [-n N | -p P] [--order] [--json]\n"
    "\n"
    "Gibt die S\xE4tze aus, die DATEI am besten wiedergeben, den besten zuerst, jeden nach\n"
    "einer Zeile mit seiner \xC4hnlichkeit zum Dokument in Prozent (der beste Satz hat\n"
    "100 %). Der Text steht in der Zeichenkodierung der Locale. Dokumente der Typen\n"
    ".htm .html .xml .txt werden direkt gelesen, .pdf, .doc und die neueren B\xFC" "ro-,\n"
    "E-Book-, RTF-, Markdown- und Mail-Formate \xFC" "ber die Konverterprogramme des\n"
    "Installationsordners; eine Datei, deren Inhalt klar einen anderen Typ zeigt, wird\n"
    "als dieser Typ gelesen.\n"
    "\n"
    "  -n N     N S\xE4tze (Vorgabe 3)\n"
    "  -p P     P Prozent der S\xE4tze des Dokuments, 1 bis 100\n"
    "           (-n und -p ersetzen einander: die letzte Angabe gilt)\n"
    "  --order  dieselben S\xE4tze in ihrer Reihenfolge im Dokument, ohne Prozentangaben\n"
    "  --json   ein JSON-Objekt in UTF-8 statt Text:\n"
    "           {\"file\": DATEI, \"sentences\": [{\"percentage\": 100, \"text\": \"...\"}, ...]}\n"
    "  --help   diesen Text zeigen\n"
    "\n"
    "R\xFC" "ckgabewert: 0 mit Zusammenfassung, 1 wenn DATEI keine ergibt, 2 bei falschem\n"
    "Aufruf.\n",
    "{path}: Datei nicht gefunden",
    "{path}: ist ein Ordner, kein Dokument",
    "{path}: kann nicht gelesen werden",
    "{path}: Dokumente vom Typ {type} liest Tessaly nicht (es liest {types})",
    "{path}: Der Name hat keine Endung, die den Typ des Dokuments angibt (Tessaly liest {types})",
    "{path}: ergibt keine Zusammenfassung: Es enth\xE4lt keinen Text, der sich in S\xE4tze zerlegen l\xE4sst",
    "{path}: Bei dieser L\xE4nge bleibt kein Satz \xFC" "brig; w\xE4hlen Sie eine gr\xF6\xDF" "ere L\xE4nge",
    "{path}: keine Arbeitsdatei f\xFCr den Konverter neben {pattern}: {reason}",
    "unbekannte Option '{option}'",
    "{option} verlangt einen Wert",
    "-n verlangt eine Anzahl von S\xE4tzen ab 1, nicht '{value}'",
    "-p verlangt eine Prozentzahl von 1 bis 100, nicht '{value}'",
    "DATEI fehlt",
    "nur eine DATEI, nicht '{first}' und '{second}'",
};

}  // namespace

const SummaryCommandTexts& summaryCommandTexts() {
  // Decided once, at the first call; a later change of the locale variables has no effect.
  static const bool german = messagesInGerman();
  return german ? kGerman : kEnglish;
}

// One pass over the text: a value goes straight into the result and is not scanned again, so a
// path containing "{reason}" stays as it is. Converting values too would damage them: under UTF-8
// the bytes C3 B6 of a path would become four.
std::string fillMessage(const char* text,
                        const std::vector<std::pair<std::string, std::string>>& values) {
  // The text's own bytes are converted piece by piece; the values never are.
  std::string result;
  // Text collected since the last placeholder. In ISO-8859-1 one byte is one character, so cutting
  // anywhere splits none.
  std::string piece;
  for (const char* at = text; *at != '\0'; ++at) {
    bool replaced = false;
    if (*at == '{') {
      for (const auto& [name, value] : values) {
        const std::size_t length = name.size();
        // The closing brace must follow at once, or the name "type" would also match "{types}". It
        // is read only after the whole name matched, so never beyond the terminating null.
        if (std::strncmp(at + 1, name.c_str(), length) == 0 && at[1 + length] == '}') {
          result += textForOutput(piece) + value;
          piece.clear();
          // Stops on the closing brace, which the loop's own step then passes: for "{path}" the
          // pointer moves 5 here and 1 there.
          at += length + 1;
          replaced = true;
          break;
        }
      }
    }
    // A brace that matches no given name is plain text, as in the JSON sample of the help.
    if (!replaced) piece += *at;
  }
  // The rest after the last placeholder, or the whole text if nothing was replaced.
  return result + textForOutput(piece);
}

}  // namespace tessaly::cli
