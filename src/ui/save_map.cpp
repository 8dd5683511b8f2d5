#include "ui/save_map.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

QString suggestedMapPath(const QString& mappedPath) {
    if (mappedPath.isEmpty())
        return QStringLiteral("map.txt");
    QFileInfo mapped(mappedPath);
    QString base = mapped.completeBaseName();
    if (base.isEmpty())
        base = mapped.fileName(); // ".hidden" has no base name before its dot
    return mapped.dir().filePath(base + QStringLiteral("-map.txt"));
}

bool writeMapText(const QString& path, const QString& text, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    const QByteArray bytes = text.toUtf8();
    if (file.write(bytes) != bytes.size()) {
        *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}
