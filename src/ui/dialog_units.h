// Dialog units: positions of the dialog templates measured in the dialog font. A horizontal
// unit is a quarter of the font's average character width, a vertical unit an eighth of its
// character height.
#pragma once

#include <QFont>
#include <QRect>

class DialogUnits {
  public:
    explicit DialogUnits(const QFont& font);
    DialogUnits(int baseX, int baseY) : baseX_(baseX), baseY_(baseY) {}

    int x(int units) const; // horizontal units to pixels
    int y(int units) const; // vertical units to pixels
    QRect rect(int x, int y, int width, int height) const;
    QSize size(int width, int height) const { return {x(width), y(height)}; }

    int baseX() const { return baseX_; }
    int baseY() const { return baseY_; }

  private:
    int baseX_;
    int baseY_;
};

// The dialogs' font: the platform's user interface font at 8 points.
QFont dialogFont();
