#pragma once
// The dark status strip at the bottom of the main window: facts placed left
// or right by id; when the window is narrow the item with the highest
// priority number goes first, highlighted items are only narrowed. The
// layout is a plain function over the items.
#include "ui/kit/Tema.h"

#include <QList>
#include <QRect>
#include <QWidget>
#include <functional>

enum TLadoStatus { lsEsquerda, lsDireita };

struct TItemStatus {
    QString Id, Nome, Rotulo, Texto, Dica, Glifo;
    TCor CorGlifo = clBranco;
    TCor Ponto = clNenhuma;
    TCor CorTexto = clNenhuma;
    TLadoStatus Lado = lsEsquerda;
    int Prioridade = 1;
    bool Destaque = false;
    bool Visivel = true;
    // Computed by the layout.
    bool Cabe = false;
    int Pede = 0, Larg = 0;
    QRect R;
};

// Width an item asks for, given how its label and text measure.
int LarguraPedidaStatus(const TItemStatus& item, const std::function<int(const QString&, bool negrito)>& medir);
// Lays the items out in a bar of that size; answers the list of hidden items.
QString ArrumarItensStatus(QList<TItemStatus>& itens, int largura, int altura,
                           const std::function<int(const QString&, bool negrito)>& medir);
// Hint over a shown item.
QString DicaDoItemStatus(const TItemStatus& item);

class TBarraStatus : public QWidget {
    Q_OBJECT
public:
    explicit TBarraStatus(QWidget* pai = nullptr);

    int Adicionar(const QString& id, const QString& nome, TLadoStatus lado, int prioridade,
                  const QString& rotulo = {});
    void Definir(const QString& id, const QString& texto, const QString& dica = {});
    void DefinirGlifo(const QString& id, const QString& glifo, TCor cor);
    void DefinirPonto(const QString& id, TCor cor);
    void DefinirCorTexto(const QString& id, TCor cor);
    void Destacar(const QString& id);
    void Mostrar(const QString& id, bool visivel);

    // Items as last laid out (the layout runs first when pending).
    const QList<TItemStatus>& Itens();
    const TItemStatus* Item(const QString& id);
    QString Escondidos();
    // The hint the bar shows for a point.
    QString DicaEm(QPoint p);
    // Paints since creation (tests see that a no-op change does not repaint).
    int Pinturas() const { return m_pinturas; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;

private:
    int Indice(const QString& id) const;
    void Mudou(bool refazer);
    void Arrumar();
    QList<TItemStatus> m_itens;
    QString m_escondidos;
    bool m_sujo = true;
    int m_pinturas = 0;
};
