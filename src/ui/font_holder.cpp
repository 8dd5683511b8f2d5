#include "ui/font_holder.h"

#include <cstring>

#include <QStringList>

namespace {

// Faces that stand in for a face this machine may not have, most alike first.
QStringList familiesFor(const char* face) {
    QString name = QString::fromLatin1(face);
    QStringList families{name};
    if (name == QLatin1String("Courier New"))
        families << "Liberation Mono"
                 << "Nimbus Mono PS"
                 << "Cousine";
    else if (name == QLatin1String("Lucida Console"))
        families << "DejaVu Sans Mono"
                 << "Bitstream Vera Sans Mono";
    else if (name == QLatin1String("FixedSys"))
        families << "Terminus"
                 << "Fixed"
                 << "DejaVu Sans Mono";
    else if (name == QLatin1String("Microsoft Sans Serif"))
        families << "Liberation Sans"
                 << "DejaVu Sans";
    else if (name.compare(QLatin1String("arial"), Qt::CaseInsensitive) == 0)
        families << "Liberation Sans"
                 << "Arimo"
                 << "DejaVu Sans";
    return families;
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
