// SPDX-License-Identifier: GPL-3.0-or-later
// A message of the window's logic as Qt shows it: translated, then filled in one pass.
#include "finder/gui/windowtexts.h"

#include <string>
#include <vector>

namespace tessaly {

QString windowText(const WindowText& text) {
  std::vector<std::string> values;
  values.reserve(text.args.size());
  for (const TextArg& arg : text.args) {
    switch (arg.kind) {
      case TextArg::Kind::kLocal:
        values.push_back(QString::fromLocal8Bit(arg.text).toStdString());
        break;
      case TextArg::Kind::kUtf8:
        values.push_back(arg.text);
        break;
      case TextArg::Kind::kSource:
        values.push_back(windowText(arg.text.c_str()).toStdString());
        break;
    }
  }
  return QString::fromStdString(fillTextArgs(windowText(text.source).toStdString(), values));
}

}  // namespace tessaly
