#pragma once
// TCartaoFormaPgto: one payment-method card of the payment screen. It paints
// the method's key letter in a badge, the icon of its payment type, its name
// and the amount posted on it; the current card is marked, and a card that
// holds an amount shows a small X that takes the payment out.
#include "platform/base/Decimal.h"

#include <QRect>
#include <QString>
#include <QWidget>

// The icon of a payment type letter, at the code points of the program's icon
// font: cash, PIX, cards, vouchers, bank documents, the customer's credit,
// other payments, and a generic one for any other letter.
QString GlifoDoTipo(const QString& tipo);

class TCartaoFormaPgto : public QWidget {
    Q_OBJECT
public:
    explicit TCartaoFormaPgto(QWidget* pai = nullptr);

    int IdForma = 0;
    QString Tipo;
    QString Tecla() const { return m_tecla; }
    void SetTecla(const QString& tecla);
    QString Glifo() const { return m_glifo; }
    void SetGlifo(const QString& glifo);
    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);
    Decimal Valor() const { return m_valor; }
    void SetValor(const Decimal& valor);
    bool Corrente() const { return m_corrente; }
    void SetCorrente(bool corrente);
    // Where the X is drawn (empty while the card holds nothing).
    QRect AreaDoX() const;

signals:
    void OnClick();
    void OnDesfazer();

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QString m_tecla, m_glifo, m_caption;
    Decimal m_valor;
    bool m_corrente = false;
    bool m_sobre = false;
    bool m_pressionado = false;
};
