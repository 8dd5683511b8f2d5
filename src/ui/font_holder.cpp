#include "ui/font_holder.h"

#include <cstring>

#include <QFontDatabase>
#include <QStringList>

namespace {

// Installed faces that stand in for a face this machine lacks, most alike first: the metric-
// compatible faces made for screens before the others, so the choice is ours and not the
// order of fontconfig's aliases (which may pick a thin print face).
QStringList standInsFor(const QString& name) {
    if (name == QLatin1String("Courier New"))
        return {"Liberation Mono", "Cousine", "Nimbus Mono PS"};
    if (name == QLatin1String("Lucida Console"))
        return {"DejaVu Sans Mono", "Bitstream Vera Sans Mono"};
    if (name == QLatin1String("FixedSys"))
        return {"Terminus", "Fixed", "DejaVu Sans Mono"};
    if (name == QLatin1String("Microsoft Sans Serif"))
        return {"Liberation Sans", "DejaVu Sans"};
    if (name.compare(QLatin1String("arial"), Qt::CaseInsensitive) == 0)
        return {"Liberation Sans", "Arimo", "DejaVu Sans"};
    return {};
}

// The face itself when it is installed, else its stand-ins and then the face (so that, with
// none of them installed, the system's matching still starts from the face's name).
QStringList familiesFor(const char* face) {
    QString name = QString::fromLatin1(face);
    QStringList standIns = standInsFor(name);
    if (standIns.isEmpty() || QFontDatabase::hasFamily(name))
        return QStringList{name} + standIns;
    return standIns << name;
}

} // namespace

const QFont* CQORFontHolder::createFont(const char* face, int points) {
    if (strlen(face) >= FACE_SIZE) {
        lastError_ = FH_BAD_LENGTH;
        return nullptr;
    }
    QFont font;
    font.setFamilies(familiesFor(face));
    font.setPixelSize(pixelHeight(points));
    font.setWeight(QFont::Normal);
    font.setFixedPitch(true);
    font.setStyleHint(QFont::TypeWriter, QFont::PreferQuality);
    font_ = font;
    lastError_ = 0;
    return &*font_;
}

bool CQORFontHolder::deleteFont() {
    if (!font_) {
        lastError_ = FH_INVALID_HANDLE;
        return false;
    }
    font_.reset();
    lastError_ = 0;
    return true;
}
