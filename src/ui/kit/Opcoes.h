#pragma once
// Settings rows (a title, an optional explanation and badge over one
// control), the grid that lays them in columns, the equal-columns container
// and the accent-blind search that the configuration pages use.
#include "ui/kit/Tema.h"

#include <QList>
#include <QPointer>
#include <QWidget>

enum class TTipoControleOpcao { Nenhum, Marcar, Campo, Outro };

// Lower case with accents and cedilla replaced, as the option search compares.
QString NormalizarBusca(const QString& texto);
bool CasaBusca(const QString& busca, const QString& titulo, const QString& dica, const QString& termos);

int RecuoDaOpcao(TTipoControleOpcao tipo);
struct TArranjoOpcao {
    QRect controle;
    int altura = 0;
};
// L: line height of the row font; D: height of the explanation (0 without).
TArranjoOpcao ArranjoDaOpcao(TTipoControleOpcao tipo, int larguraLinha, int L, int D, int larguraCampo,
                             int alturaControle);

// Grid of option rows: `ocupa` per child (-1 for a child that is no option
// row: the whole row; 0 also the whole row); answers each child's place and
// the group's height.
struct TFilhoDoGrupo {
    int ocupa = 1;
    int altura = 0;
};
QList<QRect> ArranjarGrupoOpcoes(const QList<TFilhoDoGrupo>& filhos, int largura, int colunas, int vaoColunas,
                                 int vaoLinhas, int& altura);
// Equal columns side by side; answers the x and width of each.
QList<QRect> ArranjarColunasIguais(const QList<int>& alturas, int largura, int vao, int& altura);

class TOpcaoBS : public QWidget {
    Q_OBJECT
public:
    explicit TOpcaoBS(QWidget* pai = nullptr);
    QString Titulo() const { return m_titulo; }
    void SetTitulo(const QString& t);
    QString Dica() const { return m_dica; }
    void SetDica(const QString& d);
    QString Selo() const { return m_selo; }
    void SetSelo(const QString& s);
    TCorBS SeloCor() const { return m_seloCor; }
    void SetSeloCor(TCorBS c);
    QString Termos() const { return m_termos; }
    void SetTermos(const QString& t) { m_termos = t; }
    int LarguraCampo() const { return m_larguraCampo; }
    void SetLarguraCampo(int w);
    int Ocupa() const { return m_ocupa; }
    void SetOcupa(int n);
    bool Destacada() const { return m_destacada; }
    void SetDestacada(bool v);
    QWidget* Controle() const;
    TTipoControleOpcao TipoDoControle() const;
    void Arrumar();
    bool Casa(const QString& busca) const { return CasaBusca(busca, m_titulo, m_dica, m_termos); }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void childEvent(QChildEvent*) override;
    void changeEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    bool event(QEvent*) override;

private:
    bool DicaEmBalao() const;
    int AlturaDaLinha() const;
    int AlturaDaDica() const;
    QString m_titulo, m_dica, m_selo, m_termos;
    TCorBS m_seloCor = cbWarning;
    int m_larguraCampo = 0, m_ocupa = 1;
    bool m_destacada = false, m_arrumando = false;
};

class TGrupoOpcoesBS : public QWidget {
    Q_OBJECT
public:
    explicit TGrupoOpcoesBS(QWidget* pai = nullptr);
    int Colunas() const { return m_colunas; }
    void SetColunas(int n);
    int VaoColunas() const { return m_vaoColunas; }
    void SetVaoColunas(int n);
    int VaoLinhas() const { return m_vaoLinhas; }
    void SetVaoLinhas(int n);
    bool DicasEmBalao() const { return m_dicasEmBalao; }
    void SetDicasEmBalao(bool v);
    void Realinhar();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    bool event(QEvent*) override;

private:
    int m_colunas = 2, m_vaoColunas = 24, m_vaoLinhas = 8;
    bool m_dicasEmBalao = true, m_arrumando = false;
};

class TColunasBS : public QWidget {
    Q_OBJECT
public:
    explicit TColunasBS(QWidget* pai = nullptr);
    int Vao() const { return m_vao; }
    void SetVao(int n);
    void Realinhar();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    bool event(QEvent*) override;

private:
    int m_vao = 12;
    bool m_arrumando = false;
};
