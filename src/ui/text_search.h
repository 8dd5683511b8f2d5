// Searching the results view's text: forward and backward from a position, with or without
// case. Maps run to millions of lines, so the forward search without case scans for the
// needle's first two characters eight positions at a time before it compares.
#pragma once

#include <QStringView>

// The first match of `needle` starting at or after `from`, or -1.
qsizetype findForward(QStringView text, QStringView needle, qsizetype from, Qt::CaseSensitivity cs);
// The last match of `needle` that ends at or before `to`, or -1.
qsizetype findBackward(QStringView text, QStringView needle, qsizetype to, Qt::CaseSensitivity cs);
