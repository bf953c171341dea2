/*
 * Declares two selector widgets built alike: each holds a list of items, a current index and a
 * hovered index, and can be tied to a QTabWidget. Callers change the state through the setters and
 * listen to OnTrocar, which carries no argument, so a receiver reads Indice() for the new choice.
 * The free functions take plain widths, offsets and flags, so the geometry can be worked out
 * without a widget.
 */
#pragma once
// The tab strip in five styles and the vertical stack of subjects; both can
// drive a page control (QTabWidget) whose own tabs they hide.
#include "ui/kit/Tema.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QTabWidget;

enum TEstiloAbas { eaSublinha, eaPilula, eaPilulaSuave, eaCartao, eaSegmento };

// Tab under x for tabs of these widths laid from `recuo`: a point left of the
// first counts as the first; -1 beyond the last.
int AbaNoPonto(const QList<int>& larguras, int recuo, int x);
// Row of a stack under y (-1 none).
int FilaDaPilhaEm(int y, bool temCabecalho, int quantidade);
// Counterpart of FilaDaPilhaEm; give both the same temCabecalho so that a row's rectangle and its
// hit test refer to the same row.
QRect RetanguloDaFilaDaPilha(int i, bool temCabecalho, int largura);

class TAbasBS : public QWidget {
    Q_OBJECT
public:
    explicit TAbasBS(QWidget* pai = nullptr);
    QStringList Itens() const { return m_itens; }
    void SetItens(const QStringList& itens);
    void Adicionar(const QString& texto);
    int Indice() const { return m_indice; }
    void SetIndice(int n);
    TEstiloAbas Estilo() const { return m_estilo; }
    void SetEstilo(TEstiloAbas e);
    TCor CorRealce() const { return m_corRealce; }
    void SetCorRealce(TCor c);
    int Recuo() const { return m_recuo; }
    void SetRecuo(int r);
    TCor Cor() const { return m_cor; }
    void SetCor(TCor c);
    QTabWidget* PageControl() const { return m_paginas; }
    void SetPageControl(QTabWidget* pc);
    int LarguraTotal() const;
    QList<int> Larguras() const;
    int Sobre() const { return m_sobre; }

signals:
    void OnTrocar();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    void Sincronizar();
    QStringList m_itens;
    // The index starts at 0 even while the list is empty, so check it against Itens() before using
    // it as a subscript. A hover of -1 means no tab.
    int m_indice = 0, m_sobre = -1, m_recuo = 0;
    TEstiloAbas m_estilo = eaPilula;
    TCor m_corRealce = Neutro::Azul, m_cor = Neutro::Pagina;
    // Not owned. QPointer turns null when the page control is destroyed, so PageControl() can
    // return null at a later call.
    QPointer<QTabWidget> m_paginas;
};

struct TItemPilhaBS {
    QString Titulo, Dica;
    TCorBS Cor = cbPrimary;
    QString Detalhe;
};

class TPilhaBS : public QWidget {
    Q_OBJECT
public:
    explicit TPilhaBS(QWidget* pai = nullptr);
    // Refers to the live list, unlike TAbasBS::Itens(), which returns a copy; take a copy before
    // changing the items while looping over them.
    const QList<TItemPilhaBS>& Itens() const { return m_itens; }
    void SetItens(const QList<TItemPilhaBS>& itens);
    void Adicionar(const TItemPilhaBS& item);
    int Indice() const { return m_indice; }
    void SetIndice(int n);
    QString Cabecalho() const { return m_cabecalho; }
    void SetCabecalho(const QString& t);
    QTabWidget* PageControl() const { return m_paginas; }
    void SetPageControl(QTabWidget* pc);
    TCor Cor() const { return m_cor; }
    void SetCor(TCor c);
    int Sobre() const { return m_sobre; }
    void ItensMudaram();

signals:
    void OnTrocar();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void leaveEvent(QEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    bool event(QEvent*) override;

private:
    QList<TItemPilhaBS> m_itens;
    int m_indice = 0, m_sobre = -1;
    QString m_cabecalho;
    TCor m_cor = clBranco;
    QPointer<QTabWidget> m_paginas;
};
