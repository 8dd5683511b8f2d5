#include "ui/save_map.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include "ui/view_text.h"

namespace {

// The text goes out this many characters at a time, so a map of millions of lines is never
// held a second time whole.
constexpr qsizetype SAVE_PIECE = qsizetype{1} << 20;

} // namespace

QString suggestedMapPath(const QString& mappedPath) {
    if (mappedPath.isEmpty())
        return QStringLiteral("map.txt");
    QFileInfo mapped(mappedPath);
    QString base = mapped.completeBaseName();
    if (base.isEmpty())
        base = mapped.fileName(); // ".hidden" has no base name before its dot
    return mapped.dir().filePath(base + QStringLiteral("-map.txt"));
}

bool writeMapText(const QString& path, const ViewText& text, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    for (qsizetype from = 0; from < text.length();) {
        qsizetype to = std::min(text.length(), from + SAVE_PIECE);
        // A surrogate pair stays in one piece, so that it becomes one UTF-8 character.
        if (to < text.length() && text.at(to - 1).isHighSurrogate())
            ++to;
        const QByteArray bytes = text.utf8(from, to);
        if (file.write(bytes) != bytes.size()) {
            *error = file.errorString();
            file.cancelWriting();
            return false;
        }
        from = to;
    }
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}
