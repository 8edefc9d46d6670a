// SPDX-License-Identifier: GPL-3.0-or-later
// The causes of a search without hits, in the order a user would mend them: the
// document first, then the DB's folder, then its index.
#include "finder/searchcheck.h"

#include <cstdio>

#include "platform/files.h"
#include "textextract/textextract.h"

namespace tessaly {
namespace {

TextArg local(std::string text) { return {TextArg::Kind::kLocal, std::move(text)}; }

}  // namespace

std::string documentPatterns() {
  std::string patterns;
  for (const std::string& extension : recognisedExtensions(ExtensionTable::Finder)) {
    if (!patterns.empty()) patterns += ' ';
    patterns += "*" + extension;
  }
  return patterns;
}

std::optional<WindowText> searchPrecheck(const SearchJob& job) {
  const std::string& document = job.documentPath;
  if (!platform::pathExists(document)) {
    return WindowText{kDocumentMissingText, {local(document)}};
  }
  // Only regular files are documents: a folder gives no text and a FIFO would block
  // the search for ever.
  std::FILE* readable = platform::openRegularFileForRead(document);
  if (readable == nullptr) {
    return WindowText{kNotADocumentText, {local(document)}};
  }
  std::fclose(readable);
  if (!isRecognisedExtension(document, ExtensionTable::Finder)) {
    return WindowText{kDocumentTypeNotReadText,
                      {local(document), {TextArg::Kind::kUtf8, documentPatterns()}}};
  }
  if (!platform::isDirectory(job.searchFolder)) {
    return WindowText{kDbFolderGoneText, {local(job.dbName), local(job.searchFolder)}};
  }
  const std::string indexBase = searchIndexBase(job);
  if (!platform::pathExists(indexBase)) {
    return WindowText{kDbNotBuiltText, {local(job.dbName), local(indexBase)}};
  }
  return std::nullopt;
}

std::optional<WindowText> searchOutcomeProblem(const SearchJob& job,
                                               const SearchOutcome& outcome) {
  if (!outcome.indexProblem.empty()) {
    return std::nullopt;
  }
  if (!outcome.queryProblem.empty()) {
    // The cause is the core's own sentence, in English like its other reports.
    return WindowText{kDocumentNotComparedText,
                      {local(job.documentPath), {TextArg::Kind::kUtf8, outcome.queryProblem}}};
  }
  // The hits are in memory, but the file other programs read is a promise too.
  if (outcome.searched && job.writeResultFile && !outcome.resultFileWritten) {
    return WindowText{kResultNotWrittenText, {local(resultFilePath(job.tempFolder))}};
  }
  return std::nullopt;
}

}  // namespace tessaly
