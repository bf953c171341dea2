#pragma once
// TQuadroKanban: columns of cards drawn by the widget itself; a card clicked
// is opened, a card dragged to another column is dropped there. It knows
// nothing of service orders: its owner fills it (Limpar, AddColuna,
// AddCartao, Montado) and turns the two signals into actions.
#include "ui/kit/Tema.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>
#include <memory>

struct TKanbanCartao {
    int Codigo = 0;
    QString Titulo, Texto, Rodape;
    QRect Retangulo;  // content coordinates, set by the layout
};

struct TKanbanColuna {
    QString Chave, Titulo;
    TCor Cor = 0;
    QList<std::shared_ptr<TKanbanCartao>> Cartoes;
    QRect Retangulo;
};

class TQuadroKanban : public QWidget {
    Q_OBJECT
public:
    explicit TQuadroKanban(QWidget* pai = nullptr);

    void Limpar();
    TKanbanColuna& AddColuna(const QString& aChave, const QString& aTitulo, TCor aCor);
    bool AddCartao(const QString& aChave, int aCodigo, const QString& aTitulo, const QString& aTexto, const QString& aRodape);
    bool TemColuna(const QString& aChave) const;
    void Montado();
    QString TextoVazio = QStringLiteral("Nada aqui");

    const QList<TKanbanColuna>& Colunas() const { return m_colunas; }
    int Rolagem() const { return m_rolagem; }
    int AlturaConteudo() const { return m_alturaConteudo; }
    bool Arrastando() const { return m_arrastando != nullptr; }
    // Column width for `n` columns in a client `largura` wide.
    static int LarguraDaColuna(int largura, int n);

signals:
    void AbrirCartao(int aCodigo);
    void SoltarCartao(int aCodigo, const QString& aChaveDestino);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    void Dispor();
    void LimitarRolagem();
    TKanbanCartao* CartaoEm(const QPoint& p) const;
    int ColunaEm(const QPoint& p) const;
    int ColunaDoCartao(const TKanbanCartao* c) const;
    void PintarCartao(QPainter& p, const TKanbanCartao& c, QRect r, TCor cor, bool destaque) const;

    QList<TKanbanColuna> m_colunas;
    int m_rolagem = 0, m_alturaConteudo = 0;
    TKanbanCartao *m_sobre = nullptr, *m_arrastando = nullptr, *m_candidato = nullptr;
    int m_origem = -1, m_alvo = -1;
    QPoint m_pontoDesceu, m_pontoMouse;
};
