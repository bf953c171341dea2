#pragma once
// The dark, collapsible side menu of the main window. It mirrors the main
// menu (top-level items become accordion categories, their entries lines with
// icons), keeps a "Favoritos" section on top, filters every screen by name
// without regard to accents, shows badges and the logged-in account. It never
// opens a screen itself: a line clicks its menu item, and what it cannot
// decide (favourites, the account menu, collapsing) goes to its owner.
// Everything is drawn by code; only the search box is a real edit field.
#include "ui/kit/Tema.h"

#include <QAction>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

class QLineEdit;

enum class TTipoLinha { tlCategoria, tlItem, tlSeparador };

constexpr TCor CorTextoSidebar = 0xC2C7D0;

struct TLinhaMenu {
    TTipoLinha Tipo = TTipoLinha::tlItem;
    QAction* Menu = nullptr;
    int Nivel = 0;
    int Pai = -1;
    bool TemFilhos = false;
    QString Glifo;
    TCor Cor = CorTextoSidebar;
    QString Sub;        // a search result's top-level caption
    bool Aberto = false;
    bool Visivel = false;
    int Y = 0, Altura = 0;
    bool Fav = false;
    QString Rotulo;     // lines without a menu item ("Favoritos")
};

struct TIconeMenu {
    QString Nome, Glifo;
    TCor Cor = CorTextoSidebar;
};
struct TPastilhaMenu {
    QString Nome, Texto;
    TCor Cor = Neutro::Azul;
    bool operator==(const TPastilhaMenu&) const = default;
};

class TSidebar : public QWidget {
public:
    static constexpr int LarguraAberta = 260;
    static constexpr int LarguraRecolhida = 56;
    static constexpr int AlturaConta = 62;

    explicit TSidebar(QWidget* dono = nullptr);

    void Montar(const QList<QAction*>& menu);
    void DefinirIcone(const QString& nome, const QString& glifo, TCor cor);
    void DefinirFavoritos(const QStringList& nomes);
    void DefinirPastilha(const QString& nome, const QString& texto, TCor cor);
    void AplicarPastilhas(const QList<TPastilhaMenu>& itens);
    void DefinirConta(const QString& usuario, const QString& subtitulo);
    void Revelar(QAction* menu);
    void MarcarAtivo(QAction* menu);
    void FocarBusca();

    QAction* MenuAcionado() const { return FMenuAcionado; }
    bool Recolhida() const { return FRecolhida; }
    void SetRecolhida(bool v) { MudarRecolhida(v, true); }
    bool Automatica() const { return FAutomatica; }
    void SetAutomatica(bool v);
    QString Titulo() const { return FTitulo; }
    void SetTitulo(const QString& t);

    std::function<void()> AoRecolher;
    std::function<void()> AoConta;
    std::function<void(QAction* menu, bool ligar)> AoFavoritar;

    // What the bar shows (the lines, the active item, the badges, the account).
    const QList<TLinhaMenu>& Linhas() const { return FLinhas; }
    QAction* Ativo() const { return FAtivo; }
    bool Filtrando() const { return FFiltrando; }
    QLineEdit* Busca() const { return FBusca; }
    const QList<TPastilhaMenu>& Pastilhas() const { return FPastilhas; }
    const QStringList& Favoritos() const { return FFavoritos; }
    QString Usuario() const { return FUsuario; }
    int Quente() const { return FQuente; }
    int Desloc() const { return FDesloc; }
    // A line's rectangle in the control (its Y less the scroll, at the list's top).
    QRect RetanguloDaLinha(int i) const;
    // The star of a line that can be a favourite.
    QRect RetanguloDaEstrela(int i) const;
    QRect RetanguloDaConta() const;
    QRect RetanguloDoSanduiche() const;
    int TopoDaLista() const;
    int BaseDaLista() const;
    // The first line of a menu item (or -1).
    int LinhaDe(const QAction* menu, bool naFavoritos = false) const;
    QString TextoDaPastilha(const QAction* menu) const;
    void AtivarLinha(int i);

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void leaveEvent(QEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    bool event(QEvent*) override;
    bool eventFilter(QObject*, QEvent*) override;

private:
    void Construir();
    void Buscar();
    void Arrumar();
    void LimparBuscaEmSilencio();
    void PosicionarBusca();
    void MudarRecolhida(bool v, bool avisar);
    void RecolherSeAutomatica();
    void MostrarLinhaInteira(int i);
    int LinhaEm(QPoint p) const;
    bool PodeSerFavorito(int i) const;
    bool EhFavorito(const QAction* menu) const;
    bool Habilitado(const QAction* menu) const;
    QString Legenda(const TLinhaMenu& l) const;
    TCor CorDoTexto(int i) const;
    const TPastilhaMenu* PastilhaDe(const QAction* menu) const;
    void PintarLinha(QPainter& p, int i);
    void PintarConta(QPainter& p);
    void FecharOutrasCategorias(int mantida);

    QList<TLinhaMenu> FLinhas;
    QList<TIconeMenu> FIcones;
    QList<TPastilhaMenu> FPastilhas;
    QStringList FFavoritos;
    QList<QPointer<QAction>> FMenu;
    QString FTitulo;
    int FDesloc = 0;
    int FTotal = 0;
    int FQuente = -1;
    bool FFavAberto = true;
    bool FSanduicheQuente = false;
    bool FRecolhida = false;
    bool FAutomatica = false;
    QLineEdit* FBusca = nullptr;
    bool FDesenhou = false;
    bool FFiltrando = false;
    QPointer<QAction> FAtivo;
    QPointer<QAction> FMenuAcionado;
    QString FUsuario;
    QString FSubtitulo;
    bool FContaQuente = false;
    bool FSemBusca = false;
};
