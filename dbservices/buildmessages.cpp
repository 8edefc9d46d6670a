// SPDX-License-Identifier: GPL-3.0-or-later
// German message texts for failed builds.
#include "dbservices/buildmessages.h"

namespace tessaly {

// Turns the outcome of a failed build into German text for the user. buildFailureText picks a
// sentence for what failed, and fileErrorText adds the cause from the outcome's file status; path
// and closing note follow after blank lines. Both are plain functions without shared state.
std::string fileErrorText(const platform::FileStatus& status) {
  switch (status.error) {
    case platform::FileError::kNone:
      return "";
    case platform::FileError::kNoSpace:
      return "Der Datentr\xC3\xA4ger ist voll.";
    case platform::FileError::kPermissionDenied:
      return "Keine Berechtigung zum Schreiben.";
    case platform::FileError::kNameTooLong:
      return "Der Name ist zu lang.";
    case platform::FileError::kNotFound:
      return "Der Ordner existiert nicht.";
    case platform::FileError::kNotAFolder:
      return "An der Stelle des Ordners steht eine Datei.";
    // Leaves the switch for the general text below, which shows the raw code, such as
    // "Schreibfehler (Fehler 5)." for code 5.
    case platform::FileError::kOther:
      break;
  }
  return "Schreibfehler (Fehler " + std::to_string(status.code) + ").";
}

std::string buildFailureText(const IndexOutcome& outcome) {
  std::string what;
  switch (outcome.status) {
    case IndexStatus::kNoLockFile:
      what = "Die Sperrdatei der DB kann nicht angelegt werden.";
      break;
    case IndexStatus::kIndexFailed:
      what = "Die DB wurde nicht erstellt.";
      break;
    // Returns before anything is appended, so callers can take an empty string as nothing to
    // report.
    default:
      return "";
  }
  // The paths are in the system's encoding, which the window reads as UTF-8 too.
  return what + " " + fileErrorText(outcome.failure) + "\n\n" + outcome.failure.path +
         "\n\nDie bisherige DB und die DB-Liste sind unver\xC3\xA4ndert.";
}

}  // namespace tessaly
