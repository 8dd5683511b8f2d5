// CQORToolTip: the dialog's tooltips. One free-standing pop-up shows the tip of the control
// under the mouse, in the dialog's colours, wrapped at the maximum width.
#pragma once

#include <cstdint>

#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QTimer>

// Error codes of the tooltip.
constexpr uint32_t TT_INVALID_PARAMETER = 87;
constexpr uint32_t TT_NOT_CREATED = 1114;

class CQORToolTip : public QLabel {
  public:
    CQORToolTip();
    ~CQORToolTip() override;

    // Makes the pop-up ready; until then no control can be registered.
    bool create();
    void setTipBkColor(const QColor& colour);
    void setTipTextColor(const QColor& colour);
    void setMaxTipWidth(int pixels);
    // How long a tip stays up when the mouse rests (milliseconds).
    void setAutoPopDelay(int ms) { hideTimer_.setInterval(ms); }
    // Registers `control` as a tool that shows `text` (copied).
    bool addTool(QWidget* control, const char* text);
    void activate(bool on) { active_ = on; }

    bool created() const { return created_; }
    uint32_t lastError() const { return lastError_; }
    // The text registered on `control`, empty when it has none.
    QString toolText(const QWidget* control) const;
    // The control whose tip is up, or null.
    QWidget* shownFor() const { return isVisible() ? shown_.data() : nullptr; }

  protected:
    // The mouse messages of the registered controls reach the tip here.
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void showTip(QWidget* control, const QPoint& globalPos);
    void hideTip();

    bool created_ = false;
    bool active_ = false;
    uint32_t lastError_ = 0;
    QHash<const QWidget*, QString> tools_;
    QPointer<QWidget> shown_;
    QTimer hideTimer_;
};
