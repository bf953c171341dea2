#pragma once
// The dialog window: the screen side of the dialog routines. It shows one
// TPedidoDialogo modally over a veil and answers the chosen button's index
// (-1 for Esc, the close icon or closing) and the typed text.
#include "core/dialogs/Dialogo.h"
#include "ui/kit/Tema.h"

#include <QDialog>
#include <QPointer>

class QLabel;
class QLineEdit;
class TBotaoBS;

struct TAparenciaDoTipo {
    TCor principal;
    TCor suave;
    QString glifo;         // with the icon font
    QString alternativa;   // without it
    TEstiloBotao botaoPadrao;
};
TAparenciaDoTipo AparenciaDoTipo(TTipoDialogo tipo);

// Measures of the dialog window.
namespace MedidasDialogo {
constexpr int LarguraPadrao = 620;
constexpr int LarguraMaxima = 940;
constexpr int AlturaMaximaDaMensagem = 300;
// 620 without detail lines, else the widest line + 76 within 620..940.
int Largura(bool temDetalhes, int larguraMaiorLinha);
// Frame of the detail box: (line + 2) x lines + 10, + 18 with a horizontal
// scroll bar, within 90..360.
int AlturaDosDetalhes(int alturaDaLinha, int linhas, bool barraHorizontal);
// Slot of a button: caption + 40, at least 118.
int VagaDoBotao(int larguraDaLegenda);
// The window's caption: the application's title, or its file name without
// extension when the title looks like a path or an executable.
QString Legenda(const QString& tituloDaAplicacao);
}

class TFormDialogo : public QDialog {
    Q_OBJECT
public:
    explicit TFormDialogo(const TPedidoDialogo& pedido, QWidget* dono = nullptr);

    int Resultado() const { return m_resultado; }
    QString TextoDoCampo() const;
    int TagPadrao() const { return m_tagPadrao; }
    const QList<TBotaoBS*>& Botoes() const { return m_botoes; }
    QLineEdit* Campo() const { return m_campo; }
    QLabel* Estado() const { return m_estado; }
    TBotaoBS* BotaoOk() const { return m_botaoOk; }
    int TopoDetalhe() const { return m_topoDetalhe; }
    int AltDetalhe() const { return m_altDetalhe; }
    QWidget* CaixaDaMensagem() const { return m_caixaMensagem; }
    QWidget* CaixaDeDetalhes() const { return m_caixaDetalhes; }
    // Answers with a button index (input dialogs check their field first).
    void Responder(int resposta);

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void showEvent(QShowEvent*) override;
    void reject() override;

private:
    int MontarCabecalho();
    int MontarCorpo(int y);
    int MontarEntrada(int y);
    int MontarNota(int y);
    void MontarBotoes(int alturaCliente);
    bool TratarTecla(QKeyEvent* e);
    void Validar();

    TPedidoDialogo m_pedido;
    int m_resultado = -1;
    TTipoDialogo m_tipo;
    int m_topoDetalhe = 0, m_altDetalhe = 0;
    QRect m_caixaCampo;
    QString m_glifo;
    int m_tagPadrao = -1;
    QLineEdit* m_campo = nullptr;
    QLabel* m_estado = nullptr;
    TBotaoBS* m_botaoOk = nullptr;
    QWidget* m_caixaMensagem = nullptr;
    QWidget* m_caixaDetalhes = nullptr;
    QList<TBotaoBS*> m_botoes;
    QPoint m_arrasto;
    bool m_arrastando = false;
};

// The presenter that shows requests in the dialog window.
TRespostaDialogo ApresentarNaJanela(const TPedidoDialogo& pedido);
// Called once at start-up: dialogs go to the window from then on.
void InstalarJanelaDeDialogo();
