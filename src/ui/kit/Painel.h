#pragma once
// Surfaces: the panel with rounded corners, lines and card mode, the form
// header with its accent stripe and the coloured title band.
#include "ui/kit/Tema.h"

#include <QFrame>
#include <QLabel>

class TPainelBS : public QFrame {
    Q_OBJECT
public:
    explicit TPainelBS(QWidget* pai = nullptr);

    int Raio() const { return m_raio; }
    void SetRaio(int r);
    TCor CorFundo() const { return m_corFundo; }
    void SetCorFundo(TCor c);
    TCor CorBorda() const { return m_corBorda; }
    void SetCorBorda(TCor c);
    TCor CorAtras() const { return m_corAtras; }
    void SetCorAtras(TCor c);
    bool LinhaTopo() const { return m_linhaTopo; }
    void SetLinhaTopo(bool v);
    bool LinhaBase() const { return m_linhaBase; }
    void SetLinhaBase(bool v);
    bool Cartao() const { return m_cartao; }
    void SetCartao(bool v);
    void ComoCartao(TCor corAtras);
    // Whether painting takes the card path that redraws only corners and edges.
    static bool UsaCaminhoRapido(int raio, TCor borda, TCor atras, int largura, int altura);

signals:
    // Raised after the panel painted itself, so a form can draw on it.
    void OnPintar(TPainelBS* painel, QPainter& p);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int m_raio = 0;
    TCor m_corFundo = clBranco, m_corBorda = clNenhuma, m_corAtras = clNenhuma;
    bool m_linhaTopo = false, m_linhaBase = false, m_cartao = false;
};

// Height a word-wrapped label needs at the width its margins leave, plus 2.
int AlturaDoSubtitulo(const QLabel* rotulo, int larguraCliente, int margens);

class TCabecalhoBS : public TPainelBS {
    Q_OBJECT
public:
    explicit TCabecalhoBS(QWidget* pai = nullptr);
    QString Titulo() const;
    void SetTitulo(const QString& t);
    QString Subtitulo() const;
    void SetSubtitulo(const QString& s);
    QLabel* RotuloTitulo() const { return m_titulo; }
    QLabel* RotuloSubtitulo() const { return m_sub; }
    void Remedir();
    // In a layout the header keeps the height its subtitle needs.
    QSize sizeHint() const override { return {width(), height()}; }
    QSize minimumSizeHint() const override { return {0, height()}; }

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    QWidget* m_filete;
    QLabel* m_titulo;
    QLabel* m_sub;
    int m_alturaBase = 50;
    bool m_remedindo = false;
};

TCabecalhoBS* CriarCabecalho(QWidget* pai, const QString& titulo, const QString& subtitulo);

class TFaixaTituloBS : public QFrame {
    Q_OBJECT
public:
    explicit TFaixaTituloBS(QWidget* pai = nullptr);
    QString Titulo() const;
    void SetTitulo(const QString& t);
    QString Subtitulo() const;
    void SetSubtitulo(const QString& s);
    void Remedir();

protected:
    void resizeEvent(QResizeEvent*) override;
    void paintEvent(QPaintEvent*) override;

private:
    QLabel* m_titulo;
    QLabel* m_sub;
    int m_alturaBase = 48;
    bool m_remedindo = false;
};
