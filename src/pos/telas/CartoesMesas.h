#pragma once
// The tables page's cards: three columns of cards, one per table, each with
// the table's number on a band (green when free, amber when occupied) and a
// picture, or the name of the people at the table while it is occupied. A
// click selects a table, a double click opens it; the current card is
// outlined in blue. The cards scroll when they do not fit.
#include "pos/MesasPDV.h"

#include <QList>
#include <QWidget>

class TCartoesMesas : public QWidget {
    Q_OBJECT
public:
    explicit TCartoesMesas(QWidget* dono = nullptr);
    void SetMesas(const QList<TMesa>& mesas);
    const QList<TMesa>& Mesas() const { return m_mesas; }
    // The current table's code (0 none); selecting keeps it when still listed.
    int Atual() const;
    void SetAtual(int codigo);
    std::optional<TMesa> MesaAtual() const;
    // The card's rectangle (for tests that click it).
    QRect RetanguloDoCartao(int indice) const;
    QSize sizeHint() const override;

signals:
    void Clicada(int codigo);
    void DuploClique(int codigo);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    int IndiceEm(const QPoint& p) const;
    int AlturaTotal() const;
    QList<TMesa> m_mesas;
    int m_atual = -1;
};
