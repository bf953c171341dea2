#pragma once
// The visual preferences: which home cards a company shows (PAINEL_CARD_CONFIG,
// a row only for a hidden card), the side-menu flags kept in the company's
// EMPRESA row, and each user's pinned screens (MENU_FAVORITO).
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

struct TCardPainel {
    QString Id;
    QString Painel;
    QString Menu;
    QString Nome;
};

class TConfigCards {
public:
    static TConfigCards& Instancia();
    static QList<TCardPainel> Catalogo();
    bool Habilitado(const QString& aId);
    // Raises after logging when the write fails.
    void Definir(const QString& aId, bool aValor);
    void Recarregar();

private:
    QSet<QString> FDesligados;
    bool FCarregada = false;
};


// The header count of the settings window: "%d de %d card(s) visível(is)".
QString TextoDoSeloDeCards(int visiveis, int total);

class TConfigMenuLateral {
public:
    static bool Ligado();
    static bool Recolhido();
    static bool AutoRecolher();
    static bool Atalhos();
    static bool Pastilhas();
    static void DefinirLigado(bool aValor);
    static void DefinirRecolhido(bool aValor);
    static void DefinirAutoRecolher(bool aValor);
    static void DefinirAtalhos(bool aValor);
    static void DefinirPastilhas(bool aValor);
};

class TMenuFavorito {
public:
    static QStringList Lista();
    static void Definir(const QString& aMenu, bool aLigar);
};
