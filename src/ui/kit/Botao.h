#pragma once
// The themed push button and the round icon button. The colours of each
// state come from CoresDoBotao, a plain function; the widgets only paint.
#include "ui/kit/Tema.h"

#include <QPointer>
#include <QWidget>

// Colours of one painted state of a button.
struct TEntradaCoresBotao {
    TCor base = 0;                  // TBotaoBS::CorBase
    TTomBotao tom = tmCheio;
    TEstiloBotao estilo = ebNeutro;
    bool temCor = false;            // a palette colour (Cor) is set
    bool padraoDaAcao = false;
    bool sobre = false;             // pointer over
    bool foco = false;
    bool pressionado = false;
    bool habilitado = true;
    TCor fundo = Neutro::Rodape;    // CorFundo
};
struct TCoresBotao {
    TCor borda = clNenhuma;
    TCor face = clNenhuma;
    TCor texto = Neutro::TextoEscuro;
};
enum class TFormaDoBotao { Contorno, Claro, Suave, Cheio };
TFormaDoBotao FormaDoBotao(TTomBotao tom, TEstiloBotao estilo, bool temCor);
TCoresBotao CoresDoBotao(const TEntradaCoresBotao& e);

// Body of a button of width w and height h by its place in a joined block.
QRect CorpoDoBotao(int w, int h, TLugarNoBloco lugar);

class TBotaoBS : public QWidget {
    Q_OBJECT
public:
    explicit TBotaoBS(QWidget* pai = nullptr);

    QString Caption() const { return m_caption; }
    void SetCaption(const QString& c);
    QString Hint() const { return m_hint; }
    void SetHint(const QString& h);
    QString Glifo() const { return m_glifo; }
    void SetGlifo(const QString& g);
    TLugarNoBloco Lugar() const { return m_lugar; }
    void SetLugar(TLugarNoBloco l);
    int Grupo() const { return m_grupo; }
    void SetGrupo(int g);
    bool FocoTraco() const { return m_focoTraco; }
    void SetFocoTraco(bool v);
    TEstiloBotao Estilo() const { return m_estilo; }
    void SetEstilo(TEstiloBotao e);
    TTomBotao Tom() const { return m_tom; }
    void SetTom(TTomBotao t);
    TFuncaoBotao Funcao() const { return m_funcao; }
    void SetFuncao(TFuncaoBotao f);
    TLadoNoRodape Lado() const { return m_lado; }
    void SetLado(TLadoNoRodape l);
    TCorBS Cor() const { return m_cor; }
    void SetCor(TCorBS c);
    bool Vertical() const { return m_vertical; }
    void SetVertical(bool v);
    bool LarguraAutomatica() const { return m_larguraAutomatica; }
    void SetLarguraAutomatica(bool v);
    int LarguraExtra() const { return m_larguraExtra; }
    void SetLarguraExtra(int v);
    bool PadraoDaAcao() const { return m_padraoDaAcao; }
    void SetPadraoDaAcao(bool v);
    // Own colour, or the colour behind the button (default #F8F9F9).
    TCor CorFundo() const;
    void SetCorFundo(TCor c);
    bool Recolhido() const { return m_recolhido; }
    bool Disponivel() const { return m_visivelPelaTela; }
    bool Sobre() const { return m_sobre; }
    bool Pressionado() const { return m_pressionado; }

    void PorCorpoEm(int esq, int topo, int larg);
    void PorCorpoNoRodape(int esq, int larg);
    void PorRecolhido(bool valor);
    bool AplicarCorDaAcao();
    // Colour the button paints with (style, action table, distinct rule, Cor).
    TCor CorBase();
    TCoresBotao CoresAtuais();
    virtual void Click();

    void setVisible(bool visivel) override;
    // In a layout the button asks for its caption's width and a bar button's height.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void changeEvent(QEvent*) override;
    bool event(QEvent*) override;
    void PedirArrumacaoDoRodape();

private:
    void PintarHorizontal(QPainter& p, int w, int h);

    QString m_caption, m_hint, m_glifo;
    TLugarNoBloco m_lugar = lbSozinho;
    int m_grupo = 0;
    bool m_focoTraco = false;
    TEstiloBotao m_estilo = ebSecundario;
    TTomBotao m_tom = tmCheio;
    TFuncaoBotao m_funcao = fnNovo;
    bool m_sobre = false, m_pressionado = false;
    TCor m_corFundo = clNenhuma;
    bool m_vertical = false, m_larguraAutomatica = false;
    int m_larguraExtra = 0;
    bool m_recolhido = false, m_visivelPelaTela = true, m_recolhendo = false, m_padraoDaAcao = false;
    TCorBS m_cor = cbNenhuma;
    TLadoNoRodape m_lado = ldPelaFuncao;
};

int LarguraNatural(const TBotaoBS* botao);
void AjustarLarguraAutomatica(TBotaoBS* botao);
// Colour a filled action button takes among its visible siblings.
TCor CorDaAcao(const TBotaoBS* botao);
TCor CorDistintaDaAcao(const TBotaoBS* botao, TCor padrao);

class TBotaoIcone : public QWidget {
    Q_OBJECT
public:
    explicit TBotaoIcone(QWidget* pai = nullptr);
    QString Glifo() const { return m_glifo; }
    void SetGlifo(const QString& g);
    QString GlifoAlt() const { return m_glifoAlt; }
    void SetGlifoAlt(const QString& g);
    TCor CorFundo() const;
    void SetCorFundo(TCor c);
    bool Sobre() const { return m_sobre; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    QString m_glifo = QString(QChar(0xE711));
    QString m_glifoAlt = QStringLiteral("X");
    bool m_sobre = false;
    TCor m_corFundo = clNenhuma;
};
