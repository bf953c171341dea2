#pragma once
// The balloon tip: a white rounded body with a soft shadow and a pointer at
// the bottom centre, placed above the control it explains.
#include <QRect>
#include <QString>
#include <QWidget>

class TDicaBS : public QWidget {
    Q_OBJECT
public:
    explicit TDicaBS(QWidget* pai = nullptr);

    static QFont Fonte();
    static QSize Medir(const QString& dica);
    static QRect Lugar(const QWidget* ctrl, const QString& dica);
    static QRect Lugar(const QWidget* ctrl, const QRect& area, const QString& dica);
    // The requested rectangle kept on the monitor.
    static QRect AjustarAoMonitor(QRect r, const QRect& monitor);
    static void Pintar(QPainter& p, const QRect& area, const QString& texto);
    QRect CalcHintRect(int larguraMax, const QString& dica) const;
    void ActivateHint(const QRect& r, const QString& dica);
    // Shows the single balloon above a control for `ms` milliseconds.
    static TDicaBS* MostrarSobre(const QWidget* ctrl, const QString& dica, int ms);
    QString Texto() const { return m_texto; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_texto;
};
