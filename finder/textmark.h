// SPDX-License-Identifier: GPL-3.0-or-later
// The mark on the finder window's source texts. Qt's lupdate collects every text marked
// QT_TRANSLATE_NOOP("Kinfold", ...) into the translation file; here, without Qt, the
// mark gives the text itself, so the core keeps the texts and the views translate them.
#pragma once

#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(context, text) text
#endif
