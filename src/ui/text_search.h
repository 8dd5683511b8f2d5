// Searching the results view's text: forward and backward from a position, with or without
// case, in UTF-16 or in Latin-1 (as the view holds a piece whose characters are all below
// U+0100); both give the same positions for the same characters. Maps run to millions of
// lines, so the forward search without case scans for the needle's first two characters many
// positions at a time before it compares.
#pragma once

#include <QStringView>

// The first match of `needle` starting at or after `from`, or -1.
qsizetype findForward(QStringView text, QStringView needle, qsizetype from, Qt::CaseSensitivity cs);
qsizetype findForward(QLatin1StringView text, QStringView needle, qsizetype from,
                      Qt::CaseSensitivity cs);
// The last match of `needle` that ends at or before `to`, or -1.
qsizetype findBackward(QStringView text, QStringView needle, qsizetype to, Qt::CaseSensitivity cs);
qsizetype findBackward(QLatin1StringView text, QStringView needle, qsizetype to,
                       Qt::CaseSensitivity cs);
