#pragma once
// The home area's cards: the grid they are laid out in and the card widgets
// with their value labels.
#include "ui/kit/Tema.h"

#include <QFrame>
#include <QHash>
#include <QList>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <functional>

class QLabel;
class TConexao;

// Where the visible cards go: three columns 290 wide from x = 24 (306 apart),
// rows from y = 24, 16 between rows, each card as high as the highest of its
// row; `alturas` are each card's lowest label bottom (in catalogue order).
struct TArranjoCards {
    QList<QRect> Cards;
    QSize Area;
};
TArranjoCards ArranjarCards(const QList<int>& alturas, int larguraLogo);

// One card: accent stripe, glyph and labels by name.
class TCardInicio : public QFrame {
    Q_OBJECT
public:
    // A card with its own menu item, glyph and accent colour (a registry row).
    TCardInicio(const QString& painel, const QString& titulo, QWidget* pai, const QString& item, const QString& glifo, TCor cor);
    // A caption with its value label below.
    QLabel* Valor(const QString& nome, const QString& legenda);
    QLabel* Rotulo(const QString& nome) const { return m_valores.value(nome); }
    // Lowest label bottom inside the card.
    int BaseDosRotulos() const;
    QString Item() const { return m_item; }
    // A card whose screen is not built yet: faded, not clickable, "Disponível em breve".
    void SetEmBreve(bool emBreve);
    bool EmBreve() const { return !isEnabled(); }
    std::function<void(const QString& item)> AoClicar;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    QString m_item, m_glifo;
    TCor m_cor = 0x6C757D;
    QHash<QString, QLabel*> m_valores;
    int m_linha = 0;
};
